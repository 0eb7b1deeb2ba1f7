// The phone calls: the ringing popups and the dialog screens with sellers and buyers.
#include "scenes/Scenes.h"

namespace scenes {

void RegisterCallScreens(engine::World&) {}

}  // namespace scenes
