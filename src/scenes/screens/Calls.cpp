// The phone calls: the two ringing popups here, the dialog screens with sellers and buyers in
// CallScreens.cpp.
#include "engine/ui/Button.h"
#include "foundation/ui/UiSound.h"
#include "market/CallPhrases.h"
#include "market/IncomingCall.h"
#include "market/OutgoingCall.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "scenes/screens/CallScreens.h"
#include "scenes/screens/CallWidgets.h"

namespace scenes {

using namespace engine;
using ui::At;

namespace {

std::string L(const std::string& key) {
    return Torvane::Calls::Text(key);
}

// The members of parts are references, so these addresses are those of the window's objects and
// stay good after parts itself is gone. A popup type must have all six fields under these names.
// The component is put on the window, so it lives as long as the parts it points to.
template <class Popup>
Popup& FillCard(const calls::CallerCardParts& parts) {
    auto& popup = parts.window.AddComponent<Popup>();
    popup.avatarImage = &parts.face;
    popup.callerName = &parts.name;
    popup.hint = &parts.hint;
    popup.totalConversations = &parts.calls;
    popup.totalPurchases = &parts.purchases;
    popup.currentTime = &parts.time;
    return popup;
}

Object& BuildOutgoingCallPopup(World& world) {
    const auto parts = calls::CallerCardWindow(world, "Outgoing Call Popup", L("call_outgoing"));
    FillCard<OutgoingCall>(parts);
    // The phone rings until the seller answers: a handset over three fading dots.
    Object& ringing =
        ui::Element(parts.frame, "Ringing", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 90}, {600, 240}));
    ui::Picture(ringing, "Phone", At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {140, 140}), "ui/phone", 0,
                theme::kGain)
        .raycastTarget = false;
    // The dots stand at x = -60, 0 and 60 with opacities 1, 0.7 and 0.4. Both formulas are written
    // for three: a fourth dot would be at opacity 0.1 and push the row off centre.
    for (int k = 0; k < 3; ++k) {
        const Color dot(theme::kAccent.r, theme::kAccent.g, theme::kAccent.b, 1.f - 0.3f * float(k));
        ui::Picture(ringing, "Dot" + std::to_string(k + 1),
                    At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {float(k - 1) * 60, 20}, {32, 32}), "ui/marker-dot",
                    0, dot)
            .raycastTarget = false;
    }
    return parts.window;
}

Object& BuildIncomingCallPopup(World& world) {
    const auto parts = calls::CallerCardWindow(world, "Incoming Call Popup", L("call_incoming"));
    auto& popup = FillCard<IncomingCall>(parts);
    // The card's figures end 870 down its 1240, leaving 370 at the bottom; a cell takes 260 of
    // that, starting 50 up. Within it the disc has 180, the label 64, and 16 stay between.
    // Pressing is shown by a darker tint, as the icon has no pressed sprite here.
    const auto round = [&](const char* name, float x, const char* icon, const std::string& label) -> Button& {
        Object& cell =
            ui::Element(parts.frame, name, At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 50}, {300, 260}));
        Image& disc =
            ui::Picture(cell, "Disc", At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {180, 180}), icon);
        auto& button = disc.object().AddComponent<Button>();
        button.targetGraphic = Handle<Graphic>(&disc);
        button.colors.pressed = Color(0.75f, 0.75f, 0.75f, 1);
        button.onClick.AddListener([] { PlayUiSound("button-press"); });
        ui::Label(cell, "Label", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 64}), label, 40, theme::kText,
                  HorizontalAlign::Center)
            .SetAutoSize(true, 36, 40);
        return button;
    };
    // The popup component sits on the window above both buttons, so the pointer handed to the
    // listeners lasts as long as they do.
    round("DeclineButton", -200, "ui/call-decline", L("call_decline"))
        .onClick.AddListener(&popup, &IncomingCall::EndCall);
    round("AnswerButton", 200, "ui/call-accept", L("call_answer"))
        .onClick.AddListener(&popup, &IncomingCall::AnswerCall);
    return parts.window;
}

}  // namespace

// The strings are the keys by which popups and scenes are asked for, so renaming one means
// changing its users too. A popup builder returns its window; a scene builder fills the world it
// is given.
void RegisterCallScreens(World& world) {
    world.templates.Register("Outgoing Call Popup", BuildOutgoingCallPopup);
    world.templates.Register("Incoming Call Popup", BuildIncomingCallPopup);
    world.scenes.Register("OutgoingCall", calls::BuildOutgoingCall);
    world.scenes.Register("IncomingCall", calls::BuildIncomingCall);
}

}  // namespace scenes
