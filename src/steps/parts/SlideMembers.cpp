#include "steps/parts/SlideMembers.h"

namespace steps::parts {

namespace {

struct Lamp {
    SlideConfig::Part intact, crashed;
    const char* intactName;
    const char* crashedName;
    SlideConfig::Parts bolts;
    bool front;
};

Lamp LampOf(LightVariant variant) {
    switch (variant) {
        case LightVariant::FrontRight:
            return {&RC::LightFR,        &RC::LightCrashedFR,
                    "front-right-light", "front-right-light-crash",
                    &RC::screws_lamp_FR, true};
        case LightVariant::RearLeft:
            return {&RC::LightRL,        &RC::LightCrashedRL,
                    "rear-light-left",   "rear-light-left-crash",
                    &RC::screws_lamp_FR, false};
        case LightVariant::RearRight:
            return {&RC::LightRR,        &RC::LightCrashedRR,
                    "rear-light-right",  "rear-light-right-crash",
                    &RC::screws_lamp_FR, false};
        case LightVariant::FrontLeft:
            break;
    }
    return {&RC::LightFL,        &RC::LightCrashedFL,
            "front-left-light",  "front-left-light-crash",
            &RC::screws_lamp_FL, true};
}

}  // namespace

SlideConfig LampSlide(LightVariant variant, bool refit) {
    const Lamp lamp = LampOf(variant);
    // Front lamps leave forwards along the body's +z, rear ones backwards; the camera stands in front
    // of the lamp, above it.
    const float out = lamp.front ? 0.3f : -0.3f;
    SlideConfig c{.axis = Axis::Z,
                  .anchorAtMesh = true,
                  .offset = lamp.front ? engine::Vec3(0, 0.8f, -1) : engine::Vec3(0, 0.9f, 1.7f),
                  .view = lamp.front ? XYZW(0.3f, 0, 0, 0.9f) : XYZW(0, 1, -0.3f, 0)};
    if (refit) {
        c.part = lamp.intact;
        c.partName = lamp.intactName;
        c.refit = true;
        c.seatHere = true;
        c.hides = lamp.crashed;
        c.hidesAll = lamp.bolts;
        c.anchor = lamp.crashed;
        c.drag = Drag::Up;
        c.moveDelta = -out;
    } else {
        c.part = lamp.crashed;
        c.partName = lamp.crashedName;
        c.hides = &RC::wheel;
        c.anchor = lamp.intact;
        c.drag = Drag::Down;
        c.moveDelta = out;
    }
    return c;
}

void LightRemove::OnEnable() {
    SetConfig(LampSlide(lightVariant, false));
    PartSlideStep::OnEnable();
}

void LightSet::OnEnable() {
    SetConfig(LampSlide(lightVariant, true));
    PartSlideStep::OnEnable();
}

}  // namespace steps::parts
