// Filler caps: unscrewing or screwing on a cap with the on-screen rotary handle. The handle follows
// the finger wherever it goes; the cap turns only while the finger leads the handle the working way
// by 1 to 14 degrees, and turns back when it leads it the other way. Opening leaves a marker with a
// collider at the neck, which the fluid steps pour into, and the cap flies off; closing brings the
// cap back onto that marker. The camera is flown here by the step itself, so the rig is switched off.
//
// The oil and the radiator caps are members of this one behaviour (ServiceMembers.h) that give their
// `FillerCapConfig`. The step object owns the handle, the turning zone, the bar and the hint hand; the
// cap belongs to the car.
#pragma once

#include "repair/RepairController.h"
#include "repair/RepairStep.h"
#include "steps/service/ServiceRules.h"

namespace steps::service {

struct FillerCapConfig {
    using PartRef = RepairController::ObjectRef RepairController::*;

    PartRef cap = nullptr;
    const char* capName = "";
    /// 1 opens the cap, -1 closes it.
    int direction = 1;
    /// The camera flies to the cap's position + (camera - cap) x `keep` + `lift`: part of the way from
    /// where it is, or (with `keep` 0) to a spot of its own over the cap.
    float keep = 0.45f;
    engine::Vec3 lift{0};
    /// Opening leaves an object of this name where the camera looked from; closing flies back to it.
    /// Without one, closing leaves the camera where it is.
    const char* cameraSpot = nullptr;
    /// Closing: the cap comes down from a unit above the marker, or is set just over it at once.
    bool dropsIn = true;
};

class FillerCapStep : public RepairStep {
public:
    explicit FillerCapStep(const FillerCapConfig& config) : config_(config) {}

    /// The handle, turned about its own z, and the zone whose pivot is the centre of turning.
    engine::Handle<engine::Object> handlerRotator, rotateZone;
    /// The hint hand, shown after a while without turning.
    engine::Handle<engine::Object> hand;

    int direction() const { return config_.direction; }
    bool closing() const { return config_.direction < 0; }
    /// Degrees turned the working way, less those turned back.
    int capDegreesRotated = 0;
    int capDegreesLimit = 1080;
    float percVal = 0;
    bool isAnimated = false;
    bool isCapRemoved = false;
    engine::Object* cap() const { return cap_.Get(); }

    void gotoNextStep();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine MoveCap(float way);
    void StopLoop() const;

    FillerCapConfig config_;
    engine::Handle<engine::Object> cap_, marker_;
    float dragStopTimer_ = 0;
    bool looping_ = false;
    IdleHint hint_{15, 3};
};

}  // namespace steps::service
