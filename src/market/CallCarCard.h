// What the call screens do with their car card: show the offer or the garage car, change its
// price and expected profit as the haggling goes, show the known faults. The card itself is the
// market's `CarBlock` on the referenced object; a screen without one runs its dialog all the same.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

namespace Torvane::Calls::CarCard {

/// The offer `searchID` in a detail view.
void ShowOffer(const engine::Handle<engine::Object>& holder, int searchID);
/// The garage car `garageID` in a detail view, without its repair block, cancel button or count.
void ShowGarageCar(const engine::Handle<engine::Object>& holder, int garageID);
void SetPrice(const engine::Handle<engine::Object>& holder, int price);
/// The offer's expected profit after a seller's discount of `discount` percent.
void Actualize(const engine::Handle<engine::Object>& holder, int discount);
/// Shows the fault block with the count of known faults.
void ShowFaults(const engine::Handle<engine::Object>& holder, int count);
/// The profit the card shows now, or `fallback` without a card.
int ExpectedProfit(const engine::Handle<engine::Object>& holder, int fallback);

}  // namespace Torvane::Calls::CarCard
