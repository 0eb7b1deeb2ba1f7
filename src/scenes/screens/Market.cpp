// The market's screens and popups: the garage, the search, the scan and the fault list, the car card,
// and the sale popups.
#include "scenes/Scenes.h"

namespace scenes {

void RegisterMarketScreens(engine::World&) {}

}  // namespace scenes
