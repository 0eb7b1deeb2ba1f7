// What every repair step shares: it finds the scene's sequencer, progress strip and camera rig, shows
// a percentage on its bar, and hands over to the next fix exactly once per switch-on: one added to
// the sequencer's step, checkStep, and its own object switched off.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

class RepairController;
class RepairProgressGUI;
class CameraController;

class RepairStep : public engine::Component {
public:
    /// The bar's moving fill and its text (children "Fill" and "PercentText" of the step's bar).
    engine::Handle<engine::Object> fillBar;
    engine::Handle<engine::Text> percentValue;

protected:
    /// Call from OnEnable before anything else: a step starts afresh each time it is switched on.
    void BeginStep();
    /// The end of the step; a second call in the same run does nothing.
    void HandOver();
    bool handedOver() const { return handedOver_; }

    RepairController& Sequencer() const;
    RepairProgressGUI* Progress() const;
    CameraController* Rig() const;
    /// Puts view point 1 of the rig at this pose and asks for it.
    void CloseUp(engine::Vec3 position, engine::Quat rotation) const;
    /// The bar and its text: the whole part and "%", the fill at percentage x 10 - 1008.
    void ShowPercent(float percent) const;
    /// Vibrates once when the player allows it.
    void Vibrate() const;
    void Play(const char* clip) const;

private:
    bool handedOver_ = false;
};

/// Turns `t` about a world axis through `pivot`.
void RotateAround(engine::Transform& t, engine::Vec3 pivot, engine::Vec3 axis, float degrees);
