// The controller of the "Profile" scene: what the player's level gives (newest cars and highest
// prices offered, scan time and quality, the garage and its places, the parts discount), what the
// next level brings and the player's statistics; a second view sets this level beside the next one.
// Both are filled from the `Levels` row of the level and the saved statistics.
//
// At the highest level there is no next row: the next-level line says so, the experience line is
// hidden and the comparison button is off.
//
// The comparison's columns hold seven rows found by path: "1/Value" year, "2/Value" price,
// "3/Value" scan time, "4/Container/Smile" and "4/Container/Value" scan quality,
// "5/Container/Space Group" garage places, "6/Value" discount, "7/Value" the buyers' waiting time.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "foundation/data/DictTypes.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
}  // namespace engine

class Profile final : public engine::ComponentOf<Profile> {
public:
    engine::Handle<engine::Image> avatarImage;
    engine::Handle<engine::Text> level, carMaxPrice, carMaxYear, breakingsFindSpeed, breakingsFindQuality;
    engine::Handle<engine::Image> breakingsFindQualityImage, garageImage;
    engine::Handle<engine::Text> garageTitle, sparePartsDiscount, nextLevel, xpToNextLevel;
    /// Holds the garage-place images named "1", "2", ...
    engine::Handle<engine::Object> garageSpace;
    engine::Handle<engine::Text> sold, soldWithProfit, moneyEarned, breakingsRepaired;
    engine::Handle<engine::Object> nextLevelBlock, statistics, fastForwardBlock, fastForwardCurrent,
        fastForwardNext;
    /// The button that opens the comparison; off at the highest level.
    engine::Handle<engine::Object> compareButton;
    /// By scan quality − 1.
    std::vector<engine::Color> colors;
    std::vector<std::string> smiles;
    /// A lit garage place, and one the level does not have.
    std::string garageIcon = "ui/garage-slot";
    engine::Color freeSlotColor{1, 1, 1, 1};
    engine::Color lockedSlotColor{1, 1, 1, 0.15f};

    void UpdateWindowData();
    void ShowFastForward(bool show);
    void UpdateFastForwardWindow();
    void UpdateStatistics();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    void FillColumn(engine::Object& column, const DictTypes::Levels& row, bool next);
    engine::Color QualityColor(int quality) const;
    std::string Smile(int quality) const;
};
