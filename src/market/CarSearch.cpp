/*
 * Makes the list of cars offered for a search. Reference cars are filtered by year and price,
 * dealt out until the requested number is reached, and shuffled; then each pick is rolled into an
 * offer with its own year, finish, seller, faults and price. The rolls depend on one another: the
 * finish decides whether rust may appear, and the discount sets both the fault count and the
 * price. Nothing is stored here, the caller gets the rows.
 */
#include "market/CarSearch.h"

#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <set>

namespace garage {

namespace {

/// Rust lives in the paint; a car with a body texture or a normal map is drawn without it.
constexpr int kRustType = 2;
// Percent, both ends included.
constexpr int kDiscountMin = 10, kDiscountMax = 50;
constexpr float kPriceSpread = 0.05f;

struct Finishes {
    std::vector<std::string> paints;
    std::vector<int> textures, normalMaps;
};

// Paints are kept as colour text, textures and normal maps as row ids. Rows of other types are
// skipped.
Finishes ReadFinishes(DataManager& dictionary) {
    Finishes f;
    for (auto& row : dictionary.GetTableData<DictTypes::Car_colors>()) {
        if (row->type == 1) {
            f.paints.push_back(row->color);
        } else if (row->type == 2) {
            f.textures.push_back(row->id);
        } else if (row->type == 3) {
            f.normalMaps.push_back(row->id);
        }
    }
    return f;
}

}  // namespace

std::vector<MetricsTypes::Search> MakeOffers(DataManager& dictionary, const SearchRequest& request,
                                             engine::Random& shared) {
    // Both seeds are drawn before anything else, so the shuffles use up no draws of `shared`,
    // however long their lists are. Moving or adding a draw on `shared` changes the offers that
    // follow from a given seed.
    engine::Random picksRandom(shared.NextU64());
    engine::Random faultsRandom(shared.NextU64());
    const SearchBounds& b = request.bounds;
    spdlog::debug("FILTER PRICE: {} - {}", b.priceMin, b.priceMax);
    spdlog::debug("FILTER YEAR: {} - {}", b.yearMin, b.yearMax);

    std::vector<std::shared_ptr<DictTypes::Cars>> candidates;
    for (auto& car : dictionary.GetTableData<DictTypes::Cars>()) {
        const int overlap = FindOverlapping(car->year_min, car->year_max, b.yearMin, b.yearMax);
        if (overlap >= 1 && car->price >= b.priceMin && car->price <= b.priceMax) {
            candidates.push_back(car);
        }
    }
    spdlog::debug("carCount {}", candidates.size());
    std::vector<std::shared_ptr<DictTypes::Cars>> picks;
    // Deals the candidates in turn, repeating them when they are too few: 3 candidates and 5 items
    // give 0, 1, 2, 0, 1. No candidates means no offers.
    for (int j = 0; !candidates.empty() && j < request.searchItems; ++j) {
        picks.push_back(candidates[size_t(j) % candidates.size()]);
    }
    ShuffleDownToTwo(picks, picksRandom);

    const Finishes finishes = ReadFinishes(dictionary);
    const auto breakages = dictionary.GetTableData<DictTypes::Breakage>();
    const auto sellers = dictionary.GetTableData<DictTypes::sellers>();

    std::vector<MetricsTypes::Search> offers;
    for (const auto& car : picks) {
        MetricsTypes::Search offer;
        offer.dict_car_id = car->id;
        offer.odometer = shared.Range(car->odometer_min, car->odometer_max);
        // The upper end of Range is left out, hence the + 1. A car built 1990 to 2005 and a search
        // for 1995 to 2000 give 1995 through 2000.
        offer.year = shared.Range(std::max(car->year_min, b.yearMin), std::min(car->year_max, b.yearMax) + 1);
        const int discount = shared.Range(kDiscountMin, kDiscountMax + 1);
        const int o = shared.Range(0, 101);
        const int t = shared.Range(0, 101);
        // Of the 101 possible rolls, 11 (90 to 100) give a normal map and 21 (80 to 100) a
        // texture; an offer may have both.
        if (o > 89 && !finishes.normalMaps.empty()) {
            offer.normal_map = finishes.normalMaps[size_t(shared.Range(0, int(finishes.normalMaps.size())))];
        }
        if (t > 79 && !finishes.textures.empty()) {
            offer.texture = finishes.textures[size_t(shared.Range(0, int(finishes.textures.size())))];
        }
        const bool noRust = offer.texture != 0 || offer.normal_map != 0;

        std::set<int> excluded;
        if (!car->breakdowns_exception.empty()) {
            for (int id : ParseIdList(car->breakdowns_exception, "breakdowns_exception")) {
                excluded.insert(id);
            }
        }
        std::vector<int> faultCandidates;
        for (const auto& breakage : breakages) {
            if (!excluded.contains(breakage->id) && !(noRust && breakage->type == kRustType)) {
                faultCandidates.push_back(breakage->id);
            }
        }
        std::vector<int> fitting;
        for (const auto& seller : sellers) {
            // Sellers are matched on the model's reference price, not on the offer's, which is
            // worked out later. If none fits, `seller_type` keeps its default.
            if (seller->price_min <= car->price && car->price <= seller->price_max) {
                fitting.push_back(seller->id);
            }
        }
        if (!fitting.empty()) {
            offer.seller_type = fitting[size_t(shared.Range(0, int(fitting.size())))];
        }
        const IntRange counts = FaultCountRange(discount);
        const int faults = shared.Range(counts.low, counts.high + 1);
        ShuffleDownToTwo(faultCandidates, faultsRandom);
        // Keeping the front of a shuffled list gives faults without repeats. The min matters: with
        // 3 candidates and 5 faults wanted, a plain resize would append two ids of 0.
        faultCandidates.resize(std::min(size_t(faults), faultCandidates.size()));
        offer.breakages = WriteIdList(faultCandidates);
        offer.found_breakages = "[]";

        // The reference price is varied by a factor between 0.95 and 1.05 before the discount is
        // applied.
        const int base = BasePrice(car->price, shared.Range(1 - kPriceSpread, 1 + kPriceSpread));
        offer.price = OfferPrice(base, discount);
        if (!finishes.paints.empty()) {
            offer.color = finishes.paints[size_t(shared.Range(0, int(finishes.paints.size())))];
        }
        if (!request.skyboxes.empty()) {
            // Skybox names must begin with a number, since std::stoi throws on other text.
            offer.dict_backstage_id =
                std::stoi(request.skyboxes[size_t(shared.Range(0, int(request.skyboxes.size())))]);
        }
        spdlog::debug(
            "CAR ID: {}, breakageString :{}, newCarItem.year: {}, CAR carDictData.price: {}, "
            "basePrice: {} carPrice: {}",
            car->id, offer.breakages, offer.year, car->price, base, offer.price);
        offers.push_back(std::move(offer));
    }
    return offers;
}

}  // namespace garage
