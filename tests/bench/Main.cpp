// The bench's command line. Without --child it is the parent: it runs each kind of child several
// times, one process a run, and prints the median of each figure as `name value unit`. Build it in
// release and run it with SDL_VIDEODRIVER=offscreen (set when unset) on a quiet machine.
#include "bench/Bench.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::Figures;
using Clock = std::chrono::steady_clock;

/// What a child printed, line by line, with when each line arrived.
struct ChildRun {
    std::vector<std::pair<std::string, Clock::time_point>> lines;
    // Taken just before the spawn, so the time to create the process counts as part of a cold
    // start.
    Clock::time_point started;
};

// Runs this same executable with `args`, reads its standard output to the end and then reaps it.
// Throws if the pipe or the start fails, or if the child dies of a signal or exits with anything
// but 0, so a failed run adds no samples. Standard error is not redirected: the child's messages
// show up among the parent's.
ChildRun RunChild(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    // The array must end in a null pointer, and its entries point into the strings of `all`, which
    // therefore must not change before the spawn.
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) {
        throw std::runtime_error("no pipe for a child run");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    ChildRun run;
    run.started = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent's own write end is closed next, before any reading: while it stayed open, read()
    // would never report the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        throw std::runtime_error("could not start a child run");
    }
    std::string pending;
    char buffer[4096];
    // One read may stop in the middle of a line or bring several. Whole lines are taken off the
    // front and the rest waits in `pending` for the next read, so a child has to end its last line
    // with a newline too.
    for (ssize_t n = 0; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, size_t(n));
        for (size_t end = 0; (end = pending.find('\n')) != std::string::npos;) {
            // The stamp is the time of arrival, so a child must flush a line whose time matters;
            // output to a pipe is otherwise held in a buffer.
            run.lines.emplace_back(pending.substr(0, end), Clock::now());
            pending.erase(0, end + 1);
        }
    }
    ::close(out[0]);
    // Waited for only after the output is drained: a child blocked on a full pipe would never
    // exit.
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(fmt::format("the child run '{}' failed", fmt::join(args, " ")));
    }
    return run;
}

/// The figures a child printed as `figure name value` lines.
Figures FiguresOf(const ChildRun& run) {
    Figures figures;
    for (const auto& [line, at] : run.lines) {
        std::istringstream in(line);
        std::string tag, name;
        double value = 0;
        // The tag picks the figures out of whatever else reached standard output. `figure
        // search_ms 212.500` sets search_ms to 212.5; a line with another tag or without a number
        // is passed over.
        if (in >> tag >> name >> value && tag == "figure") {
            figures[name] = value;
        }
    }
    return figures;
}

