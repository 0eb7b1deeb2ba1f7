// The numbers behind the inspection view and the trade windows: the asking-price slider, the wait
// for a buyer, the energy price of speeding a buyer up, the rating prompt's cadence, the scan bar's
// stages and the photo gallery's paging. Plain functions, so that a test can call them without a
// scene; the widgets in InspectionView.h and TradeWindows.h only place what these decide.
#pragma once

#include "engine/math/Random.h"
#include "engine/math/Types.h"

#include <optional>
#include <span>
#include <string>

namespace market::trade {

/// The highest asking price of the sale view: the old price plus `factor` of it (rounded to the
/// nearest whole number), the markup at most `cap`.
int MaxNewPrice(int oldPrice, float factor, int cap);

/// Share of the repair bar that the repair cost fills: its part of the possible markup, but at
/// least 9 %, so that a small repair still shows; with no markup at all the 9 % alone.
float RepairBarShare(int repairCost, int oldPrice, int maxNewPrice);
inline constexpr float kSmallestRepairShare = 0.09f;

/// Where the parts of the slider stand, in the selector's local x.
struct SelectorTrack {
    float oldFill = 0;     // the right end of the old price's bar
    float repairFill = 0;  // the right end of the repair cost's bar
    float minHandle = 0;   // the handle's leftmost x
    float maxHandle = 0;   // the handle's rightmost x
};
/// The new-price bar trails the handle by this much.
inline constexpr float kBarBehindHandle = 50;

struct SelectorPrice {
    int price = 0;
    int profit = 0;
};
/// The price the slider names with its handle at `handle` (the new-price bar at handle - 50). With
/// room for profit, the bar reads the old price, then the repair cost, then the profit up to the
/// highest price, each stretch linear; without it, one line from nothing to the highest price. Every
/// share is rounded to the nearest whole number, halves to the even one.
SelectorPrice PriceAt(const SelectorTrack& track, float handle, int oldPrice, int repairCost,
                      int maxNewPrice);

/// A profit band of the sale's wait: up to `x` of profit, a wait of `y` to `z` seconds.
using WaitBand = engine::Vec3;
/// Seconds until a buyer calls for a sale at `profit` over the old price and the repairs: a draw in
/// the first band that holds the profit, else (or when that draw is under a second) in the last
/// band. A price under the old one (`belowOldPrice`) waits 0. With no bands at all the wait is 0 and
/// a warning is written: a scene must give at least one.
int SaleWaitSeconds(int profit, bool belowOldPrice, std::span<const WaitBand> bands, engine::Random& random);

/// "MM:SS" of a count of seconds (minutes do not wrap; "00:00" for none).
std::string WaitText(int seconds);

/// Energy asked to bring a waiting buyer forward: `unit` per started ten seconds, and one more.
int WaitingEnergyPrice(int secondsLeft, int unit);
/// The waiting window's countdown: minutes, the blinking separator, seconds.
std::string CountdownText(int secondsLeft, bool colon);

/// How often the offers list asks for a rating, per the last rating given.
struct RatingRates {
    int unrated = 20;
    int bad = 20;
    int good = 100;
};
/// Whether the `shows`-th showing of the offers list opens the rating window, for a player who rated
/// `rating` stars (0: never). An unrated player is asked on the third showing too. A rate of 0 or
/// less never asks.
bool ShowRateWindow(int shows, int rating, const RatingRates& rates);

/// The next number of the sold window's experience count-up from `shown`, or none when the next
/// step would reach `xp` (the window then shows `xp` itself).
std::optional<int> NextXpCount(int shown, int xp);

/// The scan bar's stage after a report at `progress`: one step on once the progress reaches the
/// next quarter, never past the last of the four stage names (index 3).
int ScanStageAfter(float progress, int stage);
inline constexpr int kScanStageNames = 4;

/// The photo after `index` (1-based) going forwards or backwards through `count`, wrapping round.
int NextPhoto(int index, int count, bool forward);

}  // namespace market::trade
