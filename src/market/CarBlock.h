// The car card of every market list and popup: an offer of the search (a `Search` row) or a car of
// the garage (a `Garage` row). It shows the car's photos, its figures (price, repair spending, profit,
// known faults), the sale countdown, and the buttons that call the seller, sell, repair, cancel a sale
// or bring the buyer's call forward for a video. The card keeps no state of its own beyond what it
// shows: the rows are the truth, and lists rebuild their cards rather than update them.
//
// The "Car Card" template builds the card and sets the references; its creator sets `carID`,
// `listMode` and `randomCamera` and then calls Init (or InitMeta with a row in hand).
#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/BrennBehavior.h"
#include "foundation/data/MetricsTypes.h"

#include <memory>
#include <string>

class CarBlock final : public engine::ComponentOf<CarBlock, BrennBehavior> {
public:
    /// The `Garage` or `Search` row id; 0 = none.
    int carID = 0;
    bool isSearchBlock = false;
    /// One photo in lists; a gallery of four more in a detail view.
    bool listMode = true;
    /// The list photo from a random one of the four camera poses.
    bool randomCamera = false;
    int sellerType = 0;
    /// Known faults of the car.
    int brCount = 0;
    /// The model's listed price.
    int carBasePrice = 0;
    int currentPhotoIndex = 1;
    /// The profit figure last shown; the call screens read it.
    int currentProfitPublic = 0;
    /// A row handed in directly (InitMeta); the photos then need no stored row.
    std::shared_ptr<MetricsTypes::Garage> carMetaData = std::make_shared<MetricsTypes::Garage>();
    MetricsTypes::Garage carDataGarage;
    MetricsTypes::Search carDataSearch;
    /// The profit's colours: a gain and a loss.
    engine::Color gainColor = engine::Color::Hex(0xA8E71E);
    engine::Color lossColor = engine::Color::Hex(0xFF4F3D);
    bool showSaleTimer = false;
    float timeLeft = 0;
    int timeLeftInt = 0;

    /// The photo-studio template that takes the pictures.
    std::string carImageCreator = "CarStudio";
    engine::Handle<engine::RawImage> carImage;
    /// Holds the gallery pictures "CarImage1" to "CarImage4".
    engine::Handle<engine::Object> carView;
    engine::Handle<engine::Text> carName, year, mileage;
    engine::Handle<engine::Object> yearIcon, mileageIcon;
    engine::Handle<engine::Object> callButton, repairButton, sellButton, cancelSellButton, speedUpButton;
    engine::Handle<engine::Object> repairBlock, profitBlock, breakageBlock, breakageAlternateBlock,
        selectPhotoBlock, timerBlock;
    engine::Handle<engine::Text> priceValue, profitValue, spentRepair, breakageCount, profitDelta, priceText,
        timerTextValue, breakageAlternateText;

    /// Takes the photos and fills the card from the row `carID`.
    void Init(bool isSearch);
    /// A garage card from a row object, also one no longer stored.
    void InitMeta(std::shared_ptr<MetricsTypes::Garage> row);
    /// Shows a price; on a garage card also the profit it would bring.
    void UpdatePrice(int value);
    /// Shows a profit; an offer card also shows the change from the last one.
    void UpdateProfit(int value);
    /// The offer's profit after a seller's discount of `discount` percent.
    void ActualizePrice(int discount);

    /// The card on `holder`, or null: a call screen without a card runs its dialog all the same.
    static CarBlock* On(const engine::Handle<engine::Object>& holder);
    /// The offer `searchID` in a detail view.
    void ShowOffer(int searchID);
    /// The garage car `garageID` in a detail view, without its repair block, cancel button or count.
    void ShowGarageCar(int garageID);
    /// Shows the fault block with the count of known faults.
    void ShowFaults(int count);

    // Bound to the card's buttons.
    void StartCall();
    void SellCar();
    void RepairCar();
    void CancelSell();
    void changePhoto(int delta);
    void onSpeedUpCallClick();
    /// A video watched to the end: the buyer's call is due now.
    void OnRewardVideoFinished();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Update() override;

private:
    void GenerateCarNew(int id, bool isSearch);
    void GenerateCarNewMeta(const std::shared_ptr<const MetricsTypes::Garage>& row);
    void UpdateCard();
    void FillOffer();
    void FillGarage();
    void ShowText(engine::Handle<engine::Text>& field, const std::string& text);
    void ShowProfit(int value);
    void Bounce(engine::Text& text);
    engine::Routine FlyUp(engine::Handle<engine::Text> text);
    engine::Object* Canvas() const;
    static void SetActive(engine::Handle<engine::Object>& o, bool active);
};
