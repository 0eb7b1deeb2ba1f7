/*
 * Picks the pair of phrase tables for a seller's discount answer and leaves the random row to
 * Phrase; it also fetches single texts by key.
 */
#include "market/CallPhrases.h"

namespace Torvane::Calls {

using namespace L10nTypes;

std::string DiscountPhrase(engine::World& world, DiscountLine line, int sex) {
    // Without a default case, compiler warnings can point out a newly added line that has no
    // tables. A value outside the enum yields an empty string.
    switch (line) {
        case DiscountLine::Disco1:
            return Phrase<Disco_answer_1m, Disco_answer_1w>(world, sex);
        case DiscountLine::Disco2:
            return Phrase<Disco_answer_2m, Disco_answer_2w>(world, sex);
        case DiscountLine::Disco3:
            return Phrase<Disco_answer_3m, Disco_answer_3w>(world, sex);
        case DiscountLine::Disco4:
            return Phrase<Disco_answer_4m, Disco_answer_4w>(world, sex);
        case DiscountLine::NoDisco1:
            return Phrase<No_disco_answer_1m, No_disco_answer_1w>(world, sex);
        case DiscountLine::NoDisco2:
            return Phrase<No_disco_answer_2m, No_disco_answer_2w>(world, sex);
    }
    return {};
}

std::string Text(const std::string& key) {
    // Both the global object and its text service may be absent.
    if (!G::O || !G::O->L10n) {
        return key;
    }
    return G::O->L10n->GetText(key);
}

}  // namespace Torvane::Calls
