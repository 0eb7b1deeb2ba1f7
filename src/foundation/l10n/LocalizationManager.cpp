/*
 * Fixes the language of the run, then serves texts from the store through caches. A keyed lookup
 * goes from the cache to the Generic row, picks the language's cell, reports it if empty and
 * remembers it. The caches hold no language, which works because the choice is made only once.
 */
#include "foundation/l10n/LocalizationManager.h"

#include "engine/scene/Object.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>

void LocalizationManager::Start() {
    ChooseLanguage();
}

// Settings changed after the first call have no effect. A device code "de_DE" gives German; with
// no substitute and only English and Russian supported, loclang becomes the default, while syslang
// stays German.
void LocalizationManager::ChooseLanguage() {
    if (chosen) {
        return;
    }
    chosen = true;
    syslang = LanguageFromCode(deviceLanguageCode);
    systemLanguage = std::string(LanguageName(syslang));
    if (useDefaultLanguage) {
        loclang = defaultLanguage;
    } else {
        loclang = syslang;
        // The first matching substitute wins, and its result must still pass the support check
        // below.
        for (const LangSubstitute& substitute : invalidLanguages) {
            if (substitute.invalidLanguage == syslang) {
                loclang = substitute.validLanguage;
                break;
            }
        }
        if (std::find(supportedLanguages.begin(), supportedLanguages.end(), loclang) ==
            supportedLanguages.end()) {
            loclang = defaultLanguage;
        }
    }
    localizationLanguage = std::string(LanguageName(loclang));
    spdlog::debug("Texts in {} (device: {})", localizationLanguage, systemLanguage);
}

// A store assigned beforehand is used as it is; otherwise the one on this object is found at first
// use and kept.
DataManager& LocalizationManager::Store() {
    if (!dataManager) {
        dataManager = object().GetComponent<DataManager>();
    }
    return *dataManager;
}

// The reference points into the row, so the row must outlive it.
const std::string& LocalizationManager::Cell(const L10nTypes::LocalizedType& row, std::string_view table) {
    const std::string* text = row.Text(loclang);
    if (!text) {
        throw LocalizationManagerException("No localization for " + localizationLanguage + " in " +
                                           std::string(table) + "!");
    }
    return *text;
}

std::string LocalizationManager::Checked(std::string text, const std::string& where) {
    if (text.empty()) {
        textMissing.Invoke(where + " in " + localizationLanguage);
    }
    return text;
}

// Empty texts are cached as well, so textMissing is not raised again for a key already served. A
// missing row throws before anything is cached.
std::string LocalizationManager::GetText(const std::string& key) {
    ChooseLanguage();
    if (auto it = genericKeyText.find(key); it != genericKeyText.end()) {
        return it->second;
    }
    auto row = Store().Find<L10nTypes::Generic>([&](const L10nTypes::Generic& g) { return g.key == key; });
    if (!row) {
        throw LocalizationManagerException("No Generic row with key '" + key + "'!");
    }
    std::string text = Checked(Cell(*row, "Generic"), "Generic '" + key + "'");
    genericKeyText.emplace(key, text);
    return text;
}

namespace {

std::vector<std::string> AsArray(const std::string& text) {
    // The last argument turns parse exceptions off; bad input yields a discarded value, so both
    // failures end in the same exception.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        throw LocalizationManagerException("Failed to generate an array of strings.");
    }
    std::vector<std::string> out;
    for (const auto& element : parsed) {
        // Elements that are not strings keep their JSON spelling: ["a", 5, true] gives "a", "5"
        // and "true".
        out.push_back(element.is_string() ? element.get<std::string>() : element.dump());
    }
    return out;
}

}  // namespace

// Only the raw text is cached; the array is parsed anew on each call.
std::vector<std::string> LocalizationManager::GetTextArray(const std::string& key) {
    return AsArray(GetText(key));
}

std::vector<std::string> LocalizationManager::GetTextArray(int rowID) {
    return AsArray(GetText(rowID));
}
