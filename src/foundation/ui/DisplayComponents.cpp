/*
 * Sets up small scene components once, in Start or Awake; of these, only FlipImages changes again,
 * when changeImage is called.
 */
#include "foundation/ui/DisplayComponents.h"

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/Utils.h"

void FlipImages::Start() {
    if (frontImage) {
        frontImage->SetActive(true);
    }
    if (backImage) {
        backImage->SetActive(false);
    }
}

void FlipImages::changeImage() {
    // Each side is tested separately, so a card with one image set still switches that one.
    if (frontImage) {
        frontImage->SetActive(false);
    }
    if (backImage) {
        backImage->SetActive(true);
    }
}

void FlipImages::RemapReferences(const engine::CloneMap& map) {
    map.Remap(frontImage);
    map.Remap(backImage);
}

void ImageScaler::Start() {
    engine::Object* layer = World().Find("GUI Layer");
    if (!layer) {
        auto* canvas = World().FindObjectOfType<engine::Canvas>();
        layer = canvas ? &canvas->object() : nullptr;
    }
    auto* own = object().GetComponent<engine::RectTransform>();
    auto* cover = layer ? layer->GetComponent<engine::RectTransform>() : nullptr;
    // Without both rectangles there is nothing to compare, and the scale stays as it was.
    if (!own || !cover) {
        return;
    }
    // Sizes are measured once, at start, so a later change of layout does not rescale the image.
    // The current z scale is passed in.
    transform().SetLocalScale(
        Brenn::Utils::adjustImageSize(own->size(), cover->size(), transform().localScale().z));
}

void Size2D::Awake() {
    rectTransform = object().GetComponent<engine::RectTransform>();
}
