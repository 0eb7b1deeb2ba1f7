// The career player's trades: the call to a seller, with its questions, scan and haggling, and the
// buyer's call. It decides on the figures the cards show and books what they said it would pay or get.
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "market/CarBlock.h"
#include "playtest/Career.h"
#include "playtest/Commands.h"

#include <fmt/format.h>

#include <cmath>

namespace playtest::career {
namespace {

// Plays the buying and selling calls by tapping named buttons and reading car cards, and works out
// from those figures what the books should hold. TryToBuy picks an offer, calls, and either adds
// the car to the ledger or hangs up. PutUpForSale sets a price by dragging a knob, and
// TakeBuyerCall finds the car again by its key and removes it once sold. The ledger carries state
// between the calls, so the books must be changed before Ledger::Check compares them with the
// save.
bool Pressable(const engine::Handle<engine::Object>& o) {
    if (!o || !o->activeInHierarchy()) {
        return false;
    }
    auto* button = o->GetComponent<engine::Button>();
    return !button || button->interactable;
}

/// The car card of a call or popup: the one card in the scene, or the one under `within`.
CarBlock& CardOf(Driver& driver, engine::Object* within = nullptr) {
    // Without `within` the first card found wins, so such a caller must be on a screen with a
    // single card.
    for (auto* card : driver.world().FindObjectsOfType<CarBlock>()) {
        if (!within || card->object().transform.IsChildOf(within->transform)) {
            return *card;
        }
    }
    throw Failure("no car card on screen");
}

// The same text must come out of the call's card when buying and when selling, or Ledger::Car
// finds no match. Hidden labels read as empty, so take the key while the card is showing.
std::string KeyOf(const CarBlock& card) {
    return fmt::format("{} {} {}", TextOf(card.carName), TextOf(card.year), TextOf(card.mileage));
}

// Returns false when time runs out instead of throwing, for things that may rightly not happen.
// The condition is tested before the first frame, so one that already holds costs no time.
bool Waited(Driver& driver, double seconds, const std::function<bool()>& until) {
    const double start = driver.gameSeconds();
    while (!until()) {
        if (driver.gameSeconds() - start > seconds) {
            return false;
        }
        driver.Frame();
    }
    return true;
}

// The discount in percent that turns the listed price into the card's price.
int DiscountShown(int listed, int shown) {
    // The smallest match wins. The discount is rounded down to a whole amount: 1999 * 5 / 100 is
    // 99, so 1999 shown as 1900 gives 5.
    for (int d = 0; d <= 100; ++d) {
        if (listed - listed * d / 100 == shown) {
            return d;
        }
    }
    throw Failure(
        fmt::format("the call card shows {} for a car listed at {}: no whole discount", shown, listed));
}

}  // namespace

// True means a call was made, not that a car was bought: hanging up returns true as well.
bool TryToBuy(Driver& driver, Ledger& ledger, std::vector<std::string>& seen) {
    auto& world = driver.world();
    struct Offer {
        engine::Handle<CarBlock> card;
        int price, profit;
    };
    std::vector<Offer> offers;
    for (auto* card : world.FindObjectsOfType<CarBlock>()) {
        if (!card->isSearchBlock) {
            continue;
        }
        // Names are noted before the price is judged, so offers the player cannot afford count as
        // seen too.
        seen.push_back(TextOf(card->carName));
        const int price = Amount(TextOf(card->priceValue));
        const int profit = Amount(TextOf(card->profitValue));
        // Room for the repairs of what the seller will not tell: a tenth of the price.
        if (Pressable(card->callButton) && price + price / 10 <= ledger.books.money && profit > 0) {
            offers.push_back({engine::Handle<CarBlock>(card), price, profit});
        }
    }
    if (offers.empty()) {
        return false;
    }
    const Offer best = *std::max_element(offers.begin(), offers.end(),
                                         [](const Offer& a, const Offer& b) { return a.profit < b.profit; });
    TapInList(driver, *best.card->callButton);
    // Booked after the tap, because TapInList may throw Interrupted first, and then no call was
    // made.
    ledger.books.energy -= 2;
    driver.WaitUntil(
        [&] { return InScene(driver, "OutgoingCall") && Find(driver, "BuyButton").activeInHierarchy(); }, 15,
        "the seller's call");
    driver.RunFor(1);
    DismissWindows(driver);
    // Read before a discount is asked for, as the base for working out the discount and the
    // repairs below.
    const int listed = Amount(TextOf(CardOf(driver).priceValue));
    const std::string key = KeyOf(CardOf(driver));
    auto ask = [&](const char* button) {
        if (ledger.books.energy > 0 && Shown(driver, button)) {
            TapNamed(driver, button);
            ledger.books.energy -= 1;
            driver.RunFor(1.5);
        }
    };
    ask("ConditionButton");
    if (Shown(driver, "BreakdownsButton")) {
        // Tapped directly rather than through `ask`, so no energy is booked for this question.
        TapNamed(driver, "BreakdownsButton");
        // A seller who agrees sends the car to the scan, which hands back to a new call.
        if (Waited(driver, 2, [&] { return world.GetSceneByName("CarDiagnostics") != nullptr; })) {
            driver.WaitUntil([&] { return InScene(driver, "OutgoingCall") && Shown(driver, "BuyButton"); },
                             60, "the call after the scan");
            driver.RunFor(1);
        }
    }
    ask("DiscountButton");
    // Looked up afresh, since a scan ends in a new call with its own card.
    CarBlock& card = CardOf(driver);
    const int shown = Amount(TextOf(card.priceValue));
    // Known repairs follow from the change in profit. With 400 on the offer, 350 here and 100 off
    // the price, they come to 400 - 350 + 100 = 150.
    const int profit = Amount(TextOf(card.profitValue));
    // The card's profit counts the known faults' repairs; the offer's profit did not.
    const int repairs = std::max(0, best.profit - profit + (listed - shown));
    // The price is worked out in floating point and cut to a whole number, so it can be one below
    // the card's. For 1999 at 5 percent the card shows 1900, but 1899.05 becomes 1899, and that is
    // booked.
    const int cost = static_cast<int>(static_cast<float>(listed) -
                                      static_cast<float>(listed) *
                                          static_cast<float>(DiscountShown(listed, shown)) / 100.f);
    // A tenth of the listed price must remain after the purchase and known repairs, the same
    // reserve that was used to choose the offer.
    if (profit <= 0 || cost + repairs + listed / 10 > ledger.books.money) {
        TapNamed(driver, "RefuseButton");
        driver.WaitUntil([&] { return InScene(driver, "CarSearch"); }, 10, "the search after hanging up");
        return true;
    }
    TapNamed(driver, "BuyButton");
    driver.WaitUntil([&] { return InScene(driver, "YourCars"); }, 10, "the garage with the bought car");
    ledger.books.money -= cost;
    ledger.cars.push_back({key, listed, cost, 0});
    ledger.Check(driver, fmt::format("bought {} for {}", key, cost));
    return true;
}

void PutUpForSale(Driver& driver, engine::Object& sellButton) {
    TapInList(driver, sellButton);
    driver.WaitUntil([&] { return Shown(driver, "Knob") && Shown(driver, "ConfirmButton"); }, 5,
                     "the sale popup");
    driver.RunFor(0.8);
    // A modest markup: a few percent over the list price sells within a minute.
    const engine::Vec2 start = CentreOf(driver, Find(driver, "Start"));
    const engine::Vec2 end = CentreOf(driver, Find(driver, "End"));
    const engine::Vec2 knob = CentreOf(driver, Find(driver, "Knob"));
    // A third of the track: with Start at x 100 and End at x 400 the knob is dropped at x 200.
    const float share = (5.f + 5.f) / 30.f;
    driver.Drag(knob, {start.x + (end.x - start.x) * share, knob.y});
    driver.RunFor(0.5);
    TapNamed(driver, "ConfirmButton");
    driver.WaitUntil([&] { return !OpenWindow(driver, "Sell Car Popup") && Calm(driver); }, 5,
                     "the sale popup to close");
    driver.RunFor(0.8);
}

void TakeBuyerCall(Driver& driver, Ledger& ledger) {
    auto& world = driver.world();
    TapNamed(driver, "AnswerButton");
    driver.WaitUntil([&] { return InScene(driver, "IncomingCall"); }, 10, "the buyer's call");
    driver.RunFor(0.5);
    // Taken at the start of the call, while its card is on screen; the sale is matched to the
    // owned car by it.
    const std::string key = KeyOf(CardOf(driver));
    // One button at most is tapped per turn, and the turn limit turns a call that makes no
    // progress into a failure.
    for (int turn = 0; turn < 40; ++turn) {
        driver.RunFor(1.5);
        if (engine::Object* sold = world.Find("Car Sold Popup")) {
            driver.WaitUntil([&] { return Shown(driver, "ContinueButton"); }, 10, "the sold popup");
            driver.RunFor(1);
            OwnedCar* car = ledger.Car(key);
            if (!car) {
                throw Failure("a buyer bought '" + key + "', which the player never bought");
            }
            const int price = Amount(TextOf(CardOf(driver, sold).priceValue));
            // Measured from the listed price, not from what was paid. A car listed at 2000, with
            // 150 of repairs and sold for 2300, makes 150 even if it was bought for 1900.
            const int profit = price - car->listedPrice - car->spent;
            // Rounding goes down for losses too: at level 3 a profit of 150 gives 3 + 1 = 4, and a
            // loss of 50 gives 3 - 1 = 2.
            const int exp = ledger.books.level + static_cast<int>(std::floor(profit / 100.0));
            const int shownExp = Amount(TextOf(driver, "TotalExp"));
            if (shownExp != exp) {
                throw Failure(
                    fmt::format("the sold popup promises {} experience for a profit of {} at level {}",
                                shownExp, profit, ledger.books.level));
            }
            // Experience comes before money, because a new level changes the limit that GainMoney
            // applies. The expected experience above uses the level before the sale.
            ledger.GainExp(exp);
            ledger.GainMoney(price);
            ledger.books.sales += 1;
            ledger.books.earned += profit;
            ledger.books.successfulSales += profit >= 0 ? 1 : 0;
            // The pointer's distance from the start of the vector is the car's index. `car` must
            // not be used after this.
            ledger.cars.erase(ledger.cars.begin() + (car - ledger.cars.data()));
            TapNamed(driver, "ContinueButton");
            driver.WaitUntil([&] { return InScene(driver, "YourCars"); }, 10, "the garage after the sale");
            ledger.Check(driver, fmt::format("sold {} for {} (profit {})", key, price, profit));
            return;
        }
        if (world.GetSceneByName("CarDiagnostics")) {
            driver.WaitUntil([&] { return InScene(driver, "IncomingCall"); }, 60,
                             "the call after the buyer's scan");
            continue;
        }
        // Honest and agreeable: tell the truth, allow the check, give the smaller discount, make the deal.
        bool acted = false;
        // The order is the preference: when several buttons are shown, closing the deal comes
        // before further answers.
        for (const char* name : {"MakeDealButton", "Offer1Button", "AgreeCheckButton", "TellButton"}) {
            if (Shown(driver, name)) {
                TapNamed(driver, name);
                acted = true;
                break;
            }
        }
        // Hanging up is the last resort. Nothing is booked, and the car stays in the ledger for
        // another buyer.
        if (!acted && Shown(driver, "EndCallButton")) {
            TapNamed(driver, "EndCallButton");
            driver.WaitUntil([&] { return InScene(driver, "YourCars"); }, 10, "the garage after the call");
            return;
        }
    }
    throw Failure("the buyer's call never came to an end");
}

}  // namespace playtest::career
