/*
 * Fills a car card from one database row and carries out what its buttons ask. Init and InitMeta
 * take the photos first and then run UpdateCard, which picks FillOffer or FillGarage by
 * isSearchBlock; each copies the row into the card and sets the blocks and buttons anew. Code that
 * wants a block shown otherwise must act after Init, as ShowGarageCar does. Update only runs the
 * sale countdown on screen, while the button handlers change the save, the shared variables or the
 * player's energy.
 */
#include "market/CarBlock.h"

#include "engine/scene/Routine.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/PlayerData.h"
#include "foundation/l10n/LocalizationManager.h"
#include "foundation/ui/Transition.h"
#include "foundation/ui/WindowUIE.h"
#include "market/GarageController.h"
#include "market/GarageRules.h"
#include "market/MarketTexts.h"
#include "market/RewardedVideo.h"
#include "market/SellCar.h"
#include "market/Utils.h"

#include "market/OutgoingCall.h"

#include <spdlog/spdlog.h>

#include <array>

using namespace engine;

namespace {

// The order matters: pose k is photographed into gallery picture k + 1, so "Front Right" fills
// "CarImage1".
constexpr std::array<const char*, 4> kPoses = {"Front Right", "Front Right 1", "Front Right 2",
                                               "Front Right 3"};
constexpr float kDisabledAlpha = 0.3f;
// StartCall refuses at energy 1 or less, which is the same as less than this cost, so the two must
// change together. A player with 2 can still call and ends at 0.
constexpr int kCallEnergy = 2;

std::string ActiveSceneName(World& world) {
    return world.ActiveScene().name();
}

}  // namespace

void CarBlock::SetActive(Handle<Object>& o, bool active) {
    if (o) {
        o->SetActive(active);
    }
}

CarBlock* CarBlock::On(const Handle<Object>& holder) {
    return holder ? holder->GetComponent<CarBlock>() : nullptr;
}

void CarBlock::ShowOffer(int searchID) {
    carID = searchID;
    listMode = false;
    Init(true);
}

// FillGarage has just set these blocks by the state of the car, so they can be overridden only
// after Init; a later UpdateCard may bring them back.
void CarBlock::ShowGarageCar(int garageID) {
    carID = garageID;
    listMode = false;
    Init(false);
    SetActive(repairBlock, false);
    SetActive(cancelSellButton, false);
    if (breakageCount) {
        breakageCount->SetText("0");
    }
}

// This count lasts until the next UpdateCard, which counts the known faults of the row again.
void CarBlock::ShowFaults(int count) {
    SetActive(breakageBlock, true);
    brCount = count;
    if (breakageCount) {
        breakageCount->SetText(std::to_string(count));
    }
}

void CarBlock::Init(bool isSearch) {
    isSearchBlock = isSearch;
    GenerateCarNew(carID, isSearch);
    UpdateCard();
}

// A null row is replaced by a fresh one, so the steps below can use the pointer. An id set by the
// creator is kept; only a card with carID 0 takes the id of the row.
void CarBlock::InitMeta(std::shared_ptr<MetricsTypes::Garage> row) {
    isSearchBlock = false;
    carMetaData = row ? std::move(row) : std::make_shared<MetricsTypes::Garage>();
    if (carID == 0) {
        carID = carMetaData->id;
    }
    GenerateCarNewMeta(carMetaData);
    UpdateCard();
}

void CarBlock::GenerateCarNew(int id, bool isSearch) {
    if (id == 0 || !carImage) {
        return;
    }
    const char* pose = randomCamera ? kPoses[size_t(World().random().Range(0, 4))] : kPoses[0];
    Torvane::Utils::CreateCarImage(World(), carImageCreator, id, isSearch, *carImage, pose);
    // A list card stops at one photo; only a detail view with a gallery takes the four further
    // shots.
    if (listMode || !carView) {
        return;
    }
    for (size_t k = 0; k < kPoses.size(); ++k) {
        Transform* photo = carView->transform.Find("CarImage" + std::to_string(k + 1));
        if (auto* image = photo ? photo->object().GetComponent<RawImage>() : nullptr) {
            Torvane::Utils::CreateCarImage(World(), carImageCreator, id, isSearch, *image, kPoses[k]);
        }
    }
}

