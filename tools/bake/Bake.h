// The bake as a whole: finds every source in the content folder and brings each output up to date.
//
//   tables/*.csv        -> dictionary.bytes (reference data, SQLite)
//   texts/*.csv         -> l10n.bytes (texts, SQLite)
//   databases.json      -> the schema version stored in each of the two
//   art/**/NAME@W.svg   -> NAME.png under the same relative folder
//   sounds/**/NAME.json -> sounds/NAME.wav under the same relative folder
//   (code)              -> models/trial.glb
//   cars/*.json, models/*.json and code -> car and prop models, their pictures (cars/CarBake.h)
//   the system's Inter  -> fonts/Inter-Regular.otf, fonts/Inter-Bold.otf and its licence
//
// Before any of it, the content is checked as a whole (ContentChecks.h): a broken reference stops the
// bake with nothing written.
//
// An output is rewritten only when a hash of its inputs (and of the bake itself) differs from the one
// kept in the output folder's manifest; outputs whose sources are gone are removed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

struct BakeOptions {
    std::filesystem::path content;
    std::filesystem::path out;
    std::filesystem::path fontFolder = "/usr/share/fonts/opentype/inter";
    std::filesystem::path fontLicence = "/usr/share/doc/fonts-inter/copyright";
    /// Changes whenever the bake's own code does, so that a new bake redoes its outputs.
    std::string toolStamp;
    /// Holds the content to the rules of ContentChecks.h before anything is written. Only a bake of a
    /// partial content folder, as the tests of the bake's own steps make, goes without.
    bool checkContent = true;
};

/// Output paths relative to the output folder.
struct BakeSummary {
    std::vector<std::string> written;
    std::vector<std::string> unchanged;
    std::vector<std::string> removed;
};

/// Runs the whole bake: the content checks, then every output. The first error stops it with a BakeError
/// naming the source and row; outputs finished before it stay valid and are not redone next time.
BakeSummary Bake(const BakeOptions& options);

/// 64-bit FNV-1a, continuing from `seed`: enough to notice that a source changed.
uint64_t Hash(std::string_view bytes, uint64_t seed = 14695981039346656037ull);
/// Hash of a file's contents; a file that cannot be read throws BakeError.
uint64_t HashFile(const std::filesystem::path& path, uint64_t seed = 14695981039346656037ull);

}  // namespace bake
