// Every scene and window template of the game, registered by name with the world.
#pragma once

#include "engine/scene/World.h"

#include <functional>
#include <string>
#include <vector>

class RepairController;

namespace scenes {

void RegisterAll(engine::World& world);
std::vector<std::string> DeveloperSceneNames();

// Builders, each in a file of its own.
void BuildTrial(engine::World& world);
void BuildCarSheet(engine::World& world);
void RegisterStartUp(engine::World& world);
void RegisterCarStudio(engine::World& world);
void RegisterMarketScreens(engine::World& world);
void RegisterCallScreens(engine::World& world);
void RegisterMetaScreens(engine::World& world);
void RegisterProgressWindows(engine::World& world);
void RegisterProfileScreen(engine::World& world);
void RegisterWorkshop(engine::World& world);
/// The workshop with the sequencer that `addSequencer` puts on the object it is given.
void BuildWorkshop(engine::World& world,
                   const std::function<RepairController&(engine::Object&)>& addSequencer);
void RegisterDeveloperScenes(engine::World& world);
void RegisterBodyShop(engine::World& world);

}  // namespace scenes