// Keep this in step with GenerateCarNew: the steps are the same, but the studio gets the row
// itself in place of an id.
void CarBlock::GenerateCarNewMeta(const std::shared_ptr<const MetricsTypes::Garage>& row) {
    if (!carImage) {
        return;
    }
    const char* pose = randomCamera ? kPoses[size_t(World().random().Range(0, 4))] : kPoses[0];
    Torvane::Utils::CreateCarImage(World(), carImageCreator, row, *carImage, pose);
    if (listMode || !carView) {
        return;
    }
    for (size_t k = 0; k < kPoses.size(); ++k) {
        Transform* photo = carView->transform.Find("CarImage" + std::to_string(k + 1));
        if (auto* image = photo ? photo->object().GetComponent<RawImage>() : nullptr) {
            Torvane::Utils::CreateCarImage(World(), carImageCreator, row, *image, kPoses[k]);
        }
    }
}

void CarBlock::ShowText(Handle<Text>& field, const std::string& text) {
    if (field) {
        field->SetText(text);
    }
}

void CarBlock::ShowProfit(int value) {
    if (profitValue) {
        profitValue->SetText(garage::FormatProfit(value));
        profitValue->SetColor(value < 0 ? lossColor : gainColor);
    }
}

void CarBlock::UpdateCard() {
    if (isSearchBlock) {
        FillOffer();
    } else {
        FillGarage();
    }
    if (!isSearchBlock) {
        return;
    }
    if (listMode) {
        SetActive(selectPhotoBlock, false);
        SetActive(callButton, true);
        // With no free slot the call button stays visible but faint. Fading and blocking clicks
        // are separate settings, so both are made here, and the canvas group is added when the
        // button has none.
        if (callButton && G::O->PlayerData->getFreeSlots() < 1) {
            auto* group = callButton->GetComponent<CanvasGroup>();
            if (!group) {
                group = &callButton->AddComponent<CanvasGroup>();
            }
            group->alpha = kDisabledAlpha;
            if (auto* button = callButton->GetComponent<Button>()) {
                button->interactable = false;
            }
        }
    } else {
        SetActive(callButton, false);
        SetActive(breakageBlock, brCount > 0);
        SetActive(selectPhotoBlock, true);
    }
}

// A missing row or model is replaced by a default one, so the card is still filled to the end.
void CarBlock::FillOffer() {
    bool exists = false;
    auto row = G::O->Metrics->GetRowData<MetricsTypes::Search>(carID, exists);
    carDataSearch = row ? *row : MetricsTypes::Search{};
    auto car = G::O->Dictionary->GetRowData<DictTypes::Cars>(carDataSearch.dict_car_id, exists);
    const DictTypes::Cars model = car ? *car : DictTypes::Cars{};
    carBasePrice = model.price;
    ShowText(year, std::to_string(carDataSearch.year));
    ShowText(mileage, garage::FormatMoney(carDataSearch.odometer) + " " + market::Text("km"));
    ShowText(carName, market::CarName(model));
    ShowText(priceValue, garage::FormatMoney(carDataSearch.price));
    ShowText(priceText, market::Text("price"));
    SetActive(repairBlock, false);
    SetActive(sellButton, false);
    SetActive(repairButton, false);
    SetActive(cancelSellButton, false);
    SetActive(timerBlock, false);
    SetActive(breakageAlternateBlock, false);
    // Repairs are not counted yet: a model listed at 10000 and offered for 7500 shows 2500.
    const int profit = model.price - carDataSearch.price;
    currentProfitPublic = profit;
    ShowProfit(profit);
    SetActive(profitBlock, true);
    sellerType = carDataSearch.seller_type;
    brCount = int(garage::ParseIdList(carDataSearch.found_breakages).size());
    ShowText(breakageCount, std::to_string(brCount));
}

