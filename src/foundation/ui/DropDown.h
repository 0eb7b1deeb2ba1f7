// A drop-down whose choice is kept in a `Variables` key of the save ("filter_year", "filter_price").
//
// `SelectController` sits on the drop-down; its options are `DropDownItem`s under
// `dropdownOptionsContainer`, each with the value it stands for. At start the controller shows the
// option of the saved value (truncated to a whole number): its selector, its selected colour and its
// image, and its text in `currentValue`. Clicking an option chooses it the same way, stores its value
// and closes the list 0.3 s later. No option for the saved value leaves every option unchosen and
// `currentValue` as it was.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace engine {
class Text;
}

class SelectController final : public engine::ComponentOf<SelectController> {
public:
    /// Shows the chosen option's text in its text field.
    engine::Handle<engine::Object> currentValue;
    /// The options panel, with the animations "DropDownShow" and "DropDownHide".
    engine::Handle<engine::Object> dropdownOptions;
    /// The parent of the option objects.
    engine::Handle<engine::Object> dropdownOptionsContainer;
    int selectedIndex = 0;
    /// The save key of the choice; empty keeps nothing.
    std::string varName;

    /// Shows the option of the saved value.
    void UpdateValue();
    /// Opens the panel, or plays its hiding and closes it 0.5 s later.
    void toggleOptions();
    void inactivateOptionsBlock();
    /// Called after every choice; does nothing here.
    void UpdateDate();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
};

class DropDownItem final : public engine::ComponentOf<DropDownItem> {
public:
    /// The value stored when this option is chosen.
    int indexValue = 0;
    engine::Handle<SelectController> dropDown;
    /// Shown while the option is chosen.
    engine::Handle<engine::Object> selector;
    /// The option's text; its object carries a SimpleLocalization with the text's key.
    engine::Handle<engine::Text> variantText;
    engine::Color selectedColor;
    engine::Color unselectedColor;

    /// Bound to the option's button.
    void onClick();
    void closeVariants();
    /// The option's looks: selector, text colour and image.
    void Show(bool chosen, engine::Color textColor);

    void RemapReferences(const engine::CloneMap& map) override;
};
