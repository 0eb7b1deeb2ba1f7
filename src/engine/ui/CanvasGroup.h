// A fade and an input switch for a whole subtree of the UI.
//
// Alpha multiplies down the tree, through nested groups, into every colour drawn below; a group with
// `ignoreParentGroups` starts again from its own values. `interactable` off greys out and disables the
// buttons below; `blocksRaycasts` off lets pointer hits pass through the subtree to what lies behind
// (a dragged card, a fading overlay). Group alpha does not affect hit tests.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup final : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The alpha that reaches `object`'s graphics: the product of the enabled groups above it.
    static float AlphaOf(const Object& object);
    /// Whether the groups above `object` let its widgets be used.
    static bool AllowsInteraction(const Object& object);
    /// Whether the groups above `object` let pointer hits reach it.
    static bool AllowsRaycasts(const Object& object);
};

}  // namespace engine
