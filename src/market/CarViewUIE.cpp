/*
 * Pages through a car's stacked photos by fading one out and the next in, and charges energy for
 * the swipe. Both arrow handlers go through Page, which counts the photos, asks PaySwipe for leave
 * and only then moves the index. The photo count is taken once and shared by paging, arrow hiding
 * and clearing.
 */
#include "market/CarViewUIE.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/Transition.h"
#include "foundation/ui/WindowUIE.h"
#include "market/TradeRules.h"

namespace Torvane {

using namespace engine;

namespace {

constexpr float kPhotoFade = 0.2f;
constexpr float kMarkFlight = 0.4f;

// Walks up from the object itself and stops at the nearest one named "Canvas"; with none on the
// way, the topmost ancestor is returned, so there is a result in either case.
Object* CanvasOf(Object& o) {
    Object* top = &o;
    for (Transform* t = &o.transform; t; t = t->parent()) {
        if (t->object().name == "Canvas") {
            return &t->object();
        }
        top = &t->object();
    }
    return top;
}

CanvasGroup& GroupOf(Object& o) {
    auto* group = o.GetComponent<CanvasGroup>();
    return group ? *group : o.AddComponent<CanvasGroup>();
}

}  // namespace

void CarViewUIE::Start() {
    PerformWithDelay(0.1f, [this] {
        CountImages();
        HideArrowsOfOnePhoto();
    });
}

void CarViewUIE::CountImages() {
    // A count other than zero is kept, so children added later don't change it; an empty gallery
    // is counted again on the next call.
    if (imgsNumber == 0) {
        imgsNumber = int(transform().childCount());
    }
}

void CarViewUIE::HideArrowsOfOnePhoto() {
    Transform* parent = transform().parent();
    if (imgsNumber != 1 || !parent) {
        return;
    }
    for (const char* arrow : {"LeftArrow", "RightArrow"}) {
        if (Object* o = GetChild(arrow, &parent->object())) {
            o->SetActive(false);
        }
    }
}

RawImage* CarViewUIE::Photo(int number) {
    Transform* t = transform().Find("CarImage" + std::to_string(number));
    return t ? t->object().GetComponent<RawImage>() : nullptr;
}

void CarViewUIE::ShowNextImage() {
    Page(true);
}

void CarViewUIE::ShowPreviousImage() {
    Page(false);
}

void CarViewUIE::Page(bool forward) {
    // Must come before PaySwipe, which adds the energy mark as a child of this same object:
    // counted afterwards, the mark would pass for a photo.
    CountImages();
    if (!PaySwipe(forward)) {
        return;
    }
    if (RawImage* current = Photo(currentImgIndex)) {
        StartRoutine(Transition::FadeOut(GroupOf(current->object()), kPhotoFade));
    }
    // The old photo is looked up before this line and the new one after it, as both go by
    // currentImgIndex.
    currentImgIndex = market::trade::NextPhoto(currentImgIndex, imgsNumber, forward);
    if (RawImage* next = Photo(currentImgIndex)) {
        StartRoutine(Transition::FadeIn(GroupOf(next->object()), kPhotoFade));
    }
}

bool CarViewUIE::PaySwipe(bool right) {
    if (!checkEnergy) {
        return true;
    }
    const int energy = int(G::O->Metrics->GetVariable("energy").number);
    if (energy < 1) {
        if (World().HasTemplate(noEnergyWindow)) {
            if (auto* window =
                    World().Instantiate(noEnergyWindow, CanvasOf(object())).GetComponent<WindowUIE>()) {
                window->Open();
            }
        }
        return false;
    }
    // Straight into the save: a swipe is not a purchase, so the economy's caps and toasts stay out.
    G::O->Metrics->SetVariable("energy", energy - 1);
    if (energyUnitPrefab.empty() || !World().HasTemplate(energyUnitPrefab)) {
        return true;
    }
    Object& mark = World().Instantiate(energyUnitPrefab, &object());
    auto& rect = RectTransform::Of(mark);
    rect.SetAnchoredPosition(right ? Vec2(320, -2) : Vec2(-260, -2));
    StartRoutine(Transition::FadeOut(GroupOf(mark), kMarkFlight));
    StartRoutine(
        Transition::MoveLocal(mark.transform, mark.transform.localPosition() + Vec3(0, 100, 0), kMarkFlight));
    // The delayed call holds a handle, not a reference, so a mark destroyed earlier is simply
    // skipped. The extra 0.05 s lets both routines finish first.
    Handle<Object> flying = mark.handle();
    PerformWithDelay(kMarkFlight + 0.05f, [this, flying] {
        if (flying) {
            World().Destroy(*flying);
        }
    });
    return true;
}

void CarViewUIE::ClearCarImages() {
    for (int n = 1; n <= imgsNumber; ++n) {
        if (RawImage* photo = Photo(n)) {
            photo->SetTexture(nullptr);
        }
    }
}

}  // namespace Torvane
