// The root of a UI tree: a canvas turns layout units into screen pixels and orders trees on screen.
//
// A canvas's world units are screen pixels with y up and the origin at the lower-left corner. Its own
// rectangle is the layout size, 1080 x 1920 units, scaled by min(width / 1080, height / 1920) of the
// safe area and centred in it, so a screen laid out once fits every phone. With `expand` set a screen
// taller than the layout gets a taller rectangle at that scale, reaching the safe area's top and
// bottom, while the width stays the layout's (a wider screen still shows it centred). The logical
// screen size is fixed at start (UiSystem::SetScreen); a resized window shows the same layout scaled.
//
// Canvases are drawn in ascending `sortOrder` (equal orders in the order they were enabled) and hit
// first in descending order. A canvas under another canvas is part of that one's tree.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class Canvas final : public ComponentOf<Canvas> {
public:
    static constexpr Vec2 kReferenceSize{1080, 1920};

    int sortOrder = 0;
    Vec2 referenceSize = kReferenceSize;
    bool expand = false;

    /// Screen pixels per layout unit.
    float scaleFactor() const { return scaleFactor_; }
    RectTransform& rectTransform() const;
    /// Has no canvas above it.
    bool isRoot() const;
    /// Fits the canvas to a safe area in screen pixels.
    void Fit(Rect safeArea);
    /// Fits it again to the UI system's screen; for a changed `referenceSize` or `expand`.
    void Refit();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1;
};

}  // namespace engine
