// Small builders for the screens: each makes one element of the theme under a parent, so that a
// screen file reads as its layout.
#pragma once

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace scenes::ui {

using engine::Object;
using engine::RectPlacement;
using engine::Vec2;

/// Places an element: anchors, pivot, position and size in one call.
RectPlacement At(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size);
/// Stretched over the parent with a margin on every side.
RectPlacement Fill(float margin = 0);

/// A root canvas for a screen: 1080 units wide, and at least 1920 tall (the whole height of a taller
/// screen).
Object& Canvas(engine::World& world, const std::string& name, int sortOrder = 0);
/// An empty element.
Object& Element(Object& parent, const std::string& name, const RectPlacement& placement);
/// A flat or sprite image; `sprite` is an asset path such as "ui/card", sliced by `border` pixels.
engine::Image& Picture(Object& parent, const std::string& name, const RectPlacement& placement,
                       const std::string& sprite = {}, float border = 0, engine::Color color = {});
/// A card of the theme: the rounded panel with its soft shadow.
engine::Image& Card(Object& parent, const std::string& name, const RectPlacement& placement);
engine::Text& Label(Object& parent, const std::string& name, const RectPlacement& placement,
                    const std::string& text, float size, engine::Color color,
                    engine::HorizontalAlign align = engine::HorizontalAlign::Left);
/// The screen's main action: an accent button with a label ("ButtonText") and a pressed state.
engine::Button& MainButton(Object& parent, const std::string& name, const RectPlacement& placement,
                           const std::string& label);

}  // namespace scenes::ui
