/*
 * Ties each command name to its help text and play function, and gives the players their shared
 * means of finding and aiming at things on screen. Find and CentreOf throw a Failure when the
 * target is missing or can't be tapped, so their results can be used directly. Shown answers with
 * a bool instead, which makes it fit for polling inside a wait. SkipTutorial combines the two
 * styles: it polls for the skip button, then aims at it with CentreOf.
 */
#include "playtest/Commands.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

namespace playtest {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"trial", "scrolls the trial scene's list and presses its button", PlayTrial},
        {"trade", "buys a car from a seller and sells it to a buyer, from a new game", PlayTrade},
        {"repairs", "plays each fault on each car in the workshop to its completion panel", PlayRepairs},
        {"garage", "walks the garage, the search, a car's faults, the sale and the scan", PlayGarage},
        {"tour",
         "opens every screen and window and looks at it: the car sheet, the progression and the developer "
         "screens",
         PlayTour},
        {"meta", "looks at the top bar and opens and closes the advert placeholder", PlayMeta},
        {"career",
         "plays a new game, tutorial included, to the top level by pointer, checking the books after each "
         "deal",
         PlayCareer},
        {"monkey", "taps, holds and drags at random; fails on an error, a damaged save or a dead end",
         PlayMonkey},
    };
    return commands;
}

engine::Object& Find(Driver& driver, const std::string& name) {
    engine::Object* o = driver.world().Find(name);
    if (!o) {
        throw Failure(fmt::format("no active object named '{}' on screen", name));
    }
    return *o;
}

bool Shown(Driver& driver, const char* name) {
    engine::Object* o = driver.world().Find(name);
    if (!o) {
        return false;
    }
    // An object without a Button component counts as shown; only a button that is present but not
    // interactable is refused.
    auto* button = o->GetComponent<engine::Button>();
    return !button || button->interactable;
}

engine::Vec2 CentreOf(Driver& driver, const engine::Object& element) {
    auto* rt = element.GetComponent<engine::RectTransform>();
    if (!rt) {
        throw Failure(fmt::format("'{}' is not a UI element", element.Path()));
    }
    engine::Rect r = rt->WorldRect();
    engine::Vec2 c = r.center();
    engine::Vec2 screen = driver.screenSize();
    // The far edges are exclusive: on a screen 1080 wide, x = 1079 passes and x = 1080 fails.
    if (c.x < 0 || c.y < 0 || c.x >= screen.x || c.y >= screen.y) {
        throw Failure(fmt::format("'{}' is off screen at ({:.0f}, {:.0f})", element.Path(), c.x, c.y));
    }
    return c;
}

void SkipTutorial(Driver& driver) {
    auto& world = driver.world();
    auto tutorial = [&] { return world.Find("SkipTutorial"); };
    // The tutorial gets two seconds of game time to appear. Its absence after that is no failure,
    // so walks can call this whether or not a tutorial is due.
    const double start = driver.gameSeconds();
    while (!tutorial() && driver.gameSeconds() - start < 2) {
        driver.Frame();
    }
    if (!tutorial()) {
        return;
    }
    driver.RunFor(0.6);
    driver.Tap(CentreOf(driver, *tutorial()));
    driver.WaitUntil([&] { return !world.Find("Tutorial"); }, 2, "the tutorial to close");
}

}  // namespace playtest
