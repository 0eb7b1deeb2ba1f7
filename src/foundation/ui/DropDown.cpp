/*
 * Keeps the displayed value, the option rows and a metrics variable in step. At start the
 * controller reads the variable and marks the matching option. A click works the other way: the
 * option updates the rows, the displayed text and the variable, then closes the list through the
 * controller's toggleOptions.
 */
#include "foundation/ui/DropDown.h"

#include "engine/animation/Animation.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/l10n/LocalizationManager.h"
#include "foundation/l10n/SimpleLocalization.h"

#include <vector>

namespace {
constexpr float kHideTime = 0.5f;
constexpr float kCloseDelay = 0.3f;

// Looks at direct children only, in their order in the hierarchy, so an option nested deeper is
// not found. A null parent gives an empty list.
std::vector<DropDownItem*> OptionsUnder(const engine::Object* parent) {
    std::vector<DropDownItem*> items;
    if (parent) {
        for (engine::Transform* child : parent->transform.children()) {
            if (auto* item = child->object().GetComponent<DropDownItem>()) {
                items.push_back(item);
            }
        }
    }
    return items;
}

void PlayClip(engine::Object& panel, const char* clip) {
    if (auto* animation = panel.GetComponent<engine::Animation>()) {
        animation->Play(clip);
    }
}

void ShowText(const engine::Handle<engine::Object>& field, const std::string& text) {
    if (field) {
        if (auto* t = field->GetComponent<engine::Text>()) {
            t->SetText(text);
        }
    }
}
}  // namespace

void SelectController::Start() {
    UpdateValue();
}

void SelectController::UpdateValue() {
    if (varName.empty() || !G::O) {
        return;
    }
    // The cast drops any fraction. When no option has this value, all are shown unselected and the
    // displayed text is left alone; when two share it, both are marked and the later one's text
    // stays.
    const int value = static_cast<int>(G::O->Metrics->GetVariable(varName).number);
    for (DropDownItem* item : OptionsUnder(dropdownOptionsContainer.Get())) {
        if (item->indexValue != value) {
            item->Show(false, item->unselectedColor);
            continue;
        }
        item->Show(true, item->selectedColor);
        // The text is looked up from the option's key instead of copied from its field, so it does
        // not depend on the option's own Start having run. Its prefix and postfix are not
        // included.
        auto* key =
            item->variantText ? item->variantText->object().GetComponent<SimpleLocalization>() : nullptr;
        if (key) {
            ShowText(currentValue, G::O->L10n->GetText(key->GenericKey));
        }
    }
}

void SelectController::toggleOptions() {
    if (!dropdownOptions) {
        return;
    }
    if (dropdownOptions->activeSelf()) {
        PlayClip(*dropdownOptions, "DropDownHide");
        // The panel is switched off half a second later, leaving time for the hide clip. Until
        // then it still counts as active.
        Invoke(&SelectController::inactivateOptionsBlock, kHideTime);
    } else {
        dropdownOptions->SetActive(true);
        PlayClip(*dropdownOptions, "DropDownShow");
    }
}

void SelectController::inactivateOptionsBlock() {
    if (dropdownOptions) {
        dropdownOptions->SetActive(false);
    }
}

void SelectController::UpdateDate() {}

void SelectController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(currentValue);
    map.Remap(dropdownOptions);
    map.Remap(dropdownOptionsContainer);
}

void DropDownItem::Show(bool chosen, engine::Color textColor) {
    if (selector) {
        selector->SetActive(chosen);
    }
    if (variantText) {
        variantText->SetColor(textColor);
    }
    if (auto* image = object().GetComponent<engine::Image>()) {
        image->SetEnabled(chosen);
    }
}

void DropDownItem::onClick() {
    SelectController* controller = dropDown.Get();
    if (!controller) {
        return;
    }
    controller->selectedIndex = indexValue;
    Show(true, selectedColor);
    engine::Transform* parent = transform().parent();
    for (DropDownItem* other : OptionsUnder(parent ? &parent->object() : nullptr)) {
        if (other != this) {
            // The siblings take the clicked option's unselectedColor, whereas UpdateValue uses
            // each option's own.
            other->Show(false, unselectedColor);
        }
    }
    if (variantText) {
        ShowText(controller->currentValue, variantText->text());
    }
    if (!controller->varName.empty() && G::O) {
        G::O->Metrics->SetVariable(controller->varName, indexValue);
    }
    controller->UpdateDate();
    // After a click at 0 s the hide clip starts at 0.3 s and the panel goes inactive at 0.8 s.
    Invoke(&DropDownItem::closeVariants, kCloseDelay);
}

void DropDownItem::closeVariants() {
    // The handle is read again because the controller may have gone during the delay.
    if (auto* controller = dropDown.Get()) {
        controller->toggleOptions();
    }
}

void DropDownItem::RemapReferences(const engine::CloneMap& map) {
    map.Remap(dropDown);
    map.Remap(selector);
    map.Remap(variantText);
}