// A row handed in wins over the stored one. Its dict_car_id tells whether there is one: at 0 the
// row carID is read from the save.
void CarBlock::FillGarage() {
    if (carMetaData && carMetaData->dict_car_id != 0) {
        carDataGarage = *carMetaData;
    } else {
        bool exists = false;
        auto row = carID ? G::O->Metrics->GetRowData<MetricsTypes::Garage>(carID, exists) : nullptr;
        carDataGarage = row ? *row : MetricsTypes::Garage{};
    }
    brCount = int(garage::ParseIdList(carDataGarage.found_breakages).size());
    bool exists = false;
    auto car = G::O->Dictionary->GetRowData<DictTypes::Cars>(carDataGarage.dict_car_id, exists);
    const DictTypes::Cars model = car ? *car : DictTypes::Cars{};
    carBasePrice = model.price;
    ShowText(year, std::to_string(carDataGarage.year));
    ShowText(mileage, garage::FormatMoney(carDataGarage.odometer) + " " + market::Text("km"));
    ShowText(carName, market::CarName(model));
    ShowText(priceValue, garage::FormatMoney(carDataGarage.price));
    ShowText(spentRepair, garage::FormatMoney(carDataGarage.money_spent));
    SetActive(callButton, false);
    SetActive(selectPhotoBlock, !listMode);
    // Without a set sale price the list price stands in. Only the card's copy changes; the save is
    // not written.
    if (carDataGarage.final_price == 0) {
        carDataGarage.final_price = model.price;
    }
    // A final price of 9000 for a car bought at 6000 with 1200 spent on repairs gives 1800.
    const int profit = carDataGarage.final_price - carDataGarage.price - carDataGarage.money_spent;
    currentProfitPublic = profit;
    ShowProfit(profit);

    const std::string scene = ActiveSceneName(World());
    const bool inGarage = scene == "YourCars";
    // The blocks go back to a plain state first, because the card can be filled again after its
    // row has changed and the branches below switch only what differs.
    SetActive(repairButton, false);
    SetActive(breakageAlternateBlock, false);
    SetActive(sellButton, false);
    SetActive(repairBlock, true);
    for (auto* o : {&year, &mileage}) {
        if (*o) {
            (*o)->object().SetActive(true);
        }
    }
    SetActive(yearIcon, true);
    SetActive(mileageIcon, true);
    const bool forSale = carDataGarage.sale_time > 0;
    // A car not yet for sale gets the sell button only without known faults. With faults, the
    // garage scene swaps year and mileage for the fault count and the repair button; in other
    // scenes neither button shows.
    if (!forSale) {
        if (brCount == 0) {
            SetActive(sellButton, true);
        } else if (inGarage) {
            SetActive(repairBlock, false);
            SetActive(breakageAlternateBlock, true);
            ShowText(breakageAlternateText,
                     market::Text("br_number") + ": <color=#FF500B>" + std::to_string(brCount) + "</color>");
            SetActive(repairButton, true);
            for (auto* o : {&year, &mileage}) {
                if (*o) {
                    (*o)->object().SetActive(false);
                }
            }
            SetActive(yearIcon, false);
            SetActive(mileageIcon, false);
        }
    }
    if (carDataGarage.sale_time < 1) {
        SetActive(cancelSellButton, false);
        SetActive(timerBlock, false);
        showSaleTimer = false;
    } else {
        SetActive(cancelSellButton, true);
        SetActive(timerBlock, true);
        showSaleTimer = true;
        ShowText(priceValue, garage::FormatMoney(carDataGarage.final_price));
        SetActive(repairBlock, false);
        // The subtraction comes before the conversion: a float near a present-day Unix time moves
        // in steps of 128 seconds, while the small difference can count down smoothly.
        timeLeft = float(carDataGarage.sale_time - World().UnixNow());
        timeLeftInt = int(timeLeft);
        ShowText(timerTextValue, std::to_string(std::max(0, timeLeftInt)));
    }
    // The leading colons pick the class; inside CarBlock the plain name means the method SellCar.
    const bool inSalePopup = World().FindObjectOfType<::SellCar>() != nullptr;
    if (inSalePopup) {
        SetActive(sellButton, false);
        SetActive(repairBlock, brCount > 0);
    }
    SetActive(profitBlock, true);
    ShowText(priceText, market::Text(forSale || inSalePopup ? "block_sell_price" : "block_expenses"));
    // This comes last so that it overrides the sale branch: outside the garage scene there is no
    // countdown or cancel button, and Update has nothing to do.
    if (!inGarage) {
        SetActive(cancelSellButton, false);
        SetActive(timerBlock, false);
        showSaleTimer = false;
    }
}

