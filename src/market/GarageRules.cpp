/*
 * Turns saved filter values, id lists, scan fills, prices and markups into the values and texts
 * that the market works with. The functions keep no state between calls: the caller passes
 * everything in and stores what comes back. Two pairings matter: a saved filter value goes through
 * FilterKey before Bounds uses it as an index, and StagesBetween needs the fill of the previous
 * step beside the new one. An unusable filter or id list ends in a warning and a neutral result,
 * not in an exception.
 */
#include "market/GarageRules.h"

#include "foundation/core/Utils.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace garage {

int FilterKey(float saved, std::string_view keyName) {
    const int key = static_cast<int>(saved);
    if (key < 0 || key >= static_cast<int>(kYearFilter.size())) {
        spdlog::warn("search filter '{}' holds {}, outside 0 to 4; the filter is off", keyName, saved);
        return 0;
    }
    return key;
}

SearchBounds Bounds(int levelMaxYear, int levelMaxPrice, int yearKey, int priceKey, bool skipFilters) {
    // The keys index the tables unchecked, so both must already be 0 to 4.
    const FilterRange years = kYearFilter[size_t(yearKey)];
    const FilterRange prices = kPriceFilter[size_t(priceKey)];
    SearchBounds b;
    b.yearMin = years.min;
    b.priceMin = prices.min;
    // The caps touch the upper bounds alone, so a range can come out empty: a level year of 1985
    // with key 2 gives 1990 to 1985, which FindOverlapping counts as 0.
    b.yearMax = skipFilters ? years.max : std::min(levelMaxYear, years.max);
    b.priceMax = skipFilters ? prices.max : std::min(levelMaxPrice, prices.max);
    return b;
}

std::vector<int> ParseIdList(std::string_view text, std::string_view what) {
    std::vector<int> ids;
    if (text.empty()) {
        return ids;
    }
    // The last argument turns parse exceptions off; broken text gives a discarded value, which
    // fails the array test below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) {
        spdlog::warn("{} '{}' is not a JSON array; read as empty", what, text);
        return ids;
    }
    constexpr size_t kProbes = 101;
    for (size_t k = 0; k < json.size() && k < kProbes; ++k) {
        if (!json[k].is_number_integer()) {
            spdlog::warn("{} '{}' holds something other than whole numbers; read as empty", what, text);
            // One wrong entry also drops the ids collected before it.
            return {};
        }
        ids.push_back(json[k].get<int>());
    }
    return ids;
}

std::string WriteIdList(const std::vector<int>& ids) {
    return fmt::format("[{}]", fmt::join(ids, ","));
}

int StageOf(float fill) {
    constexpr int width = 100 / kStages;
    // The floor keeps negative fills below stage 0: -0.1 gives -1, where the cast alone would give
    // 0. A full bar gives 4, one past the last stage.
    return static_cast<int>(std::floor(fill * 100.f / static_cast<float>(width)));
}

std::vector<int> StagesBetween(float previousFill, float fill) {
    std::vector<int> stages;
    // Caps a full bar at stage 3. From -1 to 0.1 the loop yields 0, from 0.2 to 0.8 it yields 1, 2
    // and 3, and within one stage nothing.
    const int last = std::min(StageOf(fill), kStages - 1);
    for (int k = std::max(StageOf(previousFill) + 1, 0); k <= last; ++k) {
        stages.push_back(k);
    }
    return stages;
}

std::string RepairPriceText(int carPrice, int cost) {
    const float price = static_cast<float>(carPrice) * static_cast<float>(cost) / 100.f;
    return "-" + fmt::format("{}", price);
}

float RepairEstimate(int carPrice, const std::vector<int>& costs) {
    float sum = 0;
    for (int cost : costs) {
        sum += static_cast<float>(cost * carPrice) / 100.f;
    }
    return sum;
}

std::string FormatMoney(int value) {
    return Brenn::Utils::FormatNumber(value, 3, ".");
}

std::string FormatProfit(int value) {
    return (value >= 1 ? "+" : "") + FormatMoney(value);
}

int ParseShownNumber(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c != '+' && c != '.' && c != ',' && c != ' ') {
            digits += c;
        }
    }
    try {
        // The minus sign survives the filter, so "-1.250" reads -1250. Text without a leading
        // number and values too large for int throw and read as 0.
        return digits.empty() ? 0 : std::stoi(digits);
    } catch (const std::exception&) {
        return 0;
    }
}

float KnobPercent(float realPercent) {
    const float p = kMarkupMin + (kMarkupMax - kMarkupMin) * realPercent;
    return std::clamp(p, kMarkupMin, kMarkupMax);
}

engine::Color MarkupColor(float markup, engine::Color red, engine::Color yellow, engine::Color green) {
    auto mix = [](engine::Color a, engine::Color b, float t) {
        t = std::clamp(t, 0.f, 1.f);
        return engine::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                             a.a + (b.a - a.a) * t);
    };
    // Both halves give yellow at 10, so the colour does not jump there; 2.5 is halfway from red to
    // yellow, and 17.5 halfway to green.
    return markup <= 10 ? mix(red, yellow, (markup + 5) / 15) : mix(yellow, green, (markup - 10) / 15);
}

RatingStep RatingAfterSale(int isRated, int rateSalesNumber) {
    RatingStep step{false, isRated, rateSalesNumber};
    if (isRated == 0 && rateSalesNumber == 4) {
        // The counter is not reset here, so the next prompt comes when it reaches 50; from then on
        // it restarts at 0.
        step.prompt = true;
        step.isRated = 5;
    } else if (isRated > 0 && rateSalesNumber >= 50) {
        step.prompt = true;
        step.rateSalesNumber = 0;
    }
    return step;
}

}  // namespace garage
