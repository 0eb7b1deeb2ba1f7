// The base of widgets and windows: a BrennObject that can show and hide its own object.
#pragma once

#include "foundation/core/BrennObject.h"

class UIElement : public engine::ComponentOf<UIElement, BrennObject> {
public:
    /// The engine's active flag of the element's own object.
    void SetActive(bool active);
};
