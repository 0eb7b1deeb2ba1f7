// The rules that hold the content together, checked by the bake before it writes any database: every
// id one table gives must name a row of another, every repair sequence must be one the workshop can
// run, every car model must carry what its faults' steps look up, every picture, face and sound the
// tables or the game name must be drawn or synthesised, every text filled in, and every price a car
// changes hands at must have a seller who deals in it. The first broken rule stops the bake with a
// BakeError naming the file, the row and what is wrong.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "bake/ContentView.h"

namespace bake {

/// Checks `content`, throwing BakeError at the first fault.
void CheckContent(const ContentView& content);

/// The clip names the game plays, one file each under sounds/.
std::span<const std::string_view> SoundClips();

/// Every price a model of list price `price` changes hands at: from the lowest offer the search can
/// make (5 % under the list price, then half off) to the dearest sale the player can ask for (25 % over).
struct PriceRange {
    int64_t low = 0;
    int64_t high = 0;
};
PriceRange TradedPrices(int64_t price);

}  // namespace bake
