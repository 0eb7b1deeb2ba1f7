// A whole career from a new save, by pointer alone: the tutorial's steps, then search, call, haggle,
// buy, repair, sell, buy tools and wait for energy and buyers, until the top level. The player keeps
// its own books from what the screens showed and checks the save against them after every deal; it
// prints the game minutes and deals of each level and fails when it finds nothing sensible to do.
#include "playtest/Career.h"
#include "app/Game.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "market/CarBlock.h"
#include "market/GarageController.h"
#include "playtest/Commands.h"

#include <fmt/format.h>

#include <set>

namespace playtest {
namespace {

using namespace career;

// Longer than any career should take, and longer than any sensible player waits with nothing to do.
constexpr double kCareerLimit = 8 * 3600;
constexpr double kStuckLimit = 2 * 3600;
// Energy for a search, a call and its two questions.
constexpr int kEnergyForATrade = 5;
// After a search with nothing worth a call, the player waits for its buyers this long before looking
// again.
constexpr double kSearchAgainAfter = 300;

struct LevelRecord {
    double reached = 0;  // game seconds
    int dealsBefore = 0;
    int salesBefore = 0;
};

/// Reads the books off the top bar: what a new game shows.
Books TopBar(Driver& driver) {
    Books books;
    books.money = Amount(TextOf(driver, "MoneyButton"));
    books.energy = Amount(TextOf(driver, "EnergyValue"));
    books.level = Amount(TextOf(driver, "Level"));
    books.exp = Amount(TextOf(driver, "LevelPoints"));
    return books;
}

/// The search has run on arriving (or on its button): its energy price is taken when there is enough.
void SearchRan(Driver& driver, Ledger& ledger) {
    driver.WaitUntil([&] { return InScene(driver, "CarSearch") && driver.world().Find("SearchList"); }, 10,
                     "the search");
    driver.RunFor(0.8);
    auto* controller = driver.world().FindObjectOfType<GarageController>();
    const int price = Amount(TextOf(controller->SearchPriceText));
    if (ledger.books.energy >= price) {
        ledger.books.energy -= price;
    }
}

std::vector<CarBlock*> GarageCards(Driver& driver) {
    std::vector<CarBlock*> cards;
    for (auto* card : driver.world().FindObjectsOfType<CarBlock>()) {
        if (!card->isSearchBlock && card->object().activeInHierarchy()) {
            cards.push_back(card);
        }
    }
    return cards;
}

bool ButtonShown(const engine::Handle<engine::Object>& o) {
    return o && o->activeInHierarchy();
}

void GoTo(Driver& driver, const char* tab, const char* scene) {
    TapNamed(driver, tab);
    driver.WaitUntil([&] { return InScene(driver, scene); }, 10, std::string("the screen ") + scene);
    driver.RunFor(0.8);
}

}  // namespace

void PlayCareer(Driver& driver) {
    auto& world = driver.world();
    world.LoadScene(app::FirstScene());
    driver.WaitUntil([&] { return InScene(driver, "CarSearch") && world.Find("SearchList"); }, 10,
                     "the first screen of a new game");
    driver.RunFor(1);
    Ledger ledger;
    ledger.books = TopBar(driver);
    ledger.Check(driver, "the start", false);

    int topLevel = 0;
    for (const auto& row : G::O->Dictionary->GetTableData<DictTypes::Levels>()) {
        topLevel = std::max(topLevel, row->id);
    }
    std::map<int, LevelRecord> levels{{ledger.books.level, {driver.clockSeconds(), 0, 0}}};
    std::vector<std::string> seen;
    double lastDeal = driver.clockSeconds(), searchedAt = -kSearchAgainAfter;
    double firstSale = -1;
    int dealsAtLastLook = 0, toolsCheckedAtSale = -1;

    while (ledger.books.level < topLevel) {
        // A buyer's call may come in over whatever the player reaches for; it is taken next.
        try {
            const double now = driver.clockSeconds();
            if (now > kCareerLimit) {
                throw Failure(fmt::format("the top level was not reached in {:.0f} game hours (level {})",
                                          kCareerLimit / 3600, ledger.books.level));
            }
            if (ledger.deals != dealsAtLastLook) {
                dealsAtLastLook = ledger.deals;
                lastDeal = now;
            } else if (now - lastDeal > kStuckLimit) {
                throw Failure(fmt::format("stuck: no deal in {:.0f} game minutes at level {} with {} money",
                                          kStuckLimit / 60, ledger.books.level, ledger.books.money));
            }
            if (!levels.contains(ledger.books.level)) {
                levels[ledger.books.level] = {now, ledger.deals, ledger.books.sales};
            }
            if (firstSale < 0 && ledger.books.sales > 0) {
                firstSale = now;
            }
            if (DismissWindows(driver)) {
                continue;
            }
            if (Shown(driver, "AnswerButton")) {
                driver.RunFor(0.5);
                TakeBuyerCall(driver, ledger);
                continue;
            }
            if (InScene(driver, "CarSearch")) {
                searchedAt = now;
                const bool slot = [&] {
                    for (auto* card : world.FindObjectsOfType<CarBlock>()) {
                        if (card->isSearchBlock && ButtonShown(card->callButton)) {
                            return true;
                        }
                    }
                    return false;
                }();
                if (slot && ledger.books.energy < kEnergyForATrade) {
                    GetEnergy(driver, ledger);
                    continue;
                }
                if (slot && TryToBuy(driver, ledger, seen)) {
                    if (InScene(driver, "CarSearch")) {
                        SearchRan(driver, ledger);
                    }
                    continue;
                }
                GoTo(driver, "TabGarage", "YourCars");
                continue;
            }
            if (!InScene(driver, "YourCars")) {
                driver.RunFor(0.5);
                if (world.Find("TabGarage") && Calm(driver)) {
                    GoTo(driver, "TabGarage", "YourCars");
                }
                continue;
            }
            // The garage: mend, then sell, then buy more, then wait for the buyers. Its list and its tutorial
            // come up in the first frames.
            driver.RunFor(0.8);
            if (DismissWindows(driver)) {
                continue;
            }
            auto cards = GarageCards(driver);
            if (auto it = std::find_if(cards.begin(), cards.end(),
                                       [](CarBlock* c) { return ButtonShown(c->repairButton); });
                it != cards.end()) {
                RepairCar(driver, ledger, *(*it)->repairButton);
                continue;
            }
            if (auto it = std::find_if(cards.begin(), cards.end(),
                                       [](CarBlock* c) { return ButtonShown(c->sellButton); });
                it != cards.end()) {
                PutUpForSale(driver, *(*it)->sellButton);
                continue;
            }
            if (toolsCheckedAtSale != ledger.books.sales) {
                toolsCheckedAtSale = ledger.books.sales;
                BuyTools(driver, ledger);
                continue;
            }
            if (Shown(driver, "FindButton") && now - searchedAt >= kSearchAgainAfter) {
                if (ledger.books.energy < kEnergyForATrade) {
                    GetEnergy(driver, ledger);
                    continue;
                }
                TapInList(driver, Find(driver, "FindButton"));
                driver.WaitUntil(
                    [&] { return InScene(driver, "CarSearch") || Shown(driver, "AnswerButton"); }, 10,
                    "the search");
                if (!Shown(driver, "AnswerButton")) {
                    SearchRan(driver, ledger);
                }
                continue;
            }
            const bool onSale = std::any_of(cards.begin(), cards.end(),
                                            [](CarBlock* c) { return ButtonShown(c->cancelSellButton); });
            if (!onSale && !Shown(driver, "FindButton")) {
                throw Failure("stuck: a garage with nothing to mend, sell or wait for, and no room to buy");
            }
            if (!onSale && ledger.cars.empty() && now - searchedAt < kSearchAgainAfter) {
                // Nothing owned and nothing worth buying: a player comes back later to new offers.
                WaitAway(
                    driver, [&] { return driver.clockSeconds() - searchedAt >= kSearchAgainAfter; },
                    kSearchAgainAfter, "new offers");
                continue;
            }
            WaitAway(
                driver,
                [&] {
                    return Shown(driver, "AnswerButton") ||
                           (Shown(driver, "FindButton") &&
                            driver.clockSeconds() - searchedAt >= kSearchAgainAfter);
                },
                kStuckLimit, "a buyer's call");
        } catch (const Interrupted&) {
        }
    }
    levels[ledger.books.level] = {driver.clockSeconds(), ledger.deals, ledger.books.sales};

    // The top level's offers, looked at once.
    if (!InScene(driver, "CarSearch")) {
        DismissWindows(driver);
        GoTo(driver, "TabSearch", "CarSearch");
        SearchRan(driver, ledger);
    }
    for (auto* card : world.FindObjectsOfType<CarBlock>()) {
        if (card->isSearchBlock) {
            seen.push_back(TextOf(card->carName));
        }
    }
    ledger.Check(driver, "the top level's search", false);

    std::printf("career: level  reached (game min)  minutes there  deals there  sales there\n");
    for (auto it = levels.begin(); it != levels.end(); ++it) {
        auto next = std::next(it);
        const double until = next == levels.end() ? it->second.reached : next->second.reached;
        const int deals = next == levels.end() ? 0 : next->second.dealsBefore - it->second.dealsBefore;
        const int sales = next == levels.end() ? 0 : next->second.salesBefore - it->second.salesBefore;
        std::printf("career: %5d  %18.1f  %13.1f  %11d  %11d\n", it->first, it->second.reached / 60,
                    (until - it->second.reached) / 60, deals, sales);
    }
    const std::set<std::string> offered(seen.begin(), seen.end());
    std::string missing;
    for (const auto& car : G::O->Dictionary->GetTableData<DictTypes::Cars>()) {
        if (!offered.contains(car->car_name)) {
            missing += " " + car->car_name;
        }
    }
    std::printf("career: first sale after %.1f game minutes; %d deals; top level after %.1f game minutes\n",
                firstSale / 60, ledger.deals, driver.clockSeconds() / 60);
    std::printf("career: cars never offered:%s\n", missing.empty() ? " none" : missing.c_str());
}

}  // namespace playtest
