// The record stores of a session, as the persistent scene places them: the reference data shipped with
// the game, the player's save and the texts. Each is a child of the registry's object holding the
// database file and the DataManager over it; the scene owns them for the run. The game's start-up and
// the tests' worlds build them through these functions, so both read the same files the same way.
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Object;
}
class DataManager;
class Global;
class LocalizationManager;

/// A child `name` of `parent` with a database file at `working` (first copied from `shipped` when that
/// is given) and a store over it that maps the tables of `typesNamespace`.
DataManager& AddRecordStore(engine::Object& parent, const std::string& name,
                            const std::string& typesNamespace, const std::filesystem::path& shipped,
                            const std::filesystem::path& working, bool readOnly);

/// The read-only "Dictionary" from `assets` and the writable "Metrics" save with the save's variables,
/// both in `dataFolder`, entered in `global`.
void AddDictionaryAndSave(Global& global, const std::filesystem::path& assets,
                          const std::filesystem::path& dataFolder);

/// The texts ("L10n") from `assets` in the language of `languageCode`, entered in `global`.
LocalizationManager& AddTexts(Global& global, const std::filesystem::path& assets,
                              const std::filesystem::path& dataFolder, const std::string& languageCode);
