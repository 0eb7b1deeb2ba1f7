/*
 * Runs a step in which the player holds a finger on bolts until each has travelled its way in or
 * out. Enabling the step saves every bolt's seat, sets the starting positions and the view, and
 * starts Run, which places one click box per bolt and waits until all are done. Presses from the
 * boxes only set screwPressed; Update moves that bolt and calls Finish at its stop. The index in a
 * box is a place in bolts_, so that list must not change while boxes exist. The free functions
 * above the class's methods put bolts back, drop them and hide them, and other steps use some of
 * them too.
 */
#include "repair/HoldToTurnStep.h"

#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "repair/ObjectsMovement.h"
#include "repair/RepairProgressGUI.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace engine;

namespace {

constexpr float kLift = 0.22f;
// As long as kLongestFall, so a falling bolt has come to rest when it is hidden.
constexpr float kDropHideAfter = 2;
constexpr float kHideSoonAfter = 0.5f;
constexpr float kGravity = 9.81f;
constexpr float kTip = 15;
constexpr float kFloorY = 0.01f;
constexpr float kLongestFall = 2;

}  // namespace

Quat ViewRotation(Vec4 xyzw) {
    // GLM's constructor takes w first, while the views are written with w last.
    return glm::normalize(Quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z));
}

// A mesh's pivot may lie away from its middle, so the bounds are preferred for aiming the camera.
Vec3 CentreOf(Object& part) {
    if (MeshRenderer* renderer = PartRenderer(part)) {
        return renderer->bounds().center;
    }
    return part.transform.position();
}

// Always throws; callers rely on that and use the part right after the check. The message names
// the first active model under CarObject, or else the id, as in "car 7 has no 'bonnet'".
void MissingPart(const RepairController& sequencer, const std::string& object) {
    std::string car = fmt::format("car {}", sequencer.carDictID);
    if (sequencer.CarObject) {
        for (Transform* model : sequencer.CarObject->transform.children()) {
            if (model->object().activeSelf()) {
                car = model->object().name;
                break;
            }
        }
    }
    throw std::runtime_error(fmt::format("{} has no '{}'", car, object));
}

void Highlight(Object& bolt, const RepairController& sequencer, bool on) {
    auto* outline = bolt.GetComponent<Outline>();
    if (!outline) {
        outline = &bolt.AddComponent<Outline>();
        outline->profile = sequencer.HighlightProfileAsset;
    }
    outline->highlighted = on;
}

Routine DropBolt(Handle<Object> bolt) {
    Transform& t = bolt->transform;
    // Let go of the parent so that the part it was screwed into no longer carries it along.
    t.SetParent(nullptr, true);
    t.Rotate(Vec3(kTip, 0, 0));
    Vec3 velocity(0);
    // Ends at the floor or after 2 s, whichever is first. From rest 2 s cover about 19.6 units, so
    // the floor is what normally stops it.
    for (float fallen = 0; fallen < kLongestFall && t.position().y > kFloorY;) {
        co_await NextFrame();
        // Put back in its seat meanwhile: it no longer falls.
        if (!bolt || !bolt->activeSelf() || t.parent()) {
            co_return;
        }
        const float dt = bolt->World().time().deltaTime;
        fallen += dt;
        velocity.y -= kGravity * dt;
        Vec3 p = t.position() + velocity * dt;
        p.y = std::max(p.y, kFloorY);
        t.SetPosition(p);
    }
}

void TakeSeat(Object& bolt) {
    // A pose saved earlier is restored before saving again. Otherwise a bolt left loosened or
    // lying on the floor would have that place recorded as its seat.
    if (auto* movement = bolt.GetComponent<ObjectsMovement>(); movement && movement->initParent) {
        movement->resetObject();
    }
    MovementOf(bolt).SaveInitPosition();
}

void PutAway(Object& bolt) {
    ObjectsMovement& movement = MovementOf(bolt);
    // Stop, reset, then hide: the bolt waits unseen in its seat for the step that puts it back. A
    // DropBolt still running sees it inactive and ends.
    movement.isMoving = false;
    movement.resetObject();
    bolt.SetActive(false);
}

Object& HoldToTurnStep::Part(HoldToTurnConfig::PartRef part) const {
    RepairController& sequencer = Sequencer();
    if (!(sequencer.*part)) {
        using RC = RepairController;
        const std::pair<HoldToTurnConfig::PartRef, const char*> names[] = {
            {&RC::wheel, "Front_Left_wheel"},
            {&RC::support, "Front_Left_support"},
            {&RC::battery_holder, "Battery-prefab/holder"},
            {&RC::bonnet, "bonnet"},
            {&RC::LightFL, "front-left-light"},
            {&RC::LightFR, "front-right-light"}};
        const auto* named =
            std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return n.first == part; });
        MissingPart(sequencer, named != std::end(names) ? named->second : "a part this step moves");
    }
    return *(sequencer.*part);
}

