/*
 * Works out how large an object would like to be and can apply the answer to that object.
 * LayoutUtility asks the enabled layout elements on the object and reduces their opinions to one
 * number per axis. ContentSizeFitter registers with the UI system while enabled, takes that number
 * and writes it to its own RectTransform. The hash helpers fold settings and sizes into one value,
 * so a changed layout input shows up as a changed fingerprint.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/Object.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

// Continues from the hash passed in, so the order of calls matters. It reads the stored bytes, so
// 0.0 and -0.0 give different results.
void HashInto(uint64_t& hash, const void* data, size_t size) {
    auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
}

namespace LayoutUtility {
namespace {
// The winning opinion among the object's enabled layout elements: highest priority first, then the
// largest value at that priority.
float Property(const RectTransform& rt, float (ILayoutElement::*get)() const, float fallback) {
    float best = fallback;
    int bestPriority = std::numeric_limits<int>::min();
    for (auto& c : rt.object().components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !c->enabled()) {
            continue;
        }
        float v = (e->*get)();
        // A silent element must not win by priority: a LayoutElement at priority 1 with -1 leaves
        // a width of 50 at priority 0 standing, while a value of 0 would replace it.
        if (v < 0) {
            continue;
        }
        int p = e->layoutPriority();
        if (p > bestPriority) {
            best = v;
            bestPriority = p;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}
}  // namespace

float GetMinSize(const RectTransform& rt, RectAxis axis) {
    return axis == RectAxis::Horizontal ? Property(rt, &ILayoutElement::minWidth, 0)
                                        : Property(rt, &ILayoutElement::minHeight, 0);
}

float GetPreferredSize(const RectTransform& rt, RectAxis axis) {
    float preferred = axis == RectAxis::Horizontal ? Property(rt, &ILayoutElement::preferredWidth, 0)
                                                   : Property(rt, &ILayoutElement::preferredHeight, 0);
    // With a minimum of 80 and a preferred size of 50 the result is 80.
    return std::max(GetMinSize(rt, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rt, RectAxis axis) {
    return axis == RectAxis::Horizontal ? Property(rt, &ILayoutElement::flexibleWidth, 0)
                                        : Property(rt, &ILayoutElement::flexibleHeight, 0);
}

bool IgnoresLayout(const Object& object) {
    // Only the object's own flag counts here, not the state of its parents.
    if (!object.activeSelf()) {
        return true;
    }
    for (auto* e : object.GetComponents<LayoutElement>()) {
        if (e->enabled() && e->ignoreLayout) {
            return true;
        }
    }
    return false;
}
}  // namespace LayoutUtility

void LayoutElement::AddToSignature(uint64_t& hash) const {
    // Property skips disabled elements, so switching one on or off has to change the fingerprint
    // too.
    HashValue(hash, enabled());
    HashValue(hash, ignoreLayout);
    for (float v : {minWidthValue, minHeightValue, preferredWidthValue, preferredHeightValue,
                    flexibleWidthValue, flexibleHeightValue}) {
        HashValue(hash, v);
    }
    HashValue(hash, priority);
}

void ContentSizeFitter::OnEnable() {
    UiSystem::Of(World()).RegisterController(*this);
}

void ContentSizeFitter::OnDisable() {
    // Disabling copes with a world that has no UiSystem; there is then nothing to unregister from.
    if (auto* ui = World().GetSystem<UiSystem>()) {
        ui->UnregisterController(*this);
    }
}

void ContentSizeFitter::FitAxis(RectAxis axis) {
    Fit fit = axis == RectAxis::Horizontal ? horizontalFit : verticalFit;
    if (fit == Fit::Unconstrained) {
        return;
    }
    auto& rt = RectTransform::Of(object());
    float size =
        fit == Fit::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt.SetSizeWithCurrentAnchors(axis, size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    FitAxis(RectAxis::Horizontal);
}

void ContentSizeFitter::SetLayoutVertical() {
    FitAxis(RectAxis::Vertical);
}

// The object's own size is included, so a resize made elsewhere also changes the fingerprint.
uint64_t ContentSizeFitter::LayoutSignature() const {
    uint64_t hash = kHashSeed;
    HashValue(hash, horizontalFit);
    HashValue(hash, verticalFit);
    Vec2 size = RectTransform::Of(object()).size();
    HashValue(hash, size);
    for (auto* e : object().GetComponents<LayoutElement>()) {
        e->AddToSignature(hash);
    }
    return hash;
}

}  // namespace engine
