/*
 * Start runs the public Localize once; other code can call it again after changing genericTextID.
 */
#include "foundation/l10n/Localizator.h"

#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/l10n/LocalizationManager.h"

#include <spdlog/spdlog.h>

void Localizator::Start() {
    Localize();
}

void Localizator::Localize() {
    engine::Text* text = textMesh();
    LocalizationManager* l10n = G::O ? G::O->L10n.Get() : nullptr;
    if (genericTextID.empty() || !text || !l10n) {
        return;
    }
    try {
        // The lookup runs first, so when it throws, SetText is not reached and the old text stays.
        text->SetText(l10n->GetText(genericTextID));
    } catch (const LocalizationManagerException&) {
        spdlog::warn("'{}': No localized text for key '{}'", object().name, genericTextID);
    }
}
