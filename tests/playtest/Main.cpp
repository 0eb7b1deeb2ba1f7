// The test player: runs the real scenes and content on a supplied clock and plays them by pointer.
#include "app/Game.h"
#include "engine/assets/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "platform/window/Window.h"
#include "playtest/Commands.h"
#include "playtest/Driver.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>

namespace {

// Returns 0 when the command passed, 1 when it failed and 2 for a malformed size; a command line
// that does not parse returns the parser's own code.
int RunPlaytest(int argc, char** argv) {
    CLI::App cli{"Plays the game by pointer and fails on anything wrong."};
    playtest::Options options;
    std::string size = "540x960";
    std::string dataDir, shots;
    cli.add_option("--seed", options.seed, "seed of the game's random numbers");
    cli.add_option("--size", size, "screen size, WxH");
    cli.add_option("--fps", options.fps, "frames per game second");
    cli.add_option("--lang", options.lang, "en or ru");
    cli.add_option("--data-dir", dataDir, "folder of the save (default: a fresh temporary one)");
    cli.add_option("--shots", shots, "save named screenshots into this folder");
    cli.add_option("--car", options.car, "repairs: only this car model (Cars id)");
    cli.add_option("--fault", options.fault, "repairs: only this fault (Breakage id)");
    cli.add_flag("--premium", options.premium, "repairs: with every premium tool owned");
    cli.add_option("--frames", options.frames, "monkey: frames to play");
    // Guarantees that the `front()` below has a subcommand to return.
    cli.require_subcommand(1);
    // Lets the options above also stand after the command's name, as in `repairs --car 4`.
    // Subcommands take this setting over when they are created, so it must come before the loop
    // that adds them.
    cli.fallthrough();
    for (const auto& command : playtest::Commands()) {
        cli.add_subcommand(command.name, command.help);
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help arrives here as well; `exit` prints the text and returns 0 for it.
        return cli.exit(e);
    }
    std::smatch m;
    // The whole string has to match: `540x960` gives 540 and 960, while `540X960` and `-1x960` are
    // refused.
    if (!std::regex_match(size, m, std::regex(R"((\d+)x(\d+))"))) {
        std::fprintf(stderr, "playtest: --size wants WxH\n");
        return 2;
    }
    options.width = std::stoi(m[1]);
    options.height = std::stoi(m[2]);
    // An option that was not given stays an empty path, which makes the driver create a temporary
    // folder.
    options.dataDir = dataDir;
    options.shots = shots;
    spdlog::set_level(spdlog::level::warn);

    const std::string name = cli.get_subcommands().front()->get_name();
    for (const auto& command : playtest::Commands()) {
        if (command.name != name) {
            continue;
        }
        try {
            // Screenshots need a picture: a window (off screen unless a display is wanted) and its renderer.
            std::unique_ptr<platform::Window> window;
            // Without a screenshot folder the window stays null, no screen is attached and the run
            // draws nothing through the driver.
            if (!options.shots.empty()) {
                window = std::make_unique<platform::Window>(platform::WindowOptions{.title = "playtest",
                                                                                    .width = options.width,
                                                                                    .height = options.height,
                                                                                    .allowMultisample = false,
                                                                                    .resizable = false});
            }
            // Declared after the window, so it is destroyed before it: the attached screen holds a
            // reference to that window.
            playtest::Driver driver(options);
            app::InstallGame(driver.world(), {.assets = engine::Assets::DefaultRoot(),
                                              .dataDir = driver.dataDir(),
                                              .language = options.lang,
                                              .server = {},
                                              .screen = driver.screenSize(),
                                              .audioDevice = false,
                                              .window = window.get()});
            if (window) {
                driver.AttachScreen(std::make_unique<playtest::WindowScreen>(*window));
            }
            command.run(driver);
            // Catches an error reported after the last frame's own check.
            driver.CheckErrors();
            std::printf("playtest %s: passed after %.1f game seconds\n", name.c_str(), driver.gameSeconds());
            return 0;
        } catch (const std::exception& e) {
            // The driver is already gone here, and with it a temporary save; only screenshots and
            // a folder named by the caller remain to look at.
            std::fprintf(stderr, "playtest %s: FAILED: %s\n", name.c_str(), e.what());
            return 1;
        }
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Setting up can throw too, as a --size too big for an int does: that fails the run like the rest.
    try {
        return RunPlaytest(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "playtest: %s\n", e.what());
        return 1;
    }
}
