// Every scene and window template of the game, registered by name with the world.
#pragma once

#include "engine/scene/World.h"

#include <string>
#include <vector>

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

}  // namespace scenes
