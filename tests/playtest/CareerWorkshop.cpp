// The career player's work between the trades: repairing a car's known faults in the workshop or the
// body shop, buying scan tools, fetching free energy, and getting windows out of the way.
#include "market/CarBlock.h"
#include "market/DiagnosticsPartBlock.h"
#include "playtest/Career.h"
#include "playtest/Commands.h"
#include "playtest/Layout.h"
#include "playtest/repairs/Players.h"
#include "repair/RepairController.h"

#include <fmt/format.h>

#include <cmath>

namespace playtest::career {
namespace {

// Gathers the fault cards that can still be repaired, meaning those whose repair button is present
// and active in the hierarchy. Outside the CarBreakages scene the result is empty, so an empty
// list means either that no repair is left or that another screen is up; callers that need to know
// which must also look at the scene.
std::vector<DiagnosticsPartBlock*> FaultCards(Driver& driver) {
    std::vector<DiagnosticsPartBlock*> cards;
    if (!InScene(driver, "CarBreakages")) {
        return cards;
    }
    for (auto* card : driver.world().FindObjectsOfType<DiagnosticsPartBlock>()) {
        if (card->repairButton && card->repairButton->activeInHierarchy()) {
            cards.push_back(card);
        }
    }
    return cards;
}

// Plays one repair from the loading of its scene to the end of its steps, leaving the completion
// panel to the caller. The scene that loaded picks the way: body repair goes to the paint player,
// while the workshop has its step sequence handed to the players.
void PlayRepair(Driver& driver, const std::string& where) {
    auto& world = driver.world();
    driver.WaitUntil([&] { return (InScene(driver, "PartsRepair") || InScene(driver, "BodyRepairScene")); },
                     10, "the workshop for " + where);
    if (world.GetSceneByName("BodyRepairScene")) {
        repairs::PlayBodyPaint(driver, where, "career-body");
        return;
    }
    // Static, so the players are gathered on the first workshop repair and reused for every later
    // one.
    static const auto players = repairs::AllPlayers();
    RepairController* sequencer = nullptr;
    // The controller can be found before its sequence is filled, so both are waited for. The
    // lambda writes the pointer by reference, and the dereference after the wait relies on the
    // condition having held.
    driver.WaitUntil(
        [&] {
            sequencer = world.FindObjectOfType<RepairController>();
            return sequencer && !sequencer->repairSequence.empty();
        },
        5, "the workshop's steps for " + where);
    repairs::PlayWorkshopSteps(driver, sequencer->repairSequence, where, "career-repair", players);
}

}  // namespace

// Takes one car from its repair button to a faults screen with no cards left, playing the first
// card each time. The ledger must already hold the car, and each round books the cost before
// checking the ledger against the game.
void RepairCar(Driver& driver, Ledger& ledger, engine::Object& repairButton) {
    TapInList(driver, repairButton);
    driver.WaitUntil([&] { return !FaultCards(driver).empty(); }, 10, "the car's faults");
    driver.RunFor(0.6);
    DismissWindows(driver);
    CarBlock* card = driver.world().FindObjectOfType<CarBlock>();
    // The ledger is keyed by name, year and mileage exactly as the card prints them, joined by
    // single spaces. A change to that text or to this format makes the lookup below fail.
    const std::string key =
        fmt::format("{} {} {}", TextOf(card->carName), TextOf(card->year), TextOf(card->mileage));
    OwnedCar* car = ledger.Car(key);
    if (!car) {
        throw Failure("the faults shown are of '" + key + "', which the player never bought");
    }
    // The list is built anew each round, since playing a repair leaves this scene and cards
    // gathered earlier can't be relied on afterwards.
    for (auto faults = FaultCards(driver); !faults.empty(); faults = FaultCards(driver)) {
        DiagnosticsPartBlock& fault = *faults.front();
        // The label is composed before the tap, while the card is still on screen to read the part
        // name from.
        const std::string where = fmt::format("{} on {}", TextOf(fault.partName), key);
        TapInList(driver, *fault.repairButton);
        PlayRepair(driver, where);
        driver.WaitUntil([&] { return Shown(driver, "ContinueButton"); }, 10,
                         "the completion panel on " + where);
        driver.RunFor(0.6);
        // The cost is read before ContinueButton is tapped, because the tap leaves the panel that
        // shows it.
        const int spent = Amount(TextOf(driver, "repair_spent_value"));
        TapNamed(driver, "ContinueButton");
        // With faults remaining, the way back ends at their cards. After the last repair there are
        // no cards to see, so only the YourCars scene can end this wait.
        driver.WaitUntil([&] { return InScene(driver, "YourCars") || !FaultCards(driver).empty(); }, 10,
                         "the way back from the workshop");
        driver.RunFor(0.6);
        const int left = static_cast<int>(FaultCards(driver).size());
        ledger.books.money -= spent;
        // Fixes are counted by the drop in cards, not one per repair: 3 cards before and 1 after
        // adds 2. Back in YourCars the count is 0, so all the cards of this round are added.
        ledger.books.fixes += static_cast<int>(faults.size()) - left;
        car = ledger.Car(key);
        car->spent += spent;
        ledger.Check(driver, fmt::format("repaired {} for {}", where, spent));
        DismissWindows(driver);
    }
}

// Goes through the store into the tools window and buys at most one tool of each of the four
// kinds. ToolsDone closes only the tools window; the closing DismissWindows call deals with a
// store left beneath it.
void BuyTools(Driver& driver, Ledger& ledger) {
    TapNamed(driver, "MoneyButton");
    driver.WaitUntil([&] { return OpenWindow(driver, "Store") != nullptr; }, 3, "the store");
    driver.RunFor(0.6);
    TapNamed(driver, "StoreTools");
    driver.WaitUntil([&] { return OpenWindow(driver, "Tools") != nullptr; }, 3, "the tools");
    driver.RunFor(0.6);
    for (int type = 1; type <= 4; ++type) {
        TapNamed(driver, fmt::format("Type{}", type));
        driver.RunFor(0.3);
        // The button is looked up afresh after each Type tap, and a missing or inactive one means
        // this kind isn't for sale now, so the loop moves on.
        engine::Transform* buy = Find(driver, "Regular").transform.Find("BuyButton");
        if (!buy || !buy->object().activeInHierarchy()) {
            continue;
        }
        // With 1000 in the books a price of 200 passes, since 200 * 5 equals 1000, while 201 gives
        // 1005 and is skipped. Each purchase lowers the books at once, so later kinds are measured
        // against what is left.
        const int price = Amount(TextIn(buy->object()));
        // A tool is worth a fifth of the money: the rest buys the next car.
        if (price <= 0 || price * 5 > ledger.books.money) {
            continue;
        }
        driver.Tap(CentreOf(driver, buy->object()));
        driver.RunFor(0.4);
        ledger.books.money -= price;
        ledger.Check(driver, fmt::format("bought the scan tool of kind {} for {}", type, price));
    }
    TapNamed(driver, "ToolsDone");
    driver.WaitUntil([&] { return OpenWindow(driver, "Tools") == nullptr; }, 3, "the tools to close");
    driver.RunFor(0.4);
    DismissWindows(driver);
}

void GetEnergy(Driver& driver, Ledger& ledger) {
    TapNamed(driver, "EnergyButton");
    driver.WaitUntil([&] { return OpenWindow(driver, "Store") != nullptr; }, 3, "the store");
    driver.RunFor(0.6);
    // Shown also asks whether the button is interactable, so a ClaimButton that is visible but
    // disabled still counts as waiting.
    WaitAway(
        driver, [&] { return Shown(driver, "ClaimButton"); }, 3 * 3600, "the free energy", 120);
    driver.RunFor(0.3);
    // The amount is read before the claim, while the offer is still displayed. Without an Amount
    // label it counts as 0 and the books stay unchanged.
    engine::Transform* shown = Find(driver, "FreeEnergy").transform.Find("Amount");
    const int amount = shown ? Amount(TextIn(shown->object())) : 0;
    TapNamed(driver, "ClaimButton");
    driver.RunFor(1.2);
    ledger.books.energy += amount;
    ledger.Check(driver, fmt::format("claimed {} free energy", amount), false);
    DismissWindows(driver);
}

// Closes known windows from the top down and tells whether it closed at least one. It stops at the
// first top layer it doesn't recognise, which is normally the screen itself, and after five
// windows in any case. A new kind of window needs its name here, and its button path below if that
// isn't CloseButton.
bool DismissWindows(Driver& driver) {
    bool any = false;
    for (int k = 0; k < 5; ++k) {
        // The window on top takes the finger; the tutorial may open two steps at once.
        engine::Object& window = TopLayer(driver);
        const std::string name = window.name;
        const bool known = name == "Tutorial" || name == "wnd_Rate" || name == "Store" ||
                           name == "wnd_NoEnergy" || name == "Tools" || name == "Settings" ||
                           name == "wnd_EnergyWait";
        if (!known) {
            return any;
        }
        driver.RunFor(0.6);
        engine::Transform* close =
            window.transform.Find(name == "Tutorial"         ? "WindowFrame/TutorialOk"
                                  : name == "Tools"          ? "WindowFrame/ToolsDone"
                                  : name == "wnd_EnergyWait" ? "WindowFrame/EnergyWaitOk"
                                                             : "WindowFrame/CloseButton");
        if (!close) {
            throw Failure("the window " + name + " has no way out");
        }
        // Closing may destroy the window or merely deactivate it. The handle lets the wait accept
        // both, where the plain reference could not be used after destruction.
        const engine::Handle<engine::Object> shown(&window);
        driver.Tap(CentreOf(driver, close->object()));
        driver.WaitUntil([&] { return !shown || !shown->activeInHierarchy(); }, 3,
                         "the window " + name + " to close");
        driver.RunFor(0.3);
        any = true;
    }
    return any;
}

}  // namespace playtest::career
