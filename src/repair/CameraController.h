// The workshop camera rig: eases the camera towards one of its view points every frame. Steps move
// view point 1 to a close-up of the part they work on and ask for it; a step that flies the camera
// itself switches the rig off.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

#include <optional>
#include <vector>

/// A place and a way of looking.
struct ViewPoint {
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
};

class CameraController final : public engine::ComponentOf<CameraController> {
public:
    /// Index 1 is the close-up that steps rewrite; index 4 a further fixed view.
    std::vector<ViewPoint> views;
    /// Share of the way covered per second.
    float transitionSpeed = 2.5f;
    std::optional<size_t> currentView;
    bool isEnabled = true;

    /// Follows view `viewId` from now on; an index that is no view is ignored.
    void changeView(int viewId);

protected:
    /// Debug keys: the number row picks views 0 to 9.
    void Update() override;
    void LateUpdate() override;
};

/// The angle from `from` towards `to` by the share `t`, the short way round (degrees).
float LerpAngle(float from, float to, float t);
