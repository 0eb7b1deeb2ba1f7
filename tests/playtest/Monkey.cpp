// The monkey: from the start of the game, taps, holds and drags at random for a number of frames, half
// of them aimed at whatever button is on screen so that it gets somewhere. It fails on an error inside
// the game (the driver's own check), on a save that the database no longer reads whole, and on a screen
// that offers no button for a long while, which leaves a player stuck.
#include "app/Game.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "playtest/Commands.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace playtest {
namespace {

// Longer than any wait of the game without a button: the ringing popup, the scan, a loading screen.
constexpr double kStuckSeconds = 40;
constexpr double kSaveCheckSeconds = 60;

/// The centres of the usable buttons that are on screen.
std::vector<engine::Vec2> ButtonsOnScreen(Driver& driver) {
    std::vector<engine::Vec2> out;
    const engine::Vec2 screen = driver.screenSize();
    for (engine::Button* button : driver.world().FindObjectsOfType<engine::Button>()) {
        auto* rt = button->object().GetComponent<engine::RectTransform>();
        if (!rt || !button->IsInteractable()) {
            continue;
        }
        const engine::Vec2 c = rt->WorldRect().center();
        if (c.x >= 1 && c.y >= 1 && c.x < screen.x - 1 && c.y < screen.y - 1) {
            out.push_back(c);
        }
    }
    return out;
}

/// Fails unless the save reads whole: the database's own check of every page and index.
void CheckSave(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        return;
    }
    sqlite3* db = nullptr;
    std::string verdict = "no answer";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    } else {
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    if (verdict != "ok") {
        throw Failure(fmt::format("the save {} is damaged: {}", file.string(), verdict));
    }
}

}  // namespace

void PlayMonkey(Driver& driver) {
    auto& world = driver.world();
    world.LoadScene(app::FirstScene());
    std::mt19937_64 random(driver.options().seed);
    const engine::Vec2 screen = driver.screenSize();
    auto anywhere = [&] {
        return engine::Vec2(std::uniform_real_distribution<float>(2, screen.x - 2)(random),
                            std::uniform_real_distribution<float>(2, screen.y - 2)(random));
    };
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };

    const double frameTime = 1.0 / driver.options().fps;
    const double end = driver.gameSeconds() + double(driver.options().frames) * frameTime;
    double lastButton = driver.gameSeconds(), lastSaveCheck = driver.gameSeconds();
    long gestures = 0;
    std::set<std::string> seen;
    while (driver.gameSeconds() < end) {
        seen.insert(world.ActiveScene().name());
        const std::vector<engine::Vec2> buttons = ButtonsOnScreen(driver);
        if (!buttons.empty()) {
            lastButton = driver.gameSeconds();
        } else if (driver.gameSeconds() - lastButton > kStuckSeconds) {
            throw Failure(fmt::format("no button on screen for {:.0f} s in '{}' after {} gestures",
                                      kStuckSeconds, world.ActiveScene().name(), gestures));
        }
        const engine::Vec2 from =
            !buttons.empty() && chance(50)
                ? buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(random)]
                : anywhere();
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        if (kind < 6) {
            driver.Tap(from);
        } else if (kind < 8) {
            driver.Drag(from, anywhere());
        } else {
            driver.Hold(from, std::uniform_real_distribution<double>(0.2, 3)(random));
        }
        driver.RunFor(std::uniform_real_distribution<double>(0.05, 1.2)(random));
        ++gestures;
        if (driver.gameSeconds() - lastSaveCheck > kSaveCheckSeconds) {
            CheckSave(driver.dataDir() / "metrics.bytes");
            lastSaveCheck = driver.gameSeconds();
        }
    }
    CheckSave(driver.dataDir() / "metrics.bytes");
    fmt::print("monkey: {} gestures over {:.0f} game seconds through {}, ending in '{}'\n", gestures,
               driver.gameSeconds(), fmt::join(seen, ", "), world.ActiveScene().name());
}

}  // namespace playtest
