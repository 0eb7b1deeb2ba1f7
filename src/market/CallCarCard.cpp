/*
 * Drives the `CarBlock` found on a holder object on behalf of the call screens. Each function
 * looks the card up anew through Card and does nothing when the holder is empty or carries no
 * card, so callers need no check of their own. No state is held here: ids, counts and profit live
 * in the card.
 */
#include "market/CallCarCard.h"

#include "market/CarBlock.h"

namespace Torvane::Calls::CarCard {

namespace {
CarBlock* Card(const engine::Handle<engine::Object>& holder) {
    return holder ? holder->GetComponent<CarBlock>() : nullptr;
}
void Show(engine::Handle<engine::Object>& o, bool shown) {
    if (o) {
        o->SetActive(shown);
    }
}
}  // namespace

void ShowOffer(const engine::Handle<engine::Object>& holder, int searchID) {
    if (CarBlock* card = Card(holder)) {
        // The id and the mode are set before Init, so that it already finds them in place.
        card->carID = searchID;
        card->listMode = false;
        card->Init(true);
    }
}

void ShowGarageCar(const engine::Handle<engine::Object>& holder, int garageID) {
    if (CarBlock* card = Card(holder)) {
        card->carID = garageID;
        card->listMode = false;
        card->Init(false);
        // These follow Init so that they have the last word over what it sets up.
        Show(card->repairBlock, false);
        Show(card->cancelSellButton, false);
        if (card->breakageCount) {
            card->breakageCount->SetText("0");
        }
    }
}

void SetPrice(const engine::Handle<engine::Object>& holder, int price) {
    if (CarBlock* card = Card(holder)) {
        card->UpdatePrice(price);
    }
}

void Actualize(const engine::Handle<engine::Object>& holder, int discount) {
    if (CarBlock* card = Card(holder)) {
        card->ActualizePrice(discount);
    }
}

void ShowFaults(const engine::Handle<engine::Object>& holder, int count) {
    if (CarBlock* card = Card(holder)) {
        Show(card->breakageBlock, true);
        card->brCount = count;
        if (card->breakageCount) {
            card->breakageCount->SetText(std::to_string(count));
        }
    }
}

int ExpectedProfit(const engine::Handle<engine::Object>& holder, int fallback) {
    CarBlock* card = Card(holder);
    // Reads the card's present value, so call it after the price change whose effect is wanted.
    return card ? card->currentProfitPublic : fallback;
}

}  // namespace Torvane::Calls::CarCard
