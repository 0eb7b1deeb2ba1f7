// The drop-down that keeps its choice in the save, and the components that put keyed texts in place.
#include "UiServices.h"
#include "engine/ui/Text.h"
#include "foundation/l10n/Localizator.h"
#include "foundation/l10n/SimpleLocalization.h"
#include "foundation/ui/DropDown.h"

#include <gmock/gmock.h>

namespace fui {
namespace {

const engine::Color kChosen{1, 0.7f, 0, 1};
const engine::Color kOther{0.6f, 0.65f, 0.7f, 1};

class DropDownTest : public UiServices {
protected:
    /// A year filter with options 0, 1 and 2 (texts "Any year", "Since 2005", "Since 2015"), built
    /// and started over a save that holds `saved` under "filter_year".
    void Build(float saved) {
        // The save and the texts must be there before the first frame, when the controller reads
        // its variable and the options look up their labels.
        StartServices({{"filter_year", saved, std::nullopt}},
                      {{"year_any", "Any year"}, {"year_2005", "Since 2005"}, {"year_2015", "Since 2015"}});
        engine::Object& root = Element("YearFilter", *canvas, {540, 1500}, {400, 100});
        select = &root.AddComponent<SelectController>();
        select->varName = "filter_year";
        // This text stays on show when no option matches the saved value.
        engine::Object& value = Label("Value", root, "Year");
        engine::Object& panel = Element("Options", root, {540, 1200}, {400, 400});
        engine::Object& container = Element("List", panel, {540, 1200}, {400, 400});
        select->currentValue = &value;
        select->dropdownOptions = &panel;
        select->dropdownOptionsContainer = &container;
        const char* keys[] = {"year_any", "year_2005", "year_2015"};
        for (int i = 0; i < 3; ++i) {
            // The options stand 100 apart, at heights 1300, 1200 and 1100.
            engine::Object& option =
                Element("Option" + std::to_string(i), container, {540, 1300.f - 100 * i});
            auto& item = option.AddComponent<DropDownItem>();
            item.indexValue = i;
            item.dropDown = select;
            item.selector = &world.CreateObject("Selector", &option);
            item.selectedColor = kChosen;
            item.unselectedColor = kOther;
            engine::Object& label = Label("Label", option);
            item.variantText = label.GetComponent<engine::Text>();
            // The label starts without a text; the localization fills it from the key, and the
            // chosen option's text is what the closed drop-down shows.
            label.AddComponent<SimpleLocalization>().GenericKey = keys[i];
            items.push_back(&item);
        }
        // Runs the start of the components made above, which applies the saved choice to the
        // options and to the shown value.
        Frames(1);
    }
    std::string Shown() const { return select->currentValue->GetComponent<engine::Text>()->text(); }
    // A choice shows in three places: the selector object, the text colour and the option's image.
    // NotChosen() is not the plain opposite, since it wants all three reversed, so an option left
    // half changed fails both checks.
    static bool Chosen(const DropDownItem& item) {
        return item.selector->activeSelf() && item.variantText->color() == kChosen &&
               item.object().GetComponent<engine::Image>()->enabled();
    }
    static bool NotChosen(const DropDownItem& item) {
        return !item.selector->activeSelf() && item.variantText->color() == kOther &&
               !item.object().GetComponent<engine::Image>()->enabled();
    }

    // Plain pointers to components that belong to the world's objects; the fixture does not delete
    // them.
    SelectController* select = nullptr;
    std::vector<DropDownItem*> items;
};

TEST_F(DropDownTest, TheSavedValueTruncatedPicksTheOptionShownAtStart) {
    // 2.7 is cut to 2 and picks the last option; rounding would give 3, which no option has.
    Build(2.7f);
    EXPECT_TRUE(NotChosen(*items[0]));
    EXPECT_TRUE(NotChosen(*items[1]));
    EXPECT_TRUE(Chosen(*items[2]));
    EXPECT_EQ(Shown(), "Since 2015");
    EXPECT_EQ(items[1]->variantText->text(), "Since 2005") << "each option shows its own text";
}

TEST_F(DropDownTest, NoOptionForTheSavedValueChoosesNoneAndLeavesTheValueShown) {
    // The indices end at 2, so 7 matches nothing. It is not clamped to the nearest option, and
    // every option must be unselected rather than left as it was built.
    Build(7);
    for (auto* item : items) {
        EXPECT_TRUE(NotChosen(*item)) << item->object().name;
    }
    EXPECT_EQ(Shown(), "Year");
}

TEST_F(DropDownTest, ClickingAnOptionChoosesAndStoresItThenClosesTheList) {
    Build(2);
    select->toggleOptions();  // already open: hides after its animation
    // Allows half a second for the closing animation, with two frames to spare. Opening again
    // needs no such wait: the panel is active as soon as toggleOptions() returns.
    Frames(int(0.5f / kFrame) + 2);
    EXPECT_FALSE(select->dropdownOptions->activeSelf());
    select->toggleOptions();
    EXPECT_TRUE(select->dropdownOptions->activeSelf());

    items[1]->onClick();
    // The index, the options, the shown text and the stored variable all change within the click;
    // only the closing of the list takes time.
    EXPECT_EQ(select->selectedIndex, 1);
    EXPECT_TRUE(Chosen(*items[1]));
    EXPECT_TRUE(NotChosen(*items[0]));
    EXPECT_TRUE(NotChosen(*items[2]));
    EXPECT_EQ(Shown(), "Since 2005");
    EXPECT_EQ(G::O->Metrics->GetVariable("filter_year").number, 1.f);
    Frames(int(0.3f / kFrame) + 2);
    // About 0.3 s after the click the panel is still active; roughly half a second later it must
    // be gone.
    EXPECT_TRUE(select->dropdownOptions->activeSelf()) << "closing plays first";
    Frames(int(0.5f / kFrame) + 2);
    EXPECT_FALSE(select->dropdownOptions->activeSelf());
}

TEST_F(DropDownTest, TextComponentsPutKeyedTextsInPlace) {
    // Starts the services directly instead of through Build(), as no drop-down is needed and the
    // keys are different ones.
    StartServices({}, {{"sold", "Sold"}, {"min", "min"}});
    engine::Object& sold = Label("Sold", *canvas, "-");
    sold.AddComponent<Localizator>().genericTextID = "sold";
    engine::Object& missing = Label("Missing", *canvas, "kept");
    // A key without a text leaves the label as it was and logs a line naming the object and the
    // key, so the object's name matters to the check below.
    missing.AddComponent<Localizator>().genericTextID = "no_such_key";
    engine::Object& minutes = Label("Minutes", *canvas);
    auto& affixed = minutes.AddComponent<SimpleLocalization>();
    affixed.GenericKey = "min";
    // The affixes are joined to the text as they are, so the space after the 5 has to be part of
    // the prefix: "5 " + "min" + "." gives "5 min.".
    affixed.prefix = "5 ";
    affixed.postfix = ".";
    Frames(1);

    EXPECT_EQ(sold.GetComponent<engine::Text>()->text(), "Sold");
    EXPECT_EQ(missing.GetComponent<engine::Text>()->text(), "kept");
    EXPECT_TRUE(log.Contains("'Missing': No localized text for key 'no_such_key'"));
    EXPECT_EQ(minutes.GetComponent<engine::Text>()->text(), "5 min.");
}

}  // namespace
}  // namespace fui
