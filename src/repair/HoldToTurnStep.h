// Hold to turn: the behaviour of every fastening step that puts a click box over each bolt. While the
// player holds a box its bolt spins and travels along one of its own axes at a fixed speed; when it
// reaches its stop it falls out, lifts out or sits, depending on the member. When every bolt of the
// set is done the step plays its ending and hands over to the next fix.
//
// A member is a thin class that gives its `HoldToTurnConfig` (see Fastening.h) and, where its part
// comes off or goes back on (the wheel, the caliper), a prelude or finale of its own. The step object
// owns the click boxes; the bolts belong to the car.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "repair/ClickBox.h"
#include "repair/RepairController.h"
#include "repair/RepairStep.h"

#include <string>
#include <vector>

enum class Axis { X, Y, Z };

inline int AxisIndex(Axis axis) {
    return axis == Axis::X ? 0 : axis == Axis::Y ? 1 : 2;
}
inline engine::Vec3 AxisUnit(Axis axis) {
    engine::Vec3 v(0);
    v[AxisIndex(axis)] = 1;
    return v;
}

/// What happens to a bolt the moment it reaches its stop.
enum class AtStop {
    Drop,         // falls out and lies where it fell until the step ends
    DropAndHide,  // falls out, and is hidden back at its seat 2 s later
    Lift,         // is lifted 0.22 clear of its seat
    Seat,         // sits exactly at its fitted pose
    Stay,         // stays where it stopped
    HideSoon,     // is hidden back at its seat half a second later
};

struct HoldToTurnConfig {
    using PartRef = RepairController::ObjectRef RepairController::*;
    using BoltList = std::vector<RepairController::ObjectRef> RepairController::*;

    ClickBox::clickBoxType box = ClickBox::clickBoxType::WheelScrew;
    float boxScale = 1.8f;
    BoltList bolts = nullptr;
    /// The first bolt's object name, for the message when the car has none.
    const char* boltName = "";
    /// Travel along the bolt's own local axis between its seat and the loosened end (signed).
    Axis axis = Axis::X;
    float travel = 0;
    /// The travel runs along the bolt's own `axis` (a spark plug leaving its seat) rather than its
    /// parent's.
    bool ownAxis = false;
    /// A tightening whose bolts already stand at the loosened end when the step starts.
    bool startsOut = false;
    /// Units per second; doubled with the premium tool when `premium`.
    float speed = 0;
    /// Tightening starts at seat + travel and ends at the seat; loosening the other way.
    bool tighten = false;
    bool premium = true;
    Axis spinAxis = Axis::Z;
    /// Degrees per second about `spinAxis`.
    float spin = 0;
    AtStop atStop = AtStop::Drop;
    /// Seconds from switch-on until the boxes appear (the default prelude).
    float boxesAfter = 2;
    /// Tightening bolts are shown at their start when the boxes appear; otherwise at once.
    bool boltsShownWithBoxes = false;
    /// The completion sound when the last bolt is done.
    bool stageDone = true;
    /// Seconds from the last bolt to the hand-over (the default finale).
    float finishAfter = 1.5f;
    /// At the end, every bolt is put back at its seat and hidden.
    bool hideBoltsAtEnd = true;
    /// The close-up at switch-on: the part's centre (or the first bolt's, when null) plus an offset.
    bool closeUp = true;
    PartRef viewAnchor = nullptr;
    engine::Vec3 viewOffset{0};
    /// (x, y, z, w), as a rig's view is written down.
    engine::Vec4 viewRotation{0, 0, 0, 1};
    /// Parts hidden at switch-on, and parts shown or hidden at the end.
    PartRef hideAtStart[2] = {nullptr, nullptr};
    PartRef showAtStart = nullptr;
    PartRef hideAtEnd = nullptr;
    PartRef showAtEnd = nullptr;
};

class HoldToTurnStep : public RepairStep, public IClickBoxStep {
public:
    explicit HoldToTurnStep(const HoldToTurnConfig& config) : config_(config) {}

    /// The template of one click box.
    std::string ClickBoxPrefab = "Click Box";

    /// One bolt of the set: whether its box was touched, how far it is, and whether it is done.
    struct Bolt {
        engine::Handle<engine::Object> object;
        engine::Handle<engine::Object> box;
        float seat = 0;
        bool touched = false;
        bool done = false;
    };
    const std::vector<Bolt>& bolts() const { return bolts_; }
    /// The index of the box held now, -1 for none.
    int screwPressed = -1;
    float ScrewMult = 1;

    ClickBox::clickBoxType BoxType() const override { return config_.box; }
    void removeScrew(int index) override;
    void removeScrewUp(int index) override;
    bool AllDone() const;
    const HoldToTurnConfig& config() const { return config_; }

protected:
    void OnEnable() override;
    void Update() override;

    /// Before the boxes: by default, waits `boxesAfter`.
    virtual engine::Routine Prelude();
    /// After the last bolt: by default, waits `finishAfter`.
    virtual engine::Routine Finale();
    /// The bolts of the set; by default the sequencer's list `bolts`.
    virtual std::vector<engine::Handle<engine::Object>> Fasteners() const;
    /// The moment bolt `index` reaches its stop, before it drops, lifts or sits.
    virtual void ReachedStop(int /*index*/) {}

    engine::Object& Part(HoldToTurnConfig::PartRef part) const;

private:
    engine::Routine Run();
    void PlaceBoxes();
    void Finish(Bolt& bolt, int index);
    engine::Routine HideAfter(int index, float seconds);
    void SetCoordinate(engine::Object& bolt, float value) const;
    float Coordinate(const engine::Object& bolt) const;

    HoldToTurnConfig config_;
    std::vector<Bolt> bolts_;
};

/// A rotation written down as (x, y, z, w), normalised.
engine::Quat ViewRotation(engine::Vec4 xyzw);
/// The renderer's centre of a part (its own mesh, or its first child's), else its position.
engine::Vec3 CentreOf(engine::Object& part);
/// Fails, naming the car and the object, when a part the step needs is missing.
[[noreturn]] void MissingPart(const RepairController& sequencer, const std::string& object);
/// Shows a bolt's outline, adding one with the workshop's profile when it has none.
void Highlight(engine::Object& bolt, const RepairController& sequencer, bool on);
/// The bolt falls out of its seat: free of its parent, tipped over, it drops to the floor.
engine::Routine DropBolt(engine::Handle<engine::Object> bolt);
/// A bolt's pose as it was when a step first took hold of it: restores a pose saved before, then
/// saves it (so a refit step that runs without its removal step starts from where the bolt is).
void TakeSeat(engine::Object& bolt);
/// Back at its seat, without a body, hidden.
void PutAway(engine::Object& bolt);
