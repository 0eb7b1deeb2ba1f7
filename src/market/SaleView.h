// The sale view: a car with its gallery and a price slider that names the asking price, the profit
// and the wait for a buyer. It saves nothing; the sale button raises `carSaleViewEvent` with the
// markup and the wait, and whoever listens decides what is stored.
//
// `PriceSelectorUIE` is the slider: the old price's bar ("OldPriceFill"), the repair's
// ("RepairPriceFill"), the handle and the new-price bar that trails it, and the profit label above
// the handle ("ProfitNumber", "ProfitCoin"). `SaleControlPanelUIE` around it shows the income
// ("IncomeNumber", "IncomeCoin"), the wait ("TimerValue") and the button's price ("ButtonNumber").
// The arithmetic is in TradeRules.h.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "foundation/core/UIElement.h"
#include "foundation/ui/PointerRelays.h"
#include "market/CarMeta.h"

#include <memory>
#include <optional>
#include <string>

namespace Torvane::UI {

class PriceSelectorUIE final : public engine::ComponentOf<PriceSelectorUIE, UIElement> {
public:
    enum class EventName { NewPrice = 0 };

    engine::Handle<BrennObject> handle;
    engine::Handle<BrennObject> newPriceBar;
    engine::Vec2 minHandlePosition{-400, 0};
    engine::Vec2 maxHandlePosition{400, 0};
    int repairBarLenght = 726;
    /// The repair bar reaches no further right than this.
    engine::Vec2 repairBarEnd{390, 61};
    float handleMoveStep = 5;
    engine::Event<EventName, int> priceSelectorEvent;
    int oldPrice = 0, repairCost = 0, maxNewPrice = 0, currentPrice = 0, profit = 0;
    engine::Vec3 lastHandlePosition{0};

    void SetValues(int oldValue, int repairValue, int maxValue);
    /// Wired to the drag relay of the handle.
    void OnSelectorDrag(const engine::PointerEventData& pointer, DraggHandler::DragPhase phase);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void CalculatePrice();
    void UpdateProfitLabel();
    float HandleX();
    /// Where the repair bar starts: the old price's end, as the scene placed it.
    std::optional<engine::Vec2> repairFillStart_;
};

class SaleControlPanelUIE final : public engine::ComponentOf<SaleControlPanelUIE, UIElement> {
public:
    enum class EventName { OfferedForSale = 0 };

    engine::Handle<PriceSelectorUIE> priceSelectorUIE;
    /// (OfferedForSale, asking price, waiting seconds).
    engine::Event<EventName, int, int> saleControlPanelEvent;
    int price = 0, oldPrice = 0, repairCost = 0, time = 0;

    void Activate(int oldValue, int repairValue, float newPriceFactor);
    void OnPriceSelectorEvent(PriceSelectorUIE::EventName eventName, int price);
    void OnSaleButtonPress();
    /// Draws the wait for a sale at `profit`, keeps it in `time` and returns it as "MM:SS".
    std::string CalculateSaleTime(int profit);

    void RemapReferences(const engine::CloneMap& map) override;
};

class CarSaleViewUIE final : public engine::ComponentOf<CarSaleViewUIE, UIElement> {
public:
    enum class EventName { OfferedForSale = 0 };

    /// "CarName", "PriceText", "YearText", "MileageText" and the gallery "CarFrame".
    engine::Handle<BrennObject> carView;
    engine::Handle<SaleControlPanelUIE> saleControlPanelUIE;
    /// (OfferedForSale, markup over the purchase price, waiting seconds).
    engine::Event<EventName, int, int> carSaleViewEvent;
    std::shared_ptr<const Meta::CarMeta> carMeta;

    void Show(std::shared_ptr<const Meta::CarMeta> car, const std::string& carPrefab);
    void Hide();
    /// Wired to the panel's event.
    void OnControlPanelEvent(SaleControlPanelUIE::EventName eventName, int price, int waitSeconds);

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Torvane::UI
