// Small display components placed in the scenes: a two-sided card, a backdrop fitted to the screen,
// a size holder and a marker.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class RectTransform;
}

/// Shows `frontImage` at start; `changeImage` (bound to a control) turns it to `backImage`.
class FlipImages final : public engine::ComponentOf<FlipImages> {
public:
    engine::Handle<engine::Object> frontImage;
    engine::Handle<engine::Object> backImage;

    void changeImage();
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
};

/// Scales its own image at start so that it covers the active "GUI Layer" object, or the first canvas
/// when there is none: the width ratio or the height ratio, whichever is larger, across, and the
/// height ratio up.
class ImageScaler final : public engine::ComponentOf<ImageScaler> {
protected:
    void Start() override;
};

/// A width and height set in the scene, with the object's rectangle at hand.
class Size2D final : public engine::ComponentOf<Size2D> {
public:
    float width = 0;
    float height = 0;
    engine::Handle<engine::RectTransform> rectTransform;

protected:
    void Awake() override;
};

/// Marks the dimming backdrop of a screen; it has no behaviour.
class Dimmer final : public engine::ComponentOf<Dimmer> {};
