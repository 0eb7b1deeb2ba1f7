// The rating window (window template "wnd_Rate"): the player drags a handle along a slider to turn a
// dial to 1..5. A good rating opens the game's store page; a poor one asks what is wrong with three
// check boxes and sends the answers to the game server as the "feedback" message. The save's
// "is_rated" records the outcome (a recorded good rating is never lowered).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/ui/PointerEvents.h"
#include "foundation/net/HTTPClient.h"

#include <array>
#include <string>

namespace engine {
class Image;
}

class RateWindowController final : public engine::ComponentOf<RateWindowController> {
public:
    /// The build's package name, for the store page.
    static constexpr const char* kApplicationId = "com.torvane.game";

    int rating = 5;
    /// The problem list is shown.
    bool isRated = false;
    engine::Handle<engine::Object> problemsList, digitsAndSlider;
    std::array<int, 3> problemItems{0, 0, 0};

    void SendRating();
    void OnButtonSendPress();
    void NetListener(const HTTPClient::ResponseData&) {}
    void CloseWindow();

    void RemapReferences(const engine::CloneMap& map) override;
};

/// One check box of the problem list; a release on it toggles it.
class RateWindowCheckboxController final : public engine::ComponentOf<RateWindowCheckboxController>,
                                           public engine::IPointerUpHandler,
                                           public engine::IPointerDownHandler {
public:
    int value = 0;
    engine::Handle<engine::Object> galko;
    engine::Handle<RateWindowController> rateWindowController;
    int index = 0;

    void OnPointerDown(const engine::PointerEventData&) override {}
    void OnPointerUp(const engine::PointerEventData& e) override;

    void RemapReferences(const engine::CloneMap& map) override;
};

/// The slider's handle: follows the finger between its two ends, and on release settles on the
/// nearest of the five marks. The dial turns and the fill grows with it every frame.
class RateWindowHandlerController final : public engine::ComponentOf<RateWindowHandlerController>,
                                          public engine::IDragHandler,
                                          public engine::IEndDragHandler,
                                          public engine::IPointerDownHandler {
public:
    engine::Handle<engine::Object> minPosition, maxPosition, digits;
    engine::Handle<engine::Image> filler;
    engine::Handle<RateWindowController> rateWindowController;
    float minAngle = -43.5f;
    float maxAngle = 43.5f;
    float percent = 1;
    static constexpr float kSettleTime = 0.3f;

    void OnPointerDown(const engine::PointerEventData&) override {}
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;
    engine::Routine AnimageDigit(int rating);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Update() override;

private:
    float Position() const;
    engine::RoutineId settling_;
};
