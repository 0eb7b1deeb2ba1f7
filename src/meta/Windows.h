// Opening a window template over the screen: the template is placed under the scene's "Canvas" and
// opened. Used by the buttons that lead from one meta window to another and by the top bar.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

#include <string>

namespace progress {

/// The window made from `templateName` over the screen, opened; nullptr when the screen has no
/// canvas or the template is unknown.
engine::Object* OpenWindow(engine::World& world, const std::string& templateName);
/// Closes the window that holds `inside` (its nearest window ancestor).
void CloseWindowOf(engine::Object& inside);
/// The localised text, or the key itself when no texts are loaded (developer scenes).
std::string Text(const std::string& key);
/// Opens an outside link through the device; nothing for an empty address.
void OpenLink(engine::World& world, const std::string& url);

/// A button's component that opens one window template over the screen.
class WindowOpener final : public engine::ComponentOf<WindowOpener> {
public:
    std::string templateName;
    void Open() { OpenWindow(World(), templateName); }
};

}  // namespace progress
