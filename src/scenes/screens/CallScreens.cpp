// The two phone-call screens: the car card at the top, the two speakers' lines in the middle, the
// answers the player can give at the bottom. Every action's button and its greyed twin share one
// place; the controllers show one or the other.
#include "scenes/screens/CallScreens.h"

#include "engine/ui/CanvasGroup.h"
#include "market/CallPhrases.h"
#include "market/IncomingCallSceneController.h"
#include "market/OutgoingCallSceneController.h"
#include "scenes/Screen.h"
#include "scenes/Theme.h"
#include "scenes/screens/CallWidgets.h"
#include "scenes/screens/GarageCards.h"

namespace scenes::calls {

using namespace engine;
using ui::At;

namespace {

std::string L(const std::string& key) {
    return Torvane::Calls::Text(key);
}

constexpr float kMargin = theme::kMargin;
// The card's height on each screen: the seller's call needs four rows of actions and shows the card
// side by side, the buyer's two rows and the card as the garage has it.
constexpr float kOutgoingCardHeight = 490;
constexpr float kIncomingCardHeight = 800;
constexpr float kRow = 144;
constexpr float kGap = 20;
// Tall enough for three lines of speech at the smallest size; two bubbles fill the seller's dialog area.
constexpr float kBubble = 186;

/// A row of the action area, counted from the bottom edge of the body.
RectPlacement Row(int row, float x0 = 0, float x1 = 1) {
    const float y = kMargin + float(row) * (kRow + kGap);
    const float inner = 1080 - 2 * kMargin;
    const float left = kMargin + x0 * inner + (x0 > 0 ? kGap / 2 : 0);
    const float right = kMargin + x1 * inner - (x1 < 1 ? kGap / 2 : 0);
    return At({0, 0}, {0, 0}, {0, 0}, {left, y}, {right - left, kRow});
}

/// The car card at the top of the body; the "Car Card" template when there is one.
Object& CardHolder(Object& body, float cardHeight, bool sideBySide) {
    Object& holder = ui::Element(
        body, "CarBlockHolder", At({0, 1}, {1, 1}, {0.5f, 1}, {0, -kMargin / 2}, {-2 * kMargin, cardHeight}));
    World& world = body.World();
    if (world.HasTemplate("Car Card")) {
        Object& card = world.Instantiate("Car Card", &holder);
        if (sideBySide) {
            garage_cards::LayOutSideBySide(card, false);
        }
        // The card is shown whole in the holder, smaller if it must be.
        RectTransform& rect = RectTransform::Of(card);
        const Vec2 size(rect.sizeDelta().x,
                        sideBySide ? rect.sizeDelta().y : garage_cards::kCarCardViewHeight);
        const float scale = std::min((1080 - 2 * kMargin) / size.x, cardHeight / size.y);
        rect.Set(At({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, size));
        card.transform.SetLocalScale({scale, scale, 1});
        return card;
    }
    return ui::Card(body, "CarBlock", ui::Fill()).object();
}

/// The dialog area between the card and the actions, `actionsTop` above the body's bottom.
Object& DialogArea(Object& body, float cardHeight, float actionsTop) {
    const float top = kMargin / 2 + cardHeight + kGap;
    return ui::Element(
        body, "Dialog",
        At({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (actionsTop - top) / 2}, {-2 * kMargin, -(top + actionsTop)}));
}

/// Two line slots in the dialog area, the upper and the lower, the pair in its middle. Both pivot on
/// their centres: the buyer's call swaps the two lines by their positions.
RectPlacement Slot(bool upper) {
    const float offset = (kBubble + kGap) / 2;
    return At({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, upper ? offset : -offset}, {0, kBubble});
}

/// The floating amount of an accepted offer, over the card.
Object& FloatingAmount(Object& body, const std::string& name, float cardHeight) {
    auto& label =
        ui::Label(body, name, At({0, 1}, {1, 1}, {0.5f, 1}, {0, -cardHeight / 2}, {-2 * kMargin, 140}), "",
                  96, theme::kMoney, HorizontalAlign::Center);
    label.SetBold(true);
    label.object().AddComponent<CanvasGroup>();
    label.object().SetActive(false);
    return label.object();
}

}  // namespace

void BuildOutgoingCall(World& world) {
    const screen::Frame frame = screen::Build(world, screen::Tab::None);
    Object& body = frame.body;
    auto& c = body.AddComponent<OutgoingCallSceneController>();
    c.carBlock = &CardHolder(body, kOutgoingCardHeight, true);

    const float actionsTop = kMargin + 4 * (kRow + kGap);
    Object& dialog = DialogArea(body, kOutgoingCardHeight, actionsTop);
    const Bubble player = SpeechBubble(dialog, "CallerBlock", Slot(true), true);
    const Bubble seller = SpeechBubble(dialog, "OwnerBlock", Slot(false), false);
    c.callerText = &player.text;
    c.avatarImage = &player.face;
    c.ownerText = &seller.text;
    c.ownerImage = &seller.face;

    Object& actions = ui::Element(body, "Actions", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, actionsTop}));
    auto& condition =
        ActionButton(actions, "ConditionButton", Row(3), L("call_ask_condition"), ButtonStyle::Secondary, 1);
    condition.onClick.AddListener(&c, &OutgoingCallSceneController::AskAboutConditionPublic);
    c.conditionButton = &condition.object();
    c.conditionButtonInactive =
        &InactiveButton(actions, "ConditionButtonInactive", Row(3), L("call_ask_condition"), 1);

