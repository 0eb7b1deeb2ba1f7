// Taking a part off the car, or putting one back, with a drag. While the finger is held and moves the
// step's way on the screen, the part slides along an axis of its parent; one second of such movement
// makes the whole slide, however far the finger goes. An outline of the part, with nothing drawn
// inside it, marks where the slide ends. A removal remembers the part's seat; the refit later in the
// same workshop puts the part back there, new again, and slides it home.
//
// Every member of the family is this one behaviour with its own SlideConfig: which part, which way,
// how far, where the camera looks, and the few extras a member has (a second part after a release,
// stops on the way, a part that drops when it comes free). The members are declared in
// SlideMembers.h.
#pragma once

#include "engine/math/Types.h"
#include "repair/RepairController.h"
#include "repair/RepairStep.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace steps::parts {

enum class Axis { X, Y, Z };
/// The way the finger must move on the screen.
enum class Drag { Up, Down, Right, Left };
/// What happens to a part that comes free.
enum class Drop {
    None,
    /// Each part falls as soon as its slide is done.
    EachPart,
    /// All parts fall together at the end of the step.
    AtEnd,
};

/// Views in this family are written x, y, z, w; glm takes w first.
inline engine::Quat XYZW(float x, float y, float z, float w) {
    return {w, x, y, z};
}

/// The name of the car model the workshop shows, for errors about its parts.
std::string CarName(const RepairController& sequencer);

struct SlideConfig {
    using Part = RepairController::ObjectRef RepairController::*;
    using Parts = std::vector<RepairController::ObjectRef> RepairController::*;
    using Looks = RepairController::MaterialList RepairController::*;
    using Look = std::shared_ptr<engine::Material> RepairController::*;

    /// A renderer given back the materials it had before any rust.
    struct Restore {
        Part object = nullptr;
        Looks looks = nullptr;
    };

    /// The sliding part, and its object name for the error when the car lacks it.
    Part part = nullptr;
    const char* partName = "";
    /// A second part that slides after the first, once the finger has been lifted.
    Part secondPart = nullptr;
    const char* secondPartName = "";
    /// Puts the part back: it starts a travel away from its seat and slides home.
    bool refit = false;
    /// A refit whose seat is where the part stands now, not where a removal found it (a new lamp).
    bool seatHere = false;

    /// Switched off while the step runs (and left so).
    Part hides = nullptr;
    Parts hidesAll = nullptr;
    /// Switched on when the step starts.
    Part shows = nullptr;

    Axis axis = Axis::Y;
    Drag drag = Drag::Up;
    /// Travel along the axis in the parent's units; the sign gives the way.
    float moveDelta = 0;
    /// Slides the other way on a car of the "2109Suspension" kit, whose corner mounts face inwards.
    bool flipsOn2109Kit = false;

    /// The camera looks from the anchor (the part itself when null) plus `offset`, turned `view`.
    Part anchor = nullptr;
    /// The anchor is the centre of its mesh rather than its origin.
    bool anchorAtMesh = false;
    engine::Vec3 offset{0};
    engine::Quat view{1, 0, 0, 0};

    /// Looks a refit puts back: material lists, or the first slot of single-material parts.
    std::array<Restore, 2> restores{};
    Look restoreFirst = nullptr;

    /// Percentages at which the drag stops until the finger is lifted and pressed again; a repeated
    /// value asks for one more press that moves nothing.
    std::array<float, 3> stops{};
    int stopCount = 0;

    Drop drop = Drop::None;
    bool dropSound = false;
    /// Seconds after the end at which a dropped part stops falling (0: it falls until the step ends).
    float settle = 0;
    /// Played as each part comes free or seats.
    const char* partSound = nullptr;
};

class PartSlideStep : public RepairStep {
public:
    explicit PartSlideStep(const SlideConfig& config) : config_(config) {}

    /// Progress in percent: 100 per part.
    float percVal = 0;
    float prevX = 0, prevY = 0;
    /// Seconds of counted finger movement for one part.
    float moveTime = 1;
    float moveTimeOver = 0;
    float moveDelta = 0;
    /// Stops passed so far.
    int stage = 0;
    /// The finger must be lifted before the drag goes on.
    bool isStepOver = false;

    const SlideConfig& config() const { return config_; }
    /// The parts this run slides, in order.
    const std::vector<engine::Handle<engine::Object>>& parts() const { return parts_; }
    engine::Object* shadow() const { return shadow_.Get(); }
    float total() const { return 100.f * float(parts_.size()); }

    void gotoNextStep();
    void removeRigit();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    /// Members choosing their lamp call this before the set-up reads the config.
    void SetConfig(const SlideConfig& config) { config_ = config; }

private:
    engine::Object& Require(const RepairController& sequencer, SlideConfig::Part field,
                            const char* name) const;
    bool MovedTheWay(engine::Vec2 p) const;
    float Seat(engine::Object& part) const;
    void Place(engine::Object& part, float fraction) const;
    void MakeShadow(engine::Object& part, float along);
    void DestroyShadow();
    void PartDone(size_t index);
    void DropPart(engine::Object& part);
    /// Takes away the bodies (and boxes) the drops added; with `bodiesOnly` the boxes stay.
    void RemoveAdded(bool bodiesOnly);

    SlideConfig config_;
    std::vector<engine::Handle<engine::Object>> parts_;
    engine::Handle<engine::Object> shadow_;
    std::vector<engine::Handle<engine::Component>> added_;
};

}  // namespace steps::parts
