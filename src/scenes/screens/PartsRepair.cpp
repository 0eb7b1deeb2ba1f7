// The workshop ("PartsRepair"): the room with the car on the floor, the camera rig, the progress strip,
// one step object per fix, the hint hands, the toast, a way back to the fault list, and the
// completion panel's template.
#include "engine/assets/Assets.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/l10n/LocalizationManager.h"
#include "market/CarGenerator.h"
#include "meta/LabelUIE.h"
#include "repair/CameraController.h"
#include "repair/ClickBox.h"
#include "repair/RepairCompleted.h"
#include "repair/RepairController.h"
#include "repair/RepairHints.h"
#include "repair/RepairProgressGUI.h"
#include "scenes/Looks.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"
#include "scenes/screens/RepairScreens.h"
#include "scenes/workshop/Steps.h"

#include <glm/gtc/quaternion.hpp>

#include <map>

namespace scenes {

using namespace engine;
using ui::At;

namespace {

// Returns the key itself while G::O or its L10n is null, so the builders below work without
// localization.
std::string Text_(World&, const char* key) {
    return G::O && G::O->L10n ? G::O->L10n->GetText(key) : key;
}

// Turns an eye point and a target into a position and a left-handed look rotation. The two points
// must differ, or normalize divides by zero, and the view must not run straight up or down, where
// the up vector gives no roll. For the overview below the direction is (0, 0.6, 0) - (-3.4, 2.3,
// -4.6) = (3.4, -1.7, 4.6) before normalizing.
ViewPoint Looking(Vec3 from, Vec3 at) {
    return {from, glm::quatLookAtLH(glm::normalize(at - from), Vec3(0, 1, 0))};
}

/// Leaves the workshop for the car's fault list.
class BackToFaults final : public ComponentOf<BackToFaults> {
public:
    // Needs G::O and its SceneLoader to be set, since neither is checked here.
    void Leave() { G::O->SceneLoader->Load("CarBreakages"); }
};

Object& BuildRepairIcon(World& world) {
    Object& icon = world.CreateObject("Repair Icon");
    RectTransform::Of(icon).SetSizeDelta({96, 96});
    auto& item = icon.AddComponent<RepairIconItem>();
    // Both pictures hang under "Scale" rather than under the icon itself, so scaling that child
    // leaves the 96 x 96 root, which the strip's layout places, at its own size.
    Object& scale = ui::Element(icon, "Scale", ui::Fill());
    item.scaleConatiner = scale.handle();
    item.frontImage = &ui::Picture(scale, "Front", ui::Fill(), {}, 0, Color(1, 1, 1));
    item.backImage = &ui::Picture(scale, "Back", ui::Fill(), {}, 0, Color(1, 1, 1));
    return icon;
}

Object& BuildClickBox(World& world) {
    Object& box = world.CreateObject("Click Box");
    RectTransform::Of(box).SetSizeDelta({80, 80});
    // The touch area is the whole box; the ring shows the player where it is.
    auto& hit = box.AddComponent<Image>();
    // Alpha 0 hides the image but leaves it a raycast target, so it still catches the touch. The
    // visible ring has its raycast turned off to stay out of the way.
    hit.SetColor(Color(1, 1, 1, 0));
    ui::Picture(box, "Ring", ui::Fill(8), "ui/marker-ring", 0,
                Color(theme::kAccent.r, theme::kAccent.g, theme::kAccent.b, 0.8f))
        .raycastTarget = false;
    box.AddComponent<ClickBox>();
    return box;
}

Object& BuildRepairCompleted(World& world) {
    Object& root = world.CreateObject("Repair Completed");
    RectTransform::Of(root).Set(ui::Fill());
    // Left as a raycast target, so touches beside the card stop at the dim instead of reaching
    // what lies under it.
    ui::Picture(root, "Background", ui::Fill(), {}, 0, Color(0, 0, 0, 0.55f));
    Object& card =
        ui::Card(root, "WindowFrame", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 920}))
            .object();
    auto& panel = root.AddComponent<RepairCompleted>();
    ui::Picture(card, "Tick", At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {150, 150}), "ui/check");
    ui::Label(card, "Title", At({0, 1}, {1, 1}, {0.5f, 1}, {0, -230}, {-80, 90}),
              "<b>" + Text_(world, "repair_complete") + "</b>", 64, theme::kText, HorizontalAlign::Center);
    // Ties a text key to the RepairCompleted field that must receive the value label, so one loop
    // can build the rows and fill the panel through the member pointer.
    struct Row {
        const char* key = nullptr;
        Handle<Text> RepairCompleted::*field = nullptr;
        Color color;
    };
    const Row rows[] = {{"repair_time", &RepairCompleted::timeCurrent, theme::kText},
                        {"repair_best", &RepairCompleted::timeBest, theme::kGain},
                        {"repair_spent", &RepairCompleted::moneySpent, theme::kMoney}};
    // The bound is written out, so it has to change together with the rows table.
    for (int k = 0; k < 3; ++k) {
        // The rows start at -360, -460 and -560. Each label is 80 high, which leaves a gap of 20
        // between them.
        const float y = -360 - float(k) * 100;
        ui::Label(card, rows[k].key, At({0, 1}, {0.5f, 1}, {0, 1}, {60, y}, {-60, 80}),
                  Text_(world, rows[k].key), 44, theme::kTextDim);
        // The value label starts empty and is named after the key, for example
        // "repair_time_value", which keeps it apart from the caption "repair_time". The panel
        // holds the pointer through which the text can be set.
        panel.*rows[k].field = &ui::Label(card, std::string(rows[k].key) + "_value",
                                          At({0.5f, 1}, {1, 1}, {1, 1}, {-60, y}, {-60, 80}), "", 48,
                                          rows[k].color, HorizontalAlign::Right);
    }
    auto& next =
        ui::MainButton(card, "ContinueButton", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {600, 160}),
                       Text_(world, "continue"));
    next.onClick.AddListener(&panel, &RepairCompleted::ContiuneButtonClick);
    return root;
}

}  // namespace

