// The body shop ("BodyRepairScene"): the car on the workshop floor, the camera that glides to the
// rusty panel, the progress strip, the scraper and the spray gun that follow the finger, the two
// brushes, the percentage bar with what to do above it, the hint hand, the toast and a way back.
#include "engine/assets/Assets.h"
#include "engine/paint/PaintComponents.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/l10n/LocalizationManager.h"
#include "market/CarGenerator.h"
#include "repair/CarPaintManager.h"
#include "repair/RepairHints.h"
#include "repair/RepairProgressGUI.h"
#include "scenes/Looks.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"
#include "scenes/screens/RepairScreens.h"
#include "scenes/workshop/Steps.h"

#include <glm/gtc/quaternion.hpp>

namespace scenes {

using namespace engine;
using ui::At;

namespace {

// The brushes' reach in metres. A premium tool widens either to CarPaintManager::premiumRadius; the
// spray reaches further than the scraper, so that going over the same ground paints all it bared.
constexpr float kScrapeRadius = 0.1f;
constexpr float kSprayRadius = 0.15f;

// Before the global object or its texts exist, the id itself is shown: 600 gives "600". The
// pointer to the global object is tested first because the second test goes through it.
std::string Text_(int id) {
    return G::O && G::O->L10n ? G::O->L10n->GetText(id) : std::to_string(id);
}

Object& BuildScraperTool(World& world) {
    Object& tool = InstantiateModel(world, *world.GetSystem<Assets>()->Load<ModelAsset>("models/scraper"));
    tool.name = "Scraper Tool";
    auto& spin = tool.AddComponent<PolishMachineRotator>();
    // A model without a part named disc still gives a usable tool; the rotator then has nothing
    // set to turn.
    if (Transform* disc = tool.transform.Find("disc")) {
        spin.rotator = disc->object().handle();
    }
    return tool;
}

Object& BuildSprayGunTool(World& world) {
    Object& tool = InstantiateModel(world, *world.GetSystem<Assets>()->Load<ModelAsset>("models/spray_gun"));
    tool.name = "Spray Gun Tool";
    // The spray is attached to the model's part named Particles, so it moves with the gun. If the
    // model has no such part, the tool is built without a spray.
    if (Transform* nozzle = tool.transform.Find("Particles")) {
        auto& spray = nozzle->object().AddComponent<ParticleSystem>();
        spray.main.shape.kind = EmitterShape::Kind::Cone;
        spray.main.shape.angle = 14;
        spray.main.shape.radius = 0.004f;
        // At 90 particles a second, each living 0.4 s at most, about 36 are alive at once, well
        // below the limit of 120. Raise the limit too if the rate or the lifetime goes up much, or
        // the spray will thin out.
        spray.main.rateOverTime = 90;
        spray.main.startSpeed = {2.2f, 2.8f};
        spray.main.startSize = {0.02f, 0.045f};
        spray.main.startLifetime = {0.28f, 0.4f};
        // A particle grows to four times its first size, from 0.6 to 2.4 of its start size, while
        // its alpha falls to 0, so the mist spreads and fades out without a visible end.
        spray.main.sizeOverLifetime.keys = {{0, 0.6f}, {1, 2.4f}};
        spray.main.colorOverLifetime.keys = {{0, Color(1, 1, 1, 0.85f)}, {1, Color(1, 1, 1, 0)}};
        spray.main.maxParticles = 120;
    }
    return tool;
}

Object& Brush(World& world, const char* name, PaintBrush::Mode mode, float radius, float hardness) {
    Object& brush = world.CreateObject(name);
    auto& sphere = brush.AddComponent<PaintSphere>();
    sphere.mode = mode;
    sphere.radius = radius;
    sphere.hardness = hardness;
    sphere.color = Color(1, 1, 1, 1);
    return brush;
}

void BuildBodyRepairScene(World& world) {
    auto& assets = *world.GetSystem<Assets>();

    BuildWorkshopRoom(world, {50, 120, 0});
    // The manager gets this object as allCars, and the generator on it needs its rust material.
    Object& cars = world.CreateObject("All_Cars");
    cars.AddComponent<CarGenerator>().rust = RustMaterial(assets);

    // The camera starts over the car's nose and glides to the panel.
    Object& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    auto& lens = camera.AddComponent<Camera>();
    lens.fieldOfView = 60;
    lens.nearPlane = 0.05f;
    lens.farPlane = 60;
    camera.transform.SetPosition({0, 2.6f, -5.2f});
    camera.transform.LookAt({0, 0.6f, 0});

    Object& canvas = ui::Canvas(world, "Canvas");
    // The strip is a component of the canvas itself, and it is filled in before the manager gets a
    // pointer to it.
    auto& strip = canvas.AddComponent<RepairProgressGUI>();
    BuildProgressStrip(canvas, strip);

    Object& shop = ui::Element(canvas, "BodyRepair", ui::Fill());
    auto& manager = shop.AddComponent<CarPaintManager>();
    manager.allCars = cars.handle();
    manager.mainCamera = camera.handle();
    manager.repairProgressGUI = &strip;
    manager.canvas = canvas.handle();
    // The two brushes differ in mode, radius and hardness alone. The manager holds both by handle.
    manager.removePaint = Brush(world, "RemovePaint", PaintBrush::Mode::Erase, kScrapeRadius, 0.6f).handle();
    manager.addPaint = Brush(world, "AddPaint", PaintBrush::Mode::Paint, kSprayRadius, 0.7f).handle();

    Object& track = workshop::PercentBar(shop);
    // PercentBar puts the Fill under the track it returns but the PercentText under the shop, so
    // each is looked up from a different parent. The results of Find are used unchecked; renaming
    // either child breaks the scene as it is built.
    manager.fillBar = track.transform.Find("Fill")->object().handle();
    manager.fillText = shop.transform.Find("PercentText")->object().GetComponent<Text>();
    // Both captions have the same place, 380 above the bottom, and would overlap if shown
    // together. They take no touches, so a stroke of the finger that passes over them is not
    // stopped.
    auto caption = [&](const char* name, int text) {
        Text& label = ui::Label(shop, name, At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 380}, {1000, 90}),
                                Text_(text), 40, theme::kTextDim, HorizontalAlign::Center);
        label.raycastTarget = false;
        return &label;
    };
    manager.scrapeCaption = caption("ScrapeCaption", 600);
    manager.sprayCaption = caption("SprayCaption", 601);

    // The group has no size of its own and only gives the hand a place, 60 below the centre of the
    // screen. It is hidden after the hand is built, so the scene opens without the hint.
    Object& hint =
        ui::Element(canvas, "PaintHint", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {0, 0}));
    manager.handGroup = hint.handle();
    manager.hand = Hand(hint, "Hand", "ui/hand-point").handle();
    hint.SetActive(false);

    // The back button and the toast are made after the shop and the hint so that they are drawn
    // over them, with the toast on top.
    BackButton(canvas);
    manager.LabelUIEObject = BuildToast(canvas).handle();
}

}  // namespace

// The scene and the two tools are asked for by these names, which are separate from the names the
// builders give to their objects.
void RegisterBodyShop(World& world) {
    world.scenes.Register("BodyRepairScene", BuildBodyRepairScene);
    world.templates.Register("Scraper Tool", BuildScraperTool);
    world.templates.Register("Spray Gun Tool", BuildSprayGunTool);
}

}  // namespace scenes
