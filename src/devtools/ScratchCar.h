// The car a developer screen works on. The screens run in a scratch save unless a save folder is
// named; the first of them puts one car in its garage, with a breakage record per scan stage for the
// inspection view and a legacy car row for the model check, and later screens reuse it.
#pragma once

#include "market/CarMeta.h"

#include <memory>

namespace devtools {

/// The breakages the scratch car carries: one for each stage of the scan, the fifth for its end.
inline constexpr int kScratchBreakages[] = {7, 1, 2, 11, 6};
/// The breakage its workshop repairs.
inline constexpr int kScratchRepair = 2;

/// The garage's first car, made (with its records) when the garage is empty.
std::shared_ptr<const Torvane::Meta::CarMeta> ScratchCar();

}  // namespace devtools
