// The card templates of the garage screens, registered by Market.cpp.
#pragma once

#include "engine/scene/World.h"

namespace scenes::garage_cards {

inline constexpr float kCardWidth = 1000;
inline constexpr float kCarCardHeight = 940;
/// The card cut off under its figures, for screens that show the car and none of its actions.
inline constexpr float kCarCardViewHeight = 800;

engine::Object& BuildCarCard(engine::World& world);
/// Re-lays a car card out for screens with little height to spare: the photo on the left, the name
/// and particulars beside it and the figures in a row below, every text at its full size. The card's
/// height changes to fit, with a row for the card's action buttons when `withActions`; its width
/// stays.
void LayOutSideBySide(engine::Object& card, bool withActions);
engine::Object& BuildFreeSlotCard(engine::World& world);
engine::Object& BuildLockedSlotCard(engine::World& world);
engine::Object& BuildSearchUnlockCard(engine::World& world);
engine::Object& BuildDiagnosticsPartCard(engine::World& world);
engine::Object& BuildSellCarPopup(engine::World& world);
engine::Object& BuildCarSoldPopup(engine::World& world);
/// The tutorial's pointing hand that the garage puts on the first car's repair or sale button.
engine::Object& BuildTutorialHand(engine::World& world);

}  // namespace scenes::garage_cards
