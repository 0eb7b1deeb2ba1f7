// Pieces shared by the garage screens, their cards and their popups: buttons of the theme with their
// sound, tinted icons, scrolling lists and the window frame of a popup.
#pragma once

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"

#include <functional>
#include <string>

namespace scenes::garage_ui {

using engine::Object;
using engine::RectPlacement;
using engine::Vec2;

/// A `Generic` text of the player's language.
std::string T(const std::string& key);

/// A top-anchored placement: `top` units below the parent's top edge, `x` from its centre.
RectPlacement Top(float top, float x, Vec2 size);
/// The same from the bottom edge.
RectPlacement Bottom(float bottom, float x, Vec2 size);

/// A white icon tinted with `color`; takes no touches.
engine::Image& Icon(Object& parent, const std::string& name, const RectPlacement& placement,
                    const std::string& sprite, engine::Color color);

enum class Style { Main, Secondary, Gain, Loss };
/// A button of the theme with a label, an optional icon before it, a pressed state and the press
/// sound; `onClick` runs after the sound.
engine::Button& ActionButton(Object& parent, const std::string& name, const RectPlacement& placement,
                             const std::string& label, Style style, const std::string& icon = {});
/// A round icon button (back, close, photo arrows), 144 units to the touch.
engine::Button& IconButton(Object& parent, const std::string& name, const RectPlacement& placement,
                           const std::string& sprite, float iconSize = 72);

/// A vertical scrolling list over `placement`; returns the content that its cards go under.
Object& ScrollList(Object& parent, const std::string& name, const RectPlacement& placement, float spacing);

/// A card template's root: a panel of the theme of that size, laid out by its list.
Object& CardRoot(engine::World& world, const std::string& name, Vec2 size);

/// A window's root under no parent, with its dimmed "Background" and its "WindowFrame" of that size;
/// returns the frame. The caller puts the window component on the root.
Object& WindowShell(engine::World& world, const std::string& name, Vec2 frameSize, Object*& root);
/// The same with a plain WindowUIE on the root.
Object& WindowRoot(engine::World& world, const std::string& name, Vec2 frameSize, Object*& root);
/// The round close button in the frame's corner, wired to the WindowUIE (or its kind) on `window`.
void CloseButton(Object& frame, Object& window);

}  // namespace scenes::garage_ui
