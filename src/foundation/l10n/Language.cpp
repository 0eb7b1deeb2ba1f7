/*
 * Converts between language values, their names and locale codes. Names are looked up by position
 * and codes through a table, after the code has been lowered and cut down to its language part.
 */
#include "foundation/l10n/Language.h"
#include "foundation/l10n/LanguageNames.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace {

// The position of a name is the numeric value of its Language, so the order must follow the enum;
// both name functions depend on it. The last entry also serves values outside the array.
constexpr const auto& kNames = kLanguageNames;

// Several codes may lead to one language, such as "he" and "iw" or "nb" and "nn". Codes must be in
// lower case, since they are compared with lowered input.
constexpr std::pair<std::string_view, Language> kCodes[] = {
    {"af", Language::Afrikaans},     {"ar", Language::Arabic},        {"eu", Language::Basque},
    {"be", Language::Belarusian},    {"bg", Language::Bulgarian},     {"ca", Language::Catalan},
    {"zh", Language::Chinese},       {"cs", Language::Czech},         {"da", Language::Danish},
    {"nl", Language::Dutch},         {"en", Language::English},       {"et", Language::Estonian},
    {"fo", Language::Faroese},       {"fi", Language::Finnish},       {"fr", Language::French},
    {"de", Language::German},        {"el", Language::Greek},         {"he", Language::Hebrew},
    {"iw", Language::Hebrew},        {"hu", Language::Hungarian},     {"is", Language::Icelandic},
    {"id", Language::Indonesian},    {"in", Language::Indonesian},    {"it", Language::Italian},
    {"ja", Language::Japanese},      {"ko", Language::Korean},        {"lv", Language::Latvian},
    {"lt", Language::Lithuanian},    {"no", Language::Norwegian},     {"nb", Language::Norwegian},
    {"nn", Language::Norwegian},     {"pl", Language::Polish},        {"pt", Language::Portuguese},
    {"ro", Language::Romanian},      {"ru", Language::Russian},       {"sh", Language::SerboCroatian},
    {"sr", Language::SerboCroatian}, {"hr", Language::SerboCroatian}, {"bs", Language::SerboCroatian},
    {"sk", Language::Slovak},        {"sl", Language::Slovenian},     {"es", Language::Spanish},
    {"sv", Language::Swedish},       {"th", Language::Thai},          {"tr", Language::Turkish},
    {"uk", Language::Ukrainian},     {"vi", Language::Vietnamese},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // std::tolower is undefined for negative values other than EOF, so a char must pass
        // through unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

std::string_view LanguageName(Language language) {
    auto index = static_cast<std::size_t>(language);
    return index < kNames.size() ? kNames[index] : kNames.back();
}

// The comparison is exact, including case; an unknown name gives an empty optional, not
// Language::Unknown.
std::optional<Language> LanguageFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Language>(i);
        }
    }
    return std::nullopt;
}

Language LanguageFromCode(std::string_view code) {
    // Kept in a named string because the views below point into it.
    std::string lower = Lower(code);
    // "pt-BR" becomes "pt". Without a separator the whole code is kept, so "fil" stays "fil" and
    // is not taken for "fi".
    std::string_view language = std::string_view(lower).substr(0, lower.find_first_of("-_."));
    // Chinese alone is split by script or region: "zh-TW" gives ChineseTraditional and "zh_CN"
    // ChineseSimplified. A plain "zh" falls through to the table and gives Chinese.
    if (language == "zh") {
        std::string_view rest = std::string_view(lower).substr(language.size());
        if (rest.find("hant") != std::string_view::npos || rest.find("tw") != std::string_view::npos ||
            rest.find("hk") != std::string_view::npos) {
            return Language::ChineseTraditional;
        }
        if (rest.find("hans") != std::string_view::npos || rest.find("cn") != std::string_view::npos) {
            return Language::ChineseSimplified;
        }
    }
    for (const auto& [name, value] : kCodes) {
        if (name == language) {
            return value;
        }
    }
    return Language::Unknown;
}
