// A whole trade from a new game, by pointer alone: the search, a call to the seller, the purchase,
// the sale popup, a buyer's call and the haggling until the car is sold. The buyer may hang up; the
// car is then put up for sale again, until some buyer takes it.
#include "app/Game.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/PlayerData.h"
#include "playtest/Commands.h"

#include <fmt/format.h>

#include <cstdio>

namespace playtest {
namespace {

bool Calm(Driver& driver) {
    return !driver.world().GetSceneByName("LoadingScene");
}

int GarageCars() {
    return int(G::O->Metrics->GetTableData<MetricsTypes::Garage>().size());
}

// Taps the first of `names` that is on screen and can be pressed; false when none is.
bool TapFirst(Driver& driver, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (Shown(driver, name)) {
            driver.Tap(CentreOf(driver, Find(driver, name)));
            return true;
        }
    }
    return false;
}

void BuyACar(Driver& driver) {
    auto& world = driver.world();
    driver.WaitUntil([&] { return Shown(driver, "CallButton") && Calm(driver); }, 10,
                     "the offers of a new game");
    SkipTutorial(driver);
    driver.RunFor(0.5);
    driver.Tap(CentreOf(driver, Find(driver, "CallButton")));
    driver.WaitUntil(
        [&] { return world.GetSceneByName("OutgoingCall") && Shown(driver, "BuyButton") && Calm(driver); },
        15, "the seller's call");
    driver.RunFor(1);
    driver.Shot("trade-seller");
    const int money = G::O->PlayerData->money;
    driver.Tap(CentreOf(driver, Find(driver, "BuyButton")));
    driver.WaitUntil(
        [&] { return world.GetSceneByName("YourCars") && Shown(driver, "SellButton") && Calm(driver); }, 10,
        "the garage with the bought car");
    if (GarageCars() != 1 || G::O->PlayerData->money >= money) {
        throw Failure(fmt::format("the purchase left {} cars and {} money (was {})", GarageCars(),
                                  G::O->PlayerData->money, money));
    }
    // Prices are printed so that builds for different machines can be compared.
    std::printf("trade: bought for %d\n", money - G::O->PlayerData->money);
}

void PutUpForSale(Driver& driver) {
    driver.RunFor(0.5);
    driver.Tap(CentreOf(driver, Find(driver, "SellButton")));
    driver.WaitUntil([&] { return Shown(driver, "ConfirmButton"); }, 5, "the sale popup");
    driver.RunFor(0.8);
    driver.Shot("trade-sell-popup");
    driver.Tap(CentreOf(driver, Find(driver, "ConfirmButton")));
    driver.WaitUntil([&] { return Shown(driver, "CancelSellButton"); }, 5, "the car on sale");
}

// The buyer's call, answered and played through. True when the car was sold.
bool TakeTheCall(Driver& driver) {
    auto& world = driver.world();
    driver.WaitUntil([&] { return Shown(driver, "AnswerButton"); }, 90, "a buyer's call");
    driver.RunFor(0.5);
    driver.Shot("trade-buyer-rings");
    driver.Tap(CentreOf(driver, Find(driver, "AnswerButton")));
    driver.WaitUntil([&] { return world.GetSceneByName("IncomingCall") && Calm(driver); }, 10,
                     "the buyer's call");
    for (int turn = 0; turn < 30; ++turn) {
        driver.RunFor(1.5);
        driver.Shot("trade-buyer-call-" + std::to_string(turn));
        if (Shown(driver, "Car Sold Popup") || world.Find("Car Sold Popup")) {
            return true;
        }
        // Honest and agreeable: tell the truth, allow the check, give the smaller discount, make the deal.
        if (TapFirst(driver, {"MakeDealButton", "Offer1Button", "AgreeCheckButton", "TellButton"})) {
            continue;
        }
        if (Shown(driver, "EndCallButton")) {
            driver.Tap(CentreOf(driver, Find(driver, "EndCallButton")));
            driver.WaitUntil([&] { return world.GetSceneByName("YourCars") && Calm(driver); }, 10,
                             "the garage");
            return false;
        }
    }
    throw Failure("the buyer's call never came to an end");
}

}  // namespace

void PlayTrade(Driver& driver) {
    auto& world = driver.world();
    world.LoadScene(app::FirstScene());
    BuyACar(driver);
    const int beforeSale = G::O->PlayerData->money;
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (Shown(driver, "SellButton")) {
            PutUpForSale(driver);
        }
        if (TakeTheCall(driver)) {
            driver.WaitUntil([&] { return Shown(driver, "ContinueButton"); }, 10, "the sold popup");
            driver.RunFor(1);
            driver.Shot("trade-sold");
            const int money = G::O->PlayerData->money;
            driver.Tap(CentreOf(driver, Find(driver, "ContinueButton")));
            driver.WaitUntil([&] { return GarageCars() == 0; }, 5, "the sold car to leave the garage");
            if (G::O->PlayerData->money <= money - 1 && G::O->PlayerData->exp <= 0) {
                throw Failure("the sale paid nothing");
            }
            std::printf("trade: sold for %d\n", G::O->PlayerData->money - beforeSale);
            return;
        }
        if (GarageCars() != 1) {
            throw Failure("a refused sale lost the car");
        }
        // A buyer who found faults takes the car off sale; a repair would be due, but selling as it is works
        // too.
        driver.WaitUntil(
            [&] {
                return Shown(driver, "SellButton") || Shown(driver, "CancelSellButton") ||
                       Shown(driver, "RepairButton");
            },
            5, "the garage card after the call");
        if (!Shown(driver, "SellButton") && !Shown(driver, "CancelSellButton")) {
            throw Failure("the car can no longer be sold without a repair, which this walk does not do");
        }
    }
    throw Failure("no buyer took the car in six calls");
}

}  // namespace playtest
