/*
 * Turns the command line into Options or an exit code. CLI11 fills the fields first; the size,
 * language and scene are then checked by hand, and the first bad value stops the parse with one
 * line on stderr.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>

namespace app {

ParseResult ParseOptions(int argc, char** argv, const std::vector<std::string>& developerScenes) {
    CLI::App cli{"Torvane: buy, repair and sell used cars."};
    Options o;
    std::string size;
    std::string sceneHelp = "open a developer scene after start-up";
    if (!developerScenes.empty()) {
        sceneHelp += ":";
        for (auto& s : developerScenes) {
            sceneHelp += " " + s;
        }
    }
    cli.add_option("--data-dir", o.dataDir,
                   "folder of the save and settings (default: the user's data folder)");
    cli.add_option("--size", size, "window size in pixels, WxH (default 540x960)");
    cli.add_option("--lang", o.lang, "language: en or ru (default: the system's)");
    cli.add_option("--server", o.server, "address of the game server (default: none)");
    cli.add_option("--seed", o.seed, "seed of the random numbers (default: from the clock)");
    cli.add_option("--scene", o.scene, sceneHelp);
    cli.add_flag("--verbose", o.verbose, "write the diagnostic log");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help
        // would end as an error with code 2.
        std::printf("%s", cli.help().c_str());
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "torvane: %s (see --help)\n", e.what());
        return {std::nullopt, 2};
    }
    if (!size.empty()) {
        std::smatch m;
        // The whole text must match, with two to five digits a side: "800x1280" gives 800 and
        // 1280, while "9x960" and "540X960" are refused. Five digits at most also keep std::stoi
        // within the range of int.
        if (!std::regex_match(size, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            std::fprintf(stderr, "torvane: --size wants WxH, such as 540x960, not '%s'\n", size.c_str());
            return {std::nullopt, 2};
        }
        o.width = std::stoi(m[1]);
        o.height = std::stoi(m[2]);
    }
    if (!o.lang.empty() && o.lang != "en" && o.lang != "ru") {
        std::fprintf(stderr, "torvane: --lang is en or ru, not '%s'\n", o.lang.c_str());
        return {std::nullopt, 2};
    }
    // The names accepted here are the ones the help text lists.
    if (!o.scene.empty() &&
        std::find(developerScenes.begin(), developerScenes.end(), o.scene) == developerScenes.end()) {
        std::fprintf(stderr, "torvane: no developer scene named '%s' (see --help)\n", o.scene.c_str());
        return {std::nullopt, 2};
    }
    return {o, 0};
}

}  // namespace app
