// Every text the player reads, in one language chosen at start and kept for the run. Texts live in
// the text database, read through the DataManager on this component's object: a text is found by
// table and row id, or, for the general interface texts, by key in `Generic`. A cell that is empty in
// the chosen language comes out empty (no other language is tried) and raises `textMissing`, which
// the test player turns into a failure.
//
// One instance lives on its own object under the persistent root (`G::O->L10n`).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "foundation/data/DataManager.h"
#include "foundation/l10n/L10nTypes.h"
#include "foundation/l10n/Language.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class LocalizationManagerException : public std::runtime_error {
public:
    LocalizationManagerException() : std::runtime_error("LocalizationManagerException") {}
    explicit LocalizationManagerException(const std::string& message) : std::runtime_error(message) {}
};

/// Replaces one device language by another before the support check.
struct LangSubstitute {
    std::string name;
    Language invalidLanguage = Language::Unknown;
    Language validLanguage = Language::English;
};

class LocalizationManager final : public engine::Component {
public:
    /// The device's language as a locale code ("en", "ru_RU"); set by start-up from the device or
    /// the command line before the manager starts. Empty reads as Unknown.
    std::string deviceLanguageCode;

    /// Names of the device's and of the chosen language, set at start.
    std::string systemLanguage;
    std::string localizationLanguage;
    Language defaultLanguage = Language::English;
    /// Use `defaultLanguage` whatever the device says.
    bool useDefaultLanguage = false;
    std::vector<Language> supportedLanguages = {Language::English, Language::Russian};
    std::vector<LangSubstitute> invalidLanguages;
    Language syslang = Language::Afrikaans;
    /// The language of the run; read by code that picks language-specific rows.
    Language loclang = Language::Afrikaans;
    /// The text store; empty means the DataManager on the same object.
    engine::Handle<DataManager> dataManager;

    /// Raised with a description ("Cars #3 in Russian") when a looked-up text is empty.
    engine::Event<const std::string&> textMissing;

    /// The text of row `rowID` of table T. Throws when the row or the language's column is missing.
    template <class T>
    std::string GetText(int rowID);
    /// The same, or an empty text and false when the tables have no column of the language.
    template <class T>
    std::string GetText(int rowID, bool& exists);
    /// The `Generic` text with that key.
    std::string GetText(const std::string& key);
    std::string GetText(int rowID) { return GetText<L10nTypes::Generic>(rowID); }
    /// The text, which must be a JSON array, as its elements in order.
    std::vector<std::string> GetTextArray(const std::string& key);
    std::vector<std::string> GetTextArray(int rowID);
    template <class T>
    int GetRowsNumber() {
        return static_cast<int>(Store().GetTableData<T>().size());
    }
    Language lang() {
        ChooseLanguage();
        return loclang;
    }

protected:
    void Start() override;

private:
    /// Fixes the language once; the first lookup does it if it comes before the start.
    void ChooseLanguage();
    DataManager& Store();
    const std::string& Cell(const L10nTypes::LocalizedType& row, std::string_view table);
    std::string Checked(std::string text, const std::string& where);

    bool chosen = false;
    std::map<std::string, std::map<int, std::string>, std::less<>> localeText;
    std::map<std::string, std::string, std::less<>> genericKeyText;
};

template <class T>
std::string LocalizationManager::GetText(int rowID) {
    ChooseLanguage();
    auto& texts = localeText[std::string(T::kTableName)];
    if (auto it = texts.find(rowID); it != texts.end()) {
        return it->second;
    }
    auto row = Store().GetRowData<T>(rowID);
    std::string text =
        Checked(Cell(*row, T::kTableName), std::string(T::kTableName) + " #" + std::to_string(rowID));
    texts.emplace(rowID, text);
    return text;
}

template <class T>
std::string LocalizationManager::GetText(int rowID, bool& exists) {
    ChooseLanguage();
    L10nTypes::LocalizedType probe;
    exists = probe.Text(loclang) != nullptr;
    return exists ? GetText<T>(rowID) : std::string();
}
