/*
 * Passes a widget's show or hide request to its object.
 */
#include "foundation/core/UIElement.h"

#include "engine/scene/Object.h"

void UIElement::SetActive(bool active) {
    object().SetActive(active);
}
