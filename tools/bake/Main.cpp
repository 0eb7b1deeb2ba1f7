// bake --content DIR --out DIR: brings the game's assets up to date with its content sources.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <iostream>

#include "bake/Bake.h"
#include "bake/BakeError.h"

int main(int argc, char** argv) {
    try {
        CLI::App app{"Turns the content folder into the game's assets."};
        bake::BakeOptions options;
        bool verbose = false;
        app.add_option("--content", options.content, "content folder")->required();
        app.add_option("--out", options.out, "assets folder")->required();
        app.add_flag("--verbose", verbose, "list every output written");
        CLI11_PARSE(app, argc, argv);

        // The bake's own binary is an input of everything it makes.
        options.toolStamp = fmt::format("{:016x}", bake::HashFile("/proc/self/exe"));
        bake::BakeSummary summary = bake::Bake(options);
        if (verbose) {
            for (const std::string& output : summary.written) {
                std::cout << "baked " << output << '\n';
            }
            for (const std::string& output : summary.removed) {
                std::cout << "removed " << output << '\n';
            }
        }
        std::cout << fmt::format("bake: {} written, {} unchanged, {} removed\n", summary.written.size(),
                                 summary.unchanged.size(), summary.removed.size());
    } catch (const std::exception& error) {
        std::cerr << "bake: error: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
