/*
 * Configures the shared filler-cap, fluid and hold-to-turn behaviours, and gives the turning of
 * spark plugs a squeak and a hint hand. Each frame the spark-plug step notes whether the pressed
 * plug turns, runs the base step, then feeds that answer to the loop sound and the idle timer. The
 * unscrewing step leaves a numbered marker for each plug that reaches its stop, and the screwing
 * step finds the cleaned plugs by numbered names.
 */
#include "steps/service/ServiceMembers.h"

#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/core/SimpleAudioManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"
#include "repair/CameraController.h"
#include "repair/RepairHints.h"
#include "steps/service/RemoveSoot.h"

using namespace engine;
using RC = RepairController;

namespace steps::service {

namespace {

constexpr float kPlugTravel = 0.06f;
constexpr float kPlugSpeed = 0.024f;
constexpr float kPlugSpin = 360;
constexpr float kFlight = 2;
constexpr const char* kPlugLoop = "cap";
// Seconds without turning before the squeak ends, so a short break between two presses does not
// cut the loop and start it again. At 0.1 s a frame it stops on the third idle frame, at 0.3.
constexpr float kLoopStopsAfter = 0.25f;
// The hand sits this far under the plug it taps, in screen pixels of a 900-pixel-wide screen.
constexpr float kHandBelow = 140;
// Half a second less than kFlight, so a hand shown during a flight has to follow its plug on the
// screen.
constexpr float kFirstHintAfter = 1.5f;

// One set of numbers serves both directions: `tighten` flips the sign of the spin, starts the
// plugs out of their seats, and makes them stay at the stop instead of dropping and being hidden.
HoldToTurnConfig SparkPlugs(bool tighten) {
    return {.box = tighten ? ClickBox::clickBoxType::SparkScrewIn : ClickBox::clickBoxType::SparkScrewOut,
            .boxScale = 3,
            .bolts = &RC::spark_plugs,
            .boltName = tighten ? "Soot Spark Plug 1" : "sparkplug0",
            .axis = Axis::Z,
            .travel = kPlugTravel,
            .ownAxis = true,
            .startsOut = tighten,
            .speed = kPlugSpeed,
            .tighten = tighten,
            .spin = tighten ? kPlugSpin : -kPlugSpin,
            .atStop = tighten ? AtStop::Stay : AtStop::Drop,
            .stageDone = false,
            .finishAfter = 1.1f,
            .hideBoltsAtEnd = !tighten,
            .closeUp = false};
}

}  // namespace

// An offset in world axes: Prelude adds it to the cover's position without turning it by the
// cover's rotation.
Vec3 OverPlugs(bool olderEngine) {
    return olderEngine ? Vec3(0.45f, 0.4f, 0) : Vec3(0, 0.45f, -0.23f);
}

// The values of Cap matter here, since the cast hands 1 for Open and -1 for Close to the config as
// its direction.
EngineOilCapOpenClose::EngineOilCapOpenClose(Cap way)
    : ComponentOf(FillerCapConfig{
          .cap = &RC::engineOilCap, .capName = "engine-cover-cap", .direction = int(way), .keep = 0.45f}) {}

RadiatorCapOpenClose::RadiatorCapOpenClose(Cap way)
    : ComponentOf(FillerCapConfig{.cap = &RC::radiatorCap,
                                  .capName = "radiator-cap",
                                  .direction = int(way),
                                  .keep = 0,
                                  .lift = {0.05f, 0.5f, 0.3f},
                                  .cameraSpot = "Radiator Camera Position",
                                  .dropsIn = false}) {}

// dragAxis is the index of the axis that spread names: 0 goes with x here, and 2 with z for the
// antifreeze. Change the two together.
ChangeOil::ChangeOil()
    : ComponentOf(FluidConfig{.offset = {-0.2f, 0.2f, 0},
                              .spread = {1, 0, 0},
                              .turn = {0, 0, 345},
                              .dragAxis = 0,
                              .flies = true,
                              .cameraOffset = {0, 0.8f, -0.5f},
                              .stream = Color(0.86f, 0.6f, 0.12f)}) {}

ChangeAntifreeze::ChangeAntifreeze()
    : ComponentOf(FluidConfig{.offset = {0, 0.1f, -0.2f},
                              .spread = {0, 0, 1},
                              .turn = {0, 270, 345},
                              .dragAxis = 2,
                              .flies = true,
                              .cameraOffset = {0.6f, 0.55f, -0.05f},
                              .stream = Color(0.35f, 0.9f, 0.35f)}) {}

void SparkPlugStep::OnEnable() {
    HoldToTurnStep::OnEnable();
    dragStopTimer_ = 0;
    looping_ = false;
    // Built anew so that values set on the public fields after construction count; the member's
    // own 15 and 2 are only a start. Assigning does not touch the hand, so the Reset below hides
    // it.
    hint_ = IdleHint(idleTimeMax, hintShowTimeMax);
    hint_.Reset(hand.Get());
    RepairController& sequencer = Sequencer();
    if (!HintShownBefore(sequencer)) {
        StartRoutine(FirstHint());
        MetricsTypes::BreakageHintsShown row;
        // The metrics row carries the id of the fix now being done, and is added only when
        // HintShownBefore says no.
        row.id = sequencer.repairSequence[size_t(sequencer.currentSequenceStep)];
        G::O->Metrics->AddRowData(row);
    }
}

// The hand comes as the camera settles over the plugs, just before their boxes.
Routine SparkPlugStep::FirstHint() {
    co_await Seconds(kFirstHintAfter);
    hint_.Show(hand.Get());
    // Placed at once, so the hand does not appear where it last stood.
    PointHand();
}

void SparkPlugStep::OnDisable() {
    // Leaving the workshop in mid-turn must not leave the plug squeaking.
    StopLoop();
    hint_.Reset(hand.Get());
}

// The index is checked first because screwPressed may lie outside the list. A plug that is done,
// gone or inactive does not count as turning, even while it is held.
bool SparkPlugStep::Turning() const {
    if (screwPressed < 0 || screwPressed >= int(bolts().size())) {
        return false;
    }
    const Bolt& bolt = bolts()[size_t(screwPressed)];
    return bolt.touched && !bolt.done && bolt.object && bolt.object->activeSelf();
}

void SparkPlugStep::Update() {
    // Read before the base update, so the answer describes the state in which the frame began,
    // whatever that update does to the pressed plug.
    const bool turning = Turning();
    HoldToTurnStep::Update();
    const float dt = World().time().deltaTime;
    if (turning) {
        dragStopTimer_ = 0;
        // looping_ is set only once the sound was really asked for; with no audio manager the next
        // turning frame tries again.
        if (!looping_ && G::O && G::O->SimpleAudioManager) {
            G::O->SimpleAudioManager->PlayLoopSound(kPlugLoop);
            looping_ = true;
        }
    } else {
        dragStopTimer_ += dt;
        if (looping_ && dragStopTimer_ > kLoopStopsAfter) {
            StopLoop();
        }
    }
    // AllDone counts as progress, so the idle time stays at 0 after the last plug and no new hint
    // comes up.
    hint_.Tick(dt, turning || AllDone(), hand.Get());
    // The hand keeps to its plug while the camera flies in.
    if (hint_.showing()) {
        PointHand();
    }
}

void SparkPlugStep::PointHand() {
    Camera* camera = Camera::Main(World());
    if (!hand || !camera) {
        return;
    }
    for (const Bolt& bolt : bolts()) {
        if (bolt.done || !bolt.object) {
            continue;
        }
        // Screen y grows upwards, so subtracting puts the hand below the plug. The distance grows
        // with the width: 140 pixels at 900 wide, 280 at 1800. The hand keeps its own z.
        const Vec3 p = camera->WorldToScreenPoint(bolt.object->transform.position());
        const float scale = World().input().screenSize().x / 900.f;
        hand->transform.SetPosition(Vec3(p.x, p.y - kHandBelow * scale, hand->transform.position().z));
        return;
    }
}

// Does nothing to the sound unless this step started it, so it can be called at any time, as
// OnDisable does.
void SparkPlugStep::StopLoop() {
    if (looping_ && G::O && G::O->SimpleAudioManager) {
        G::O->SimpleAudioManager->StopLoopSound(kPlugLoop);
    }
    looping_ = false;
}

ScrewingOutSparkPlug::ScrewingOutSparkPlug() : ComponentOf(SparkPlugs(false)) {}

// The camera leaves the rig and flies over the plugs; the boxes come once it is there.
Routine ScrewingOutSparkPlug::Prelude() {
    // The rig is switched off before the flight, which writes the camera's position and rotation
    // every frame.
    if (CameraController* rig = Rig()) {
        rig->isEnabled = false;
    }
    Object* cover = FindActive(World(), "engine-cover");
    if (!cover) {
        MissingPart(Sequencer(), "engine-cover");
    }
    const Vec3 centre = cover->transform.position();
    const Vec3 to = centre + OverPlugs(FindActive(World(), "Engine Kit type 2") != nullptr);
    if (Camera* camera = Camera::Main(World())) {
        // The flight runs beside this routine and is not awaited. The wait below lasts just as
        // long, and holds even when there is no main camera to fly.
        StartRoutine(FlyCamera(camera->object().handle(), to, centre - Vec3(0, 0.1f, 0), kFlight));
    }
    co_await Seconds(kFlight);
}

void ScrewingOutSparkPlug::ReachedStop(int index) {
    const Object& plug = *bolts()[size_t(index)].object;
    // Names count from 1, so the plug at index 0 leaves marker 1. The marker takes the plug's
    // world position, rotation and overall scale, and so does not depend on what the plug does
    // next.
    Object& marker = World().CreateObject(kPlugSeatMarker + std::to_string(index + 1));
    marker.transform.SetPositionAndRotation(plug.transform.position(), plug.transform.rotation());
    marker.transform.SetLocalScale(plug.transform.lossyScale());
}

ScrewingInSparkPlug::ScrewingInSparkPlug() : ComponentOf(SparkPlugs(true)) {}

// Gives four entries in the order of their numbers, plug n at index n - 1. A plug that LatestNamed
// does not find keeps its place as an entry without an object, so the others do not shift.
std::vector<Handle<Object>> ScrewingInSparkPlug::Fasteners() const {
    std::vector<Handle<Object>> plugs;
    for (int n = 1; n <= 4; ++n) {
        plugs.emplace_back(LatestNamed(World(), kCleanedPlug + std::to_string(n)));
    }
    return plugs;
}

}  // namespace steps::service
