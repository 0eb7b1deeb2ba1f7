// The workshop's touch inputs that hand the player's touches to the running step: a screen box over
// one bolt, a ring of sensors a held finger slides over, and a counter of the particles of a stream
// that reach their target.
#pragma once

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerEvents.h"

/// A screen box over one bolt: pressing and releasing it tells the active step which bolt is held.
class ClickBox final : public engine::ComponentOf<ClickBox>,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
public:
    enum class clickBoxType {
        WheelScrew = 0,
        SupportScrew = 1,
        WheelScrewIn = 2,
        SupportScrewIn = 3,
        BreakScrewIn = 4,
        BreakScrew = 5,
        DumperIn = 6,
        DumperOut = 7,
        BatteryIn = 8,
        BatteryOut = 9,
        LampIn = 10,
        LampOut = 11,
        SparkScrewOut = 12,
        SparkScrewIn = 13,
    };

    clickBoxType actionType = clickBoxType::WheelScrew;
    int elementIndex = 0;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
};

/// What a step reached by click boxes offers them.
class IClickBoxStep {
public:
    virtual ~IClickBoxStep() = default;
    virtual ClickBox::clickBoxType BoxType() const = 0;
    virtual void removeScrew(int index) = 0;
    virtual void removeScrewUp(int index) = 0;
};

/// One sensor of the ring the lower strut bolts are turned with: reports its place while a finger
/// slides over it.
class FingerSensorController final : public engine::ComponentOf<FingerSensorController>,
                                     public engine::IPointerEnterHandler {
public:
    int stepValue = 0;

    void OnPointerEnter(const engine::PointerEventData& e) override;
};

/// What the lower strut bolt steps offer the sensors.
class ISensorStep {
public:
    virtual ~ISensorStep() = default;
    /// Steps that take the report before others (the removal before the refit).
    virtual int SensorPriority() const = 0;
    virtual void getSensorInfo(int stepValue) = 0;
};

/// Counts the particles of the stream on the same object that enter its trigger zones.
class ParticleCollisionTrigger final : public engine::ComponentOf<ParticleCollisionTrigger>,
                                       public engine::IParticleTriggerHandler {
public:
    int collisions = 0;
    engine::Handle<engine::ParticleSystem> ps;

    void OnParticleTrigger(int entered) override;

protected:
    void OnEnable() override;
};
