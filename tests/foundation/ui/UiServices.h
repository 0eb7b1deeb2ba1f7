// The services a widget reaches through `G::O`, built the way the persistent scene builds them: the
// sound service (with no clips, so that each one-shot asked for leaves "No such sound: <name>" in the
// log), the save with its `Variables`, and the text store with a few `Generic` texts.
#pragma once

#include "UiWorld.h"
#include "engine/audio/Audio.h"
#include "engine/sql/Database.h"
#include "foundation/core/Global.h"
#include "foundation/core/GlobalsFixture.h"
#include "foundation/core/SimpleAudioManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DatabaseFile.h"
#include "foundation/l10n/LocalizationManager.h"
#include "platform/TestEnvironment.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace fui {

class UiServices : public UiWorld {
protected:
    ~UiServices() override {
        // Before the folder goes: the stores close their files as they are destroyed.
        if (G::O) {
            world.DestroyImmediate(G::O->object());
        }
        G::O = nullptr;
    }

    /// Builds the services and runs the frame in which they start. `saved` are the save's variables
    /// with the values a new save starts with; `texts` are (key, English text) rows of `Generic`.
    void StartServices(std::vector<DataVariableInitializer> saved = {},
                       const std::vector<std::pair<std::string, std::string>>& texts = {}) {
        auto textFile = folder.Path() / "l10n.bytes";
        {
            engine::sql::Database db(textFile, engine::sql::OpenMode::Create);
            db.CreateTable<L10nTypes::Generic>("Generic");
            int id = 0;
            for (const auto& [key, english] : texts) {
                L10nTypes::Generic row;
                row.id = ++id;
                row.key = key;
                row.English = english;
                db.Insert("Generic", row);
            }
        }
        saved.push_back({"sound_mode", 3, std::nullopt});
        world.Build([&] {
            engine::Object& root = world.CreateObject("Globals");
            auto& global = root.AddComponent<Global>();
            root.AddComponent<engine::AudioSource>();
            global.SimpleAudioManager = &root.AddComponent<SimpleAudioManager>();
            auto& save = root.AddComponent<DatabaseFile>();
            save.workingFile = folder.Path() / "metrics.bytes";
            auto& metrics = root.AddComponent<DataManager>();
            metrics.dataTypesNamespace = "MetricsTypes";
            metrics.dataVariablesDeclaration = saved;
            global.Metrics = &metrics;

            engine::Object& l10n = world.CreateObject("L10n", &root);
            auto& text = l10n.AddComponent<DatabaseFile>();
            text.workingFile = textFile;
            text.readOnly = true;
            auto& store = l10n.AddComponent<DataManager>();
            store.dataTypesNamespace = "L10nTypes";
            store.isReadOnly = true;
            auto& manager = l10n.AddComponent<LocalizationManager>();
            manager.deviceLanguageCode = "en";
            global.L10n = &manager;
        });
        Frames(1);
    }

    /// How many times a one-shot of that name was asked for since the last call.
    int Played(const std::string& clip) {
        auto lines = log.Lines();
        int count = int(std::count(lines.begin(), lines.end(), "No such sound: " + clip));
        log.Clear();
        return count;
    }

    platform::fixtures::TempFolder folder;
    fixtures::LogCapture log;
};

}  // namespace fui
