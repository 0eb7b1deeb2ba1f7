// The model viewer: the scratch car's model built by the model check over its soft shadow, and the
// orbit camera that a pointer moving over the screen turns round it.
#include "devtools/DevControls.h"
#include "devtools/ScratchCar.h"
#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Text.h"
#include "market/CarGenerator.h"
#include "scenes/Looks.h"
#include "scenes/dev/DevScreens.h"

namespace scenes {

using namespace engine;
using ui::At;

void BuildDevModel(World& world) {
    // Needed for the rust material below, so the Assets system must exist before this scene is
    // built.
    auto& assets = *world.GetSystem<Assets>();
    devtools::ScratchCar();

    auto& settings = world.CreateObject("RenderSettings").AddComponent<RenderSettings>();
    settings.groundShadow.enabled = true;
    settings.groundShadow.extent = 4.5f;
    settings.ambientSky = Color::Hex(0x6A6470);
    settings.ambientGround = Color::Hex(0x3A3029);
    Object& sun = world.CreateObject("Light");
    auto& light = sun.AddComponent<Light>();
    light.color = Color::Hex(0xFFD6A6);
    light.intensity = 1.3f;
    sun.transform.SetEulerAngles({40, 150, 0});

    Object& cars = world.CreateObject("All_Cars");
    cars.AddComponent<CarGenerator>().rust = RustMaterial(assets);
    // The generator and the tester sit on the same object, and the tester is given that object's
    // own handle as allCars.
    cars.AddComponent<ModelTester>().allCars = cars.handle();
    // Raised 0.7 above the origin. It is not passed to the orbit component below, which gets only
    // its distance here.
    world.CreateObject("Camera Target").transform.SetPosition({0, 0.7f, 0});

    Object& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    auto& lens = camera.AddComponent<Camera>();
    lens.fieldOfView = 50;
    // The screen is built without its ground picture, so this colour is the backdrop wherever the
    // model is not drawn.
    lens.clearMode = ClearMode::Color;
    lens.clearColor = theme::kGroundTop;
    lens.nearPlane = 0.1f;
    // The orbit distance of 9.5 lies well between the near plane at 0.1 and this one, so the model
    // is not clipped.
    lens.farPlane = 80;
    camera.transform.SetEulerAngles({18, 215, 0});
    auto& orbit = camera.AddComponent<cameraRotateAroundTarget>();
    orbit.distance = 9.5f;

    // True leaves out the ground picture, which would otherwise cover the whole 3D view.
    Object& body = dev::DevScreen(world, "Model viewer", true);
    ui::Label(body, "Hint", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 24}, {-2 * theme::kMargin, 64}),
              "Move the pointer without pressing to look round", theme::kBodyText, theme::kTextDim,
              HorizontalAlign::Center);
}

}  // namespace scenes
