// The rules of the phone calls as plain functions and tables: who is met, how a seller answers a
// question, a check or a haggle, how a buyer moves, what a discount is worth and how long the next
// buyer takes. The scene controllers draw the numbers and apply the results; everything here can be
// called without a scene.
//
// A temperament type is 1..4 (the contact's `type`); every table is indexed by it, and a type outside
// that range gets zeros (no chance, no discount). "U" is a draw from 0..99.
#pragma once

#include "foundation/data/MetricsTypes.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Calls {

/// Both bounds included.
struct Range {
    int low = 0;
    int high = 0;
};

/// A draw from 0..99; each call is a new draw.
using DrawU = std::function<int()>;

inline constexpr int kTypes = 4;
constexpr bool ValidType(int type) {
    return type >= 1 && type <= kTypes;
}

// Fault lists: "[3,12]" text, "[]" when empty.

/// The ids at positions 0..100 of a JSON array of integers; what does not parse reads as empty,
/// with a warning.
std::vector<int> ParseIds(std::string_view json);
std::string FormatIds(const std::vector<int>& ids);

// Contacts.

/// Up to this many calls made, every call is with somebody new.
inline constexpr int kAlwaysNewUpTo = 10;
/// A known contact is met when the 1..10 draw is at most this.
inline constexpr int kSellerKnownUpTo = 3;
inline constexpr int kBuyerKnownUpTo = 5;
/// Whether the next call is with a new contact, given the saved call count and a 1..10 draw.
constexpr bool IsNewContact(int totalCalls, int draw1to10, int knownUpTo) {
    return totalCalls <= kAlwaysNewUpTo || draw1to10 > knownUpTo;
}
/// The text key of a contact's reputation hint, or "" when none applies: the last test that holds.
std::string_view HintKey(const MetricsTypes::Sellers& contact);
/// Faces that count a purchase as a pleasant one.
constexpr bool IsBabeFace(int img) {
    return img == 84 || img == 91 || img == 93;
}
/// "HH:mm" of a unix time, in UTC.
std::string ClockText(int64_t unixSeconds);

// The seller's call.

/// How many faults a seller of `type` admits when asked: 0 unless U is within `maxU`, then a count
/// in `count`.
struct Admission {
    int maxU = 0;
    Range count;
};
inline constexpr std::array<Admission, kTypes> kAdmission{
    {{89, {1, 3}}, {69, {1, 2}}, {49, {1, 2}}, {19, {1, 1}}}};
/// The range to draw the admitted count from; {0, 0} for none.
constexpr Range AdmittedRange(int type, int u) {
    if (!ValidType(type) || u > kAdmission[type - 1].maxU) {
        return {0, 0};
    }
    return kAdmission[type - 1].count;
}
/// Appends to `known`, in the order of `shuffled`, up to `count` ids it does not hold yet.
void AdmitFaults(const std::vector<int>& shuffled, int count, std::vector<int>& known);
/// Swaps two entries at random positions, as many times as there are entries.
void ShuffleFaults(std::vector<int>& ids, const std::function<int(int bound)>& below);

/// Chance (percent) that a seller who could hide something agrees to a check.
inline constexpr std::array<int, kTypes> kCheckAgreement{95, 80, 70, 50};
/// A seller always agrees when there is nothing to hide: no faults, or all of them already known.
bool SellerAgreesToCheck(int type, const std::vector<int>& faults, const std::vector<int>& known,
                         const DrawU& u);