// The text is rewritten only when the whole second changes, and not below zero. The countdown
// touches no row, so running out here does not itself end the sale.
void CarBlock::Update() {
    if (!showSaleTimer) {
        return;
    }
    timeLeft -= World().time().deltaTime;
    if (int(timeLeft) != timeLeftInt) {
        timeLeftInt = int(timeLeft);
        if (timeLeftInt >= 0) {
            ShowText(timerTextValue, std::to_string(timeLeftInt));
        }
    }
}

void CarBlock::Bounce(Text& text) {
    text.transform().SetLocalScale(Vec3(1));
    StartRoutine(Transition::Bounce(text.transform(), 0.18f, 0.08f, 0.5f));
}

// The text rises 90 units in 0.9 seconds while it fades: at 0.45 seconds it is 45 units up with
// alpha 0.5. Position and colour are noted before the first step for the reset at the end.
Routine CarBlock::FlyUp(Handle<Text> text) {
    auto* rect = text->object().GetComponent<RectTransform>();
    const Vec2 home = rect ? rect->anchoredPosition() : Vec2(0);
    const Color colour = text->color();
    constexpr float kTime = 0.9f;
    for (float t = 0; t < kTime; t += World().time().deltaTime) {
        // The text may be destroyed while the routine waits for the next frame, so the handle is
        // checked again before each use.
        if (!text) {
            co_return;
        }
        if (rect) {
            rect->SetAnchoredPosition(home + Vec2(0, 90 * t / kTime));
        }
        text->SetColor(colour.WithAlpha(1 - t / kTime));
        co_await NextFrame();
    }
    if (text) {
        text->SetText("");
        text->SetColor(colour);
        if (rect) {
            rect->SetAnchoredPosition(home);
        }
    }
}

void CarBlock::UpdatePrice(int value) {
    if (priceValue) {
        priceValue->SetText(garage::FormatMoney(value));
        Bounce(*priceValue);
    }
    // Without a purchase price there is nothing to work out a profit from, so only the price
    // changes.
    if (carDataGarage.price != 0) {
        UpdateProfit(value - carDataGarage.price - carDataGarage.money_spent);
    }
}

void CarBlock::UpdateProfit(int value) {
    // The old figure is read back from the text on screen, so it must be taken before ShowProfit
    // overwrites it. With 300 shown and a new value of 450, the delta is 150 and an offer card
    // sends up "+150"; a minus sign comes from the number itself.
    const int shown = profitValue ? garage::ParseShownNumber(profitValue->text()) : currentProfitPublic;
    const int delta = value - shown;
    currentProfitPublic = value;
    ShowProfit(value);
    if (profitValue) {
        Bounce(*profitValue);
    }
    if (isSearchBlock && profitDelta && delta != 0) {
        profitDelta->SetText((delta > 0 ? "+" : "") + std::to_string(delta));
        StartRoutine(FlyUp(profitDelta));
    }
}

// The repair estimate covers only the faults found so far, and ids unknown to the dictionary are
// left out. The offer row is not changed; the discount affects just the profit shown.
void CarBlock::ActualizePrice(int discount) {
    bool exists = false;
    auto offer = G::O->Metrics->GetRowData<MetricsTypes::Search>(carID, exists);
    if (!offer) {
        return;
    }
    auto car = G::O->Dictionary->GetRowData<DictTypes::Cars>(offer->dict_car_id);
    std::vector<int> costs;
    for (int id : garage::ParseIdList(offer->found_breakages)) {
        bool known = false;
        if (auto fault = G::O->Dictionary->GetRowData<DictTypes::Breakage>(id, known)) {
            costs.push_back(fault->cost);
        }
    }
    UpdateProfit(garage::DiscountedProfit(car->price, offer->price, discount,
                                          garage::RepairEstimate(car->price, costs)));
}

// The nearest ancestor with both the name and the component wins, so a popup opens on the canvas
// that holds the card. A card outside one gets the scene's object of that name, and callers check
// for null.
Object* CarBlock::Canvas() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        // The component type needs its namespace here, since the plain name would mean this
        // method.
        if (t->object().name == "Canvas" && t->object().GetComponent<engine::Canvas>()) {
            return &t->object();
        }
    }
    return World().Find("Canvas");
}

