#include "foundation/ui/WindowUIE.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/Transition.h"

namespace {
constexpr float kStepDelay = 0.1f;
constexpr float kBackgroundFade = 0.2f;
constexpr float kFrameFade = 0.15f;
constexpr float kFrameSlide = 0.2f;
constexpr float kCloseFade = 0.25f;
const engine::Vec2 kFrameAbove{0, 1500};
const engine::Vec3 kFrameOpen{0, -80, 0};
}  // namespace

void WindowUIE::Start() {
    Initialize();
}

void WindowUIE::OnDestroy() {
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
    frame.rectTransform()->SetAnchoredPosition(kFrameAbove);
    frame.canvasGroup()->alpha = 0;
}

void WindowUIE::Open() {
    canvasGroup()->alpha = 1;
    BrennObject& background = Background();
    background.object().SetActive(true);
    background.canvasGroup()->alpha = 0;
    if (buttonClose) {
        buttonClose->SetActive(false);
    }
    PerformWithDelay(kStepDelay, [this] {
        StartRoutine(Transition::FadeIn(*Background().canvasGroup(), kBackgroundFade));
        PerformWithDelay(kStepDelay, [this] {
            BrennObject& frame = Frame();
            StartRoutine(Transition::FadeIn(*frame.canvasGroup(), kFrameFade));
            StartRoutine(Transition::MoveLocal(frame.transform(), kFrameOpen, kFrameSlide));
            PerformWithDelay(kStepDelay, [this] {
                if (buttonClose) {
                    buttonClose->SetActive(true);
                }
                eventOpen.Invoke(*this);
                EventOpen.Invoke();
            });
        });
    });
}

void WindowUIE::Close(bool keep) {
    doNotDestroy = keep;
    Transition::completedEvent.AddListener(this, &WindowUIE::OnClose);
    StartRoutine(Transition::FadeOut(*canvasGroup(), kCloseFade));
}

void WindowUIE::OnClose(const std::string& name, engine::Object& obj) {
    if (name != "FadeOut" || &obj != &object()) {
        return;
    }
    Background().object().SetActive(false);
    Transition::completedEvent.RemoveListener(this, &WindowUIE::OnClose);
    EventClose.Invoke();
    eventClose.Invoke(*this);
    if (!doNotDestroy) {
        World().Destroy(object());
    }
}

void WindowUIE::RemapReferences(const engine::CloneMap& map) {
    map.Remap(buttonClose);
    map.Remap(content);
}
