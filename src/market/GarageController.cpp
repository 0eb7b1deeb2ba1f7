/*
 * Runs the garage list, the car search, the diagnostics scan and the list of found faults, with
 * windowType choosing which of them an instance serves. Start prepares the window, and for a scan
 * Update then moves the progress bar and triggers the stages one after another. The lists are
 * rebuilt from the saved tables, so changes are written to the save first and rendered afterwards.
 * The selected car, the kind of diagnostics and the seller come in through the shared Variables,
 * which must be set before the scan scene starts.
 */
#include "market/GarageController.h"

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/PlayerData.h"
#include "foundation/ui/UiSound.h"
#include "foundation/ui/WindowUIE.h"
#include "market/CarBlock.h"
#include "market/CarSearch.h"
#include "market/DiagnosticsPartBlock.h"
#include "market/MarketTexts.h"
#include "market/RewardedVideo.h"
#include "market/SearchUnlock.h"

#include <spdlog/spdlog.h>

#include <algorithm>

using namespace engine;

namespace {

// Both are offsets added to a local position: the first when the hand is put on a card's button,
// the second after it has moved to the locked place.
const Vec2 kHandOnCard{-90, -325};
const Vec2 kHandOnLock{-90, 525};
// Stands for "no level found" in the garage list, and in the search for a level to unlock it is
// the bound that level ids must stay below.
constexpr int kNoLevel = 9999;

int SavedInt(const char* key) {
    return static_cast<int>(G::O->Metrics->GetVariable(key).number);
}

// The saved number passes through FilterKey before use, since the result serves as an index into
// the filter tables.
int SavedFilter(const char* key) {
    return garage::FilterKey(G::O->Metrics->GetVariable(key).number, key);
}

// A picture that can't be loaded leaves the image as it was and logs a warning; a missing image is
// skipped silently.
void SetSprite(Image* image, World& world, const std::string& path) {
    if (!image) {
        return;
    }
    auto* assets = world.GetSystem<Assets>();
    if (auto sprite = assets ? assets->TryLoad<Sprite>(path) : nullptr) {
        image->SetSprite(sprite);
    } else {
        spdlog::warn("GarageController: no picture '{}'", path);
    }
}

}  // namespace

void GarageController::Start() {
    // The filter tables are copied before the switch because the shop branch may need them at
    // once: StartSearch renders, and an empty result reads both.
    for (int k = 0; k < int(garage::kYearFilter.size()); ++k) {
        yearFliter[k] = garage::kYearFilter[size_t(k)];
        priceFliter[k] = garage::kPriceFilter[size_t(k)];
    }
    switch (windowType) {
        case WindowType::Garage:
            if (garageContents) {
                renderGarageCars();
            }
            if (G::O->Variables->needToShowRate) {
                // Cleared before the window is tried, so the request is used up even when there is
                // no canvas or template to show it with.
                G::O->Variables->needToShowRate = false;
                if (Object* canvas = Canvas(); canvas && World().HasTemplate("wnd_Rate")) {
                    if (auto* window = World().Instantiate("wnd_Rate", canvas).GetComponent<WindowUIE>()) {
                        window->Open();
                    }
                }
            }
            break;
        case WindowType::Shop:
            if (shopContents) {
                if (SearchPriceText) {
                    SearchPriceText->SetText(std::to_string(searchPrice));
                }
                // Opening the shop runs a new search, with its charge and its replacement of the
                // stored offers, just as the search button does.
                StartSearch(false);
            }
            break;
        case WindowType::Diagnostics:
            // Update picks these texts by a stage index from 0, while the text keys count from 1:
            // index 0 holds "stage_1".
            for (int k = 0; k < garage::kStages; ++k) {
                progressStatusName[size_t(k)] = market::Text("stage_" + std::to_string(k + 1));
            }
            // Sell means a buyer's tools examine the player's own car; the other kinds use the
            // player's tools.
            if (G::O->Variables->diagnosticsType == Variables::DiagnosticsType::Sell) {
                StartBotDiagnostics();
            } else {
                StartPlayerDiagnostics();
            }
            break;
        case WindowType::Breakages:
            renderBreakages();
            break;
        default:
            // A controller on a card (the locked place) only carries its text.
            return;
    }
    // Comes last because rendering the garage may already have opened a tutorial popup, and
    // TutorialCheck then does nothing.
    TutorialCheck();
}

