/*
 * Answers what the canvas groups on an object and its ancestors add up to. The three queries share
 * one upward walk and differ in what they gather and when their visitor ends it by returning
 * false. With no enabled group the answers are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/Object.h"

namespace engine {

namespace {
// Visits the enabled groups from `object` up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const Object& object, F&& visit) {
    for (const Transform* t = &object.transform; t; t = t->parent()) {
        for (auto* group : t->object().GetComponents<CanvasGroup>()) {
            if (!group->enabled()) {
                continue;
            }
            // The group's own values count before the walk ends: alphas 0.5, then 0.8 with
            // `ignoreParentGroups`, give 0.4 whatever lies above.
            if (!visit(*group) || group->ignoreParentGroups) {
                return;
            }
        }
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const Object& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const Object& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Overwriting is enough, as the walk goes on only while this is true.
        allowed = g.interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const Object& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.blocksRaycasts;
        return allowed;
    });
    return allowed;
}

}  // namespace engine
