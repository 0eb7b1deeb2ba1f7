// The dial test: a round face that turns towards the pointer while it is held on it.
#include "devtools/DevControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/dev/DevScreens.h"

namespace scenes {

using namespace engine;
using ui::At;

void BuildDevDial(World& world) {
    Object& body = dev::DevScreen(world, "Dial");
    Image& face =
        ui::Picture(body, "DialFace", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {760, 760}),
                    "ui/marker-ring", 0, theme::kTextDim);
    Object& rotator =
        ui::Element(face.object(), "Rotator", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    // The needle art points up from its hub; laid along +x, it reads the dial's angle from the right.
    Image& needle =
        ui::Picture(rotator, "Needle", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.094f}, {0, 0}, {80, 320}),
                    "ui/needle", 0, theme::kAccent);
    needle.raycastTarget = false;
    needle.object().transform.SetLocalEulerAngles({0, 0, -90});
    auto& dial = face.object().AddComponent<Test3Script>();
    dial.rotatorObj = rotator.handle();
    ui::Label(body, "Hint", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {-2 * theme::kMargin, 64}),
              "Hold the dial and move round it", theme::kBodyText, theme::kTextDim, HorizontalAlign::Center);
}

}  // namespace scenes
