// Small writes the call screens make to their referenced objects: a text, a face, shown or hidden.
// Each takes the object as the scene set it and does nothing when the reference was left empty, so a
// screen without one of its parts still runs its dialog.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

#include <string>

namespace Torvane::Calls::Ui {

/// Sets the object's text field.
void SetText(const engine::Handle<engine::Object>& field, const std::string& text);
/// Shows the picture at an asset path (such as "icons/faces/12") in the object's image.
void SetPicture(const engine::Handle<engine::Object>& image, const std::string& path);
void Show(const engine::Handle<engine::Object>& object, bool shown);

}  // namespace Torvane::Calls::Ui
