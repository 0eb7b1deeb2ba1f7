/*
 * Reads a picture's size out of its file name and runs rsvg-convert as a child process to draw it.
 * ArtOutput gives the PNG name and an ArtSize, and RenderSvg turns that size into arguments, where
 * a 0 means the option is left out. The child's errors pass through a temporary log beside the
 * PNG, which is removed on success and on failure alike.
 */
#include "bake/Art.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bake/BakeError.h"

namespace bake {
namespace {

std::optional<int> Positive(std::string_view text) {
    int value = 0;
    // from_chars stops at the first character that is no digit, so the end is compared too: "96px"
    // is refused, as are empty text, 0 and 8193.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value <= 0 || value > 8192) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::pair<std::string, ArtSize>> ArtOutput(const std::string& svgFileName) {
    std::string stem = svgFileName.substr(0, svgFileName.rfind('.'));
    size_t at = stem.rfind('@');
    if (at == std::string::npos) {
        return std::pair{stem + ".png", ArtSize{}};
    }
    std::string_view size = std::string_view(stem).substr(at + 1);
    ArtSize result;
    // Without an 'x', substr(0, npos) takes the whole size: "96" gives width 96 and height 0. For
    // "2x" the height text is empty, so the name is refused.
    size_t x = size.find('x');
    auto width = Positive(size.substr(0, x));
    if (!width) {
        return std::nullopt;
    }
    result.width = *width;
    if (x != std::string_view::npos) {
        auto height = Positive(size.substr(x + 1));
        if (!height) {
            return std::nullopt;
        }
        result.height = *height;
    }
    return std::pair{stem.substr(0, at) + ".png", result};
}

void RenderSvg(const std::string& svg, const std::string& png, ArtSize size) {
    std::vector<std::string> args{"rsvg-convert"};
    if (size.width > 0) {
        args.insert(args.end(), {"--width", std::to_string(size.width)});
    }
    if (size.height > 0) {
        args.insert(args.end(), {"--height", std::to_string(size.height)});
    }
    args.insert(args.end(), {"--format", "png", "--output", png, svg});
    // The pointers lead into the strings of `args`, which must not change until the spawn; the
    // list has to end in a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    // The converter's complaints go to a file so that the bake can report them in its own one line.
    const std::string messages = png + ".log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int spawned = posix_spawnp(&child, "rsvg-convert", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::filesystem::remove(messages);
        throw BakeError(svg, "cannot run rsvg-convert: " + std::string(std::strerror(spawned)));
    }
    int status = 0;
    // A signal can interrupt the wait, which is then simply taken up again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::string firstLine;
    {
        std::ifstream log(messages);
        std::getline(log, firstLine);
    }
    std::filesystem::remove(messages);
    // An exit code of 0 without a picture counts as a failure too, and a picture left by a failed
    // run is removed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !std::filesystem::exists(png)) {
        std::filesystem::remove(png);
        throw BakeError(svg, "rsvg-convert failed" + (firstLine.empty() ? "" : ": " + firstLine));
    }
}

}  // namespace bake
