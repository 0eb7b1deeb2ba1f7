// Automatic layout: what elements would like to measure, and the controllers that size them.
//
// Every element can report a minimum, a preferred and a flexible size per axis (ILayoutElement):
// text and images from their content, layout groups from their children, and a LayoutElement
// component overrides any of them. Controllers (ILayoutController: the row, column and grid groups,
// ContentSizeFitter) then set sizes and positions. A rebuild runs per axis, widths first because
// wrapped text needs its width to know its height: inputs bottom-up, then sizes top-down.
//
// The UI system rebuilds a layout only when something under it changed: a controller's settings, its
// own size, its children (added, removed, shown, hidden, resized) or their LayoutElements, or an
// explicit request from a graphic whose content changed (UiSystem::MarkLayoutForRebuild).
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    /// Negative means "no opinion"; LayoutUtility then falls back to 0.
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    /// Among several elements on one object the highest priority with an opinion wins.
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    /// A fingerprint of everything the controller's result depends on; a change asks for a rebuild.
    virtual uint64_t LayoutSignature() const = 0;
};

/// A controller that sizes its children (as opposed to its own object).
class ILayoutGroup : public ILayoutController {};

namespace LayoutUtility {
float GetMinSize(const RectTransform& rt, RectAxis axis);
/// Never below the minimum.
float GetPreferredSize(const RectTransform& rt, RectAxis axis);
float GetFlexibleSize(const RectTransform& rt, RectAxis axis);
/// An object that layout groups skip: inactive, or marked by a LayoutElement's `ignoreLayout`.
bool IgnoresLayout(const Object& object);
}  // namespace LayoutUtility

/// Overrides the sizes an element reports; negative values leave the others' opinion standing.
class LayoutElement final : public ComponentOf<LayoutElement>, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidthValue = -1;
    float minHeightValue = -1;
    float preferredWidthValue = -1;
    float preferredHeightValue = -1;
    float flexibleWidthValue = -1;
    float flexibleHeightValue = -1;
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }

    /// Folds the fields into a layout fingerprint.
    void AddToSignature(uint64_t& hash) const;
};

/// Sizes its own object to the preferred (or minimum) size of its content, per axis.
class ContentSizeFitter final : public ComponentOf<ContentSizeFitter>, public ILayoutController {
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    uint64_t LayoutSignature() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FitAxis(RectAxis axis);
};

/// FNV-1a over plain values, for layout fingerprints.
void HashInto(uint64_t& hash, const void* data, size_t size);
template <class T>
void HashValue(uint64_t& hash, const T& value) {
    HashInto(hash, &value, sizeof(T));  // NOLINT(bugprone-sizeof-expression): pointers hash by value
}
inline constexpr uint64_t kHashSeed = 1469598103934665603ull;

}  // namespace engine
