#include "playtest/repairs/Players.h"

namespace playtest::repairs {

std::vector<PlayerEntry> FasteningPlayers() {
    return {};
}

}  // namespace playtest::repairs
