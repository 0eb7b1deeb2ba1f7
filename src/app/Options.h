// The options a phone or an editor would supply, read from the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string dataDir;  // empty: the user's data folder
    int width = 540;
    int height = 960;
    std::string lang;    // empty: the system's
    std::string server;  // empty: nothing leaves the machine
    uint64_t seed = 0;   // 0: from the clock
    std::string scene;   // a developer scene, opened after start-up
    bool verbose = false;
};

/// Parses argv. Returns the options, or the exit code when the program should stop at once
/// (`--help` gives 0; a bad option prints one line naming it and gives 2).
struct ParseResult {
    std::optional<Options> options;
    int exitCode = 0;
};
ParseResult ParseOptions(int argc, char** argv, const std::vector<std::string>& developerScenes);

}  // namespace app
