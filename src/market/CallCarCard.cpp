#include "market/CallCarCard.h"

// The card lives with the garage screens; until they are part of the build the calls go without it.
#if __has_include("market/CarBlock.h")
#include "market/CarBlock.h"
#define TORVANE_HAS_CAR_CARD 1
#endif

namespace Torvane::Calls::CarCard {

#ifdef TORVANE_HAS_CAR_CARD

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
    return card ? card->currentProfitPublic : fallback;
}

#else

void ShowOffer(const engine::Handle<engine::Object>&, int) {}
void ShowGarageCar(const engine::Handle<engine::Object>&, int) {}
void SetPrice(const engine::Handle<engine::Object>&, int) {}
void Actualize(const engine::Handle<engine::Object>&, int) {}
void ShowFaults(const engine::Handle<engine::Object>&, int) {}
int ExpectedProfit(const engine::Handle<engine::Object>&, int fallback) {
    return fallback;
}

#endif

}  // namespace Torvane::Calls::CarCard
