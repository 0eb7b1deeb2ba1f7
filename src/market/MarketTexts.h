// The texts of the market screens, read through the localisation service. A world without that
// service (a test of the rules of a card) reads every key as itself and every car by its model name.
#pragma once

#include "foundation/data/DictTypes.h"

#include <string>

namespace market {

/// The `Generic` text of `key`.
std::string Text(const std::string& key);
/// The car's name in the player's language: the `Cars` text of the model's id.
std::string CarName(const DictTypes::Cars& car);
/// A fault's name in the player's language.
std::string BreakageName(const DictTypes::Breakage& breakage);
/// The name of a level, or empty when the text table has no row for it.
std::string LevelName(int level);

}  // namespace market
