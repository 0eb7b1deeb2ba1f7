// The car photo studio template ("CarStudio"): a camera that draws only when asked, a terrace edged
// by two low walls under an open sky, a warm evening sun, and the car builder with the rust look. Every car
// picture of the screens is one copy of it.
#include "engine/assets/Assets.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "market/CarGenerator.h"
#include "market/CarImageCreator.h"
#include "scenes/Looks.h"
#include "scenes/Scenes.h"

namespace scenes {

using namespace engine;

namespace {

// The pose cameras of the car models frame the car for this lens and picture shape.
constexpr float kStudioFieldOfView = 30;

Object& BuildCarStudio(World& world) {
    auto& assets = *world.GetSystem<Assets>();
    Object& root = world.CreateObject("CarStudio");
    auto& creator = root.AddComponent<CarImageCreator>();

    Object& room = InstantiateModel(world, *assets.Load<ModelAsset>("models/photo_studio"), &root);
    creator.wall1 = room.transform.Find("wall1")->object().handle();
    creator.wall2 = room.transform.Find("wall2")->object().handle();
    creator.floor = room.transform.Find("floor")->object().handle();
    for (Object* surface : {creator.wall1.Get(), creator.wall2.Get(), creator.floor.Get()}) {
        surface->GetComponent<MeshRenderer>()->receiveShadows = true;
    }
    if (auto walls = assets.TryLoad<Material>("Walls/Materials/wall_concrete")) {
        creator.wall1->GetComponent<MeshRenderer>()->SetMaterial(walls);
        creator.wall2->GetComponent<MeshRenderer>()->SetMaterial(walls);
    }
    if (auto ground = assets.TryLoad<Material>("Walls/Materials/floor_concrete")) {
        creator.floor->GetComponent<MeshRenderer>()->SetMaterial(ground);
    }

    Object& camera = world.CreateObject("Camera", &root);
    auto& lens = camera.AddComponent<Camera>();
    lens.fieldOfView = kStudioFieldOfView;
    lens.nearPlane = 0.2f;
    lens.farPlane = 200;
    lens.groundShadow = GroundShadow{.enabled = true, .extent = 5, .strength = 0.7f, .softness = 0.18f};
    // It draws only for its one picture.
    lens.SetEnabled(false);
    camera.AddComponent<RenderCarToTex>().mainModule = root.handle();
    creator.cam = camera.handle();

    // A low evening sun from over the camera's right shoulder: it lights the faces the poses show and
    // lays the car's shadow behind it, towards the walls.
    Object& sun = world.CreateObject("Sun", &root);
    auto& light = sun.AddComponent<Light>();
    light.color = Color::Hex(0xFFD6A6);
    light.intensity = 1.35f;
    sun.transform.SetLocalEulerAngles({36, 58, 0});

    Object& cars = world.CreateObject("allCars", &root);
    cars.AddComponent<CarGenerator>().rust = RustMaterial(assets);
    creator.allCars = cars.handle();
    return root;
}

}  // namespace

void RegisterCarStudio(World& world) {
    world.templates.Register("CarStudio", BuildCarStudio);
}

}  // namespace scenes
