#include "engine/scene/World.h"
#include "playtest/Commands.h"
#include "playtest/repairs/Players.h"

namespace playtest::repairs {

using engine::Vec2;

namespace {

// Strokes of the jack handle: down and up on the right of the screen, until the step hands over.
void Jack(Driver& driver, engine::Object& step) {
    const Vec2 s = driver.screenSize();
    const Vec2 top(s.x * 0.72f, s.y * 0.55f), bottom(s.x * 0.72f, s.y * 0.3f);
    for (int stroke = 0; stroke < 40 && step.activeSelf(); ++stroke) {
        driver.Press(top);
        driver.MoveTo(bottom);
        driver.MoveTo(top);
        driver.Release();
    }
    driver.WaitUntil([&] { return !step.activeSelf(); }, 3, "the jack step to hand over");
}

// One long upward drag lifts the bonnet; another only if it has not handed over a moment later, as
// a hand would wait to see the next view before dragging again.
void Bonnet(Driver& driver, engine::Object& step) {
    const Vec2 s = driver.screenSize();
    for (int drag = 0; drag < 3 && step.activeSelf(); ++drag) {
        driver.Press({s.x * 0.5f, s.y * 0.15f});
        driver.MoveOver({s.x * 0.5f, s.y * 0.8f}, 1.4);
        driver.Release();
        for (int wait = 0; wait < 8 && step.activeSelf(); ++wait) {
            driver.RunFor(0.25);
        }
    }
    driver.WaitUntil([&] { return !step.activeSelf(); }, 3, "the bonnet step to hand over");
}

}  // namespace

std::vector<PlayerEntry> JackAndBonnetPlayers() {
    return {{1, Jack}, {11, Bonnet}};
}

}  // namespace playtest::repairs
