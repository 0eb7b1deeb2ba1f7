/*
 * Turns prices, slider positions and times into whole numbers and short texts, working from the
 * arguments alone; besides the log, the only state touched is the random generator handed to
 * SaleWaitSeconds. Money is scaled in float and brought back to int by Nearest, and slider
 * stretches are measured by Share. The result of MaxNewPrice is the scale for RepairBarShare and
 * PriceAt.
 */
#include "market/TradeRules.h"

#include "foundation/core/Utils.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace market::trade {

namespace {

// Rounds to the nearest whole number, halves to the even one (the default rounding mode).
int Nearest(float value) {
    return int(std::nearbyint(value));
}

// |num / den|, and nothing across a stretch of no length.
float Share(float num, float den) {
    return den == 0 ? 0.f : std::fabs(num / den);
}

}  // namespace

int MaxNewPrice(int oldPrice, float factor, int cap) {
    // The cap limits the markup, not the price: 1000 with factor 0.25 and cap 200 gives 1200, not
    // 1250.
    return oldPrice + std::min(cap, Nearest(float(oldPrice) * factor));
}

float RepairBarShare(int repairCost, int oldPrice, int maxNewPrice) {
    const int markup = maxNewPrice - oldPrice;
    if (markup <= 0) {
        return kSmallestRepairShare;
    }
    return std::max(float(repairCost) / float(markup), kSmallestRepairShare);
}

SelectorPrice PriceAt(const SelectorTrack& track, float handle, int oldPrice, int repairCost,
                      int maxNewPrice) {
    const float bar = handle - kBarBehindHandle;
    const float start = track.minHandle - kBarBehindHandle;
    int price = 0;
    if (oldPrice + repairCost < maxNewPrice) {
        // At the right end the bar is still 50 short of maxHandle, so the profit formula below
        // would stop under the highest price.
        if (handle >= track.maxHandle) {
            price = maxNewPrice;
        } else if (bar > track.repairFill) {
            // With repairFill 300, maxHandle 500, old price 1000, repairs 200 and highest price
            // 1500, a handle at 450 puts the bar at 400: half of 300 is profit, the price 1350.
            const int profit = Nearest(Share(bar - track.repairFill, track.maxHandle - track.repairFill) *
                                       float(maxNewPrice - repairCost - oldPrice));
            price = profit + oldPrice + repairCost;
        } else if (bar > track.oldFill) {
            price = oldPrice +
                    Nearest(Share(bar - track.oldFill, track.repairFill - track.oldFill) * float(repairCost));
        } else if (bar > start) {
            price = Nearest(Share(bar - start, track.oldFill - start) * float(oldPrice));
        }
    } else {
        // The 50 cancels out in bar - start, so the share runs from 0 to 1 over the handle's whole
        // way.
        price = Nearest(Share(bar - start, track.maxHandle - track.minHandle) * float(maxNewPrice));
    }
    return {price, price - repairCost - oldPrice};
}

int SaleWaitSeconds(int profit, bool belowOldPrice, std::span<const WaitBand> bands, engine::Random& random) {
    if (bands.empty()) {
        spdlog::warn("the sale has no waiting-time bands; the buyer is due at once");
        return 0;
    }
    int seconds = 0;
    for (const WaitBand& band : bands) {
        // The first match wins, so the bands must stand in rising order of x.
        if (float(profit) <= band.x) {
            spdlog::debug("SALE TIME LIMIT ({}, {}, {})", band.x, band.y, band.z);
            seconds = int(random.Range(band.y, band.z));
            break;
        }
    }
    if (seconds == 0) {
        seconds = int(random.Range(bands.back().y, bands.back().z));
    }
    // Decided last, so a price under the old one still uses up a random draw.
    return belowOldPrice ? 0 : seconds;
}

std::string WaitText(int seconds) {
    const int minutes = seconds >= 60 ? seconds / 60 : 0;
    return Brenn::Utils::FormatTime(minutes) + ":" + Brenn::Utils::FormatTime(seconds % 60);
}

int WaitingEnergyPrice(int secondsLeft, int unit) {
    // Overdue sales count as 0 seconds and cost one unit; 25 seconds at unit 5 cost 5 * (2 + 1) =
    // 15.
    return unit * (std::max(secondsLeft, 0) / 10 + 1);
}

std::string CountdownText(int secondsLeft, bool colon) {
    return Brenn::Utils::FormatTime(secondsLeft / 60) + (colon ? ":" : " ") +
           Brenn::Utils::FormatTime(secondsLeft % 60);
}

bool ShowRateWindow(int shows, int rating, const RatingRates& rates) {
    // The rate is tested first, which keeps the remainder from dividing by zero.
    auto every = [shows](int rate) { return rate > 0 && shows % rate == 0; };
    if (rating <= 0) {
        return shows == 3 || every(rates.unrated);
    }
    return rating < 4 ? every(rates.bad) : every(rates.good);
}

std::optional<int> NextXpCount(int shown, int xp) {
    if (shown + 2 < xp) {
        return shown + 2;
    }
    return std::nullopt;
}

int ScanStageAfter(float progress, int stage) {
    // One stage per call: from stage 0, a report of 0.8 gives 1, and later reports bring the rest.
    if (stage + 1 < kScanStageNames && progress >= float(stage + 1) * 0.25f) {
        return stage + 1;
    }
    return stage;
}

int NextPhoto(int index, int count, bool forward) {
    if (count <= 0) {
        return 1;
    }
    if (forward) {
        return index >= count ? 1 : index + 1;
    }
    return index <= 1 ? count : index - 1;
}

}  // namespace market::trade
