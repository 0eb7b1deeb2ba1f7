// The market's rules as plain functions and tables: search filters and offers, the fault lists kept
// in the car rows, the scan's stages and the buyers' tools, the sale's markup, wait and payout, and
// the number formats of the cards. Nothing here reads a scene or a store, so a test calls it as is.
#pragma once

#include "engine/math/Random.h"
#include "engine/math/Types.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace garage {

/// Both bounds included.
struct FilterRange {
    int min = 0;
    int max = 0;
};

/// The year and price buckets of the search filters, by the key the drop-downs store.
inline constexpr std::array<FilterRange, 5> kYearFilter{
    {{0, 9999}, {0, 1990}, {1990, 2000}, {2000, 2010}, {2010, 9999}}};
inline constexpr std::array<FilterRange, 5> kPriceFilter{
    {{0, 99999999}, {0, 5000}, {5000, 20000}, {20000, 40000}, {40000, 99999999}}};

/// A saved filter key as a bucket index: truncated, and 0 (with a warning) outside 0 to 4.
int FilterKey(float saved, std::string_view keyName);

/// The number of whole numbers in both inclusive ranges.
constexpr int FindOverlapping(int start1, int end1, int start2, int end2) {
    return std::max(0, std::min(end1, end2) - std::max(start1, start2) + 1);
}

struct SearchBounds {
    int yearMin = 0, yearMax = 0, priceMin = 0, priceMax = 0;
};
/// The years and prices a search offers: the buckets of the two keys, capped by the level's newest
/// year and dearest car unless `skipFilters` (an unlocked search) drops the caps.
SearchBounds Bounds(int levelMaxYear, int levelMaxPrice, int yearKey, int priceKey, bool skipFilters);

struct IntRange {
    int low = 0;
    int high = 0;
};

/// How many hidden faults an offer gets for its discount (percent below the listed price).
constexpr IntRange FaultCountRange(int discount) {
    if (discount <= 20) {
        return {0, 2};
    }
    if (discount <= 30) {
        return {1, 4};
    }
    return {3, 6};
}

/// The listed price moved by a factor near 1, truncated.
inline int BasePrice(int listedPrice, float factor) {
    return static_cast<int>(static_cast<float>(listedPrice) * factor);
}
/// The asking price of an offer: the base less the discount, in whole units.
constexpr int OfferPrice(int basePrice, int discount) {
    return basePrice * (100 - discount) / 100;
}

/// Shuffles from the back, swapping each position i with a drawn one in [0, i]. The walk stops at
/// index 2, so the first two elements never change places with each other in the last step.
template <class T>
void ShuffleDownToTwo(std::vector<T>& items, engine::Random& random) {
    for (int i = static_cast<int>(items.size()) - 1; i >= 2; --i) {
        const int k = random.Range(0, i + 1);
        std::swap(items[size_t(k)], items[size_t(i)]);
    }
}

/// The ids of a fault list ("[3,7,12]"), looking at positions 0 to 100 only. Text that is not a JSON
/// array of whole numbers reads as empty, with a warning naming `what`; an empty text is simply empty.
std::vector<int> ParseIdList(std::string_view text, std::string_view what = "fault list");
/// "[" + the ids joined by "," + "]", no spaces.
std::string WriteIdList(const std::vector<int>& ids);

/// The scan: four stages, one per fault type, each a quarter of the fill.
inline constexpr int kStages = 4;
inline constexpr float kReturnDelay = 3;
/// The stage of a fill amount (floor(fill x 100 / 25)); -4 for the fill -1 that starts a scan.
int StageOf(float fill);
/// The stages that begin between two fills, in order: every one passed, even in one long frame.
std::vector<int> StagesBetween(float previousFill, float fill);
/// The level of tool a buyer of `buyerType` brings to one slot, from a draw `a` in [1, 100].
constexpr int BuyerToolLevel(int buyerType, int a) {
    switch (buyerType) {
        case 1:
            return a > 80 ? 1 : 0;
        case 2:
            return a <= 20 ? 0 : a <= 40 ? 1 : 2;
        case 3:
            return a < 6 ? 0 : a <= 35 ? 1 : a <= 65 ? 2 : 3;
        case 4:
            return a < 6 ? 1 : a <= 25 ? 2 : a <= 45 ? 3 : a <= 65 ? 4 : 5;
        default:
            return 0;
    }
}
/// The gauge needle of a fault card, degrees about the view axis.
constexpr float GaugeAngle(int difficulty) {
    return static_cast<float>(difficulty) * -43.5f + 109.f;
}
/// A fault's repair price on its card: "-" + price x cost / 100, no group separator.
std::string RepairPriceText(int carPrice, int cost);
/// What the known faults of a car will cost to mend: the sum of price x cost / 100 over the list.
float RepairEstimate(int carPrice, const std::vector<int>& costs);

