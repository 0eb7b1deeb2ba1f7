#include "market/TradeRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace market::trade {
namespace {

TEST(TradeRules, HighestPriceAndRepairBar) {
    EXPECT_EQ(MaxNewPrice(40000, 0.3f, 5000), 45000);  // the markup is capped
    EXPECT_EQ(MaxNewPrice(10000, 0.15f, 5000), 11500);
    EXPECT_EQ(MaxNewPrice(333, 0.15f, 5000), 383);  // 49.95 rounds up

    const struct {
        int repair, oldPrice, maxPrice;
        float share;
    } bars[] = {
        {100, 10000, 15000, kSmallestRepairShare},  // small against the markup: still 9 %
        {2500, 10000, 15000, 0.5f},
        {6000, 10000, 15000, 1.2f},
        {1, 10000, 10000, kSmallestRepairShare},  // no markup: no division by it
        {1, 10000, 9000, kSmallestRepairShare},
    };
    for (const auto& row : bars) {
        EXPECT_FLOAT_EQ(RepairBarShare(row.repair, row.oldPrice, row.maxPrice), row.share) << row.repair;
    }
}

TEST(TradeRules, PriceSelectorReadsEachStretchOfTheBar) {
    // The old price's bar ends at -150 and the repair's at -50; the handle runs from -400 to 400.
    const SelectorTrack track{.oldFill = -150, .repairFill = -50, .minHandle = -400, .maxHandle = 400};
    const struct {
        float handle;
        int oldPrice, repair, maxPrice;
        int price, profit;
    } cases[] = {
        {400, 10000, 1000, 15000, 15000, 4000},   // at the end: the highest price
        {300, 10000, 1000, 15000, 13667, 2667},   // in the profit: 2/3 of 4000, rounded
        {0, 10000, 1000, 15000, 11000, 0},        // at the repair bar's end: break-even
        {-50, 10000, 1000, 15000, 10500, -500},   // half-way along the repair
        {-200, 10000, 1000, 15000, 6667, -4333},  // two thirds of the old price
        {-400, 10000, 1000, 15000, 0, -11000},    // at the start: nothing
        {-250, 5, 1, 10, 2, -4},                  // 2.5 rounds to the even 2
        {-250, 7, 1, 10, 4, -4},                  // 3.5 rounds to the even 4
        {0, 10000, 6000, 15000, 7500, -8500},     // no room for profit: one straight line
        {400, 10000, 6000, 15000, 15000, -1000},
        {100, 10000, 1, 10000, 6250, -3751},  // no markup at all
    };
    for (const auto& c : cases) {
        const SelectorPrice got = PriceAt(track, c.handle, c.oldPrice, c.repair, c.maxPrice);
        EXPECT_EQ(got.price, c.price) << "handle " << c.handle << ", old " << c.oldPrice;
        EXPECT_EQ(got.profit, c.profit) << "handle " << c.handle << ", old " << c.oldPrice;
    }
    // A repair bar of no length (no repair) skips its stretch without dividing by it.
    const SelectorTrack flat{.oldFill = -150, .repairFill = -150, .minHandle = -400, .maxHandle = 400};
    EXPECT_EQ(PriceAt(flat, -100, 10000, 0, 15000).price, 10000);
}

TEST(TradeRules, WaitingPriceByProfitBand) {
    const std::vector<WaitBand> bands = {{0, 30, 30}, {1000, 300, 300}, {100000, 900, 900}};
    engine::Random random(7);
    const struct {
        int profit;
        bool below;
        int seconds;
    } cases[] = {
        {-10, false, 30},   {0, false, 30},     {1, false, 300},
        {1000, false, 300}, {4000, false, 900}, {200000, false, 900},  // beyond every band: the last one
        {500, true, 0},                                                // under the old price: no wait
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaleWaitSeconds(c.profit, c.below, bands, random), c.seconds) << c.profit;
    }
    // A draw under a second falls back to the last band.
    const std::vector<WaitBand> tiny = {{100, 0, 0.5f}, {1000, 60, 60}};
    EXPECT_EQ(SaleWaitSeconds(50, false, tiny, random), 60);
    // A scene without bands: no wait, and no reading past the end.
    EXPECT_EQ(SaleWaitSeconds(50, false, {}, random), 0);
    // A real band draws inside its bounds.
    const std::vector<WaitBand> wide = {{1000, 60, 120}};
    for (int k = 0; k < 50; ++k) {
        const int s = SaleWaitSeconds(10, false, wide, random);
        EXPECT_GE(s, 60);
        EXPECT_LE(s, 120);
    }

