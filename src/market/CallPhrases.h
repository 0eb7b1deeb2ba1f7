// The lines of the call dialogs: a random row of a phrase table, and the table pairs whose variant
// follows the other party's sex (1 = a man's lines).
#pragma once

#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/l10n/LocalizationManager.h"
#include "market/CallRules.h"

#include <string>

namespace Torvane::Calls {

/// A row drawn from 1..the row count of T, both included; "" when there are no texts or no rows.
template <class T>
std::string Phrase(engine::World& world) {
    if (!G::O || !G::O->L10n) {
        return {};
    }
    const int rows = G::O->L10n->GetRowsNumber<T>();
    if (rows < 1) {
        return {};
    }
    return G::O->L10n->GetText<T>(world.random().Range(1, rows + 1));
}

/// The man's table when `sex` is 1, else the woman's.
template <class Man, class Woman>
std::string Phrase(engine::World& world, int sex) {
    return sex == 1 ? Phrase<Man>(world) : Phrase<Woman>(world);
}

/// A seller's discount answer in the seller's voice.
std::string DiscountPhrase(engine::World& world, DiscountLine line, int sex);

/// A `Generic` text by key; the key itself without the text service.
std::string Text(const std::string& key);

}  // namespace Torvane::Calls