// The return value becomes the process's exit code, by which RunChild tells success from failure.
// Kinds other than start-up, rounds and draw play the scenes without a window; `simulate` is the
// one the parent passes.
int RunAsChild(const std::string& kind, const bench::Settings& settings, const std::string& dataDir) {
    if (kind == "start-up") {
        return bench::StartUpChild(dataDir);
    }
    try {
        const Figures figures =
            kind == "rounds" ? bench::PlayRounds(settings) : bench::PlayScenes(settings, kind == "draw");
        for (const auto& [name, value] : figures) {
            std::printf("figure %s %.3f\n", name.c_str(), value);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench %s: FAILED: %s\n", kind.c_str(), e.what());
        return 1;
    }
}

// The ceilings the figures are held to; the bench only reports them.
const std::map<std::string, double> kCeilings = {
    {"frame_p95_ms", 16.7},    {"simulate_p95_ms", 0.5}, {"cold_start_ms", 1000}, {"search_ms", 400},
    {"workshop_load_ms", 300}, {"peak_rss_mb", 350},     {"rss_growth_mb", 5},
};

int RunBench(int argc, char** argv) {
    CLI::App cli{"Times the game's scenes and prints one `name value unit` line per figure."};
    bench::Settings settings;
    int runs = 3;
    std::string child, dataDir;
    cli.add_option("--runs", runs, "runs of each kind; the figures are their medians");
    cli.add_option("--rounds", settings.rounds, "search-and-workshop rounds of the memory run");
    cli.add_option("--car", settings.car, "the car model played in the workshop (Cars id)");
    cli.add_option("--seed", settings.seed, "seed of the game's random numbers");
    cli.add_option("--child", child, "runs one measurement: draw, simulate, rounds or start-up")->group("");
    cli.add_option("--data-dir", dataDir, "the save folder of a start-up run")->group("");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help; exit() prints the help or the error and gives the matching
        // exit code.
        return cli.exit(e);
    }
    // spdlog's default logger writes to standard output, the stream that carries the figures.
    spdlog::set_level(spdlog::level::warn);
    // A child leaves here. The video driver set below reaches it through the environment that
    // RunChild passes on.
    if (!child.empty()) {
        return RunAsChild(child, settings, dataDir);
    }

    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Passed on in full, so that a child plays with the parent's settings and not with its own
    // defaults.
    const std::vector<std::string> common = {"--rounds", std::to_string(settings.rounds),
                                             "--car",    std::to_string(settings.car),
                                             "--seed",   std::to_string(settings.seed)};
    std::map<std::string, std::vector<double>> samples;
    auto add = [&](const Figures& figures) {
        for (const auto& [name, value] : figures) {
            samples[name].push_back(value);
        }
    };
    auto childArgs = [&](const std::string& kind) {
        std::vector<std::string> args = {"--child", kind};
        args.insert(args.end(), common.begin(), common.end());
        return args;
    };
    for (int r = 0; r < runs; ++r) {
        std::fprintf(stderr, "bench: run %d of %d\n", r + 1, runs);
        add(FiguresOf(RunChild(childArgs("draw"))));
        add(FiguresOf(RunChild(childArgs("simulate"))));
        // Two cold starts in each pass, so the default three runs give six samples.
        for (int k = 0; k < 2; ++k) {
            // The process id, run and repeat in the name keep benches that run side by side apart.
            // The folder is cleared before the start so that the child begins a new game, and
            // again afterwards.
            const auto save = std::filesystem::temp_directory_path() /
                              fmt::format("torvane-bench-{}-{}-{}", ::getpid(), r, k);
            std::filesystem::remove_all(save);
            const ChildRun run = RunChild({"--child", "start-up", "--data-dir", save.string()});
            std::filesystem::remove_all(save);
            for (const auto& [line, at] : run.lines) {
                if (line == "ready") {
                    samples["cold_start_ms"].push_back(
                        std::chrono::duration<double, std::milli>(at - run.started).count());
                }
            }
        }
    }
    // The rounds run is long: once is enough, its times are medians over its rounds.
    std::fprintf(stderr, "bench: %d rounds of search and workshop\n", settings.rounds);
    add(FiguresOf(RunChild(childArgs("rounds"))));

    Figures median;
    for (const auto& [name, values] : samples) {
        median[name] = bench::Median(values);
    }
    // The largest of the three kinds' medians: 280, 190 and 320 give 320. A figure with no
    // samples, as after --runs 0, is read as 0 by operator[] and cannot win.
    median["peak_rss_mb"] =
        std::max({median["frame_peak_rss_mb"], median["simulate_peak_rss_mb"], median["rounds_peak_rss_mb"]});
    for (const auto& [name, value] : median) {
        // The unit comes from the name's ending alone, so a new memory figure has to end in _mb to
        // be printed as MB.
        const bool mb = name.size() > 3 && name.compare(name.size() - 3, 3, "_mb") == 0;
        std::printf("%s %.2f %s\n", name.c_str(), value, mb ? "MB" : "ms");
    }
    for (const auto& [name, ceiling] : kCeilings) {
        // Goes to standard error, so the figures on standard output stay parseable; the exit code
        // is 0 even when a ceiling is passed.
        if (median[name] > ceiling) {
            std::fprintf(stderr, "bench: %s is %.2f, over %.1f\n", name.c_str(), median[name], ceiling);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A failed child run ends the whole bench here, before any median has been printed.
    try {
        return RunBench(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return 1;
    }
}
