/*
 * Builds the text once, at start, so later changes to the key, prefix or postfix do not reach the
 * field.
 */
#include "foundation/l10n/SimpleLocalization.h"

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/l10n/LocalizationManager.h"

void SimpleLocalization::Start() {
    if (GenericKey.empty() || !G::O) {
        return;
    }
    if (auto* text = object().GetComponent<engine::Text>()) {
        text->SetText(prefix + G::O->L10n->GetText(GenericKey) + postfix);
    }
}
