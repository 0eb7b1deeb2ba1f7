/*
 * Scales and places a root canvas in the safe area and keeps it registered with the UI system
 * while enabled. Enabling registers it and fits it at once; Refit repeats the fit from the same
 * safe area. Nested canvases register as well, but Fit leaves their rectangles alone.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

RectTransform& Canvas::rectTransform() const {
    return RectTransform::Of(object());
}

bool Canvas::isRoot() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->object().GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

void Canvas::Awake() {
    RectTransform::Of(object());
}

void Canvas::OnEnable() {
    UiSystem& ui = UiSystem::Of(World());
    ui.AddCanvas(*this);
    Fit(ui.safeArea());
}

void Canvas::OnDisable() {
    if (auto* ui = World().GetSystem<UiSystem>()) {
        ui->RemoveCanvas(*this);
    }
}

void Canvas::Refit() {
    UiSystem& ui = UiSystem::Of(World());
    Fit(ui.safeArea());
}

void Canvas::Fit(Rect safeArea) {
    if (!isRoot() || referenceSize.x <= 0 || referenceSize.y <= 0) {
        return;
    }
    // With a 1080 x 1920 layout in a 1080 x 2400 area the ratios are 1 and 1.25, so the scale is
    // 1; `expand` then raises the height to 2400 / 1.
    float scale = std::min(safeArea.width / referenceSize.x, safeArea.height / referenceSize.y);
    // An empty safe area must not collapse the canvas or cause a division by zero below.
    if (scale <= 0) {
        scale = 1;
    }
    scaleFactor_ = scale;
    Vec2 size = referenceSize;
    if (expand) {
        size.y = std::max(referenceSize.y, safeArea.height / scale);
    }
    transform().SetLocalRotation(Quat(1, 0, 0, 0));
    transform().SetLocalScale(Vec3(scale));
    rectTransform().Set({.anchorMin = {0.5f, 0.5f},
                         .anchorMax = {0.5f, 0.5f},
                         .pivot = {0.5f, 0.5f},
                         .anchoredPosition = safeArea.center(),
                         .sizeDelta = size});
}

}  // namespace engine