// Along an own axis the way is the bolt's axis seen from its parent; a spin about that axis keeps it.
float HoldToTurnStep::Coordinate(const Object& bolt) const {
    if (config_.ownAxis) {
        return glm::dot(bolt.transform.localPosition(),
                        bolt.transform.localRotation() * AxisUnit(config_.axis));
    }
    return bolt.transform.localPosition()[AxisIndex(config_.axis)];
}

void HoldToTurnStep::SetCoordinate(Object& bolt, float value) const {
    Vec3 p = bolt.transform.localPosition();
    if (config_.ownAxis) {
        // Shifts by the difference along the axis and leaves the sideways part alone: with axis
        // (1, 0, 0), going from (3, 4, 0) to 5 gives (5, 4, 0).
        p += (value - Coordinate(bolt)) * (bolt.transform.localRotation() * AxisUnit(config_.axis));
    } else {
        p[AxisIndex(config_.axis)] = value;
    }
    bolt.transform.SetLocalPosition(p);
}

std::vector<Handle<Object>> HoldToTurnStep::Fasteners() const {
    return Sequencer().*config_.bolts;
}

void HoldToTurnStep::OnEnable() {
    BeginStep();
    // A Run left from an earlier enabling would otherwise wait on the new bolts as well and finish
    // the step twice.
    StopAllRoutines();
    screwPressed = -1;
    RepairController& sequencer = Sequencer();
    const bool premium = config_.premium && Progress() && Progress()->isPremium;
    ScrewMult = premium ? 2.f : 1.f;
    bolts_.clear();
    for (const auto& bolt : Fasteners()) {
        if (bolt) {
            bolts_.push_back({bolt, {}, 0, false, false});
        }
    }
    // An empty list has to fail here: AllDone is true for no bolts, so the step would pass without
    // a touch.
    if (bolts_.empty()) {
        MissingPart(sequencer, config_.boltName);
    }
    spdlog::debug("sc COUNT:{}", bolts_.size());
    for (HoldToTurnConfig::PartRef part : config_.hideAtStart) {
        if (part) {
            Part(part).SetActive(false);
        }
    }
    if (config_.showAtStart) {
        Part(config_.showAtStart).SetActive(true);
    }
    for (Bolt& bolt : bolts_) {
        Object& o = *bolt.object;
        o.layer = 10;
        TakeSeat(o);
        // The seat is the fully tightened coordinate. A bolt that starts out is already `travel`
        // away from it: found at 0.05 with a travel of 0.02, its seat is 0.03. TakeSeat must run
        // first, as it may move the bolt.
        bolt.seat = Coordinate(o) - (config_.startsOut ? config_.travel : 0);
        Highlight(o, sequencer, true);
        if (config_.tighten && !config_.startsOut) {
            SetCoordinate(o, bolt.seat + config_.travel);
            o.SetActive(!config_.boltsShownWithBoxes);
        }
    }
    if (config_.closeUp) {
        // Without an anchor the view is centred on the first bolt.
        Object& anchor = config_.viewAnchor ? Part(config_.viewAnchor) : *bolts_.front().object;
        CloseUp(CentreOf(anchor) + config_.viewOffset, ViewRotation(config_.viewRotation));
    }
    StartRoutine(Run());
}

Routine HoldToTurnStep::Prelude() {
    co_await Seconds(config_.boxesAfter);
}

Routine HoldToTurnStep::Finale() {
    co_await Seconds(config_.finishAfter);
}

Routine HoldToTurnStep::Run() {
    co_await Prelude();
    PlaceBoxes();
    // Turning happens in Update; this routine just waits for the last bolt's done flag.
    co_await Until([this] { return AllDone(); });
    if (config_.stageDone && Progress()) {
        Progress()->stageDone();
    }
    co_await Finale();
    if (config_.hideBoltsAtEnd) {
        // Dropped bolts lie detached on the floor by now; this returns them to their mounts before
        // hiding them.
        for (Bolt& bolt : bolts_) {
            if (bolt.object) {
                PutAway(*bolt.object);
            }
        }
    }
    if (config_.hideAtEnd) {
        Part(config_.hideAtEnd).SetActive(false);
    }
    if (config_.showAtEnd) {
        Part(config_.showAtEnd).SetActive(true);
    }
    // Last, so that the parts are already shown or hidden as the next step should find them.
    HandOver();
}

