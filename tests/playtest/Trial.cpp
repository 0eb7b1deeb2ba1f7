// Plays the trial scene: drags the list up and taps the button.
#include "app/Game.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "playtest/Commands.h"
#include "scenes/GameSettings.h"

#include <fmt/format.h>

namespace playtest {

void PlayTrial(Driver& driver) {
    auto& world = driver.world();
    // Set before the load, since start-up ends on the screen named here.
    scenes::GameSettings::Of(world).firstScreen = "Trial";
    // From the very start: the importer, "Main", the persistent services, then the first screen.
    world.LoadScene(app::FirstScene());
    driver.WaitUntil([&] { return world.Find("PressButton") != nullptr; }, 5,
                     "the trial scene after start-up");
    driver.RunFor(0.5);
    driver.Shot("trial-start");

    auto& content = *Find(driver, "Content").GetComponent<engine::RectTransform>();
    float before = content.anchoredPosition().y;
    engine::Vec2 middle = CentreOf(driver, Find(driver, "Viewport"));
    // The pointer travels 280 in all, from 120 below the middle of the viewport to 160 above it.
    driver.Drag(middle - engine::Vec2(0, 120), middle + engine::Vec2(0, 160));
    driver.RunFor(1.0);
    float after = content.anchoredPosition().y;
    // The list must move by more than 100: from 0, a stop at 100 fails and 101 passes. Written as
    // a negation, the test also fails on a value that is not a number.
    if (!(after > before + 100)) {
        throw Failure(fmt::format("dragging the list up moved it from {:.0f} to {:.0f}", before, after));
    }
    driver.Shot("trial-scrolled");

    driver.Tap(CentreOf(driver, Find(driver, "PressButton")));
    driver.RunFor(0.3);
    auto& counter = *Find(driver, "Counter").GetComponent<engine::Text>();
    // The 1 must stand directly between two tags of the text, so 10 or 21 does not match; the
    // earlier drag must not have counted as a press either.
    if (counter.text().find(">1<") == std::string::npos) {
        throw Failure("the button did not count the press: " + counter.text());
    }
    driver.Shot("trial-pressed");
}

}  // namespace playtest