void CarBlock::StartCall() {
    if (G::O->PlayerData->energy <= 1) {
        return;
    }
    // The chosen car and the cleared flag are in place before the popup is created, so code that
    // runs while it is built already finds them.
    G::O->Variables->selectedCarID = carID;
    G::O->Variables->buyerDiagnosticsCompleted = false;
    Object* canvas = Canvas();
    if (canvas && World().HasTemplate("Outgoing Call Popup")) {
        Object& popup = World().Instantiate("Outgoing Call Popup", canvas);
        if (auto* window = popup.GetComponent<WindowUIE>()) {
            window->Open();
        }
        if (auto* call = popup.GetComponent<OutgoingCall>()) {
            // FillOffer sets sellerType, so the card has to have shown an offer before it starts a
            // call.
            call->InitWindow(sellerType);
        }
    } else if (canvas) {
        spdlog::warn("CarBlock: there is no \"Outgoing Call Popup\" yet; the seller cannot be called");
    }
    G::O->PlayerData->changeEnergy(-kCallEnergy);
}

void CarBlock::SellCar() {
    G::O->Variables->selectedCarID = carID;
    G::O->Variables->buyerDiagnosticsCompleted = false;
    Object* canvas = Canvas();
    if (canvas && World().HasTemplate("Sell Car Popup")) {
        Object& popup = World().Instantiate("Sell Car Popup", canvas);
        if (auto* window = popup.GetComponent<WindowUIE>()) {
            window->Open();
        }
    }
}

void CarBlock::RepairCar() {
    G::O->Variables->selectedCarID = carID;
    G::O->SceneLoader->Load("CarBreakages");
}

// A sale_time of 0 means not for sale. The row is changed as a copy and handed back to the save
// before the lists are rebuilt, so that they show the new state.
void CarBlock::CancelSell() {
    bool exists = false;
    auto row = G::O->Metrics->GetRowData<MetricsTypes::Garage>(carID, exists);
    if (row && row->sale_time > 0) {
        auto copy = *row;
        copy.sale_time = 0;
        G::O->Metrics->UpdateRowData(copy);
    }
    GarageController::RebuildGarageLists(World());
}

// The gallery photos were taken when the card was set up, so paging only copies a texture and
// takes no new shot. Picture names count from 1, and so does the starting index.
void CarBlock::changePhoto(int delta) {
    currentPhotoIndex = garage::NextPhotoIndex(currentPhotoIndex, delta);
    if (!carView || !carImage) {
        return;
    }
    Transform* photo = carView->transform.Find("CarImage" + std::to_string(currentPhotoIndex));
    if (auto* image = photo ? photo->object().GetComponent<RawImage>() : nullptr) {
        carImage->SetTexture(image->texture());
    }
}

void CarBlock::onSpeedUpCallClick() {
    // The card may be gone when the video ends, so the callback holds a handle and checks it
    // first.
    market::RequestRewardedVideo(*this, [self = Handle<CarBlock>(this)] {
        if (self) {
            self->OnRewardVideoFinished();
        }
    });
}

void CarBlock::OnRewardVideoFinished() {
    bool exists = false;
    auto row = G::O->Metrics->GetRowData<MetricsTypes::Garage>(carID, exists);
    // The sale may have been cancelled during the video; writing a time then would put the car up
    // for sale again.
    if (!row || row->sale_time == 0) {
        return;
    }
    auto copy = *row;
    copy.sale_time = int(World().UnixNow());
    G::O->Metrics->UpdateRowData(copy);
    // FillGarage prefers a handed-in row, which may still hold the old sale time. Dropping it
    // makes the card read the row just saved.
    carMetaData = std::make_shared<MetricsTypes::Garage>();
    UpdateCard();
}

// A new handle member must be listed here too, or a cloned card may keep pointing at the object of
// its template.
void CarBlock::RemapReferences(const CloneMap& map) {
    for (auto* h : {&carView, &yearIcon, &mileageIcon, &callButton, &repairButton, &sellButton,
                    &cancelSellButton, &speedUpButton, &repairBlock, &profitBlock, &breakageBlock,
                    &breakageAlternateBlock, &selectPhotoBlock, &timerBlock}) {
        map.Remap(*h);
    }
    map.Remap(carImage);
    for (auto* h : {&carName, &year, &mileage, &priceValue, &profitValue, &spentRepair, &breakageCount,
                    &profitDelta, &priceText, &timerTextValue, &breakageAlternateText}) {
        map.Remap(*h);
    }
}