// Looks for the nearest ancestor that has both the name and the Canvas component, starting with
// this object. Failing that, it takes what the world finds under that name, which may be null, so
// callers check.
Object* GarageController::Canvas() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (t->object().name == "Canvas" && t->object().GetComponent<engine::Canvas>()) {
            return &t->object();
        }
    }
    return World().Find("Canvas");
}

void GarageController::ClearChildren(Object& parent) {
    auto children = parent.transform.children();
    // A card may be the caller (a cancelled sale rebuilds its own list), so cards are switched off
    // at once, which takes them out of the layout, and destroyed at the end of the frame.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Object& child = (*it)->object();
        child.SetActive(false);
        World().Destroy(child);
    }
}

void GarageController::ClickSound() {
    PlayUiSound("button-press");
}

void GarageController::onSaleClick() {
    G::O->SceneLoader->Load("CarSearch");
}

void GarageController::onProfileClick() {
    G::O->SceneLoader->Load("Profile");
}

void GarageController::onGarageClick() {
    G::O->SceneLoader->Load("YourCars");
}

void GarageController::onSearchClick() {
    StartSearch(false);
}

void GarageController::onUnlockSearchClick() {
    StartSearch(true);
}

// Replaces the stored offers with a new set and redraws the shop. With skipFilters the saved
// filters are still read, but Bounds is told to pass over them.
void GarageController::StartSearch(bool skipFilters) {
    G::O->Variables->selectedCarID = 0;
    PlayerData& player = *G::O->PlayerData;
    DataManager& dictionary = *G::O->Dictionary;
    DataManager& metrics = *G::O->Metrics;
    // The level is held between 1 and levelLimit, so that the row lookup stays inside the table:
    // with a limit of 30, a level of 0 reads row 1 and a level of 35 reads row 30.
    const int level = std::max(player.level, 1);
    auto levelRow = dictionary.GetRowData<DictTypes::Levels>(std::min(level, player.levelLimit));
    garage::SearchRequest request;
    request.bounds = garage::Bounds(levelRow->max_year, levelRow->max_price, SavedFilter("filter_year"),
                                    SavedFilter("filter_price"), skipFilters);
    request.searchItems = searchItems;
    request.skyboxes = Skyboxes;
    // The offers are complete before the transaction opens, which leaves only the writes inside
    // it.
    auto offers = garage::MakeOffers(dictionary, request, World().random());
    // The charge, the old offers and the new ones go together or not at all.
    metrics.InTransaction([&] {
        if (player.energy >= searchPrice) {
            player.changeEnergy(-searchPrice);
        }
        // The ids are gathered first and deleted in one call, so the table isn't changed while it
        // is being walked.
        std::vector<int> old;
        for (auto& row : metrics.GetTableData<MetricsTypes::Search>()) {
            old.push_back(row->id);
        }
        metrics.DeleteTableData<MetricsTypes::Search>(old);
        for (auto& offer : offers) {
            metrics.AddRowData(offer);
        }
    });
    // Rendering reads the Search table and not the local list, so it has to follow the
    // transaction.
    renderSearchCars();
}