/// The card's profit after a seller's discount of `discount` percent.
inline int DiscountedProfit(int listedPrice, int offerPrice, int discount, float estimate) {
    return listedPrice + discount * offerPrice / 100 - static_cast<int>(estimate) - offerPrice;
}

/// Money on the cards: no decimals, "." between groups of three, "-" in front of a loss.
std::string FormatMoney(int value);
/// The same with "+" in front of a gain of 1 or more.
std::string FormatProfit(int value);
/// A number as a card shows it, read back: "+", ".", "," and spaces removed. Not a number reads 0.
int ParseShownNumber(std::string_view text);
/// The gallery's next photo, 1 to 4, wrapping both ways.
constexpr int NextPhotoIndex(int current, int delta) {
    int n = current + delta;
    if (n <= 0) {
        n = 4;
    }
    return n < 5 ? n : 1;
}

/// The markup of the sale knob: -5 to +25 percent of the listed price.
inline constexpr float kMarkupMin = -5;
inline constexpr float kMarkupMax = 25;
/// The markup at a knob position of 0 (left end) to 1 (right end), clamped.
float KnobPercent(float realPercent);
/// The wait for a buyer's call at a markup, in seconds, both bounds included.
constexpr IntRange WaitRange(float markup) {
    if (markup <= -5) {
        return {5, 10};
    }
    if (markup <= 1) {
        return {10, 20};
    }
    if (markup <= 6) {
        return {20, 40};
    }
    if (markup <= 11) {
        return {40, 60};
    }
    if (markup <= 16) {
        return {60, 90};
    }
    if (markup <= 20) {
        return {180, 300};
    }
    return {300, 1000};
}
/// Minutes the waiting text names for the two long rows, 0 for the rows that name seconds.
constexpr int WaitMinutesShown(float markup) {
    return markup <= 16 ? 0 : markup <= 20 ? 3 : 5;
}
/// The text key of the verdict under the price bar.
constexpr std::string_view MarkupVerdictKey(float markup) {
    return markup <= 0 ? "sell_with_disco" : markup <= 10 ? "sell_normal_price" : "sell_overprice";
}
/// The price bar's colour: red to yellow up to 10 %, yellow to green above.
engine::Color MarkupColor(float markup, engine::Color red, engine::Color yellow, engine::Color green);
/// The price the card shows while the knob moves.
inline int MarkedUpCardPrice(int basePrice, float markup) {
    return static_cast<int>(static_cast<float>(basePrice) * markup / 100.f + static_cast<float>(basePrice));
}
/// The asking price saved when the sale is confirmed, single precision, truncated.
inline int AskingPrice(float markup, int basePrice) {
    return static_cast<int>(markup * static_cast<float>(basePrice) / 100.f + static_cast<float>(basePrice));
}
/// The buyer calls this many seconds after a confirmed sale while the player has had few buyer calls.
inline constexpr int kFirstCallsDelay = 3;
inline constexpr int kFirstCallsCount = 3;
/// The unix time of the buyer's call.
constexpr int64_t SaleTime(int64_t now, int wait, int levelBonus, int incomingCallsSoFar) {
    return incomingCallsSoFar <= kFirstCallsCount ? now + kFirstCallsDelay : now + wait - levelBonus;
}

/// Experience for the profit of a sale: one point per whole hundred, rounded down (a loss of 150 is -2).
constexpr int ProfitBonus(int profit) {
    return profit >= 0 ? profit / 100 : -((-profit + 99) / 100);
}

/// What a closed sale does to the rating prompt.
struct RatingStep {
    bool prompt = false;
    int isRated = 0;
    int rateSalesNumber = 0;
};
/// `rateSalesNumber` counts this sale already. A player who never rated is asked at the fourth sale;
/// one who did, at every fiftieth after.
RatingStep RatingAfterSale(int isRated, int rateSalesNumber);

}  // namespace garage
