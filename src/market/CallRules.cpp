/*
 * Computes the outcomes of the calls from plain values and the tables of the header, keeping no
 * state between calls. Randomness comes in through the callbacks, so how many draws a function
 * makes, and in what order, is part of its behaviour. Temperament types are checked before they
 * index a table. For the next sale, NextSaleTime chains Markup, SaleWait and the caller's draw.
 */
#include "market/CallRules.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>

namespace Torvane::Calls {

namespace {
// Readers look at this many positions of a fault list and no further.
constexpr size_t kListProbes = 101;
}  // namespace

std::vector<int> ParseIds(std::string_view json) {
    std::vector<int> ids;
    // With exceptions switched off, malformed text gives a discarded value, which is not an array
    // and so takes the same path as valid JSON of another kind. Empty text returns early without a
    // warning.
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_array()) {
        if (!json.empty()) {
            spdlog::warn("A fault list that is not a JSON array reads as empty: {}", json);
        }
        return ids;
    }
    // The limit counts positions, not kept ids, so skipped entries use it up too.
    for (size_t i = 0; i < parsed.size() && i < kListProbes; ++i) {
        if (parsed[i].is_number_integer()) {
            ids.push_back(parsed[i].get<int>());
        } else {
            spdlog::warn("A fault list entry that is not a whole number is skipped: {}", parsed[i].dump());
        }
    }
    return ids;
}

std::string FormatIds(const std::vector<int>& ids) {
    return "[" + fmt::format("{}", fmt::join(ids, ",")) + "]";
}

std::string_view HintKey(const MetricsTypes::Sellers& c) {
    std::string_view key;
    const std::pair<bool, std::string_view> tests[] = {
        {c.no_pick_up >= 5, "no_pick_up"},
        {c.good_bargain >= 5, "good_bargain"},
        {c.garbage_seller >= 5, "garbage_seller"},
        {c.dupe_seller >= 5, "dupe_seller"},
        {c.good_buyer >= 20, "good_buyer"},
        {c.good_seller >= 20, "good_seller"},
        {c.babe >= 1, "babe"},
        {c.frauder >= 1, "frauder"},
    };
    // There is no break, so the order of the tests is their priority, lowest first: a contact with
    // no_pick_up 6 and babe 1 gets "babe".
    for (const auto& [holds, name] : tests) {
        if (holds) {
            key = name;
        }
    }
    return key;
}

std::string ClockText(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    return fmt::format("{:02}:{:02}", utc.tm_hour, utc.tm_min);
}

void AdmitFaults(const std::vector<int>& shuffled, int count, std::vector<int>& known) {
    for (int id : shuffled) {
        if (count <= 0) {
            break;
        }
        // Only ids that are new use up the count: shuffled {4,7,9}, known {7} and count 2 give
        // {7,4,9}. If the new ids run out, fewer are added.
        if (std::find(known.begin(), known.end(), id) == known.end()) {
            known.push_back(id);
            --count;
        }
    }
}

void ShuffleFaults(std::vector<int>& ids, const std::function<int(int)>& below) {
    const int n = static_cast<int>(ids.size());
    for (int i = 0; i < n; ++i) {
        // `below(n)` must return 0..n-1. Equal draws leave the list as it is, and an empty list
        // draws nothing.
        const int a = below(n);
        const int b = below(n);
        std::swap(ids[a], ids[b]);
    }
}

bool SellerAgreesToCheck(int type, const std::vector<int>& faults, const std::vector<int>& known,
                         const DrawU& u) {
    // Only the sizes are compared, which relies on `known` holding ids from `faults` without
    // duplicates.
    if (faults.empty() || known.size() == faults.size()) {
        return true;
    }
    return ValidType(type) && u() < kCheckAgreement[type - 1];
}

DiscountAnswer SellerDiscountAnswer(DiscountCase rowCase, int type, int current, const DrawU& u,
                                    const std::function<int(Range)>& percent) {
    // The enum value is the row index, so the order of DiscountCase and of kSellerDiscount must
    // stay the same.
    const DiscountRow& row = kSellerDiscount[static_cast<int>(rowCase)];
    if (!ValidType(type)) {
        const bool kept = current > 0;
        return {current, kept, kept ? row.granted : row.refused};
    }
    const DiscountCell& cell = row.cells[type - 1];
    // A cell with chance 0 refuses without using up a draw. For FirstHidden and type 2 the chance
    // is 10: a draw of 9 grants 1 to 5 percent, a draw of 10 refuses.
    if (cell.chance > 0 && u() < cell.chance) {
        return {percent(cell.percent), true, row.granted};
    }
    return {0, false, row.refused};
}

float PurchaseCost(int price, int d) {
    const float p = static_cast<float>(price);
    return p - p * static_cast<float>(d) / 100.f;
}