// Rebuilds the whole list in a fixed order: owned cars, free places, then one locked place if a
// higher level offers more room. On the way it picks at most one card for the tutorial hand.
void GarageController::renderGarageCars() {
    if (!garageContents) {
        return;
    }
    print("renderGarageCars : " + object().name);
    ClearChildren(*garageContents);
    // The old hand went with the cleared cards, but destruction waits for the end of the frame.
    // Without this reset the handle could still look alive below and the old hand would be moved
    // to the new locked card.
    placedHand = {};
    const bool check = SavedInt("skip_tutorial") != 1;
    const bool done3 = SavedInt("tutorial_step3") != 0;
    const bool done4 = SavedInt("tutorial_step4") != 0;
    bool repairHand = false, sellHand = false;
    Handle<Object> handAnchor;
    int count = 0;
    for (auto& row : G::O->Metrics->GetTableData<MetricsTypes::Garage>()) {
        Object& card = World().Instantiate(carPrefab, garageContents.Get());
        card.transform.SetLocalScale(Vec3(1));
        auto& block = *card.GetComponent<CarBlock>();
        // Init receives only the kind of list, so the car id and the mode have to be set on the
        // block beforehand.
        block.carID = row->id;
        block.listMode = true;
        block.Init(false);
        ++count;
        // The first card that suits an unfinished step wins, and later cards are skipped. With
        // both steps open the first car decides: faults lead to the repair hand, none to the sell
        // hand. With step 3 done, cars with faults are passed over until one has a brCount of 0.
        if (check && !(done3 && done4) && !repairHand && !sellHand) {
            repairHand = !done3 && block.brCount > 0;
            sellHand = !done4 && block.brCount == 0;
            if ((repairHand || sellHand) && World().HasTemplate(handPrefab)) {
                Object* host = repairHand ? block.repairButton.Get() : block.sellButton.Get();
                if (host) {
                    Object& hand = World().Instantiate(handPrefab, host);
                    hand.transform.SetLocalPosition(hand.transform.localPosition() + Vec3(kHandOnCard, 0));
                    placedHand = hand.handle();
                }
                handAnchor = block.repairButton;
            }
        }
    }
    // The popup opens once, after the loop, and ShowTutorial records that, so that Start doesn't
    // open a second one.
    if (repairHand) {
        ShowTutorial(3);
    } else if (sellHand) {
        ShowTutorial(4);
    }

    DataManager& dictionary = *G::O->Dictionary;
    // The places come from the row of the player's current level. With a garage_size of 5 and 2
    // cars, the loop below adds 3 buy cards; a full garage gets none.
    const int size = dictionary.GetRowData<DictTypes::Levels>(G::O->PlayerData->level)->garage_size;
    for (int k = count; k < size; ++k) {
        World().Instantiate(buyCarPrefab, garageContents.Get()).transform.SetLocalScale(Vec3(1));
    }
    // Finds the lowest level id whose garage is larger than the present one. Taking the minimum
    // makes the order of the table irrelevant.
    int minLevel = kNoLevel;
    for (auto& level : dictionary.GetTableData<DictTypes::Levels>()) {
        if (level->garage_size > size) {
            minLevel = std::min(minLevel, level->id);
        }
    }
    print("minLevel: " + std::to_string(minLevel));
    // At the largest garage size there is no locked place, and the hand, if there is one, stays on
    // its button.
    if (minLevel != kNoLevel) {
        Object& locked = World().Instantiate(lockedCarPrefab, garageContents.Get());
        locked.transform.SetLocalScale(Vec3(1));
        std::string text = market::Text("available_level");
        // Only the first "@@1" is replaced; a text without the mark is shown as it stands.
        if (auto at = text.find("@@1"); at != std::string::npos) {
            text.replace(at, 3, std::to_string(minLevel));
        }
        // The locked card carries a GarageController of its own, used here just to reach its text.
        if (auto* controller = locked.GetComponent<GarageController>();
            controller && controller->textObject) {
            controller->textObject->SetText(text);
        }
        if (placedHand) {
            // The cards have only just joined the list: lay it out, so that the button stands where
            // the player will see it before the hand is pinned there.
            if (auto* ui = World().GetSystem<UiSystem>()) {
                ui->RebuildLayout(RectTransform::Of(*garageContents));
            }
            // The order matters. The new parent is set first, then the world position is taken
            // from the anchor button, and the local offset is added last; setting the position
            // after the offset would wipe it out.
            placedHand->transform.SetParent(&locked.transform, false);
            if (handAnchor) {
                placedHand->transform.SetPosition(handAnchor->transform.position());
            }
            placedHand->transform.SetLocalPosition(placedHand->transform.localPosition() +
                                                   Vec3(kHandOnLock, 0));
        }
    }
}

