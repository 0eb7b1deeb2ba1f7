// The service steps' objects: filler caps with their rotary handle, the canisters and their streams,
// the spark plugs' click boxes, and the painter that wipes the soot off.
#include "engine/assets/Assets.h"
#include "engine/paint/PaintComponents.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ModelAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "repair/ClickBox.h"
#include "repair/RepairHints.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"
#include "scenes/screens/RepairScreens.h"
#include "scenes/workshop/Steps.h"
#include "steps/service/RemoveSoot.h"
#include "steps/service/ServiceMembers.h"

#include <glm/gtc/quaternion.hpp>

namespace scenes::workshop {

using namespace engine;
using namespace steps::service;
using ui::At;

namespace {

// Wires a bar to a member that is already on the step, so that callers can pass their own
// constructor arguments when adding it. The member type needs a fillBar and a percentValue.
template <class Step>
void Bar(Object& step, Step& member) {
    Object& track = PercentBar(step);
    member.fillBar = track.transform.Find("Fill")->object().handle();
    member.percentValue = step.transform.Find("PercentText")->object().GetComponent<Text>();
}

// The pivot lies 26 percent across and 90 percent up the picture, so `at` places that spot, not
// the middle, measured from the bottom centre of the parent. The hand is left switched off with
// its gesture already chosen; the caller stores the handle so the step can show it.
Object& HintAt(Object& parent, Vec2 at, const char* sprite, const char* gesture) {
    Object& hand =
        ui::Picture(parent, "Hand", At({0.5f, 0}, {0.5f, 0}, {0.26f, 0.9f}, at, {160, 160}), sprite).object();
    hand.GetComponent<Image>()->raycastTarget = false;
    hand.AddComponent<HintHand>().Play(gesture);
    hand.SetActive(false);
    return hand;
}

// One member class does both directions. Cap::Close gives a clockwise arrow and the "Round"
// gesture, Cap::Open the counterclockwise arrow and "RoundReverse", so the three uses of `way`
// must agree.
template <class Member>
StepEntry FillerCap(int fix, Cap way) {
    return {fix, [way](Object& step) {
                auto& cap = step.AddComponent<Member>(way);
                Bar(step, cap);
                const RotaryControl control = RotaryHandle(step, way == Cap::Close);
                cap.handlerRotator = control.handle;
                cap.rotateZone = control.zone;
                // The point (330, 720) is the grip's place before any turn: the zone is centred at
                // height 720 and the lever is 330 long. Moving the handle in RotaryHandle means
                // moving this too.
                cap.hand =
                    HintAt(step, {330, 720}, "ui/hand-point", way == Cap::Close ? "Round" : "RoundReverse")
                        .handle();
            }};
}

// A canister from its model, with the stream at its spout: drops that leave with no speed of their
// own and fall, aimed a little downwards so that a surge throws them out only a hand's width.
Object& BuildCanister(World& world, const char* model, const char* name) {
    auto& assets = *world.GetSystem<Assets>();
    Object& can = InstantiateModel(world, *assets.Load<ModelAsset>(model));
    can.name = name;
    // The spout is looked up by name, and a model without it stops the build with an error that
    // names the model, since there is nowhere to put the stream.
    Transform* spout = can.transform.Find("Canister Particles");
    if (!spout) {
        throw std::runtime_error(std::string(model) + " has no 'Canister Particles'");
    }
    // The direction comes to about (0.82, -0.57, 0) in the space of the spout's parent: mostly
    // along x and 35 degrees below level.
    const float down = glm::radians(-35.f);
    spout->SetLocalRotation(glm::quatLookAtLH(Vec3(std::cos(down), std::sin(down), 0), Vec3(0, 1, 0)));
    auto& stream = spout->object().AddComponent<ParticleSystem>();
    stream.playOnAwake = false;
    stream.main.shape = {.kind = EmitterShape::Kind::Cone, .angle = 3, .radius = 0.005f};
    // At 45 drops a second living 1.4 seconds, about 63 are in the air at once, so the cap of 400
    // leaves room for a much higher rate.
    stream.main.rateOverTime = 45;
    stream.main.maxParticles = 400;
    stream.main.startSpeed = {0, 0};
    stream.main.startSize = {0.013f, 0.018f};
    stream.main.startLifetime = {1.4f, 1.4f};
    stream.main.gravityModifier = 1;
    spout->object().AddComponent<ParticleCollisionTrigger>();
    // The drips are optional: a model without "Trail_Sub" simply goes without them. Like the main
    // stream they do not start by themselves.
    if (Transform* trail = spout->Find("Trail_Sub")) {
        auto& drips = trail->object().AddComponent<ParticleSystem>();
        drips.playOnAwake = false;
        drips.main.shape = {.kind = EmitterShape::Kind::Cone, .angle = 20, .radius = 0.004f};
        drips.main.rateOverTime = 18;
        drips.main.startSpeed = {0.02f, 0.08f};
        drips.main.startSize = {0.005f, 0.009f};
        drips.main.startLifetime = {0.8f, 0.8f};
        drips.main.gravityModifier = 1;
    }
    return can;
}

template <class Member>
StepEntry Fluid(int fix) {
    return {fix, [](Object& step) {
                World& world = step.World();
                // Both canisters are registered by name before the member is added, so they can be
                // created from the world's templates. Each fluid fix registers the same two names
                // with the same factories, so it makes no difference to the result which fix was
                // built last.
                world.templates.Register("Canister", [](World& w) -> Object& {
                    return BuildCanister(w, "models/canister", "Canister");
                });
                world.templates.Register("Metal Canister", [](World& w) -> Object& {
                    return BuildCanister(w, "models/metal_canister", "Metal Canister");
                });
                auto& fluid = step.AddComponent<Member>();
                Bar(step, fluid);
                fluid.hand = HintAt(step, {0, 560}, "ui/hand-point", "SwipeE").handle();
                // The lambda holds the step by reference, which is fine because it is used only
                // within this builder. The arrows stand 260 to either side of the hand's place and
                // start switched off.
                auto arrow = [&](const char* name, const char* sprite, float x) {
                    Object& a =
                        ui::Picture(step, name, At({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {x, 560}, {120, 120}),
                                    sprite, 0, theme::kText)
                            .object();
                    a.GetComponent<Image>()->raycastTarget = false;
                    a.SetActive(false);
                    return a.handle();
                };
                fluid.leftArrow = arrow("LeftArrow", "ui/arrow-left", -260);
                fluid.rightArrow = arrow("RightArrow", "ui/arrow-right", 260);
            }};
}

template <class Member>
StepEntry Plugs(int fix) {
    return {
        fix, [](Object& step) {
            auto& plugs = step.AddComponent<Member>();
            plugs.ClickBoxPrefab = kClickBox;
            // The step moves the group under the plug to tap; the hand pulses inside it, its
            // fingertip lifted onto the plug.
            Object& group = ui::Element(step, "TapHint", At({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
            Hand(group, "Hand", "ui/hand-press", {0, 140 * 1080.f / 900.f})
                .GetComponent<HintHand>()
                ->Play("Recorded");
            group.SetActive(false);
            plugs.hand = group.handle();
        }};
}

// Makes a new material at each call, nearly black, with little metal and little gloss so that it
// looks dull. The caller shares ownership through the pointer.
std::shared_ptr<Material> SootLook() {
    auto soot = std::make_shared<Material>("soot");
    soot->color = Color(0.11f, 0.1f, 0.09f);
    soot->SetFloat("_Metallic", 0.1f);
    soot->SetFloat("_Glossiness", 0.15f);
    return soot;
}

// Registers the plug model under its template name, adds the member and its bar, then gives it the
// three things it works with: the soot material, the painter and the hint hand.
void Soot(Object& step) {
    World& world = step.World();
    world.templates.Register("Spark Plug", [](World& w) -> Object& {
        return InstantiateModel(w, *w.GetSystem<Assets>()->Load<ModelAsset>("models/spark_plug"));
    });
    auto& soot = step.AddComponent<RemoveSoot>();
    Bar(step, soot);
    soot.rust = SootLook();
    Object& painter = world.CreateObject("Painter", &step);
    painter.AddComponent<PaintHitScreen>();
    auto& brush = painter.AddComponent<PaintSphere>();
    // The brush colour has an alpha of 0, which is what makes a stroke take soot away instead of
    // laying colour on.
    brush.color = Color(1, 1, 1, 0);
    brush.radius = 0.007f;
    brush.hardness = 0.7f;
    brush.channels = {true, false, false, true};
    soot.painter = painter.handle();
    soot.hand = HintAt(step, {0, 900}, "ui/hand-point", "BackForth").handle();
}

}  // namespace

// The cap classes appear twice, once to open and once to close. Soot has no variants, so its entry
// is the plain function, while the others come from templates that return a finished entry.
std::vector<StepEntry> ServiceSteps() {
    return {
        FillerCap<EngineOilCapOpenClose>(44, Cap::Open),
        Fluid<ChangeOil>(45),
        FillerCap<EngineOilCapOpenClose>(46, Cap::Close),
        FillerCap<RadiatorCapOpenClose>(47, Cap::Open),
        FillerCap<RadiatorCapOpenClose>(48, Cap::Close),
        Fluid<ChangeAntifreeze>(49),
        Plugs<ScrewingOutSparkPlug>(50),
        Plugs<ScrewingInSparkPlug>(51),
        {52, Soot},
    };
}

}  // namespace scenes::workshop
