// The languages a device can report, numbered as the text database and the settings know them. The
// name of a member is also the name of its text column. The game ships English and Russian texts.
#pragma once

#include <optional>
#include <string_view>

enum class Language {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

std::string_view LanguageName(Language language);
std::optional<Language> LanguageFromName(std::string_view name);
/// The language of a locale code as a device or the command line gives it ("en", "ru_RU", "pt-BR",
/// "zh-Hant"); Unknown for anything else, an empty code included.
Language LanguageFromCode(std::string_view code);
