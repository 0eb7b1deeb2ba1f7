/*
 * Fills the profile scene from the `Levels` row of the player's level, the localised names and the
 * saved statistics. `Start` writes the main view, puts the comparison away and then writes the
 * statistics. `ShowFastForward` swaps the two views and refills both comparison columns whenever
 * it opens them. The player data, the dictionary and the save are read through `G::O` without a
 * check, so they must be in place before the component starts. Labels and images whose reference
 * is not set are skipped.
 */
#include "meta/Profile.h"

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/core/Utils.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/PlayerData.h"
#include "foundation/l10n/LocalizationManager.h"
#include "meta/ProgressRules.h"
#include "meta/Windows.h"

#include <fmt/format.h>

namespace {

/// The most garage places a level can have; the comparison clears this many.
constexpr int kMaxGarageSlots = 7;
// Applied to the 56 x 56 places built in `FillColumn`, which makes them about 45 units wide on
// screen.
constexpr float kSlotScale = 0.8f;

void Set(const engine::Handle<engine::Text>& field, const std::string& text) {
    if (field) {
        field->SetText(text);
    }
}

void SetColor(const engine::Handle<engine::Text>& field, engine::Color color) {
    if (field) {
        field->SetColor(color);
    }
}

// An empty path leaves the present sprite alone. `Smile` relies on this: for a quality beyond its
// list it returns an empty path and the image keeps what it showed. A null image is accepted
// because callers pass the result of a component lookup straight in.
void SetSprite(engine::Image* image, const std::string& path) {
    if (!image || path.empty()) {
        return;
    }
    if (auto* assets = image->World().GetSystem<engine::Assets>()) {
        image->SetSprite(assets->Load<engine::Sprite>(path));
    }
}

void Show(const engine::Handle<engine::Object>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

// The `exists` flag decides the result, so a row without a text gives a blank label and not
// whatever `GetText` returned for it. The same blank comes back when there is no localisation
// manager.
template <class Table>
std::string Named(int row) {
    if (!G::O->L10n) {
        return {};
    }
    bool exists = false;
    std::string text = G::O->L10n->GetText<Table>(row, exists);
    return exists ? text : std::string();
}

// The colour covers just the unit word; the number keeps the label's own colour. `FillColumn` puts
// a minus in front of the result for the waiting time.
std::string Seconds(int value) {
    return fmt::format("{} <color #FFB502>{} </color>", value, progress::Text("sec"));
}

// Null when the path leads nowhere or the object there has no text component, so callers must test
// the result.
engine::Text* TextAt(engine::Object& column, const std::string& path) {
    engine::Transform* t = column.transform.Find(path);
    return t ? t->object().GetComponent<engine::Text>() : nullptr;
}

void SetAt(engine::Object& column, const std::string& path, const std::string& text) {
    if (auto* label = TextAt(column, path)) {
        label->SetText(text);
    }
}

}  // namespace

void Profile::Start() {
    UpdateWindowData();
    ShowFastForward(false);
    UpdateStatistics();
}

// Qualities count from 1 and the list from 0: quality 3 takes `colors[2]`. Raising the value to at
// least 1 before subtracting keeps 0 from wrapping to a huge index, so 0 and 1 share the first
// entry. A quality past the end of the list is white.
engine::Color Profile::QualityColor(int quality) const {
    const size_t k = size_t(std::max(1, quality) - 1);
    return k < colors.size() ? colors[k] : engine::Color(1, 1, 1, 1);
}

std::string Profile::Smile(int quality) const {
    const size_t k = size_t(std::max(1, quality) - 1);
    return k < smiles.size() ? smiles[k] : std::string();
}

void Profile::UpdateWindowData() {
    PlayerData& player = *G::O->PlayerData;
    // The player's level must have a row here, since its fields are read directly below.
    const auto row = G::O->Dictionary->GetRowData<DictTypes::Levels>(player.level);
    Set(level, Named<L10nTypes::Levels_names>(player.level));
    SetSprite(avatarImage.Get(), "icons/player/" + row->player_pic);
    Set(carMaxPrice, Brenn::Utils::FormatNumber(row->max_price, 3, ".") + "$");
    Set(carMaxYear, std::to_string(row->max_year));
    Set(garageTitle, Named<L10nTypes::Garage_names>(player.level));
    SetSprite(garageImage.Get(), "icons/garages/" + row->garage_pic);
    Set(breakingsFindSpeed, Seconds(row->searching_speed));
    SetSprite(breakingsFindQualityImage.Get(), Smile(row->searching_level));
    // Quality 0 borrows the name of row 1, in step with the first face and colour that `Smile` and
    // `QualityColor` choose for it.
    Set(breakingsFindQuality, Named<L10nTypes::Searching_level>(std::max(1, row->searching_level)));
    SetColor(breakingsFindQuality, QualityColor(row->searching_level));
    if (garageSpace) {
        // Places are found by name and a missing one is skipped. With a `garage_size` of 3, places
        // 1 to 3 get the free colour and 4 to 7 the locked one.
        for (int k = 1; k <= kMaxGarageSlots; ++k) {
            engine::Transform* slot = garageSpace->transform.Find(std::to_string(k));
            auto* image = slot ? slot->object().GetComponent<engine::Image>() : nullptr;
            if (!image) {
                continue;
            }
            SetSprite(image, garageIcon);
            image->SetColor(k <= row->garage_size ? freeSlotColor : lockedSlotColor);
        }
    }
    Set(sparePartsDiscount, fmt::format("-{}%", row->discount));

    const auto next =
        progress::NextLevelOf(G::O->Dictionary->GetTableData<DictTypes::Levels>(), player.level, player.exp);
    if (next.top) {
        Set(nextLevel, progress::Text("profile_top_level"));
        if (xpToNextLevel) {
            xpToNextLevel->object().SetActive(false);
        }
    } else {
        Set(nextLevel, Named<L10nTypes::Levels_names>(next.level));
        if (xpToNextLevel) {
            // Switched on again explicitly, because an earlier fill at the highest level may have
            // hidden it.
            xpToNextLevel->object().SetActive(true);
            xpToNextLevel->SetText(fmt::format("{} <color #FFB502>{}</color>",
                                               progress::Text("profile_xp_to_go"),
                                               Brenn::Utils::FormatNumber(next.xpToGo, 3, ".")));
        }
    }
    Show(compareButton, !next.top);
}

// Reads the save anew on each call; the numbers on screen do not follow the save by themselves.
void Profile::UpdateStatistics() {
    DataManager& save = *G::O->Metrics;
    Set(sold, progress::GeneralNumber(save.GetVariable("stat_sales").number));
    Set(soldWithProfit, progress::GeneralNumber(save.GetVariable("stat_successful_sales").number));
    Set(moneyEarned, progress::GeneralNumber(save.GetVariable("stat_earned_money").number));
    Set(breakingsRepaired, progress::GeneralNumber(save.GetVariable("stat_fixes").number));
}

void Profile::ShowFastForward(bool show) {
    PlayerData& player = *G::O->PlayerData;
    // At the highest level a request for the comparison is turned into a request for the main
    // view, so the blocks below never show a comparison without a next level.
    if (show &&
        progress::NextLevelOf(G::O->Dictionary->GetTableData<DictTypes::Levels>(), player.level, player.exp)
            .top) {
        show = false;
    }
    Show(nextLevelBlock, !show);
    Show(statistics, !show);
    Show(fastForwardBlock, show);
    if (show) {
        UpdateFastForwardWindow();
    }
}

void Profile::UpdateFastForwardWindow() {
    const int current = G::O->PlayerData->level;
    bool exists = false;
    const auto now = G::O->Dictionary->GetRowData<DictTypes::Levels>(current);
    // `exists` guards the right-hand column: without a row for the following level it is left as
    // it was.
    const auto next = G::O->Dictionary->GetRowData<DictTypes::Levels>(current + 1, exists);
    if (fastForwardCurrent) {
        FillColumn(*fastForwardCurrent, *now, false);
    }
    if (fastForwardNext && exists) {
        FillColumn(*fastForwardNext, *next, true);
    }
}

// Both columns go through here, so they must share the same child paths; a path that is not found
// leaves its line out and the others are still written.
void Profile::FillColumn(engine::Object& column, const DictTypes::Levels& row, bool next) {
    SetAt(column, "1/Value", std::to_string(row.max_year));
    SetAt(column, "2/Value", Brenn::Utils::FormatNumber(row.max_price, 3, ".") + "$");
    SetAt(column, "3/Value", Seconds(row.searching_speed));
    const int quality = next && row.searching_level == 0 ? 1 : row.searching_level;
    if (engine::Transform* smile = column.transform.Find("4/Container/Smile")) {
        SetSprite(smile->object().GetComponent<engine::Image>(), Smile(quality));
    }
    if (auto* value = TextAt(column, "4/Container/Value")) {
        value->SetColor(QualityColor(quality));
        value->SetText(Named<L10nTypes::Searching_level>(std::max(1, quality)));
    }
    if (engine::Transform* group = column.transform.Find("5/Container/Space Group")) {
        // Renamed as well, so that a second fill in the same frame does not find the old places.
        const std::vector<engine::Transform*> old = group->children();
        // The loop walks a copy of the child list, so destroying children cannot upset the
        // iteration.
        for (engine::Transform* child : old) {
            child->object().name.clear();
            World().Destroy(child->object());
        }
        // Unlike the main view, which dims the places a level lacks, a column holds just the
        // places it has: a `garage_size` of 4 builds four lit images. The old ones must be gone
        // first, or the places of two fills would add up.
        for (int k = 1; k <= row.garage_size; ++k) {
            engine::Object& slot = World().CreateObject(std::to_string(k), &group->object());
            auto& rt = engine::RectTransform::Of(slot);
            rt.SetSizeDelta({56, 56});
            auto& image = slot.AddComponent<engine::Image>();
            image.SetPreserveAspect(true);
            image.raycastTarget = false;
            SetSprite(&image, garageIcon);
            image.SetColor(freeSlotColor);
            slot.transform.SetLocalScale(engine::Vec3(kSlotScale, kSlotScale, 1));
        }
    }
    SetAt(column, "6/Value", fmt::format("-{}%", row.discount));
    SetAt(column, "7/Value", "-" + Seconds(row.waiting_time));
}

// Points the handles at the clone's own objects after the window is copied. A new handle field has
// to be added here too, or the copy keeps referring to the original's object.
void Profile::RemapReferences(const engine::CloneMap& map) {
    map.Remap(avatarImage);
    for (auto* h : {&level, &carMaxPrice, &carMaxYear, &breakingsFindSpeed, &breakingsFindQuality,
                    &garageTitle, &sparePartsDiscount, &nextLevel, &xpToNextLevel, &sold, &soldWithProfit,
                    &moneyEarned, &breakingsRepaired}) {
        map.Remap(*h);
    }
    map.Remap(breakingsFindQualityImage);
    map.Remap(garageImage);
    for (auto* h : {&garageSpace, &nextLevelBlock, &statistics, &fastForwardBlock, &fastForwardCurrent,
                    &fastForwardNext, &compareButton}) {
        map.Remap(*h);
    }
}
