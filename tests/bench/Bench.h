// The bench: plays the real scenes the way the test player does and prints one `name value unit`
// line per figure. The figures come from child runs of this same program, one process each, so that
// every run starts cold and its memory is its own; the parent repeats them and reports medians.
#pragma once

#include "playtest/Driver.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Window;
}

namespace bench {

/// What one run measured, by figure name (milliseconds or megabytes, as the name says).
using Figures = std::map<std::string, double>;

struct Settings {
    uint64_t seed = 1;
    /// The car model played in the workshop and the body shop.
    int car = 1;
    /// Search-and-workshop rounds of the memory run.
    int rounds = 200;
};

// Child runs: each prints its figures as `name value` lines on standard output.
/// The six timed walks, drawn into an off-screen window when `draw` is set.
Figures PlayScenes(const Settings& settings, bool draw);
/// Rounds of a search and a workshop visit, drawn: their times and the memory they leave.
Figures PlayRounds(const Settings& settings);
/// Starts the game as its own main does and says "ready" once six offers show their photos.
int StartUpChild(const std::filesystem::path& dataDir);

// Shared by the runs.
/// The game's window at the bench's size, drawn in full each frame.
std::unique_ptr<platform::Window> OpenWindow(const playtest::Options& options);
/// A driver with the whole game installed, drawing into `window` when there is one.
std::unique_ptr<playtest::Driver> StartGame(const playtest::Options& options, platform::Window* window);
/// Offers in the search list whose photos are made.
int OffersWithPhotos(engine::World& world);
/// The value below which `share` (0..1) of the samples lie; 0 for none.
double Percentile(std::vector<double> samples, double share);
double Median(std::vector<double> samples);
/// Resident memory now and at its peak, from the kernel's view of this process.
double ResidentMb();
double PeakResidentMb();

}  // namespace bench
