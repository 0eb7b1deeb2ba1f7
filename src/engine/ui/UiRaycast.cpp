// Hit tests: which graphics lie under a screen point, top-most first.
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentScan.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

struct UiSystem::RayState {
    bool blocks = true;
};

std::vector<UiSystem::Hit> UiSystem::RaycastAll(Vec2 point) const {
    std::vector<Hit> out;
    auto canvases = Canvases();
    // The last drawn is on top: canvases from the highest sort order, and within one, reversed.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder > b->sortOrder; });
    for (Canvas* canvas : canvases) {
        std::vector<Hit> hits;
        VisitRaycast(canvas->object(), point, {}, hits);
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
    return out;
}

void UiSystem::VisitRaycast(const Object& object, Vec2 point, RayState state, std::vector<Hit>& out) const {
    if (!object.activeSelf()) {
        return;
    }
    auto* rt = object.GetComponent<RectTransform>();
    if (rt) {
        ui_detail::ForEach<CanvasGroup>(object, [&](const CanvasGroup& group) {
            if (group.enabled()) {
                state.blocks =
                    group.ignoreParentGroups ? group.blocksRaycasts : state.blocks && group.blocksRaycasts;
            }
        });
        Graphic* graphic = ui_detail::FirstEnabled<Graphic>(object);
        auto local = rt->ScreenToLocal(point);
        bool inside = local && rt->rect().Contains(*local);
        // Nothing outside a mask can be hit, so its subtree need not be searched.
        if (!inside && (ui_detail::FirstEnabled<RectMask2D>(object) ||
                        (graphic && ui_detail::FirstEnabled<Mask>(object)))) {
            return;
        }
        if (graphic && graphic->raycastTarget && state.blocks && local && graphic->HitsLocalPoint(*local)) {
            out.push_back({graphic, const_cast<Object*>(&object)});
        }
    }
    for (Transform* child : object.transform.children()) {
        VisitRaycast(child->object(), point, state, out);
    }
}

}  // namespace engine