void HoldToTurnStep::PlaceBoxes() {
    Camera* camera = Camera::Main(World());
    for (size_t i = 0; i < bolts_.size(); ++i) {
        Bolt& bolt = bolts_[i];
        if (config_.tighten) {
            bolt.object->SetActive(true);
        }
        // Measured once, so the camera and the part must have settled during Prelude; the boxes do
        // not follow later moves.
        const Vec3 p = camera ? camera->WorldToScreenPoint(bolt.object->transform.position()) : Vec3(0);
        spdlog::debug("OBJ POSITION: {} {} {}", p.x, p.y, p.z);
        Object& box = World().Instantiate(ClickBoxPrefab);
        auto* click = box.GetComponent<ClickBox>();
        if (!click) {
            throw std::runtime_error("the click box template has no ClickBox");
        }
        click->actionType = config_.box;
        click->elementIndex = int(i);
        box.transform.SetPosition(Vec3(p.x, p.y, 0));
        box.transform.SetParent(&object().transform, true);
        // Set after parenting, since keeping the world placement may change the local scale.
        box.transform.SetLocalScale(Vec3(config_.boxScale));
        bolt.box = box.handle();
    }
}

void HoldToTurnStep::removeScrew(int index) {
    if (index < 0 || index >= int(bolts_.size())) {
        return;
    }
    // Asked again at each press, so a premium tool gained during the step speeds up the bolts from
    // then on.
    if (config_.premium && Progress() && Progress()->isPremium) {
        ScrewMult = 2;
    }
    screwPressed = index;
    Vibrate();
    if (!bolts_[size_t(index)].touched) {
        bolts_[size_t(index)].touched = true;
        spdlog::debug("UNSCREW INDEX: {}", index);
    }
}

// The index is ignored: one bolt turns at a time, and any release stops it.
void HoldToTurnStep::removeScrewUp(int) {
    screwPressed = -1;
}

bool HoldToTurnStep::AllDone() const {
    return std::all_of(bolts_.begin(), bolts_.end(), [](const Bolt& b) { return b.done; });
}

void HoldToTurnStep::Update() {
    if (screwPressed < 0 || screwPressed >= int(bolts_.size())) {
        return;
    }
    Bolt& bolt = bolts_[size_t(screwPressed)];
    if (!bolt.touched || bolt.done || !bolt.object || !bolt.object->activeSelf()) {
        return;
    }
    Object& o = *bolt.object;
    const float dt = World().time().deltaTime;
    // Loosening ends at seat + travel, tightening at the seat itself.
    const float target = config_.tighten ? bolt.seat : bolt.seat + config_.travel;
    const float left = target - Coordinate(o);
    const float step = config_.speed * dt * ScrewMult;
    // The last move lands exactly on the target instead of overshooting. With 0.03 to go, speed
    // 0.08 and 0.02 s frames, a step is 0.0016: 18 steps cover 0.0288 and the 19th frame snaps the
    // remaining 0.0012.
    if (std::abs(left) > step) {
        SetCoordinate(o, Coordinate(o) + std::copysign(step, left));
        // ScrewMult is left out here: the premium tool shortens the way's time but does not spin
        // the bolt faster.
        o.transform.Rotate(AxisUnit(config_.spinAxis) * (config_.spin * dt));
        return;
    }
    SetCoordinate(o, target);
    Finish(bolt, screwPressed);
}

void HoldToTurnStep::Finish(Bolt& bolt, int index) {
    // The finger may still be down and screwPressed still set; this flag keeps Update from
    // finishing the bolt again.
    bolt.done = true;
    Object& o = *bolt.object;
    ReachedStop(index);
    Highlight(o, Sequencer(), false);
    if (bolt.box) {
        World().Destroy(*bolt.box);
        bolt.box = {};
    }
    switch (config_.atStop) {
        case AtStop::Drop:
            StartRoutine(DropBolt(o.handle()));
            break;
        case AtStop::DropAndHide:
            StartRoutine(DropBolt(o.handle()));
            StartRoutine(HideAfter(index, kDropHideAfter));
            break;
        case AtStop::Lift: {
            auto& movement = MovementOf(o);
            movement.isLocal = true;
            // Starts from the loosened position, so a holder bolt ends 0.0125 + 0.22 = 0.2325
            // above its seat.
            movement.moveObject(o.transform.localPosition() + AxisUnit(config_.axis) * kLift,
                                o.transform.localRotation(), 1, 1, 100);
            break;
        }
        case AtStop::Seat:
            // Returns the bolt to the pose that TakeSeat saved.
            MovementOf(o).resetObject();
            break;
        case AtStop::Stay:
            break;
        case AtStop::HideSoon:
            StartRoutine(HideAfter(index, kHideSoonAfter));
            break;
    }
}

// Takes an index and looks the bolt up after the wait; OnEnable stops these routines before it
// rebuilds the list, so the index still fits.
Routine HoldToTurnStep::HideAfter(int index, float seconds) {
    co_await Seconds(seconds);
    if (Handle<Object> bolt = bolts_[size_t(index)].object) {
        PutAway(*bolt);
    }
}
