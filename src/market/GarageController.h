// The one controller of the four market screens; its window type, set by the scene, picks the role:
//
// - Garage ("YourCars"): the player's cars as cards, the free places, the next locked place, and the
//   tutorial's pointing hand on the first car to repair or sell.
// - Shop ("CarSearch"): a new search on every entry, charged in energy when the player can pay, and
//   the offers as cards; an empty result shows the block that unlocks a search beyond the level.
// - Diagnostics ("CarDiagnostics"): the four-stage scan of the selected car by the player's best tools
//   (buying) or a buyer's drawn tools (selling); every new find goes into the car row's known faults,
//   and 3 s after the last stage begins the game returns to the call.
// - Breakages ("CarBreakages"): the known faults of a garage car, each with its repair button.
//
// The scene builds the screen, sets the references and the tunables; the rules live in GarageRules.h
// and CarSearch.h. Every start also checks the tutorial.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/BrennBehavior.h"
#include "foundation/data/DictTypes.h"
#include "market/GarageRules.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class CarBlock;

class GarageController final : public engine::ComponentOf<GarageController, BrennBehavior> {
public:
    enum class WindowType {
        Garage = 0,
        Shop = 1,
        Sell = 2,
        BuyCarBlock = 3,
        CarBlock = 4,
        Other = 5,
        Diagnostics = 6,
        Breakages = 7
    };

    WindowType windowType = WindowType::Other;

    // Lists and their card templates.
    engine::Handle<engine::Object> garageContents;
    engine::Handle<engine::Object> shopContents;
    std::string carPrefab = "Car Card";
    std::string buyCarPrefab = "Free Slot Card";
    std::string lockedCarPrefab = "Locked Slot Card";
    std::string unlockSearchPrefab = "Search Unlock Card";
    std::string handPrefab = "Hand With Animation";
    /// The text of a locked-slot card.
    engine::Handle<engine::Text> textObject;

    // The search.
    int searchPrice = 1;
    engine::Handle<engine::Text> SearchPriceText;
    int searchItems = 6;
    std::map<int, garage::FilterRange> yearFliter;
    std::map<int, garage::FilterRange> priceFliter;
    /// Backdrop names; each is the decimal id an offer stores as `dict_backstage_id`.
    std::vector<std::string> Skyboxes;

    // The scan and the fault list.
    engine::Handle<engine::Object> diagnosticsContents;
    std::string diagPartPrefab = "Diagnostics Part Card";
    engine::Handle<::CarBlock> CarBlockObject;
    engine::Handle<engine::Image> diagnosticsProgress;
    engine::Handle<engine::Text> diagnosticsProgressText;
    engine::Handle<engine::Image> diagnosticsToolImage;
    engine::Handle<engine::Text> diagnosticsSuccessPercent;
    engine::Handle<engine::Text> diagnosticsToolAction;
    engine::Handle<engine::Image> diagnosticsBuyerAvatar;
    engine::Handle<engine::Image> diagnosticsAvatarBackImage;
    float diagnosticsTimeTotal = 5;
    float timeFromSceneStart = 0;
    std::array<std::string, 4> progressStatusName{};
    float progressPrevValue = -1;
    std::vector<int> toolsLevels;
    std::vector<DictTypes::Tools> toolsData;
    std::vector<DictTypes::Breakage> breakagesList;
    std::vector<int> breakagesKnown;
    int currentCarDictId = 0;
    bool returnInitiated = false;

    // Bound to buttons.
    void ClickSound();
    void onSaleClick();
    void onProfileClick();
    void onGarageClick();
    void onSearchClick();
    void onUnlockSearchClick();

    void StartSearch(bool skipFilters);
    void renderGarageCars();
    void renderSearchCars();
    void UpdateGarageWithDelay(float delay);
    void ShowTutorial(int step);
    void TutorialCheck();

    void StartPlayerDiagnostics();
    void StartBotDiagnostics();
    void detectBreakageType(int type);
    void returnToSeller();
    void renderBreakages();

    /// Every garage list of the open scenes, rebuilt now.
    static void RebuildGarageLists(engine::World& world);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Object* Canvas() const;
    void ClearChildren(engine::Object& parent);
    void LoadCarForScan(bool searchRow);
    void SaveKnown();
    void ShowStage(int stage);
    engine::Handle<engine::Object> placedHand;
    // A screen shows one tutorial step per visit: the garage list raising the counter to the closing
    // step must not stack the closing popup over the step it has just opened.
    bool tutorialShown = false;
};