    auto& check =
        ActionButton(actions, "BreakdownsButton", Row(2), L("call_ask_check"), ButtonStyle::Secondary);
    check.onClick.AddListener(&c, &OutgoingCallSceneController::AskForCarCheckPublic);
    c.breakdownsButton = &check.object();
    c.breakdownsButtonInactive =
        &InactiveButton(actions, "BreakdownsButtonInactive", Row(2), L("call_ask_check"));
    // The scan's length at the right end of the check button.
    auto& timer = ui::Label(check.object(), "Timer", At({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-36, 4}, {140, 60}),
                            "", 38, theme::kEnergy, HorizontalAlign::Right);
    c.breakdownsTimer = &timer.object();
    if (auto* text = check.object().GetComponentInChildren<engine::Text>()) {
        RectTransform::Of(text->object()).Set(At({0, 0}, {1, 1}, {0.5f, 0.5f}, {-80, 4}, {-208, -36}));
    }

    auto& discount =
        ActionButton(actions, "DiscountButton", Row(1), L("call_ask_discount"), ButtonStyle::Secondary, 1);
    discount.onClick.AddListener(&c, &OutgoingCallSceneController::AskForDiscount);
    c.discountButton = &discount.object();
    c.discountButtonInactive =
        &InactiveButton(actions, "DiscountButtonInactive", Row(1), L("call_ask_discount"), 1);

    auto& refuse =
        ActionButton(actions, "RefuseButton", Row(0, 0, 0.4f), L("call_hang_up"), ButtonStyle::Loss);
    refuse.onClick.AddListener(&c, &OutgoingCallSceneController::RefuseToBuy);
    c.refuseButton = &refuse.object();
    auto& buy = ActionButton(actions, "BuyButton", Row(0, 0.4f, 1), L("call_buy"), ButtonStyle::Main);
    buy.onClick.AddListener(&c, &OutgoingCallSceneController::BuyCar);
    c.buyButton = &buy.object();
}

