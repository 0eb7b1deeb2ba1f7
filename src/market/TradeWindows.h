// The trade windows beside the sale view: the list of cars on offer with their buy buttons, the
// window of a car sold with its experience count-up and the cars of the coming levels, and the
// window that counts down to a buyer's call and offers to bring the buyer forward for energy or a
// rewarded video. Like the sale view they save nothing and report through their events.
#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "foundation/core/UIElement.h"
#include "foundation/data/DictTypes.h"
#include "foundation/ui/WindowUIE.h"
#include "market/CarMeta.h"
#include "market/TradeRules.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ScrollTable;

namespace Torvane::UI {

/// The offers: one row of the `offerPrefab` template per car ("CarName", "PriceText", "YearText",
/// "MileageText", "BuyButton", the gallery "CarFrame" with "CarImage1" to "CarImage4").
class CarsOffersViewUIE final : public engine::ComponentOf<CarsOffersViewUIE, UIElement> {
public:
    std::string offerPrefab;
    /// The studio template of the photos.
    std::string carPrefab = "CarStudio";
    engine::Handle<ScrollTable> scrollTable;
    /// The social award's tablet (an `IOfferPanel`), slid in for Russian players while it is offered.
    engine::Handle<engine::Object> vkTablet;
    /// (the offer's car, the offer's gallery).
    engine::Event<std::shared_ptr<const Meta::CarMeta>, engine::Object&> eventButtonBuyPress;
    /// The car of each buy button.
    std::map<const engine::Object*, std::shared_ptr<const Meta::CarMeta>> offersData;
    engine::Handle<engine::Object> selectedOffer;

    void Show(const std::vector<std::shared_ptr<const Meta::CarMeta>>& cars);
    /// Takes the bought offer away and clears the list, then calls back; nothing when no car was
    /// bought.
    void Hide(bool carPurchased, std::function<void()> callBack = {});
    void ClearCarImages();
    void OnBuyButtonPress(engine::Object& button);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void UpdateList(const std::vector<std::shared_ptr<const Meta::CarMeta>>& cars);
    void CountShowing();
};

/// The window of a car sold. Set `xpPoints`, `soldCar` and `nextCars`, then `Open`.
class CarSoldWindowUIE final : public engine::ComponentOf<CarSoldWindowUIE, WindowUIE> {
public:
    std::string carPrefab = "CarStudio";
    int xpPoints = 0;
    std::shared_ptr<const Meta::CarMeta> soldCar;
    std::vector<std::shared_ptr<DictTypes::Cars>> nextCars;

    void Open();

protected:
    void Start() override;

private:
    void OnOpened(WindowUIE&);
    void OnClosed(WindowUIE&);
    engine::Routine CountUp();
};

/// The wait for a buyer. Set `carMeta`, `priceEnergy` and `enableAdsButton`, then `Open`.
class CustomerWaitingWindowUE final : public engine::ComponentOf<CustomerWaitingWindowUE, WindowUIE> {
public:
    enum class EventName { PressEnergyButton = 0, PressAdsButton = 1, TimeIsUp = 2 };

    std::shared_ptr<const Meta::CarMeta> carMeta;
    int priceEnergy = 0;
    bool enableAdsButton = false;
    engine::Event<EventName> customerWaitingEvent;
    float timeUpdatePeriod = 1;
    float energyUpdatePeriod = 60;
    float lastTimeUpdate = 0, lastEnergyUpdate = 0;
    bool startTimer = false;

    /// Bound to both of its buttons.
    void OnButtonPress();

protected:
    void Start() override;
    void Update() override;

private:
    void OnOpened(WindowUIE&);
    void OnClosed(WindowUIE&);
    void Tick();
    void ShowButtons(bool energy);
};

}  // namespace Torvane::UI
