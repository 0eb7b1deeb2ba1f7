// The meta windows of the main screens (adverts and the rest).
#include "scenes/Scenes.h"

namespace scenes {

void RegisterMetaScreens(engine::World&) {}

}  // namespace scenes