/// The phrase tables of a seller's discount answer.
enum class DiscountLine { Disco1, Disco2, Disco3, Disco4, NoDisco1, NoDisco2 };
/// One cell: granted when U < chance (0: never), discount drawn from `percent`.
struct DiscountCell {
    int chance = 0;
    Range percent;
};
struct DiscountRow {
    std::array<DiscountCell, kTypes> cells;
    DiscountLine granted = DiscountLine::Disco1;
    DiscountLine refused = DiscountLine::NoDisco1;
};
enum class DiscountCase { FirstAllKnown, FirstHidden, FirstClean, LaterAllKnown, LaterOther };
inline constexpr std::array<DiscountRow, 5> kSellerDiscount{{
    {{{{80, {10, 20}}, {60, {5, 15}}, {50, {1, 10}}, {30, {1, 5}}}},
     DiscountLine::Disco2,
     DiscountLine::NoDisco2},
    {{{{20, {5, 10}}, {10, {1, 5}}, {5, {1, 3}}, {0, {0, 0}}}}, DiscountLine::Disco1, DiscountLine::NoDisco1},
    {{{{20, {5, 10}}, {10, {1, 10}}, {5, {1, 3}}, {0, {0, 0}}}},
     DiscountLine::Disco1,
     DiscountLine::NoDisco1},
    {{{{50, {15, 30}}, {40, {10, 20}}, {30, {5, 15}}, {10, {1, 5}}}},
     DiscountLine::Disco4,
     DiscountLine::NoDisco2},
    {{{{10, {10, 20}}, {5, {5, 15}}, {1, {3, 5}}, {0, {0, 0}}}},
     DiscountLine::Disco3,
     DiscountLine::NoDisco1},
}};
/// The row of a request: the first or a later one, with faults (B) and known faults (F) empty or not.
/// "All known" means both are non-empty.
constexpr DiscountCase SellerDiscountCase(int discountTry, bool faultsEmpty, bool knownEmpty) {
    const bool both = !faultsEmpty && !knownEmpty;
    if (discountTry == 0) {
        return both          ? DiscountCase::FirstAllKnown
               : faultsEmpty ? DiscountCase::FirstClean
                             : DiscountCase::FirstHidden;
    }
    return both ? DiscountCase::LaterAllKnown : DiscountCase::LaterOther;
}
struct DiscountAnswer {
    /// The discount in force afterwards, percent of the listed price (0: none).
    int discount = 0;
    bool granted = false;
    DiscountLine line = DiscountLine::NoDisco1;
};
/// The seller's answer to a request. `current` is the discount in force; a type outside 1..4 keeps
/// it without a draw. `percent` draws the discount from a range when granted.
DiscountAnswer SellerDiscountAnswer(DiscountCase row, int type, int current, const DrawU& u,
                                    const std::function<int(Range)>& percent);

/// The price on the card after a discount of `d` percent: integer arithmetic.
constexpr int DiscountedCardPrice(int price, int d) {
    return price - price * d / 100;
}
/// What buying costs, in single precision before truncation: it may be one below the card's price.
float PurchaseCost(int price, int d);
/// "MM:SS" of a scan time; 90 gives "01:30".
std::string TimeConvert(int seconds);

// The buyer's call.

struct BuyerOffer {
    float percent;
    int acceptance;
};
struct BuyerType {
    int dealAtOnce;
    int demandsCheck;
    int hangsUpAfterRefusedCheck;
    /// Offers 1 and 2 when no fault is known, and when some are.
    std::array<BuyerOffer, 2> clean;
    std::array<BuyerOffer, 2> faulty;
    /// After the buyer's own check with nothing found: the chance of a deal at once.
    int dealAfterCleanCheck;
};
inline constexpr std::array<BuyerType, kTypes> kBuyers{{
    {5, 90, 45, {{{-3, 90}, {-5, 95}}}, {{{-3, 50}, {1, 80}}}, 50},
    {5, 85, 70, {{{-5, 80}, {-8, 90}}}, {{{-3, 40}, {3, 70}}}, 40},
    {3, 85, 80, {{{-7, 75}, {-15, 90}}}, {{{-1, 30}, {4, 60}}}, 30},
    {1, 95, 90, {{{-10, 75}, {-20, 90}}}, {{{-1, 25}, {5, 50}}}, 20},
}};
/// The buyer of a type; zeros outside 1..4.
constexpr BuyerType Buyer(int type) {
    return ValidType(type) ? kBuyers[type - 1] : BuyerType{0, 0, 0, {}, {}, 0};
}
/// Offer 1 or 2 (`second`) of a buyer, by whether faults are known.
constexpr BuyerOffer Offer(int type, bool faultsKnown, bool second) {
    const BuyerType b = Buyer(type);
    return (faultsKnown ? b.faulty : b.clean)[second ? 1 : 0];
}

enum class BuyerMove { Deal, Check, Discount, HangUp };
/// After the condition: a deal, a check demand or a discount request.
BuyerMove BuyerFirstMove(int type, const DrawU& u);
/// After the player refused the check.
BuyerMove BuyerAfterRefusedCheck(int type, const DrawU& u);
/// After the buyer's own check, with the known faults as they are now.
BuyerMove BuyerAfterCheck(int type, bool faultsKnown, const DrawU& u);

/// The money an accepted offer adds to the asking price (negative for a discount). With no known
/// fault it is the offer's percent of `finalPrice`; with known faults the buyer bargains over the
/// expected profit `profit`, and the amount is -(percent of it + it).
int OfferAmount(float percent, int finalPrice, bool faultsKnown, int profit);

// The next buyer's call.

/// The markup of `finalPrice` over `base`, in percent, single precision.
float Markup(int finalPrice, int base);
/// The wait before a buyer calls, by the markup.
Range SaleWait(float markup);
/// A new asking price and sale time for a car whose call ended without a sale.
struct SaleTime {
    int finalPrice = 0;
    int saleTime = 0;
};
/// `wait` draws from a range. `takeOff` leaves the car off sale (sale time 0).
SaleTime NextSaleTime(int finalPrice, int base, int64_t now, int levelWaitingTime, bool takeOff,
                      const std::function<int(Range)>& wait);

}  // namespace Torvane::Calls