// Draws one card for each stored offer, or a single unlock card when the search found nothing.
// Besides the shop window, it relies on the filter tables that Start copies.
void GarageController::renderSearchCars() {
    if (!shopContents) {
        return;
    }
    print("renderGarageCars : " + object().name);
    ClearChildren(*shopContents);
    const auto offers = G::O->Metrics->GetTableData<MetricsTypes::Search>();
    for (auto& row : offers) {
        Object& card = World().Instantiate(carPrefab, shopContents.Get());
        card.transform.SetLocalScale(Vec3(1));
        auto& block = *card.GetComponent<CarBlock>();
        block.carID = row->id;
        block.listMode = true;
        block.randomCamera = true;
        block.Init(true);
    }
    if (!offers.empty()) {
        return;
    }
    // Only the lower ends of the two filters matter here: the question is from which level on such
    // cars come within reach.
    const int yearMin = yearFliter[SavedFilter("filter_year")].min;
    const int priceMin = priceFliter[SavedFilter("filter_price")].min;
    int found = 0;
    for (auto& level : G::O->Dictionary->GetTableData<DictTypes::Levels>()) {
        // Both limits must lie strictly above the filter's lower ends. With lower ends of 2000 and
        // 10000, a level with max_year 2005 and max_price 10000 doesn't qualify, while one with
        // 2005 and 12000 does. The lowest id that passes is kept, and 0 means none so far.
        if (level->id < kNoLevel && level->max_year > yearMin && level->max_year > 0 &&
            level->max_price > priceMin && level->max_price > 0 && (found == 0 || level->id < found)) {
            found = level->id;
        }
    }
    Object& unlock = World().Instantiate(unlockSearchPrefab, shopContents.Get());
    unlock.transform.SetLocalScale(Vec3(1));
    if (auto* block = unlock.GetComponent<SearchUnlock>(); block && block->levelName) {
        // With no suitable level the name is emptied, so the text of the template doesn't remain
        // on the card.
        block->levelName->SetText(found ? market::LevelName(found) : std::string());
    }
}

// The rebuild is put off by the delay and applies to the garage window alone; on other windows the
// call does nothing.
void GarageController::UpdateGarageWithDelay(float delay) {
    if (windowType == WindowType::Garage && garageContents) {
        Invoke(&GarageController::renderGarageCars, delay);
    }
}

// Redraws each garage window in the world at once. Controllers with another windowType are passed
// over, among them those that only carry a card's text.
void GarageController::RebuildGarageLists(engine::World& world) {
    for (auto* controller : world.FindObjectsOfType<GarageController>()) {
        if (controller->windowType == WindowType::Garage) {
            controller->renderGarageCars();
        }
    }
}

void GarageController::ShowTutorial(int step) {
    Object* canvas = Canvas();
    if (!canvas || !World().HasTemplate("Tutorial")) {
        return;
    }
    // Set only once the canvas and the template are known to be there, so a popup that couldn't be
    // made doesn't block a later TutorialCheck.
    tutorialShown = true;
    Object& popup = World().Instantiate("Tutorial", canvas);
    if (auto* window = popup.GetComponent<WindowUIE>()) {
        window->Open();
    }
    for (auto& component : popup.components()) {
        // The popup's logic is found by its interface, so this code depends on no concrete popup
        // class. Each component that implements it is given the step.
        if (auto* steps = dynamic_cast<market::IStepPopup*>(component.get())) {
            steps->InitPopup(step);
        }
    }
}

void GarageController::TutorialCheck() {
    if (tutorialShown || SavedInt("skip_tutorial") == 1) {
        return;
    }
    const int step = SavedInt("tutorial_current_step");
    // Steps 3 and 4 are absent here because renderGarageCars opens them, as they depend on the
    // cars in the list.
    if (step == 1 || step == 5) {
        ShowTutorial(step);
    }
}

// Loads the selected car from the Search table for an offer or from the Garage table for an owned
// car. Both lists are emptied first, so after an early return the stages still run but find no
// faults.
void GarageController::LoadCarForScan(bool searchRow) {
    breakagesList.clear();
    breakagesKnown.clear();
    const int id = G::O->Variables->selectedCarID;
    if (id <= 0) {
        return;
    }
    std::string faults, known;
    bool exists = false;
    if (searchRow) {
        auto row = G::O->Metrics->GetRowData<MetricsTypes::Search>(id, exists);
        if (!row) {
            return;
        }
        currentCarDictId = row->dict_car_id;
        faults = row->breakages;
        known = row->found_breakages;
    } else {
        auto row = G::O->Metrics->GetRowData<MetricsTypes::Garage>(id, exists);
        if (!row) {
            return;
        }
        currentCarDictId = row->dict_car_id;
        faults = row->breakages;
        known = row->found_breakages;
    }
    // Ids without a row in the Breakage table are dropped here, so detectBreakageType works on
    // complete rows only.
    for (int faultId : garage::ParseIdList(faults)) {
        bool found = false;
        if (auto b = G::O->Dictionary->GetRowData<DictTypes::Breakage>(faultId, found)) {
            breakagesList.push_back(*b);
        }
    }
    // Earlier finds are loaded as well, because SaveKnown writes the whole list back: starting
    // from an empty one would erase them.
    breakagesKnown = garage::ParseIdList(known);
    if (CarBlockObject) {
        CarBlockObject->carID = id;
        CarBlockObject->listMode = true;
        CarBlockObject->Init(searchRow);
    }
}

