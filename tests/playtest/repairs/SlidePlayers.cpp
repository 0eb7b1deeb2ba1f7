#include "engine/scene/World.h"
#include "playtest/Commands.h"
#include "playtest/repairs/Players.h"
#include "steps/parts/PartSlideStep.h"

#include <fmt/format.h>

namespace playtest::repairs {

using engine::Vec2;
using steps::parts::Drag;
using steps::parts::PartSlideStep;

namespace {

// Drags the way the step wants, a little longer than a slide takes, then lifts the finger; again
// while the step asks for more (a second part, or a stop on the way).
void Slide(Driver& driver, engine::Object& step) {
    auto* slide = step.GetComponent<PartSlideStep>();
    if (!slide) {
        throw Failure("step " + step.name + " has no slide");
    }
    const Vec2 s = driver.screenSize();
    const Vec2 c(s.x * 0.5f, s.y * 0.45f);
    const Vec2 way = [&] {
        switch (slide->config().drag) {
            case Drag::Up:
                return Vec2(0, s.y * 0.25f);
            case Drag::Down:
                return Vec2(0, -s.y * 0.25f);
            case Drag::Right:
                return Vec2(s.x * 0.35f, 0);
            case Drag::Left:
                return Vec2(-s.x * 0.35f, 0);
        }
        return Vec2(0);
    }();
    for (int drag = 0; drag < 8 && slide->percVal < slide->total(); ++drag) {
        driver.Press(c - way);
        driver.MoveOver(c + way * 0.3f, 0.6);
        if (drag == 0) {
            driver.Shot(fmt::format("slide-{}-during", step.name));
        }
        driver.MoveOver(c + way, 0.7);
        driver.Release();
        driver.RunFor(0.2);
    }
    driver.WaitUntil([&] { return !step.activeSelf(); }, 3, fmt::format("{} to hand over", step.name));
}

// Full strokes of the lever, up from the bottom of its slot, waiting out the lock after each.
void Charge(Driver& driver, engine::Object& step) {
    const Vec2 lever = CentreOf(driver, Find(driver, "LeverSlot"));
    const float reach = driver.screenSize().y * 0.3f;
    for (int stroke = 0; stroke < 12 && step.activeSelf(); ++stroke) {
        driver.Press({lever.x, lever.y - reach / 2});
        driver.MoveOver({lever.x, lever.y + reach / 2}, 0.9);
        driver.Release();
        driver.RunFor(0.7);
    }
    driver.WaitUntil([&] { return !step.activeSelf(); }, 3, "the charger to hand over");
}

// One tap per lead.
void Leads(Driver& driver, engine::Object& step) {
    const Vec2 zone = CentreOf(driver, step.transform.Find("ClickZone")->object());
    for (int tap = 0; tap < 12 && step.activeSelf(); ++tap) {
        driver.Tap(zone);
        driver.RunFor(0.3);
    }
    driver.WaitUntil([&] { return !step.activeSelf(); }, 3, "the leads step to hand over");
}

}  // namespace

std::vector<PlayerEntry> SlidePlayers() {
    std::vector<PlayerEntry> players;
    for (int fix : {4,  5,  13, 14, 15, 16, 21, 22, 24, 25, 28, 29, 30, 31, 32,
                    33, 36, 37, 40, 41, 42, 43, 55, 56, 57, 58, 61, 62, 63, 64}) {
        players.push_back({fix, Slide});
    }
    players.push_back({23, Charge});
    players.push_back({34, Leads});
    players.push_back({35, Leads});
    return players;
}

}  // namespace playtest::repairs