    EXPECT_EQ(WaitText(0), "00:00");
    EXPECT_EQ(WaitText(59), "00:59");
    EXPECT_EQ(WaitText(605), "10:05");
    EXPECT_EQ(WaitText(3600), "60:00");
}

TEST(TradeRules, WaitingWindowEnergyAndCountdown) {
    const struct { int left, energy; } cases[] = {{200, 105}, {9, 5}, {10, 10}, {0, 5}, {-30, 5}, {59, 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(WaitingEnergyPrice(c.left, 5), c.energy) << c.left;
    }
    EXPECT_EQ(CountdownText(125, true), "02:05");
    EXPECT_EQ(CountdownText(125, false), "02 05");
    EXPECT_EQ(CountdownText(0, true), "00:00");
}

TEST(TradeRules, RatingCadence) {
    const RatingRates rates{.unrated = 20, .bad = 20, .good = 100};
    const struct {
        int shows, rating;
        bool asks;
    } cases[] = {
        {3, 0, true},   {2, 0, false}, {20, 0, true}, {40, 0, true},  {21, 0, false},
        {3, 2, false},  {20, 2, true}, {40, 3, true}, {20, 4, false}, {100, 4, true},
        {200, 5, true}, {3, 5, false}, {60, 1, true}, {99, 5, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShowRateWindow(c.shows, c.rating, rates), c.asks)
            << "showing " << c.shows << ", rating " << c.rating;
    }
    // A rate of nothing never asks, and divides by nothing.
    const RatingRates never{.unrated = 0, .bad = 0, .good = 0};
    EXPECT_TRUE(ShowRateWindow(3, 0, never));
    EXPECT_FALSE(ShowRateWindow(20, 0, never));
    EXPECT_FALSE(ShowRateWindow(20, 2, never));
    EXPECT_FALSE(ShowRateWindow(100, 5, never));
}

TEST(TradeRules, CountUpScanStagesAndPhotos) {
    std::vector<int> shown;
    for (std::optional<int> n = NextXpCount(0, 285); n; n = NextXpCount(*n, 285)) {
        shown.push_back(*n);
    }
    ASSERT_EQ(shown.size(), 142u);
    EXPECT_EQ(shown.front(), 2);
    EXPECT_EQ(shown.back(), 284);
    EXPECT_FALSE(NextXpCount(0, 0));
    EXPECT_FALSE(NextXpCount(0, 2));

    // Reported every hundredth, the bar steps once per quarter and never names a fifth stage.
    int stage = 0;
    std::vector<int> steps;
    for (int k = 1; k <= 100; ++k) {
        const int next = ScanStageAfter(float(k) / 100.f, stage);
        if (next != stage) {
            steps.push_back(k);
        }
        stage = next;
        ASSERT_LT(stage, kScanStageNames);
    }
    EXPECT_EQ(steps, (std::vector<int>{25, 50, 75}));
    EXPECT_EQ(ScanStageAfter(1.0f, 0), 1);  // one step per report

    EXPECT_EQ(NextPhoto(4, 4, true), 1);
    EXPECT_EQ(NextPhoto(1, 4, false), 4);
    EXPECT_EQ(NextPhoto(2, 4, true), 3);
    EXPECT_EQ(NextPhoto(1, 1, true), 1);
    EXPECT_EQ(NextPhoto(1, 0, false), 1);
}

}  // namespace
}  // namespace market::trade