void BuildIncomingCall(World& world) {
    const screen::Frame frame = screen::Build(world, screen::Tab::None);
    Object& body = frame.body;
    auto& c = body.AddComponent<IncomingCallSceneController>();
    c.carBlock = &CardHolder(body, kIncomingCardHeight, false);
    c.discountAmount1 = &FloatingAmount(body, "DiscountAmount1", kIncomingCardHeight);

    const float actionsTop = kMargin + 2 * (kRow + kGap);
    Object& dialog = DialogArea(body, kIncomingCardHeight, actionsTop);
    // The buyer speaks first; once the player answers, the two lines trade places.
    const Bubble buyer = SpeechBubble(dialog, "Block1", Slot(true), false);
    const Bubble player = SpeechBubble(dialog, "Block2", Slot(false), true);
    c.block1 = &buyer.block;
    c.block2 = &player.block;
    c.ownerText = &buyer.text;
    c.ownerImage = &buyer.face;
    c.callerText = &player.text;
    c.avatarImage = &player.face;
    c.callerDialog = &player.block;

    Object& actions = ui::Element(body, "Actions", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, actionsTop}));
    Object& regular = ui::Element(actions, "RegularButtons", ui::Fill());
    c.regularButtons = &regular;
    const auto bind = [&](Button& b, void (IncomingCallSceneController::*handler)()) -> Object* {
        b.onClick.AddListener(&c, handler);
        return &b.object();
    };
    using C = IncomingCallSceneController;
    c.tellAboutConditionButton = bind(
        ActionButton(regular, "TellButton", Row(0, 0, 0.5f), L("call_tell_truth"), ButtonStyle::Secondary),
        &C::TellAboutConditionPublic);
    c.keepSilentAboutBreakdownsButton =
        bind(ActionButton(regular, "KeepSilentButton", Row(0, 0.5f, 1), L("call_keep_silent"),
                          ButtonStyle::Secondary, C::kKeepSilentEnergy),
             &C::KeepSilentAboutBreakdowns);
    c.keepSilentAboutBreakdownsButtonInactive = &InactiveButton(
        regular, "KeepSilentButtonInactive", Row(0, 0.5f, 1), L("call_keep_silent"), C::kKeepSilentEnergy);
    c.refuseToCarCheckButton = bind(ActionButton(regular, "RefuseCheckButton", Row(0, 0, 0.5f),
                                                 L("call_refuse_check"), ButtonStyle::Secondary),
                                    &C::RefuseToCarCheck);
    c.agreeToCarCheckButton = bind(
        ActionButton(regular, "AgreeCheckButton", Row(0, 0.5f, 1), L("call_agree_check"), ButtonStyle::Main),
        &C::AcceptToCarCheck);
    c.refuseToSellButton = bind(
        ActionButton(regular, "RefuseSellButton", Row(0, 0, 0.4f), L("call_refuse_sell"), ButtonStyle::Loss),
        &C::RefuseToBuy);
    c.makeADealButton =
        bind(ActionButton(regular, "MakeDealButton", Row(0, 0.4f, 1), L("call_make_deal"), ButtonStyle::Gain),
             &C::SellCarPublic);
    c.endCallButton = bind(ActionButton(regular, "EndCallButton", Row(0), L("call_end"), ButtonStyle::Loss),
                           &C::EndCallPublic);

    Object& offers = ui::Element(actions, "DiscountButtons", ui::Fill());
    c.discountButtons = &offers;
    const auto offer = [&](const char* name, float x0, float x1, void (C::*handler)()) -> Object* {
        Button& b = ActionButton(offers, name, Row(1, x0, x1), L("call_offer"), ButtonStyle::Main);
        b.onClick.AddListener(&c, handler);
        // The amount on the left, the word on the right.
        if (auto* text = b.object().GetComponentInChildren<engine::Text>()) {
            RectTransform::Of(text->object()).Set(At({0.45f, 0}, {1, 1}, {0.5f, 0.5f}, {-20, 4}, {-40, -36}));
        }
        auto& amount =
            ui::Label(b.object(), "Amount", At({0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {20, 4}, {-40, -36}), "", 48,
                      theme::kGroundBottom, HorizontalAlign::Center);
        amount.SetBold(true);
        amount.SetAutoSize(true, 36, 48);
        return &amount.object();
    };
    c.discount1Text = offer("Offer1Button", 0, 0.5f, &C::GiveDiscount1);
    c.discount2Text = offer("Offer2Button", 0.5f, 1, &C::GiveDiscount2);
    bind(ActionButton(offers, "NoDiscountButton", Row(0), L("call_no_discount"), ButtonStyle::Secondary),
         &C::DoNotGiveDiscount);
    offers.SetActive(false);
}

}  // namespace scenes::calls
