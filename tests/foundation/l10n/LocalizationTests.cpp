// The language of the run and text lookup over a real text database.
#include "../data/StoreFixture.h"
#include "foundation/l10n/LocalizationManager.h"

#include <gmock/gmock.h>

namespace {

using namespace testing_data;
using ::testing::ThrowsMessage;

// The fixture writes a small text database once per test, and Make then builds a manager over it
// for a given device language.
class LocalizationTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The texts are written over a direct connection before any manager exists, since the
        // stores that Make builds open this file as read-only.
        engine::sql::Database db(File("l10n.bytes"), engine::sql::OpenMode::Create);
        db.CreateTable<L10nTypes::Generic>("Generic");
        db.CreateTable<L10nTypes::Cars>("Cars");
        db.CreateTable<L10nTypes::Carcheck_yes>("Carcheck_yes");
        auto generic = [&](int id, const char* key, const char* en, const char* ru) {
            L10nTypes::Generic row;
            row.id = id;
            row.key = key;
            row.English = en;
            row.Russian = ru;
            db.Insert("Generic", row);
        };
        generic(1, "sold", "Sold", "Продано");
        // The Russian cell is left empty on purpose, for the test of reported gaps.
        generic(2, "year", "Year", "");
        // A list of texts is kept in one cell as a JSON array, which GetTextArray takes apart.
        generic(3, "stages", R"(["one","two"])", R"(["раз","два"])");
        L10nTypes::Cars car;
        car.id = 7;
        car.English = "Sedan";
        car.Russian = "Седан";
        db.Insert("Cars", car);
        for (int id = 1; id <= 5; ++id) {
            L10nTypes::Carcheck_yes phrase;
            phrase.id = id;
            phrase.English = "Yes " + std::to_string(id);
            db.Insert("Carcheck_yes", phrase);
        }
    }

    LocalizationManager& Make(const std::string& device,
                              const std::function<void(LocalizationManager&)>& set = {}) {
        LocalizationManager* manager = nullptr;
        world.Build([&] {
            engine::Object& object = world.CreateObject("L10n");
            objects.push_back(object.handle());
            auto& file = object.AddComponent<DatabaseFile>();
            file.workingFile = File("l10n.bytes");
            file.readOnly = true;
            auto& store = object.AddComponent<DataManager>();
            store.dataTypesNamespace = "L10nTypes";
            store.isReadOnly = true;
            manager = &object.AddComponent<LocalizationManager>();
            manager->deviceLanguageCode = device;
            // The hook runs inside Build and after the device code is set, so a test can change
            // any field of the manager before the language is chosen.
            if (set) {
                set(*manager);
            }
        });
        world.Step(0.016f);
        return *manager;
    }
};

TEST_F(LocalizationTest, TheLanguageOfTheRun) {
    struct Case {
        const char* device;
        std::function<void(LocalizationManager&)> set;
        Language expected;
        const char* why;
    } cases[] = {
        {"ru_RU", {}, Language::Russian, "a supported device language"},
        {"de-DE", {}, Language::English, "anything else reads English"},
        {"", {}, Language::English, "an unknown device"},
        {"ru", [](LocalizationManager& m) { m.useDefaultLanguage = true; }, Language::English,
         "forced default ignores the device and the substitutes"},
        {"uk",
         [](LocalizationManager& m) {
             // Ukrainian becomes Russian by the first entry. Had the second one won, German would
             // be unsupported and the result English, so a wrong pick shows.
             m.invalidLanguages = {{"ua", Language::Ukrainian, Language::Russian},
                                   {"ua2", Language::Ukrainian, Language::German}};
         },
         Language::Russian, "only the first matching substitute applies"},
        {"ru",
         [](LocalizationManager& m) {
             // Russian itself is supported, but once it is replaced by German there is no way back
             // to it: the result is the default, English.
             m.invalidLanguages = {{"ru", Language::Russian, Language::German}};
         },
         Language::English, "an unsupported substitute falls back to the default"},
        {"zh-Hant", {}, Language::English, "a language without texts"},
    };
    for (const Case& c : cases) {
        LocalizationManager& manager = Make(c.device, c.set);
        EXPECT_EQ(manager.lang(), c.expected) << c.why;
        EXPECT_EQ(manager.localizationLanguage, LanguageName(c.expected)) << c.why;
        // Each case gets a world without the manager of the case before. TearDown copes with the
        // stale handle because it skips those whose object is gone.
        world.DestroyImmediate(manager.object());
    }
}

