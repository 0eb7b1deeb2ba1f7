#include "playtest/repairs/Players.h"

namespace playtest::repairs {

std::vector<PlayerEntry> SlidePlayers() {
    return {};
}

}  // namespace playtest::repairs