// Hangs from the canvas's top left corner at 316 down, which is 16 below the 300 high progress
// strip. The BackToFaults component lives on the button's own object, so the listener's target
// goes away together with the button.
Object& BackButton(Object& canvas) {
    auto& back = ui::Picture(canvas, "BackButton", At({0, 1}, {0, 1}, {0, 1}, {24, -316}, {144, 144}),
                             "ui/back", 0, theme::kText);
    auto& leave = back.object().AddComponent<BackToFaults>();
    back.object().AddComponent<Button>().onClick.AddListener(&leave, &BackToFaults::Leave);
    return back.object();
}

// Builds the strip along the top of the canvas and stores its parts in the given component, which
// the caller must have created first. The icon row is left empty here and only its container is
// handed over.
void BuildProgressStrip(Object& canvas, RepairProgressGUI& strip) {
    Object& bar =
        ui::Picture(canvas, "ProgressStrip", At({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 300}), {}, 0,
                    Color(theme::kGroundBottom.r, theme::kGroundBottom.g, theme::kGroundBottom.b, 0.82f))
            .object();
    // Lies on the icons' centre line: the row below starts at 44 and is 96 high, so its middle is
    // 44 + 48 = 92. The left end is the first icon's centre, 40 of margin plus half of 96, which
    // is 88. It is created before the row so that the icons are drawn over it. The width of 1 is
    // only a starting value.
    Object& line = ui::Picture(bar, "RepairLine", At({0, 1}, {0, 1}, {0, 0.5f}, {88, -92}, {1, 6}), {}, 0,
                               theme::kTextDim)
                       .object();
    Object& row =
        ui::Element(bar, "RepairProgressContainer", At({0, 1}, {1, 1}, {0.5f, 1}, {0, -44}, {-80, 96}));
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.spacing = 6;
    // With size control and expansion off, the layout only places its children, and each icon
    // keeps the 96 x 96 set in BuildRepairIcon. With a spacing of 6, unscaled icons stand 102
    // apart.
    layout.controlChildWidth = false;
    layout.controlChildHeight = false;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    strip.RepairProgressContainer = row.handle();
    strip.RepairLine = line.handle();
    strip.RepairPercentText =
        &ui::Label(bar, "RepairPercentText", At({1, 0}, {1, 0}, {1, 0}, {-40, 20}, {200, 80}), "0%", 52,
                   theme::kAccent, HorizontalAlign::Right);
    Object& tool = ui::Element(bar, "CurrentToolBlock", At({0, 0}, {0.8f, 0}, {0, 0}, {40, 20}, {0, 90}));
    strip.CurrentToolBlock = tool.handle();
    strip.CurrentToolIcon =
        &ui::Picture(tool, "CurrentToolIcon", At({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {88, 88}));
    // The text starts at 108, the icon's 88 plus a gap of 20, and is narrowed by the same 108 so
    // that its right edge stays on the block's edge.
    strip.CurrentToolName = &ui::Label(
        tool, "CurrentToolName", At({0, 0}, {1, 1}, {0, 0.5f}, {108, 0}, {-108, 0}), "", 40, theme::kText);
}

// The pivot of (0.26, 0.9) makes the offset place a point near the image's upper left, not its
// centre: 41.6 from the left and 144 from the bottom of the 160 square. Changing the sprite or the
// pivot moves the spot the hand points at. No animation is started here; callers that want one at
// once call Play.
Object& Hand(Object& parent, const std::string& name, const char* sprite, Vec2 offset) {
    Object& hand =
        ui::Picture(parent, name, At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.26f, 0.9f}, offset, {160, 160}), sprite)
            .object();
    // The hand is drawn over the very spot the player should touch, so it must let the touch
    // through.
    hand.GetComponent<Image>()->raycastTarget = false;
    hand.AddComponent<HintHand>();
    return hand;
}

