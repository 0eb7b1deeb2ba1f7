/*
 * Builds the data objects under the registry's object and enters them in the registry. The three
 * stores go through one helper, which pairs a database file with a DataManager on a new child
 * object; the callers then add what is particular to the save or the texts.
 */
#include "foundation/data/RecordStores.h"
#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DatabaseFile.h"
#include "foundation/data/SaveVariables.h"
#include "foundation/l10n/LocalizationManager.h"

// Both components get the same readOnly value, so file and store agree on whether writing is
// allowed. The returned reference points to a component owned by the scene object, not by the
// caller.
DataManager& AddRecordStore(engine::Object& parent, const std::string& name,
                            const std::string& typesNamespace, const std::filesystem::path& shipped,
                            const std::filesystem::path& working, bool readOnly) {
    engine::Object& o = parent.World().CreateObject(name, &parent);
    auto& file = o.AddComponent<DatabaseFile>();
    file.shippedFile = shipped;
    file.workingFile = working;
    file.readOnly = readOnly;
    auto& store = o.AddComponent<DataManager>();
    store.dataTypesNamespace = typesNamespace;
    store.isReadOnly = readOnly;
    store.enableDataCaching = true;
    return store;
}

void AddDictionaryAndSave(Global& global, const std::filesystem::path& assets,
                          const std::filesystem::path& dataFolder) {
    engine::Object& root = global.object();
    global.Dictionary = &AddRecordStore(root, "Dictionary", "DictTypes", assets / "dictionary.bytes",
                                        dataFolder / "dictionary.bytes", true);
    // The save gets no shipped file to copy from; its starting content comes from the declared
    // variables. Version and declarations are filled in before the store is entered in the
    // registry.
    DataManager& metrics =
        AddRecordStore(root, "Metrics", "MetricsTypes", {}, dataFolder / "metrics.bytes", false);
    metrics.dataBaseVersion = SaveVariables::kSchemaVersion;
    metrics.dataVariablesDeclaration = SaveVariables::Declarations();
    global.Metrics = &metrics;
}

LocalizationManager& AddTexts(Global& global, const std::filesystem::path& assets,
                              const std::filesystem::path& dataFolder, const std::string& languageCode) {
    DataManager& texts = AddRecordStore(global.object(), "L10n", "L10nTypes", assets / "l10n.bytes",
                                        dataFolder / "l10n.bytes", true);
    // The manager sits on the store's own object because it looks for its DataManager there when
    // none is assigned. The language code must be set before the first text lookup, which fixes
    // the language for the run.
    auto& l10n = texts.object().AddComponent<LocalizationManager>();
    l10n.deviceLanguageCode = languageCode;
    global.L10n = &l10n;
    return l10n;
}
