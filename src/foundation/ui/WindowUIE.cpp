/*
 * Plays a window's opening as nested delays that start tweens on it, and its closing as one
 * fade-out whose end is reported through an event shared by all tweens. Initialize sets the pose
 * the opening starts from, so it has to run before Open. Close subscribes OnClose to the shared
 * event, and OnClose unsubscribes when the window's own fade arrives. Parts are looked up by name
 * at each use, and a missing canvas group or frame rectangle throws.
 */
#include "foundation/ui/WindowUIE.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/Transition.h"

#include <stdexcept>

namespace {
constexpr float kStepDelay = 0.1f;
constexpr float kBackgroundFade = 0.2f;
constexpr float kFrameFade = 0.15f;
constexpr float kFrameSlide = 0.2f;
constexpr float kCloseFade = 0.25f;
const engine::Vec2 kFrameAbove{0, 1500};
// A local position for MoveLocal, while kFrameAbove is an anchored one, so the two numbers are not
// measured the same way.
const engine::Vec3 kFrameOpen{0, -80, 0};

/// A part the window template must have; its absence is a broken template, named in the error.
template <class T>
T& Required(T* part, const BrennObject& owner, const char* what) {
    if (!part) {
        throw std::runtime_error("window '" + owner.object().name + "' has no " + what);
    }
    return *part;
}
}  // namespace

void WindowUIE::Start() {
    Initialize();
}

void WindowUIE::OnDestroy() {
    // A window destroyed during its fade-out is still subscribed; without this the shared event
    // would keep a listener that is gone.
    Transition::completedEvent.RemoveListener(this, &WindowUIE::OnClose);
}

BrennObject& WindowUIE::Background() {
    return children()["Background"];
}

BrennObject& WindowUIE::Frame() {
    return children()["WindowFrame"];
}

void WindowUIE::Initialize() {
    BrennObject& frame = Frame();
    content = &frame;
    Required(frame.rectTransform(), *this, "rectangle on its WindowFrame").SetAnchoredPosition(kFrameAbove);
    FrameGroup().alpha = 0;
}

engine::CanvasGroup& WindowUIE::OwnGroup() {
    return Required(canvasGroup(), *this, "canvas group");
}

engine::CanvasGroup& WindowUIE::BackgroundGroup() {
    return Required(Background().canvasGroup(), *this, "canvas group on its Background");
}

engine::CanvasGroup& WindowUIE::FrameGroup() {
    return Required(Frame().canvasGroup(), *this, "canvas group on its WindowFrame");
}

void WindowUIE::Open() {
    OwnGroup().alpha = 1;
    Background().object().SetActive(true);
    BackgroundGroup().alpha = 0;
    if (buttonClose) {
        buttonClose->SetActive(false);
    }
    PerformWithDelay(kStepDelay, [this] {
        StartRoutine(Transition::FadeIn(BackgroundGroup(), kBackgroundFade));
        PerformWithDelay(kStepDelay, [this] {
            StartRoutine(Transition::FadeIn(FrameGroup(), kFrameFade));
            StartRoutine(Transition::MoveLocal(Frame().transform(), kFrameOpen, kFrameSlide));
            PerformWithDelay(kStepDelay, [this] {
                if (buttonClose) {
                    buttonClose->SetActive(true);
                }
                // Comes 0.1 s after the 0.2 s slide began, so listeners run while the frame is
                // still moving.
                eventOpen.Invoke(*this);
                EventOpen.Invoke();
            });
        });
    });
}

void WindowUIE::Close(bool keep) {
    doNotDestroy = keep;
    // Subscribed before the fade starts, so its completion cannot be missed.
    Transition::completedEvent.AddListener(this, &WindowUIE::OnClose);
    StartRoutine(Transition::FadeOut(OwnGroup(), kCloseFade));
}

void WindowUIE::OnClose(const std::string& name, engine::Object& obj) {
    if (name != "FadeOut" || &obj != &object()) {
        return;
    }
    Background().object().SetActive(false);
    // Done ahead of the close events, so a handler that calls Close again keeps its new
    // subscription.
    Transition::completedEvent.RemoveListener(this, &WindowUIE::OnClose);
    EventClose.Invoke();
    eventClose.Invoke(*this);
    // Read after the events, which lets a close handler still decide whether the object stays.
    if (!doNotDestroy) {
        World().Destroy(object());
    }
}

void WindowUIE::RemapReferences(const engine::CloneMap& map) {
    // A cloned window must refer to its own parts, not to those of the template it was copied
    // from.
    map.Remap(buttonClose);
    map.Remap(content);
}
