// The career player's parts: its books, what it reads off the screens, and its deals. The player knows
// only what the screens show and what it did; the books are kept from those alone and compared with the
// save after every deal.
#pragma once

#include "engine/ui/Text.h"
#include "playtest/Driver.h"

#include <map>
#include <string>
#include <vector>

namespace playtest::career {

/// What the player believes it has: the figures of the top bar and of the profile's statistics.
struct Books {
    int money = 0;
    int energy = 0;
    int exp = 0;
    int level = 1;
    int sales = 0;
    int successfulSales = 0;
    int earned = 0;
    int fixes = 0;
};

/// A buyer rang while the player was reaching for something else: the call comes first.
class Interrupted : public Failure {
public:
    Interrupted() : Failure("a buyer's call came in between") {}
};

/// One car the player owns, as it knows it: what the offer listed, what it paid and what its repairs
/// cost.
struct OwnedCar {
    std::string key;  // name, year and mileage, as the cards show them
    int listedPrice = 0;
    int paid = 0;
    int spent = 0;
};

/// The player's own account of the game, kept from what it saw and did.
class Ledger {
public:
    Books books;
    std::vector<OwnedCar> cars;  // in the order bought, as the garage lists them
    int deals = 0;

    /// A level is reached at its experience threshold; money above the level's limit is lost. Both are
    /// rules the profile and the top bar show.
    void GainExp(int amount);
    void GainMoney(int amount);
    int MoneyLimit() const;
    OwnedCar* Car(const std::string& key);

    /// Counts a deal and fails, naming it, unless the save agrees with the books.
    void Check(Driver& driver, const std::string& deal, bool counted = true);
};

// Reading the screen.
bool Calm(Driver& driver);
bool InScene(Driver& driver, const char* scene);
/// The active object's text, tags removed.
std::string TextOf(const engine::Handle<engine::Text>& text);
std::string TextOf(Driver& driver, const std::string& name);
/// The first text on or under the element.
std::string TextIn(engine::Object& element);
/// A shown amount: "1.500", "+300", "-1.250", "/5.000"; 0 when there are no digits.
int Amount(const std::string& text);
void TapNamed(Driver& driver, const std::string& name);
/// Taps the element, dragging its list first until it is well on screen. Throws `Interrupted` when a
/// buyer's call covers the screen.
void TapInList(Driver& driver, engine::Object& element);
/// A window of that name is open.
engine::Object* OpenWindow(Driver& driver, const std::string& name);
/// Waits on the game's own clock, running it `rate` times faster, as a player who puts the phone down
/// would. At a rate of 3 the game's frames still see all of it; above that the wall clock jumps ahead
/// of them.
void WaitAway(Driver& driver, const std::function<bool()>& done, double limitSeconds, const std::string& what,
              double rate = 3);

// The deals. Each keeps the books and checks them.
/// On the search: calls the best offer the player can afford and expects to profit on, asks, scans,
/// haggles and buys it or hangs up. False when no offer was worth a call.
bool TryToBuy(Driver& driver, Ledger& ledger, std::vector<std::string>& seen);
/// Repairs every known fault of the garage card's car, by hand in the workshop.
void RepairCar(Driver& driver, Ledger& ledger, engine::Object& repairButton);
/// Puts the card's car up for sale at a modest markup.
void PutUpForSale(Driver& driver, engine::Object& sellButton);
/// Answers the ringing buyer and plays the call through; a sale is booked.
void TakeBuyerCall(Driver& driver, Ledger& ledger);
/// Buys the next scan tool of each kind that the tools window offers and the money allows.
void BuyTools(Driver& driver, Ledger& ledger);
/// Gets energy from the store's free claim, waiting for it when it is not due yet.
void GetEnergy(Driver& driver, Ledger& ledger);
/// Closes whatever window is in the way, following the tutorial's steps.
bool DismissWindows(Driver& driver);

}  // namespace playtest::career
