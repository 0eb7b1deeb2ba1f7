// The rules of the service steps (filler caps, fluids, spark plugs) as plain functions a test can call
// without a scene, and the small pieces of timing they share: the camera flight, the idle hint.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

#include <string_view>

namespace engine {
class World;
}

namespace steps::service {

/// The name of the marker an opened filler leaves at its neck; the fluid steps pour into its collider
/// and the closing step puts the cap back on it.
inline constexpr const char* kFillerMarker = "engineCoverCapCollider";

/// The degrees a cap turns in one held frame, from the handle's angle to the pointer's: positive
/// when the pointer leads the handle the working way (1 to 14 degrees: counterclockwise to open,
/// clockwise to close), negative when it leads it back the other way, 0 otherwise.
int CapTurn(int handle, int pointer, bool closing);

/// The cleaned share of the soot as the bar shows it, 0 to 100: the painted ratios of the plugs'
/// counters summed, measured from what the plugs start with (0.1083) to what they reach when the
/// sides facing the camera are about nine tenths clean (0.1083 + 0.55357075).
float SootMeasure(float red, float green, float blue);
inline constexpr float kSootStart = 0.1083f;
inline constexpr float kSootSpan = 0.55357075f;

/// The bar of a fluid change: 180 counted drops fill it, 90 with the premium canister.
float FillPercent(int drops, bool premium);

/// The surges of a stream: every tenth of the bar its power climbs to a peak and falls back to 0.
struct Surge {
    float power = 0;
    bool running = false;
    bool falling = false;

    void Start() { running = true; }
    /// One frame: up by `rate` x dt while below `peak`, then down to 0, where the surge ends.
    void Advance(float dt, float peak, float rate);
};

/// Of the active objects named `name`, the one made last: a second opened filler supersedes the first.
engine::Object* LatestNamed(const engine::World& world, std::string_view name);

/// Flies a camera from where it is to `to` in `seconds`, turning it to look at `lookAt`, or at a point
/// `above` degrees under it so that `lookAt` shows that much above the middle of the screen (clear of a
/// handle in the lower half). The turn is shared out over the flight, so it never snaps.
engine::Routine FlyCamera(engine::Handle<engine::Object> camera, engine::Vec3 to, engine::Vec3 lookAt,
                          float seconds, float above = 0);

/// The rotation that looks from `from` at `at`, with world up.
engine::Quat Looking(engine::Vec3 from, engine::Vec3 at);

/// A hint hand that shows after a while without progress and hides again: each step calls Tick every
/// frame with whether the player made progress.
class IdleHint {
public:
    IdleHint(float idleMax, float showFor) : idleMax_(idleMax), showFor_(showFor) {}

    void Reset(engine::Object* hand);
    /// Shows the hand now (for the first meeting of a fix), unless it already shows.
    void Show(engine::Object* hand);
    void Tick(float dt, bool progress, engine::Object* hand);
    bool showing() const { return shownFor_ >= 0; }

private:
    float idleMax_, showFor_;
    float idle_ = 0;
    float shownFor_ = -1;
};

}  // namespace steps::service