std::string TimeConvert(int seconds) {
    const int minutes = std::max(seconds / 60, 0);
    // Negative input is clamped in both parts and gives "00:00". Minutes do not roll over into
    // hours: 3700 gives "61:40".
    const int rest = std::max(seconds - seconds / 60 * 60, 0);
    return fmt::format("{:02}:{:02}", minutes, rest);
}

BuyerMove BuyerFirstMove(int type, const DrawU& u) {
    const BuyerType b = Buyer(type);
    // One draw is split into bands. For type 1, 0..4 is a deal, 5..94 a check and 95..99 a
    // discount request; a type outside 1..4 has empty bands and always asks for a discount.
    const int draw = u();
    if (draw < b.dealAtOnce) {
        return BuyerMove::Deal;
    }
    return draw < b.dealAtOnce + b.demandsCheck ? BuyerMove::Check : BuyerMove::Discount;
}

BuyerMove BuyerAfterRefusedCheck(int type, const DrawU& u) {
    const BuyerType b = Buyer(type);
    if (u() < b.dealAtOnce) {
        return BuyerMove::Deal;
    }
    // A second, separate draw, so this chance applies only to buyers who did not take the deal:
    // for type 1, 45 percent of the remaining 95.
    return u() < b.hangsUpAfterRefusedCheck ? BuyerMove::HangUp : BuyerMove::Discount;
}

BuyerMove BuyerAfterCheck(int type, bool faultsKnown, const DrawU& u) {
    if (!ValidType(type)) {
        return BuyerMove::HangUp;
    }
    const int draw = u();
    if (!faultsKnown) {
        return draw < Buyer(type).dealAfterCleanCheck ? BuyerMove::Deal : BuyerMove::Discount;
    }
    // With faults found the buyer mostly wants money off; the first type may take the car as it is.
    constexpr std::array<int, kTypes> hangUpBelow{50, 50, 40, 30};
    // For type 1, draws 0..49 hang up, 50..94 ask for a discount and 95..99 close the deal.
    if (draw < hangUpBelow[type - 1]) {
        return BuyerMove::HangUp;
    }
    return type == 1 && draw >= 95 ? BuyerMove::Deal : BuyerMove::Discount;
}

int OfferAmount(float percent, int finalPrice, bool faultsKnown, int profit) {
    if (!faultsKnown) {
        return static_cast<int>(percent * static_cast<float>(finalPrice) / 100.f);
    }
    const float p = static_cast<float>(profit);
    // With a profit of 2000, -3 percent gives -1940 and 3 percent gives -2060, so a higher percent
    // costs the player more. The cast drops the fraction.
    return static_cast<int>(-(percent * p / 100.f + p));
}

float Markup(int finalPrice, int base) {
    const float b = static_cast<float>(base);
    // Divides by the base, so callers must rule out zero first, as NextSaleTime does.
    return (static_cast<float>(finalPrice) - b) / b * 100.f;
}

Range SaleWait(float markup) {
    if (markup == -5.f) {
        return {5, 10};
    }
    // Each band excludes its lower bound and includes its upper one: a markup of exactly 6 waits
    // 20..40, anything just above it 40..60.
    if (markup > -5.f && markup <= 1.f) {
        return {10, 20};
    }
    if (markup > 1.f && markup <= 6.f) {
        return {20, 40};
    }
    if (markup > 6.f && markup <= 11.f) {
        return {40, 60};
    }
    if (markup > 11.f && markup <= 16.f) {
        return {60, 90};
    }
    if (markup > 16.f && markup <= 20.f) {
        return {180, 300};
    }
    return {300, 1000};
}

SaleTime NextSaleTime(int finalPrice, int base, int64_t now, int levelWaitingTime, bool takeOff,
                      const std::function<int(Range)>& wait) {
    SaleTime out{finalPrice, 0};
    // Without a base price there is no markup: the asking price stays and the wait is the longest.
    float a = 1000.f;
    if (base > 0) {
        a = Markup(finalPrice, base);
        const float b = static_cast<float>(base);
        // The price is rebuilt from the single-precision markup and truncated, so it can differ
        // slightly from the one passed in.
        out.finalPrice = static_cast<int>(a * b / 100.f + b);
    }
    // Drawn even when the car is taken off sale, so both cases use up one draw.
    const int seconds = wait(SaleWait(a));
    if (!takeOff) {
        // A price of 11000 over a base of 10000 is a markup of 10, so the wait is 40..60; with a
        // draw of 50, now 1000 and levelWaitingTime 5 the result is 1045.
        out.saleTime = static_cast<int>(now + seconds - levelWaitingTime);
    }
    return out;
}

}  // namespace Torvane::Calls