// Sets up a scan with the player's own tools, keeping the best one for each stage, and takes the
// scan time from the player's level.
void GarageController::StartPlayerDiagnostics() {
    if (diagnosticsAvatarBackImage) {
        diagnosticsAvatarBackImage->SetColor(Color(97 / 255.f, 207 / 255.f, 231 / 255.f, 1));
    }
    returnInitiated = false;
    if (diagnosticsContents) {
        ClearChildren(*diagnosticsContents);
    }
    // One slot for each tool type, with type 1 in slot 0. Level 0 and an empty tool mean that the
    // stage has nothing to work with.
    toolsLevels.assign(garage::kStages, 0);
    toolsData.assign(garage::kStages, DictTypes::Tools{});
    for (auto& owned : G::O->Metrics->GetTableData<MetricsTypes::Tools>()) {
        bool exists = false;
        auto tool = G::O->Dictionary->GetRowData<DictTypes::Tools>(owned->tool_id, exists);
        // The type becomes an index just below, so tools outside 1 to kStages must be skipped
        // before that.
        if (!tool || tool->type < 1 || tool->type > garage::kStages) {
            continue;
        }
        const size_t slot = size_t(tool->type - 1);
        // A higher level replaces the tool in the slot and an equal one doesn't. Owned tools of
        // one type with levels 1, 3 and 2 leave level 3 in place.
        if (tool->level > toolsLevels[slot]) {
            toolsLevels[slot] = tool->level;
            toolsData[slot] = *tool;
        }
    }
    auto level = G::O->Dictionary->GetRowData<DictTypes::Levels>(G::O->PlayerData->level);
    SetSprite(diagnosticsBuyerAvatar.Get(), World(), "icons/player/" + level->player_pic);
    // Despite its name the value is used as a duration: Update divides the elapsed seconds by it,
    // so a larger number makes a slower scan.
    diagnosticsTimeTotal = float(level->searching_speed);
    if (diagnosticsProgress) {
        diagnosticsProgress->SetFillAmount(0);
    }
    LoadCarForScan(G::O->Variables->diagnosticsType == Variables::DiagnosticsType::Buy);
}

// Sets up a scan of the player's car with a buyer's tools, whose levels are rolled anew each time
// from the contact's type. The scan time isn't set here, so the component's own value applies.
void GarageController::StartBotDiagnostics() {
    returnInitiated = false;
    if (diagnosticsContents) {
        ClearChildren(*diagnosticsContents);
    }
    toolsLevels.clear();
    toolsData.clear();
    const int sellerId = G::O->Variables->selectedSellerID;
    bool exists = false;
    auto contact =
        sellerId > 0 ? G::O->Metrics->GetRowData<MetricsTypes::Sellers>(sellerId, exists) : nullptr;
    // Without a contact every slot stays empty: the stages run and find nothing.
    for (int k = 0; k < garage::kStages; ++k) {
        // Rolled for each stage even without a contact, so the shared generator advances by the
        // same number of draws either way.
        const int a = World().random().Range(1, 101);
        const int level = contact ? garage::BuyerToolLevel(contact->type, a) : 0;
        toolsLevels.push_back(level);
        toolsData.emplace_back();
        print("TOOL " + std::to_string(k) + " LEVEL: " + std::to_string(level));
    }
    if (contact) {
        SetSprite(diagnosticsBuyerAvatar.Get(), World(), "icons/faces/" + std::to_string(contact->img));
    }
    for (auto& tool : G::O->Dictionary->GetTableData<DictTypes::Tools>()) {
        for (int k = 0; k < garage::kStages; ++k) {
            // Slots and levels were settled above; this pass fetches the matching tool rows. The
            // check for a level above 0 keeps a slot without a tool empty.
            if (tool->level > 0 && tool->type == k + 1 && tool->level == toolsLevels[size_t(k)]) {
                toolsData[size_t(k)] = *tool;
            }
        }
    }
    if (diagnosticsProgress) {
        diagnosticsProgress->SetFillAmount(0);
    }
    // The car being sold is the player's own, so it is read from the Garage table.
    LoadCarForScan(false);
}

