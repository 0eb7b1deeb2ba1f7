// The test player's commands: each plays one part of the game through the driver's finger.
#pragma once

#include "playtest/Driver.h"

#include <functional>
#include <string>
#include <vector>

namespace playtest {

struct Command {
    std::string name;
    std::string help;
    std::function<void(Driver&)> run;
};

const std::vector<Command>& Commands();

// Finding things on screen, for commands.
/// The active object of that name, or a failure naming it.
engine::Object& Find(Driver& driver, const std::string& name);
/// An active object of that name that can be pressed (a button must be interactable).
bool Shown(Driver& driver, const char* name);
/// The centre of a UI element on screen; fails when it is off screen.
engine::Vec2 CentreOf(Driver& driver, const engine::Object& element);
/// When a new game's first tutorial step comes up, switches the tutorial off with its skip button,
/// for walks that are about something else.
void SkipTutorial(Driver& driver);

void PlayTrial(Driver& driver);
void PlayTour(Driver& driver);
void PlayProgressTour(Driver& driver);
/// The developer screens, once start-up has run; part of the tour.
void PlayDevScreens(Driver& driver);
void PlayRepairs(Driver& driver);
void PlayTrade(Driver& driver);
void PlayGarage(Driver& driver);
void PlayMeta(Driver& driver);
void PlayMonkey(Driver& driver);
void PlayCareer(Driver& driver);

}  // namespace playtest
