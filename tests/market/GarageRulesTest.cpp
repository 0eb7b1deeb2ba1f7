/*
 * Pins the pure market rules (search filters, faults and offer prices, scan stages, card texts,
 * sale waits, profit bonus and the rating prompt) to exact numbers. The tests call free functions
 * directly, with no world, save or screen, so a failure points at one formula or threshold. Most
 * cases sit on both sides of a limit, because the limits decide what the player sees or pays. The
 * shuffle is the one rule here that takes a random source, and it gets a fixed seed so that runs
 * repeat.
 */
#include "market/GarageRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace garage {
namespace {

TEST(GarageRules, FilterBucketsCapsAndBadKeys) {
    // Price bucket 4 above a level's dearest car leaves nothing; an unlocked search reaches it.
    SearchBounds capped = Bounds(2000, 6000, 0, 4, false);
    // The bucket sets the lower bound and the level caps the upper one, so the minimum may exceed
    // the maximum. 40000 to 6000 is an empty range, not an error, and callers must not swap the
    // two.
    EXPECT_EQ(capped.priceMin, 40000);
    EXPECT_EQ(capped.priceMax, 6000);
    SearchBounds open = Bounds(2000, 6000, 0, 4, true);
    EXPECT_EQ(open.priceMin, 40000);
    EXPECT_EQ(open.priceMax, 99999999);
    // The same crossing for years: bucket 3 starts at 2000, but the level's newest year is 1995,
    // so no car matches.
    EXPECT_EQ(Bounds(1995, 99999, 3, 0, false).yearMax, 1995);
    EXPECT_EQ(Bounds(1995, 99999, 3, 0, false).yearMin, 2000);

    // A filter value arrives as a float and is truncated, so 2.7 selects key 2. Values outside the
    // table, such as 5 or -1, fall back to key 0.
    EXPECT_EQ(FilterKey(2.7f, "filter_year"), 2);
    EXPECT_EQ(FilterKey(5, "filter_year"), 0);
    EXPECT_EQ(FilterKey(-1, "filter_price"), 0);

    // Both ends are inclusive: ranges that meet in 2000 share one year, and 2003 to 2012 inside a
    // wider range counts ten.
    EXPECT_EQ(FindOverlapping(1990, 2000, 2000, 2010), 1);
    EXPECT_EQ(FindOverlapping(1990, 1999, 2000, 2010), 0);
    EXPECT_EQ(FindOverlapping(0, 9999, 2003, 2012), 10);
}

TEST(GarageRules, DiscountFaultsAndPrice) {
    const struct {
        int discount, low, high;
    } table[] = {{10, 0, 2}, {20, 0, 2}, {21, 1, 4}, {30, 1, 4}, {31, 3, 6}, {50, 3, 6}};
    // The rows stand on both sides of each step: 20 % still draws 0 to 2 faults, 21 % draws 1 to
    // 4, and 31 % starts the 3 to 6 band. A comparison changed from inclusive to exclusive fails
    // here.
    for (const auto& row : table) {
        EXPECT_EQ(FaultCountRange(row.discount).low, row.low) << row.discount;
        EXPECT_EQ(FaultCountRange(row.discount).high, row.high) << row.discount;
    }
    EXPECT_EQ(OfferPrice(BasePrice(10000, 1.0f), 25), 7500);
    EXPECT_EQ(OfferPrice(BasePrice(999, 1.05f), 33), 702);  // 1048 x 67 / 100, truncated
}

TEST(GarageRules, TheShuffleNeverSwapsTheFirstTwoLast) {
    // With two elements the walk does nothing at all; with more, every element still appears once.
    engine::Random random(7);
    std::vector<int> two{1, 2};
    ShuffleDownToTwo(two, random);
    EXPECT_EQ(two, (std::vector<int>{1, 2}));
    int moved = 0;
    // The generator is shared by the runs, so each starts from a fresh ordered list but from later
    // draws. The sorted copy proves that nothing is lost or doubled, and the count proves that the
    // order really changes.
    for (int run = 0; run < 50; ++run) {
        std::vector<int> six(6);
        std::iota(six.begin(), six.end(), 0);
        ShuffleDownToTwo(six, random);
        std::vector<int> sorted = six;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        moved += six != std::vector<int>{0, 1, 2, 3, 4, 5};
    }
    EXPECT_GT(moved, 40);
}

TEST(GarageRules, FaultListsReadAndWrite) {
    EXPECT_EQ(ParseIdList("[3,7,12]"), (std::vector<int>{3, 7, 12}));
    EXPECT_EQ(WriteIdList({3, 7, 12}), "[3,7,12]");
    EXPECT_EQ(WriteIdList({}), "[]");
    EXPECT_TRUE(ParseIdList("").empty());
    // Damaged saves read as no faults rather than breaking the screen.
    EXPECT_TRUE(ParseIdList("[3,").empty());
    EXPECT_TRUE(ParseIdList("{\"a\":1}").empty());
    // One entry that is not a number discards the whole list, including the valid 1 before it.
    EXPECT_TRUE(ParseIdList("[1,\"x\"]").empty());
    std::vector<int> many(150);
    std::iota(many.begin(), many.end(), 1);
    // A round trip of 150 ids comes back with 101, so long lists are cut and a caller can't rely
    // on getting back all it wrote.
    EXPECT_EQ(ParseIdList(WriteIdList(many)).size(), 101u);
}

TEST(GarageRules, ScanStagesRunInOrderEvenInOneLongFrame) {
    // A previous progress of -1 means that nothing has run yet. Starting from 0 instead would
    // leave stage 0, which begins at exactly 0, without a crossing to trigger it.
    EXPECT_EQ(StagesBetween(-1, 0.01f), (std::vector<int>{0}));
    // Stages begin at quarters: 0.2 to 0.26 crosses 0.25 and gives stage 1, while 0.26 to 0.3
    // crosses nothing, so a stage isn't reported twice.
    EXPECT_EQ(StagesBetween(0.2f, 0.26f), (std::vector<int>{1}));
    EXPECT_TRUE(StagesBetween(0.26f, 0.3f).empty());
    // One frame that jumps from the start to the end still runs every stage, and no fifth.
    EXPECT_EQ(StagesBetween(-1, 1), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(StagesBetween(0.3f, 1), (std::vector<int>{2, 3}));
    EXPECT_TRUE(StagesBetween(0.9f, 1).empty());
    // A level scan of 8 s begins stage 2 at 2 s and stage 4 at 6 s.
    EXPECT_EQ(StageOf(2.f / 8), 1);
    EXPECT_EQ(StageOf(6.f / 8), 3);
}

TEST(GarageRules, BuyersTools) {
    EXPECT_EQ(BuyerToolLevel(1, 80), 0);
    EXPECT_EQ(BuyerToolLevel(1, 81), 1);
    EXPECT_EQ(BuyerToolLevel(2, 20), 0);
    EXPECT_EQ(BuyerToolLevel(2, 40), 1);
    EXPECT_EQ(BuyerToolLevel(3, 5), 0);
    EXPECT_EQ(BuyerToolLevel(3, 66), 3);
    // A first argument outside the known ones yields level 0 even with the highest second
    // argument.
    EXPECT_EQ(BuyerToolLevel(9, 100), 0);
    // With 4 as the first argument, the whole range from 1 to 100 gives at least level 1.
    for (int a = 1; a <= 100; ++a) {
        EXPECT_GE(BuyerToolLevel(4, a), 1) << a;
    }
    EXPECT_FLOAT_EQ(GaugeAngle(0), 109);
    EXPECT_FLOAT_EQ(GaugeAngle(3), -21.5f);
    EXPECT_EQ(RepairPriceText(5000, 3), "-150");
    // 3 % of 5250 is 157.5, and the half is kept in the text, whereas 150 is shown without a
    // decimal part.
    EXPECT_EQ(RepairPriceText(5250, 3), "-157.5");
}

TEST(GarageRules, CardNumbers) {
    EXPECT_EQ(FormatMoney(1234567), "1.234.567");
    EXPECT_EQ(FormatMoney(-1500), "-1.500");
    EXPECT_EQ(FormatProfit(1), "+1");
    EXPECT_EQ(FormatProfit(0), "0");
    // Reading undoes the formatting: the dots are thousands separators, not decimal points, and a
    // leading plus is accepted. Empty text reads as 0.
    EXPECT_EQ(ParseShownNumber("+12.500"), 12500);
    EXPECT_EQ(ParseShownNumber("-1.500"), -1500);
    EXPECT_EQ(ParseShownNumber(""), 0);
    // Photos are numbered from 1 to 4, so stepping back from 1 wraps to 4 and never gives 0.
    EXPECT_EQ(NextPhotoIndex(1, -1), 4);
    EXPECT_EQ(NextPhotoIndex(4, +1), 1);
    EXPECT_EQ(NextPhotoIndex(2, +1), 3);
    // Listed 36000, offered at 30000, a 10 % discount and known faults of 3 % and 2 %.
    EXPECT_EQ(DiscountedProfit(36000, 30000, 10, RepairEstimate(36000, {3, 2})), 36000 + 3000 - 1800 - 30000);
}

TEST(GarageRules, TheSaleKnobWaitAndPayout) {
    struct Row {
        float markup;
        int low, high;
        std::string_view verdict;
    };
    // The rows cover the knob from -5 to 25. The wait grows with the markup, and the verdict
    // changes between 0 and 1 and again by 16.
    const Row table[] = {{-5, 5, 10, "sell_with_disco"},   {0, 10, 20, "sell_with_disco"},
                         {1, 10, 20, "sell_normal_price"}, {10, 40, 60, "sell_normal_price"},
                         {16, 60, 90, "sell_overprice"},   {20, 180, 300, "sell_overprice"},
                         {25, 300, 1000, "sell_overprice"}};
    for (const Row& row : table) {
        EXPECT_EQ(WaitRange(row.markup).low, row.low) << row.markup;
        EXPECT_EQ(WaitRange(row.markup).high, row.high) << row.markup;
        EXPECT_EQ(MarkupVerdictKey(row.markup), row.verdict) << row.markup;
    }
    EXPECT_FLOAT_EQ(KnobPercent(0), -5);
    EXPECT_FLOAT_EQ(KnobPercent(1), 25);
    // A knob dragged past its end is held at 25 %, so the asking price can't leave the range that
    // the wait table covers.
    EXPECT_FLOAT_EQ(KnobPercent(1.4f), 25);
    // 95 % of 9999 is 9499.05, and the fraction is dropped.
    EXPECT_EQ(AskingPrice(-5, 9999), 9499);
    EXPECT_EQ(AskingPrice(25, 10000), 12500);
    EXPECT_EQ(MarkedUpCardPrice(10000, 10), 11000);

    const engine::Color red(1, 0, 0), yellow(1, 1, 0), green(0, 1, 0);
    // 10 is the middle of -5 to 25, where the blend is pure yellow; the ends are pure red and pure
    // green.
    const engine::Color atTen = MarkupColor(10, red, yellow, green);
    EXPECT_FLOAT_EQ(atTen.g, 1);
    EXPECT_FLOAT_EQ(atTen.r, 1);
    EXPECT_FLOAT_EQ(MarkupColor(-5, red, yellow, green).g, 0);
    EXPECT_FLOAT_EQ(MarkupColor(25, red, yellow, green).r, 0);

    // The first buyers call at once; later ones after the drawn wait less the level's bonus.
    EXPECT_EQ(SaleTime(1000, 500, 60, 3), 1003);
    // The fourth argument decides: at 4 the result is 1000 + 500 - 60 = 1440, while at 3 both the
    // wait and the bonus are ignored.
    EXPECT_EQ(SaleTime(1000, 500, 60, 4), 1440);
}

TEST(GarageRules, ProfitBonusAndTheRatingPrompt) {
    EXPECT_EQ(ProfitBonus(99), 0);
    EXPECT_EQ(ProfitBonus(100), 1);
    // The division by 100 rounds down, not towards zero: a loss of 1 already costs a point and
    // -150 costs two, while a profit of 99 earns none.
    EXPECT_EQ(ProfitBonus(-1), -1);
    EXPECT_EQ(ProfitBonus(-150), -2);
    EXPECT_EQ(ProfitBonus(-200), -2);

    RatingStep fourth = RatingAfterSale(0, 4);
    EXPECT_TRUE(fourth.prompt);
    EXPECT_EQ(fourth.isRated, 5);
    EXPECT_FALSE(RatingAfterSale(0, 3).prompt);
    EXPECT_FALSE(RatingAfterSale(5, 49).prompt);
    // The fiftieth sale after the first prompt asks again and sets the counter back to 0, so the
    // next count starts afresh.
    RatingStep fiftieth = RatingAfterSale(5, 50);
    EXPECT_TRUE(fiftieth.prompt);
    EXPECT_EQ(fiftieth.rateSalesNumber, 0);
    EXPECT_EQ(fiftieth.isRated, 5);
}

}  // namespace
}  // namespace garage