// Turns elapsed time into a fill from 0 to 1 and runs the stages crossed since the last frame.
// With a total of 10 s, a frame that brings the time to 2.5 s gives 0.25. Once the stored value
// reaches 1 the method has nothing more to do.
void GarageController::Update() {
    if (windowType != WindowType::Diagnostics || progressPrevValue >= 1) {
        return;
    }
    timeFromSceneStart += World().time().deltaTime;
    const float fill = std::min(timeFromSceneStart / diagnosticsTimeTotal, 1.f);
    if (diagnosticsProgress) {
        diagnosticsProgress->SetFillAmount(fill);
    }
    // One long frame can cross several stages, so they are handled in a loop. Stages count from 0
    // for texts and tool slots, while fault types count from 1, hence the added one.
    for (int stage : garage::StagesBetween(progressPrevValue, fill)) {
        ShowStage(stage);
        detectBreakageType(stage + 1);
    }
    // Stored after the loop, since it is the start of the next frame's interval; set earlier, the
    // interval would be empty and no stage would run.
    progressPrevValue = fill;
}

void GarageController::ShowStage(int stage) {
    if (diagnosticsProgressText) {
        diagnosticsProgressText->SetText(progressStatusName[size_t(stage)]);
    }
    // An id of 0 marks the empty tool that fills a slot by default. The size check covers a list
    // that hasn't been filled.
    const bool hasTool = size_t(stage) < toolsData.size() && toolsData[size_t(stage)].id != 0;
    const DictTypes::Tools tool = hasTool ? toolsData[size_t(stage)] : DictTypes::Tools{};
    SetSprite(diagnosticsToolImage.Get(), World(),
              "icons/tools/" + (hasTool ? tool.icon : std::string("empty")));
    if (diagnosticsSuccessPercent) {
        diagnosticsSuccessPercent->SetText(std::to_string(hasTool ? tool.performance : 0) + "%");
    }
    if (diagnosticsToolAction) {
        diagnosticsToolAction->SetText(market::Text(hasTool ? "using" : "no_tool"));
    }
}

// Runs one stage's search: faults of this type get a card if the slot holds a working tool, and
// new ones are added to the known list. The last stage also schedules the return to the call.
void GarageController::detectBreakageType(int type) {
    print("detectBreakageType: " + std::to_string(type));
    const size_t slot = size_t(type - 1);
    const bool hasTool = slot < toolsData.size() && toolsData[slot].id != 0;
    bool added = false;
    for (const auto& fault : breakagesList) {
        if (fault.type != type || !hasTool) {
            continue;
        }
        const auto& tool = toolsData[slot];
        print("DETECTING BREAKAGE " + std::to_string(fault.id) + " WITH TOOL " + std::to_string(tool.id) +
              " WITH PERFORMANCE " + std::to_string(tool.performance));
        if (tool.performance < 1) {
            continue;
        }
        if (diagnosticsContents) {
            Object& card = World().Instantiate(diagPartPrefab, diagnosticsContents.Get());
            card.transform.SetLocalScale(Vec3(1));
            if (auto* block = card.GetComponent<DiagnosticsPartBlock>()) {
                block->Init(fault.id, currentCarDictId);
            }
        }
        // A fault known from an earlier scan still gets its card above, but it isn't entered twice
        // and causes no write.
        if (std::find(breakagesKnown.begin(), breakagesKnown.end(), fault.id) == breakagesKnown.end()) {
            breakagesKnown.push_back(fault.id);
            added = true;
        }
    }
    // Saved once per stage, however many faults it brought to light.
    if (added) {
        SaveKnown();
    }
    // This runs even if nothing was found or the tool is missing, so the scan comes to an end
    // regardless. The flag keeps the return from being scheduled twice, and both start methods
    // reset it.
    if (type == garage::kStages && !returnInitiated) {
        returnInitiated = true;
        Invoke(&GarageController::returnToSeller, garage::kReturnDelay);
    }
}

