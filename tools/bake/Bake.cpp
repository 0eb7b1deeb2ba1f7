/*
 * Collects one Job for each output, then runs only those whose result is out of date. The Add
 * functions read names and paths and store a closure that does the real work later, so the
 * closures hold their own copies of what they need. Bake checks that no two jobs share an output,
 * compares each job's key with the one in the old manifest, and runs the stale jobs one after
 * another. The manifest is written at the end or when a job fails, so finished work is remembered
 * either way.
 */
#include "bake/Bake.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "bake/Art.h"
#include "bake/BakeError.h"
#include "bake/ContentChecks.h"
#include "bake/Database.h"
#include "bake/Glb.h"
#include "bake/SourceFiles.h"
#include "bake/Synth.h"
#include "bake/TrialModel.h"
#include "bake/cars/CarBake.h"
#include "bake/cars/PaintViews.h"

namespace bake {
namespace fs = std::filesystem;
namespace {

constexpr const char* kManifest = ".bake-manifest.json";

// One output and what it is made from. `make` writes the output at the path it is given.
struct Job {
    // Path relative to the output folder. It is also the job's key in the manifest, so it must be
    // unique.
    std::string output;
    // JobKey hashes these files. Whatever `make` reads must be listed here, or a change to it will
    // not cause a new bake. With an empty list only the tool stamp and the output's name count.
    std::vector<fs::path> inputs;
    // The path it gets ends in ".partial", so `make` cannot tell the format from the extension.
    std::function<void(const fs::path&)> make;
};

// A missing settings file or a missing entry means version 1. With {"l10n": {"version": 3}} the
// result for "l10n" is 3, while a version of 0, 2.5 or "3" is an error.
int DatabaseVersion(const fs::path& settings, const char* database) {
    if (!fs::exists(settings)) {
        return 1;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(ReadText(settings));
    } catch (const nlohmann::json::exception& error) {
        throw BakeError(settings.string(), std::string("JSON: ") + error.what());
    }
    if (!json.contains(database)) {
        return 1;
    }
    const nlohmann::json& entry = json.at(database);
    // The order matters: each test relies on the ones before it, and get<int>() is reached only
    // for a whole number.
    if (!entry.is_object() || !entry.contains("version") || !entry.at("version").is_number_integer() ||
        entry.at("version").get<int>() < 1) {
        throw BakeError(settings.string(),
                        fmt::format("'{}' needs a whole 'version' of at least 1", database));
    }
    return entry.at("version").get<int>();
}

void AddDatabaseJob(std::vector<Job>& jobs, const BakeOptions& options, const char* folder,
                    const char* output, const char* name, DatabaseKind kind) {
    std::vector<fs::path> sources = FilesUnder(options.content / folder, ".csv", false);
    // Without tables there is no job, so an output made by an earlier bake is later removed as one
    // whose source is gone.
    if (sources.empty()) {
        return;
    }
    const fs::path settings = options.content / "databases.json";
    std::vector<fs::path> inputs = sources;
    // Listed only when it exists, because JobKey throws for a missing input. The whole file is
    // hashed, so a new version for one database makes the other again as well.
    if (fs::exists(settings)) {
        inputs.push_back(settings);
    }
    // The body shop's views are worked out from the car models.
    const fs::path carsFolder = options.content / "cars";
    if (kind == DatabaseKind::Reference) {
        for (const fs::path& car : FilesUnder(carsFolder, ".json", false)) {
            inputs.push_back(car);
        }
    }
    // `name` is kept as a bare pointer, so callers must pass text that outlives the jobs, as the
    // string literals in Bake do.
    jobs.push_back({output, inputs, [sources, settings, name, kind, carsFolder](const fs::path& target) {
                        std::vector<Table> tables;
                        for (const fs::path& source : sources) {
                            tables.push_back(ReadTable(source.string()));
                        }
                        // Has to come before the write, as it changes the tables that go into the
                        // database.
                        if (kind == DatabaseKind::Reference) {
                            cars::FillBodyRepairData(tables, carsFolder);
                        }
                        WriteDatabase(tables, kind, DatabaseVersion(settings, name), target);
                    }});
}

void AddArtJobs(std::vector<Job>& jobs, const BakeOptions& options) {
    const fs::path folder = options.content / "art";
    std::map<std::string, fs::path> taken;
    for (const fs::path& svg : FilesUnder(folder, ".svg", true)) {
        auto output = ArtOutput(svg.filename().string());
        if (!output) {
            throw BakeError(svg.string(), "the part after '@' must be a size such as 96 or 256x128");
        }
        // An SVG directly in the art folder has the relative folder ".", and normalising turns
        // "./coin.png" into "coin.png".
        const std::string name =
            (fs::relative(svg.parent_path(), folder) / output->first).lexically_normal().string();
        if (auto [it, fresh] = taken.emplace(name, svg); !fresh) {
            throw BakeError(svg.string(),
                            fmt::format("makes {} as {} already does", name, it->second.string()));
        }
        ArtSize size = output->second;
        jobs.push_back({name, {svg}, [svg, size](const fs::path& target) {
                            RenderSvg(svg.string(), target.string(), size);
                        }});
    }
}

void AddSoundJobs(std::vector<Job>& jobs, const BakeOptions& options) {
    const fs::path folder = options.content / "sounds";
    for (const fs::path& source : FilesUnder(folder, ".json", true)) {
        // Keeps the subfolder: sounds/a/b.json becomes sounds/a/b.wav.
        fs::path name = fs::path("sounds") / fs::relative(source, folder);
        name.replace_extension(".wav");
        jobs.push_back({name.string(), {source}, [source](const fs::path& target) {
                            SoundDesc desc = ParseSoundText(ReadText(source), source.string());
                            WriteWav(RenderSound(desc), target.string());
                        }});
    }
}

void AddFontJobs(std::vector<Job>& jobs, const BakeOptions& options) {
    auto copy = [](const fs::path& from) {
        // `from` is copied into the closure, since the loop's own path is gone by the time the job
        // runs.
        return [from](const fs::path& target) {
            if (!fs::exists(from)) {
                throw BakeError(from.string(), "is missing (the fonts-inter package provides it)");
            }
            fs::copy_file(from, target, fs::copy_options::overwrite_existing);
        };
    };
    for (const char* face : {"Inter-Regular.otf", "Inter-Bold.otf"}) {
        const fs::path from = options.fontFolder / face;
        jobs.push_back({(fs::path("fonts") / face).string(), {from}, copy(from)});
    }
    jobs.push_back({"fonts/Inter-LICENSE.txt", {options.fontLicence}, copy(options.fontLicence)});
}

// The game's settings (server address, outside links, an older installation's path) ship as they are
// written, once they are known to be JSON.
void AddSettingsJobs(std::vector<Job>& jobs, const BakeOptions& options) {
    const fs::path source = options.content / "settings.json";
    if (!fs::exists(source)) {
        return;
    }
    jobs.push_back({"settings.json", {source}, [source](const fs::path& target) {
                        std::string text = ReadText(source);
                        if (!nlohmann::json::accept(text)) {
                            throw BakeError(source.string(), "is not valid JSON");
                        }
                        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
                    }});
}

using Manifest = std::map<std::string, std::string>;

Manifest ReadManifest(const fs::path& path) {
    Manifest manifest;
    try {
        // Expects {"outputs": {"coin.png": "<key>"}}. Any failure, even halfway through the
        // entries, gives an empty manifest.
        nlohmann::json json = nlohmann::json::parse(ReadText(path));
        for (const auto& [output, key] : json.at("outputs").items()) {
            manifest[output] = key.get<std::string>();
        }
    } catch (const std::exception&) {
        // No manifest, or one from an older bake: everything is simply made again.
        manifest.clear();
    }
    return manifest;
}

void WriteManifest(const fs::path& path, const Manifest& manifest) {
    nlohmann::json json;
    json["outputs"] = nlohmann::json::object();
    for (const auto& [output, key] : manifest) {
        json["outputs"][output] = key;
    }
    std::ofstream(path) << json.dump(1) << '\n';
}

std::string JobKey(const Job& job, const BakeOptions& options) {
    // The hash is chained through the tool stamp, the output's name, and each input's name and
    // contents, so a change in any of them, or in the order of inputs, gives a new key. Only the
    // file name of an input counts, so the content folder can move without a full bake.
    uint64_t hash = Hash(options.toolStamp);
    hash = Hash(job.output, hash);
    for (const fs::path& input : job.inputs) {
        if (!fs::exists(input)) {
            throw BakeError(input.string(), "is missing");
        }
        hash = Hash(input.filename().string(), hash);
        hash = HashFile(input, hash);
    }
    return fmt::format("{:016x}", hash);
}

}  // namespace

uint64_t Hash(std::string_view bytes, uint64_t seed) {
    uint64_t hash = seed;
    // Read as unsigned, so that bytes above 127 are not sign-extended before the XOR; the product
    // wraps at 64 bits. Hash("b", Hash("a")) equals Hash("ab"), which is what makes chaining work.
    for (unsigned char c : bytes) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

uint64_t HashFile(const fs::path& path, uint64_t seed) {
    return Hash(ReadText(path), seed);
}

BakeSummary Bake(const BakeOptions& options) {
    if (!fs::is_directory(options.content)) {
        throw BakeError(options.content.string(), "is not a folder");
    }
    if (options.checkContent) {
        CheckContent(ReadContent(options.content));
    }
    std::vector<Job> jobs;
    AddDatabaseJob(jobs, options, "tables", "dictionary.bytes", "dictionary", DatabaseKind::Reference);
    AddDatabaseJob(jobs, options, "texts", "l10n.bytes", "l10n", DatabaseKind::Texts);
    AddArtJobs(jobs, options);
    AddSoundJobs(jobs, options);
    AddFontJobs(jobs, options);
    AddSettingsJobs(jobs, options);
    jobs.push_back({"models/trial.glb", {}, [](const fs::path& target) {
                        WriteGlb(BuildTrialWheel(), target.string());
                    }});
    for (cars::CarBakeJob& job : cars::CarBakeJobs(options.content)) {
        jobs.push_back({std::move(job.output), std::move(job.inputs), std::move(job.make)});
    }

    fs::create_directories(options.out);
    const fs::path manifestPath = options.out / kManifest;
    const Manifest previous = ReadManifest(manifestPath);
    Manifest current;
    BakeSummary summary;
    // Filled before the first job runs, so that a clash stops the bake early, and used again below
    // to tell which old outputs still have a source.
    std::set<std::string> outputs;
    for (const Job& job : jobs) {
        if (!outputs.insert(job.output).second) {
            throw BakeError(job.inputs.empty() ? job.output : job.inputs[0].string(),
                            fmt::format("a second source makes {}", job.output));
        }
    }

    try {
        for (const Job& job : jobs) {
            const std::string key = JobKey(job, options);
            const fs::path target = options.out / job.output;
            auto before = previous.find(job.output);
            // The file must still exist as well: an output deleted by hand is made again although
            // its key matches.
            if (before != previous.end() && before->second == key && fs::exists(target)) {
                current[job.output] = key;
                summary.unchanged.push_back(job.output);
                continue;
            }
            fs::create_directories(target.parent_path());
            // Made beside the target and moved over it, so a failed step never leaves half a file.
            fs::path partial = target;
            // Appends to the name, giving "coin.png.partial" in the same folder, so the rename
            // stays within one file system.
            partial += ".partial";
            try {
                job.make(partial);
                fs::rename(partial, target);
            } catch (...) {
                fs::remove(partial);
                throw;
            }
            // Recorded only after the rename, so a key in the manifest stands for a finished file.
            current[job.output] = key;
            summary.written.push_back(job.output);
        }
    } catch (...) {
        // Outputs not reached still match their old entries, and the failed one's file was not touched.
        for (const auto& [output, key] : previous) {
            // try_emplace keeps the new keys of finished jobs and fills in only the others. The
            // failed job keeps its old key, if it had one, and so is tried again next time.
            current.try_emplace(output, key);
        }
        WriteManifest(manifestPath, current);
        throw;
    }

    // Reached only when all jobs have succeeded. Only files named in the old manifest are removed;
    // others in the output folder are left alone, and so are emptied folders.
    for (const auto& [output, key] : previous) {
        if (!outputs.contains(output)) {
            fs::remove(options.out / output);
            summary.removed.push_back(output);
        }
    }
    WriteManifest(manifestPath, current);
    return summary;
}

}  // namespace bake
