/*
 * Each lookup asks the localisation service when there is one and otherwise falls back to the key,
 * the dictionary's own name or, for a level, an empty string.
 */
#include "market/MarketTexts.h"

#include "foundation/core/Global.h"
#include "foundation/l10n/LocalizationManager.h"

namespace market {

namespace {

LocalizationManager* L10n() {
    return G::O ? G::O->L10n.Get() : nullptr;
}

}  // namespace

std::string Text(const std::string& key) {
    auto* l10n = L10n();
    return l10n ? l10n->GetText(key) : key;
}

std::string CarName(const DictTypes::Cars& car) {
    auto* l10n = L10n();
    // The text table is keyed by the model's own id; `car_name_text_id` is an unused column.
    return l10n && car.id > 0 ? l10n->GetText<L10nTypes::Cars>(car.id) : car.car_name;
}

std::string BreakageName(const DictTypes::Breakage& breakage) {
    auto* l10n = L10n();
    return l10n ? l10n->GetText<L10nTypes::Breakage>(breakage.id) : breakage.name;
}

// Levels count from 1 and the last row is included: with 30 rows, 30 has a name, while 0 and 31
// give an empty string.
std::string LevelName(int level) {
    auto* l10n = L10n();
    if (!l10n || level <= 0 || level > l10n->GetRowsNumber<L10nTypes::Levels_names>()) {
        return {};
    }
    return l10n->GetText<L10nTypes::Levels_names>(level);
}

}  // namespace market