// Writes the full list of known faults into the car's row. The table must be the one
// LoadCarForScan read from, Garage for a sale and Search otherwise, because the same id may name
// different cars in the two.
void GarageController::SaveKnown() {
    const std::string text = garage::WriteIdList(breakagesKnown);
    const int id = G::O->Variables->selectedCarID;
    bool exists = false;
    if (G::O->Variables->diagnosticsType == Variables::DiagnosticsType::Sell) {
        if (auto row = G::O->Metrics->GetRowData<MetricsTypes::Garage>(id, exists)) {
            // The row is copied, changed in one field and written back whole, so its other fields
            // keep their values.
            auto copy = *row;
            copy.found_breakages = text;
            G::O->Metrics->UpdateRowData(copy);
        }
    } else if (auto row = G::O->Metrics->GetRowData<MetricsTypes::Search>(id, exists)) {
        auto copy = *row;
        copy.found_breakages = text;
        G::O->Metrics->UpdateRowData(copy);
    }
    print("brFoundString: " + text);
}

void GarageController::returnToSeller() {
    // Set before the scene is looked up, so the scan counts as completed even when there is no
    // scene to go back to.
    G::O->Variables->buyerDiagnosticsCompleted = true;
    const bool selling = G::O->Variables->diagnosticsType == Variables::DiagnosticsType::Sell;
    const std::string scene = selling ? "IncomingCall" : "OutgoingCall";
    if (!World().scenes.Find(scene)) {
        spdlog::warn("GarageController: there is no scene \"{}\" to return to", scene);
        return;
    }
    G::O->SceneLoader->Load(scene);
}

// Lists the faults already found on an owned car, without a scan. The cards are the same as in
// diagnostics, but the price is hidden and the repair button shown.
void GarageController::renderBreakages() {
    if (diagnosticsContents) {
        ClearChildren(*diagnosticsContents);
    }
    breakagesKnown.clear();
    const int id = G::O->Variables->selectedCarID;
    if (id <= 0) {
        return;
    }
    bool exists = false;
    auto row = G::O->Metrics->GetRowData<MetricsTypes::Garage>(id, exists);
    if (!row) {
        return;
    }
    currentCarDictId = row->dict_car_id;
    if (CarBlockObject) {
        CarBlockObject->carID = id;
        CarBlockObject->listMode = true;
        CarBlockObject->Init(false);
    }
    // Only found_breakages is read, so faults the player hasn't discovered don't appear here.
    for (int faultId : garage::ParseIdList(row->found_breakages)) {
        breakagesKnown.push_back(faultId);
        if (!diagnosticsContents) {
            continue;
        }
        Object& card = World().Instantiate(diagPartPrefab, diagnosticsContents.Get());
        card.transform.SetLocalScale(Vec3(1));
        if (auto* block = card.GetComponent<DiagnosticsPartBlock>()) {
            block->Init(faultId, currentCarDictId);
            // The two switches follow Init, which fills in the price text whether or not its block
            // is shown.
            if (block->priceBlock) {
                block->priceBlock->SetActive(false);
            }
            if (block->repairButton) {
                block->repairButton->SetActive(true);
            }
        }
    }
}

// Points the handles of a cloned controller at the clone's own objects. They are grouped by type,
// as each loop needs pointers of one type; a new handle field has to be added here as well, or the
// copy keeps the old target.
void GarageController::RemapReferences(const CloneMap& map) {
    for (auto* h : {&garageContents, &shopContents, &diagnosticsContents}) {
        map.Remap(*h);
    }
    for (auto* h : {&textObject, &SearchPriceText, &diagnosticsProgressText, &diagnosticsSuccessPercent,
                    &diagnosticsToolAction}) {
        map.Remap(*h);
    }
    for (auto* h : {&diagnosticsProgress, &diagnosticsToolImage, &diagnosticsBuyerAvatar,
                    &diagnosticsAvatarBackImage}) {
        map.Remap(*h);
    }
    map.Remap(CarBlockObject);
    map.Remap(placedHand);
}
