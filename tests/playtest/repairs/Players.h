// How the test player does each repair step: one player per fix id, acting by pointer alone on what
// the step shows. Each family of steps has its players in a file of its own.
#pragma once

#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "playtest/Driver.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace playtest::repairs {

/// Does the step whose object `step` has just been switched on, until it hands over.
struct PlayerEntry {
    int fix;
    std::function<void(Driver&, engine::Object& step)> play;
};

std::vector<PlayerEntry> JackAndBonnetPlayers();
std::vector<PlayerEntry> FasteningPlayers();
std::vector<PlayerEntry> SlidePlayers();
std::vector<PlayerEntry> ServicePlayers();

/// Asks for a repair scene ("PartsRepair" or "BodyRepairScene") and waits for its controller: a new
/// one, since the scene of the repair before, if any, stays until the new one has loaded.
template <class Controller>
Controller& OpenRepairScene(Driver& driver, const std::string& scene) {
    auto& world = driver.world();
    const engine::Handle<Controller> previous(world.FindObjectOfType<Controller>());
    G::O->SceneLoader->Load(scene);
    Controller* opened = nullptr;
    driver.WaitUntil(
        [&] {
            opened = world.FindObjectOfType<Controller>();
            return opened && (!previous || opened != previous.Get());
        },
        5, "the scene " + scene);
    return *opened;
}

/// Every step's player, by fix id.
std::map<int, std::function<void(Driver&, engine::Object&)>> AllPlayers();
/// Plays the workshop's steps of `fixes` in order, each by its player, once the workshop is open.
/// `shots` prefixes their screenshots.
void PlayWorkshopSteps(Driver& driver, const std::vector<int>& fixes, const std::string& where,
                       const std::string& shots,
                       const std::map<int, std::function<void(Driver&, engine::Object&)>>& players);

/// Presses and holds each click box of a hold-to-turn step until its bolt is done.
void HoldEachBolt(Driver& driver, engine::Object& step);

/// Repairs the rusty panel of the body shop that is loading: scrapes it, then paints it, to the
/// completion panel. `shots` names its screenshots.
void PlayBodyPaint(Driver& driver, const std::string& where, const std::string& shots);

/// Fails unless `point` is on screen and the topmost UI there is `element` or inside it (or there is
/// no UI there, when `element` is null): nothing covers what the player touches.
void RequireReachable(Driver& driver, engine::Vec2 point, const engine::Object* element);
/// Fails unless a ray from the main camera through `point` meets `part` (or one of its children)
/// before anything else, or at least meets it.
void RequireVisible(Driver& driver, engine::Vec2 point, const engine::Object& part);
/// The screen point of a world position through the main camera.
engine::Vec2 ScreenPoint(Driver& driver, engine::Vec3 world);

}  // namespace playtest::repairs
