// One run of the car search as data: the offers it makes from the reference tables for a level and
// the two filters. The garage controller stores them in the save; a test calls this directly.
#pragma once

#include "engine/math/Random.h"
#include "foundation/data/MetricsTypes.h"
#include "market/GarageRules.h"

#include <string>
#include <vector>

class DataManager;

namespace garage {

struct SearchRequest {
    SearchBounds bounds;
    int searchItems = 6;
    /// Backdrop names, each a decimal id.
    std::vector<std::string> skyboxes;
};

/// The offers in the order they are stored. `shared` is the engine's generator; the two shuffles use
/// generators of their own, seeded from it at the start of the run (the first for the picks, the
/// second for every offer's faults).
std::vector<MetricsTypes::Search> MakeOffers(DataManager& dictionary, const SearchRequest& request,
                                             engine::Random& shared);

}  // namespace garage