namespace {

void BuildHints(Object& canvas, RepairHints& hints) {
    // The group has no size and is anchored to the bottom left corner, so it serves as a bare
    // position that can be moved to a point on the canvas.
    Object& tap = ui::Element(canvas, "TapHint", At({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    hints.handGroup = tap.handle();
    // The hints place the tap group 140 x (width / 900) pixels below the first bolt's box; lifted by
    // that much in layout units, the fingertip lands on the box.
    hints.hand = Hand(tap, "Hand", "ui/hand-press", {0, 140 * 1080.f / 900.f}).handle();
    // The circular and back-and-forth hints stay at one place, 200 below the middle of the canvas,
    // so each can be told its animation right here. The tap and direction groups are anchored to a
    // corner instead and get no animation in this method.
    auto centred = [&](const char* name) -> Object& {
        return ui::Element(canvas, name, At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {0, 0}));
    };
    hints.handSwipeRound = centred("RoundHint").handle();
    Hand(*hints.handSwipeRound, "Hand", "ui/hand-point").GetComponent<HintHand>()->Play("Round");
    hints.handSwipeRoundReverse = centred("RoundReverseHint").handle();
    Hand(*hints.handSwipeRoundReverse, "Hand", "ui/hand-point")
        .GetComponent<HintHand>()
        ->Play("RoundReverse");
    hints.handSwipeBF = centred("BackForthHint").handle();
    Hand(*hints.handSwipeBF, "Hand", "ui/hand-point").GetComponent<HintHand>()->Play("BackForth");
    // Pairs the group, which is the thing to position, with the hand inside it, because
    // RepairHints has a separate field for each.
    struct Direction {
        const char* name;
        RepairHints::ObjectRef RepairHints::*group;
        RepairHints::ObjectRef RepairHints::*hand;
    };
    const Direction directions[] = {
        {"SwipeN", &RepairHints::handSwipeNGroup, &RepairHints::handSwipeN},
        {"SwipeS", &RepairHints::handSwipeSGroup, &RepairHints::handSwipeS},
        {"SwipeE", &RepairHints::handSwipeEGroup, &RepairHints::handSwipeE},
        {"SwipeW", &RepairHints::handSwipeWGroup, &RepairHints::handSwipeW},
        {"SwipeNW", &RepairHints::handSwipeNWGroup, &RepairHints::handSwipeNW},
        {"SwipeSE", &RepairHints::handSwipeSEGroup, &RepairHints::handSwipeSE},
    };
    for (const Direction& d : directions) {
        // The group is named "SwipeNHint" and so on, while the hand in it is just "Hand". Both
        // references are written through the member pointers, so a new direction needs two fields
        // in RepairHints and one line in the table.
        Object& group = ui::Element(canvas, std::string(d.name) + "Hint",
                                    At({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
        hints.*d.group = group.handle();
        hints.*d.hand = Hand(group, "Hand", "ui/hand-point").handle();
    }
}

}  // namespace

// fromTop is a positive distance down from the canvas's top edge and is negated for the layout.
// LabelUIE is given no references to the labels here, so their object names are the only mark they
// carry; keep them exactly as they stand, "AcccountBalance" included.
Object& BuildToast(Object& canvas, float fromTop) {
    Object& toast =
        ui::Card(canvas, "Toast", At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -fromTop}, {760, 200})).object();
    toast.AddComponent<CanvasGroup>();
    toast.AddComponent<Torvane::UI::LabelUIE>();
    ui::Label(toast, "ActionName", At({0, 1}, {0.6f, 1}, {0, 1}, {40, -30}, {-40, 56}), "", 36,
              theme::kTextDim);
    ui::Label(toast, "ItemName", At({0, 0}, {0.65f, 1}, {0, 0}, {40, 30}, {-40, -90}), "", 40, theme::kText);
    ui::Label(toast, "Price", At({0.6f, 1}, {1, 1}, {1, 1}, {-40, -30}, {-40, 70}), "", 52, theme::kLoss,
              HorizontalAlign::Right);
    // The balance left after the purchase, with a coin before it so that it reads as money.
    Text& balance = ui::Label(toast, "AcccountBalance", At({1, 0}, {1, 0}, {1, 0}, {-40, 30}, {160, 56}), "",
                              40, theme::kMoney, HorizontalAlign::Right);
    // Without wrapping, the preferred width is that of the whole number, and the fitter sets the
    // box to it. The pivot is at the right, so a longer balance grows to the left.
    balance.SetWrap(false);
    balance.object().AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::Fit::PreferredSize;
    // Anchored to the left edge of the fitted box with its own pivot at the right, so the coin
    // stays 10 units before the first digit however long the number is.
    ui::Picture(balance.object(), "Coin", At({0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {-10, 0}, {44, 44}), "ui/coin")
        .raycastTarget = false;
    return toast;
}

namespace {

void BuildPartsRepair(World& world) {
    // The only thing this scene decides is the sequencer type. Everything else comes from
    // BuildWorkshop, which calls the lambda once with the object that is to carry the component.
    BuildWorkshop(
        world, [](Object& holder) -> RepairController& { return holder.AddComponent<RepairController>(); });
}

}  // namespace

// Sets up the lighting and the room model and returns the room, so a caller can pass it on. The
// sun angles are a parameter, while the ambient colours and the shadow extent are the same for
// every caller.
Object& BuildWorkshopRoom(World& world, Vec3 sunAngles) {
    auto& assets = *world.GetSystem<Assets>();
    auto& settings = world.CreateObject("RenderSettings").AddComponent<RenderSettings>();
    settings.groundShadow.enabled = true;
    settings.groundShadow.extent = 4.5f;
    settings.ambientSky = Color::Hex(0x6A6470);
    settings.ambientGround = Color::Hex(0x3A3029);
    Object& sun = world.CreateObject("Light");
    sun.AddComponent<Light>().intensity = 1.15f;
    sun.transform.SetEulerAngles(sunAngles);

    // The loaded model is dereferenced at once, so "models/workshop" has to be available before
    // the scene is built.
    Object& room = InstantiateModel(world, *assets.Load<ModelAsset>("models/workshop"));
    room.name = "Garage";
    // A model without a "Floor" node is accepted and merely skips this step. A "Floor" node that
    // exists must carry a MeshRenderer, since that is not checked.
    if (Transform* floor = room.transform.Find("Floor")) {
        floor->object().GetComponent<MeshRenderer>()->receiveShadows = true;
    }
    return room;
}

// Builds the whole scene in dependency order: room and car holder, camera, canvas with the strip,
// sequencer, steps, hints and toast. The sequencer is created before the things it refers to, and
// its fields are filled in as each of them appears, so its references are complete only when this
// method returns.
void BuildWorkshop(World& world, const std::function<RepairController&(Object&)>& addSequencer) {
    auto& assets = *world.GetSystem<Assets>();
    // One rust material serves both the car generator and the sequencer, so the two work with the
    // same one.
    auto rust = RustMaterial(assets);

    Object& room = BuildWorkshopRoom(world, {58, 160, 0});
    // The holder has no car in it yet; it carries the generator, and the sequencer gets it as
    // CarObject.
    Object& cars = world.CreateObject("All_Cars");
    cars.AddComponent<CarGenerator>().rust = rust;

    Object& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    auto& lens = camera.AddComponent<Camera>();
    lens.fieldOfView = 60;
    lens.nearPlane = 0.05f;
    lens.farPlane = 60;
    auto& rig = camera.AddComponent<CameraController>();
    const ViewPoint overview = Looking({-3.4f, 2.3f, -4.6f}, {0, 0.6f, 0});
    // The position in this list is the view's number, so the order matters. Views 0 and 1 are the
    // same overview, and views 2 to 4 are closer or come from another side. Insert new views at
    // the end to keep the existing numbers.
    rig.views = {overview, overview, Looking({0, 2.6f, -3.6f}, {0, 0.5f, -1.2f}),
                 Looking({3.6f, 2.2f, 4.2f}, {0, 0.6f, 0}),
                 Looking({2.6f, 1.2f, -2.6f}, {0.7f, 0.4f, -1.2f})};
    // The camera is put at the overview directly, so it has the right pose from the start, and
    // view 0, chosen next, is that same pose. The views must be filled in before changeView is
    // called.
    camera.transform.SetPositionAndRotation(overview.position, overview.rotation);
    rig.changeView(0);

    Object& canvas = ui::Canvas(world, "Canvas");
    auto& strip = canvas.AddComponent<RepairProgressGUI>();
    BuildProgressStrip(canvas, strip);

    // The sequencer gets a full-size object of its own under the canvas, which lets it be moved in
    // the drawing order apart from the strip.
    Object& repair = ui::Element(canvas, "Repair", ui::Fill());
    auto& sequencer = addSequencer(repair);
    sequencer.CarObject = cars.handle();
    sequencer.GarageObject = room.handle();
    // The field takes an object, and the strip component was added to the canvas itself, so the
    // canvas is what is passed.
    sequencer.RepairProgressGUI = canvas.handle();
    sequencer.rusted_texture = rust;

    // Collects the step builders of the four families by fix number. Plain assignment means that
    // if two entries share a number, the later one replaces the earlier, in the order the families
    // are listed.
    std::map<int, std::function<void(Object&)>> builders;
    for (const auto& family : {workshop::JackAndBonnetSteps(), workshop::FasteningSteps(),
                               workshop::SlideSteps(), workshop::ServiceSteps()}) {
        for (auto& entry : family) {
            builders[entry.fix] = entry.build;
        }
    }
    Object& steps = ui::Element(canvas, "Steps", ui::Fill());
    // The kFixSteps table, not the builder map, decides which objects exist. A fix without a
    // builder still gets an empty step, so its sequencer field is set, while a builder whose
    // number is not in the table is never called.
    for (const FixStep& entry : kFixSteps) {
        Object& step = ui::Element(steps, "Step " + std::to_string(entry.fix), ui::Fill());
        if (auto found = builders.find(entry.fix); found != builders.end()) {
            found->second(step);
        }
        // The builder runs while the step is still active, and only then is it switched off. The
        // workshop thus opens with no step showing.
        step.SetActive(false);
        sequencer.*entry.step = step.handle();
    }

    // Created after the steps, so it is drawn over their full-size areas and stays within reach.
    BackButton(canvas);

    Object& hintsObject = ui::Element(canvas, "Hints", ui::Fill());
    auto& hints = hintsObject.AddComponent<RepairHints>();
    BuildHints(hintsObject, hints);
    sequencer.RepairHints = hintsObject.handle();
    // Despite the field's name this is an object already standing in the canvas, not a registered
    // template.
    sequencer.LabelUIEPrefab = BuildToast(canvas).handle();
    // The completion panel opens inside the sequencer's object; drawn last, its dim covers the back
    // button and the purchase notice as well.
    repair.transform.SetAsLastSibling();
}

// The scene and the three templates it depends on are registered together. The click box uses the
// shared constant workshop::kClickBox, so code that includes the steps header can ask for it
// without repeating the string.
void RegisterWorkshop(World& world) {
    world.scenes.Register("PartsRepair", BuildPartsRepair);
    world.templates.Register("Repair Icon", BuildRepairIcon);
    world.templates.Register(workshop::kClickBox, BuildClickBox);
    world.templates.Register("Repair Completed", BuildRepairCompleted);
}

}  // namespace scenes
