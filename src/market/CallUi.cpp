/*
 * Each call looks up the text or image component on the object afresh, and an object without that
 * component is left as it was.
 */
#include "market/CallUi.h"

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Torvane::Calls::Ui {

void SetText(const engine::Handle<engine::Object>& field, const std::string& text) {
    if (!field) {
        return;
    }
    if (auto* label = field->GetComponent<engine::Text>()) {
        label->SetText(text);
    }
}

void SetPicture(const engine::Handle<engine::Object>& image, const std::string& path) {
    if (!image) {
        return;
    }
    auto* picture = image->GetComponent<engine::Image>();
    auto* assets = image->World().GetSystem<engine::Assets>();
    // The sprite is loaded only when there is an image to show it; without an asset system the old
    // picture stays.
    if (picture && assets) {
        picture->SetSprite(assets->Load<engine::Sprite>(path));
    }
}

void Show(const engine::Handle<engine::Object>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace Torvane::Calls::Ui
