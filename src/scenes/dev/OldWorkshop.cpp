// The workshop on the older sequencer: the game's workshop with RepairControllerClone in its
// sequencer's place, repairing the scratch car's brake pads.
#include "devtools/ScratchCar.h"
#include "foundation/core/Global.h"
#include "foundation/core/Variables.h"
#include "repair/RepairControllerClone.h"
#include "scenes/Scenes.h"
#include "scenes/dev/DevScreens.h"

namespace scenes {

void BuildDevWorkshop(engine::World& world) {
    G::O->Variables->selectedCarID = devtools::ScratchCar()->metric->id;
    G::O->Variables->currentBreakageId = devtools::kScratchRepair;
    BuildWorkshop(world, [](engine::Object& holder) -> RepairController& {
        return holder.AddComponent<RepairControllerClone>();
    });
}

}  // namespace scenes
