// Fluid change: a canister stands over an opened filler and pours a stream of particles from its
// spout. The player drags sideways to move the canister so that the stream falls into the filler;
// only drops that enter the filler's collider count, and 180 fill the bar (90 with the premium
// canister). Every tenth of the way the stream surges and the canister tips a little further, so the
// stream has to be followed. The step ends in the frame the bar is full.
//
// Oil and coolant are members of this one behaviour (ServiceMembers.h) giving their `FluidConfig`.
// The step object owns the canister it makes, the bar and the hint; the filler's marker was left by
// the cap step.
#pragma once

#include "engine/particles/ParticleSystem.h"
#include "repair/ClickBox.h"
#include "repair/RepairController.h"
#include "repair/RepairStep.h"
#include "steps/service/ServiceRules.h"

#include <string>

namespace steps::service {

struct FluidConfig {
    /// The canister stands at the filler + `offset` + `spread` x r, r drawn from -0.1 to 0.1, turned
    /// by `turn` (Euler degrees); the drag moves it along its local `dragAxis` (0 = x, 2 = z).
    engine::Vec3 offset{0};
    engine::Vec3 spread{1, 0, 0};
    engine::Vec3 turn{0, 0, 345};
    int dragAxis = 0;
    /// The camera flies to the filler + this, looking at the filler; without it the camera stays.
    bool flies = false;
    engine::Vec3 cameraOffset{0};
    engine::Color stream{1, 1, 1};
};

class FluidChangeStep : public RepairStep {
public:
    explicit FluidChangeStep(const FluidConfig& config) : config_(config) {}

    /// The canister templates; each has a child "Canister Particles" with the stream and its counter.
    std::string canisterWithOil = "Canister";
    std::string metalCanisterWithOil = "Metal Canister";
    /// The hint: a hand with an arrow each way.
    engine::Handle<engine::Object> hand, leftArrow, rightArrow;

    const FluidConfig& config() const { return config_; }
    float percVal = 0;
    int currentStage = 0;
    Surge surge;
    float maxStreamPower = 1.2f;
    bool isPremiumTool = false;
    engine::Object* canister() const { return canister_.Get(); }
    engine::Object* filler() const { return filler_.Get(); }
    engine::ParticleSystem* stream() const { return ps_.Get(); }
    /// Metres the canister moves per canvas unit of drag.
    static constexpr float kDragPerUnit = 0.0003f;

    void gotoNextStep();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine Tilt();
    void ShowHint();
    float UiScale() const;

    FluidConfig config_;
    engine::Handle<engine::Object> canister_, filler_, removePlane_;
    engine::Handle<engine::ParticleSystem> ps_;
    engine::Handle<ParticleCollisionTrigger> counter_;
    float prevX_ = 0;
    bool tilting_ = false;
    float prevPercent_ = 0;
    IdleHint hint_{3, 3};
};

}  // namespace steps::service
