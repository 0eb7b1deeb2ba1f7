// The text database's tables (`l10n.bytes`, read only): one row per text id and one text column per
// language the game ships, named after the language. `Generic` rows are also found by their `key`.
// The phrase tables hold the lines of the call dialogs, numbered 1..N without gaps so that a random id
// in that range always exists; `_m` and `_w` are the lines of a man and of a woman.
#pragma once

#include "foundation/data/DataType.h"
#include "foundation/l10n/Language.h"

namespace L10nTypes {

using engine::sql::Column;

/// The base of every text table.
struct LocalizedType : DataType {
    std::string English;
    std::string Russian;

    /// The cell of `language`, or nullptr when the tables have no column for it.
    const std::string* Text(Language language) const;
};

/// A text table that adds nothing to the language columns.
template <class Self>
struct TextTable : LocalizedType {
    static constexpr auto Columns() {
        return std::tuple{Column("id", &Self::id), Column("English", &Self::English),
                          Column("Russian", &Self::Russian)};
    }
};

/// The general interface texts, found by key.
struct Generic : LocalizedType {
    static constexpr std::string_view kTableName = "Generic";
    std::string key;

    static constexpr auto Columns() {
        return std::tuple{Column("id", &Generic::id), Column("English", &Generic::English),
                          Column("Russian", &Generic::Russian), Column("key", &Generic::key)};
    }
};

// The tables without a key, each declared with its table name.
#define TORVANE_TEXT_TABLE(Name)                              \
    struct Name : TextTable<Name> {                           \
        static constexpr std::string_view kTableName = #Name; \
    }
TORVANE_TEXT_TABLE(Breakage);
TORVANE_TEXT_TABLE(Cars);
TORVANE_TEXT_TABLE(Tools);
TORVANE_TEXT_TABLE(Tools_premium_description);
TORVANE_TEXT_TABLE(Fixes_costs);
TORVANE_TEXT_TABLE(Levels_names);
TORVANE_TEXT_TABLE(Searching_level);
TORVANE_TEXT_TABLE(Garage_names);
TORVANE_TEXT_TABLE(Sellers_groupe_types);
TORVANE_TEXT_TABLE(Hello_phrase_part1);
TORVANE_TEXT_TABLE(Hello_phrase_part2);
TORVANE_TEXT_TABLE(First_answer_m);
TORVANE_TEXT_TABLE(First_answer_w);
TORVANE_TEXT_TABLE(Ask_for_discount_1);
TORVANE_TEXT_TABLE(Ask_for_discount_2);
TORVANE_TEXT_TABLE(Ask_for_discount_3);
TORVANE_TEXT_TABLE(Ask_for_condition);
TORVANE_TEXT_TABLE(Ask_for_carcheck);
TORVANE_TEXT_TABLE(Carcheck_yes);
TORVANE_TEXT_TABLE(Carcheck_no);
TORVANE_TEXT_TABLE(Condition_bad);
TORVANE_TEXT_TABLE(Condition_super);
TORVANE_TEXT_TABLE(Disco_answer_1m);
TORVANE_TEXT_TABLE(Disco_answer_2m);
TORVANE_TEXT_TABLE(Disco_answer_3m);
TORVANE_TEXT_TABLE(Disco_answer_4m);
TORVANE_TEXT_TABLE(Disco_answer_1w);
TORVANE_TEXT_TABLE(Disco_answer_2w);
TORVANE_TEXT_TABLE(Disco_answer_3w);
TORVANE_TEXT_TABLE(Disco_answer_4w);
TORVANE_TEXT_TABLE(No_disco_answer_1m);
TORVANE_TEXT_TABLE(No_disco_answer_1w);
TORVANE_TEXT_TABLE(No_disco_answer_2m);
TORVANE_TEXT_TABLE(No_disco_answer_2w);
TORVANE_TEXT_TABLE(Yes_purchase_m);
TORVANE_TEXT_TABLE(Yes_purchase_w);
TORVANE_TEXT_TABLE(No_purchase_m);
TORVANE_TEXT_TABLE(No_purchase_w);
#undef TORVANE_TEXT_TABLE

/// Enters the classes above, in this order, as the namespace "L10nTypes".
void RegisterTypes();

}  // namespace L10nTypes