TEST(LanguageCodes, LocaleCodesAsDevicesAndTheCommandLineGiveThem) {
    // Letter case does not matter, and both "_" and "-" may part the language from what follows.
    // For Chinese that second part decides between the two scripts; for pt-BR it changes nothing.
    std::pair<const char*, Language> cases[] = {
        {"ru_RU", Language::Russian},
        {"EN", Language::English},
        {"pt-BR", Language::Portuguese},
        {"zh-Hant", Language::ChineseTraditional},
        {"zh_CN", Language::ChineseSimplified},
        {"nb", Language::Norwegian},
        {"", Language::Unknown},
        {"xx", Language::Unknown},
    };
    for (auto [code, language] : cases) {
        EXPECT_EQ(LanguageFromCode(code), language) << code;
    }
    EXPECT_EQ(LanguageFromName("SerboCroatian"), Language::SerboCroatian);
    EXPECT_EQ(LanguageName(Language::Unknown), "Unknown");
}

TEST_F(LocalizationTest, TextsByTableAndIdOrByKey) {
    LocalizationManager& ru = Make("ru");
    // The type argument picks the table and the number picks the row. A lookup by key takes no
    // type and goes to Generic.
    EXPECT_EQ(ru.GetText<L10nTypes::Cars>(7), "Седан");
    EXPECT_EQ(ru.GetText("sold"), "Продано");
    EXPECT_EQ(ru.GetTextArray("stages"), (std::vector<std::string>{"раз", "два"}));
    EXPECT_EQ(ru.GetRowsNumber<L10nTypes::Carcheck_yes>(), 5);
    // The cell holds a plain word and not a JSON array, so it cannot be split.
    EXPECT_THAT([&] { ru.GetTextArray("sold"); },
                ThrowsMessage<LocalizationManagerException>("Failed to generate an array of strings."));

    // Both managers live in one world over the same file, and each keeps its own language.
    LocalizationManager& en = Make("en");
    EXPECT_EQ(en.GetText<L10nTypes::Cars>(7), "Sedan");
    // A bare id without a type also means the Generic table.
    EXPECT_EQ(en.GetText(1), "Sold");
}

TEST_F(LocalizationTest, MissingKeysRowsAndLanguagesFailLoudlyAndEmptyCellsAreReported) {
    LocalizationManager& manager = Make("ru");
    std::vector<std::string> missing;
    manager.textMissing.AddListener([&](const std::string& where) { missing.push_back(where); });
    EXPECT_THAT([&] { manager.GetText("nope"); },
                ThrowsMessage<LocalizationManagerException>("No Generic row with key 'nope'!"));
    // The exception is the store's own: a missing row in a lookup by id passes through the manager
    // unchanged.
    EXPECT_THAT([&] { manager.GetText<L10nTypes::Cars>(8); },
                ThrowsMessage<DataManagerException>("No row with ID 8"));
    EXPECT_EQ(manager.GetText("year"), "") << "no other language is tried";
    // Three lookups went wrong but only one is listed. Missing keys and rows throw, while an empty
    // cell gives an empty text and reports the table, the key and the language.
    EXPECT_THAT(missing, ::testing::ElementsAre("Generic 'year' in Russian"));

    LocalizationManager& german =
        Make("de", [](LocalizationManager& m) { m.supportedLanguages.push_back(Language::German); });
    EXPECT_THAT([&] { german.GetText<L10nTypes::Cars>(7); },
                ThrowsMessage<LocalizationManagerException>("No localization for German in Cars!"));
    // The form with a flag gives an empty text and false where the other one throws. The flag
    // starts as true, so the false must come from the call.
    bool exists = true;
    EXPECT_EQ(german.GetText<L10nTypes::Cars>(7, exists), "");
    EXPECT_FALSE(exists);
}

TEST_F(LocalizationTest, ASecondLookupIsServedWithoutTheStore) {
    LocalizationManager& manager = Make("en");
    EXPECT_EQ(manager.GetText<L10nTypes::Cars>(7), "Sedan");
    EXPECT_EQ(manager.GetText("sold"), "Sold");
    {
        // The rows are deleted over a second connection while the manager lives on. The file can
        // no longer answer, so the texts below come from what the first lookups left in memory.
        engine::sql::Database db(File("l10n.bytes"), engine::sql::OpenMode::ReadWrite);
        db.Execute("DELETE FROM Cars");
        db.Execute("DELETE FROM Generic");
    }
    EXPECT_EQ(manager.GetText<L10nTypes::Cars>(7), "Sedan");
    EXPECT_EQ(manager.GetText("sold"), "Sold");
}

}  // namespace
