/*
 * Maps a language to its text column and registers the text tables with the data layer.
 */
#include "foundation/l10n/L10nTypes.h"

#include "foundation/data/DataTypes.h"

namespace L10nTypes {

// The pointer refers to a member of this row and is valid only as long as the row. Null means
// there is no such column, which differs from an empty cell. A new language needs a member, its
// columns and a case here.
const std::string* LocalizedType::Text(Language language) const {
    switch (language) {
        case Language::English:
            return &English;
        case Language::Russian:
            return &Russian;
        default:
            return nullptr;
    }
}

// A newly declared text table has to be added to this list too.
void RegisterTypes() {
    DataTypes::Register<
        Generic, Breakage, Cars, Tools, Tools_premium_description, Fixes_costs, Levels_names, Searching_level,
        Garage_names, Sellers_groupe_types, Hello_phrase_part1, Hello_phrase_part2, First_answer_m,
        First_answer_w, Ask_for_discount_1, Ask_for_discount_2, Ask_for_discount_3, Ask_for_condition,
        Ask_for_carcheck, Carcheck_yes, Carcheck_no, Condition_bad, Condition_super, Disco_answer_1m,
        Disco_answer_2m, Disco_answer_3m, Disco_answer_4m, Disco_answer_1w, Disco_answer_2w, Disco_answer_3w,
        Disco_answer_4w, No_disco_answer_1m, No_disco_answer_1w, No_disco_answer_2m, No_disco_answer_2w,
        Yes_purchase_m, Yes_purchase_w, No_purchase_m, No_purchase_w>("L10nTypes");
}

}  // namespace L10nTypes
