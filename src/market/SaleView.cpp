/*
 * Turns the position of a dragged handle into an asking price, a profit and a wait for a buyer,
 * and passes them upwards as events. Showing a car fills its card and gives the panel a random
 * markup factor, from which the panel sets the slider's limits. The slider prices the handle's
 * place and raises the new price, and the panel works out its labels and the wait from it. The
 * sale button sends those last values out.
 */
#include "market/SaleView.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/core/Settings.h"
#include "foundation/core/Utils.h"
#include "foundation/ui/Transition.h"
#include "market/CarViewUIE.h"
#include "market/InspectionView.h"
#include "market/TradeRules.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace Torvane::UI {

using namespace engine;
namespace trade = market::trade;

namespace {

std::string Grouped(int value) {
    return Brenn::Utils::FormatNumber(value, 3, ".");
}

CanvasGroup& GroupOf(Object& o) {
    auto* group = o.GetComponent<CanvasGroup>();
    return group ? *group : o.AddComponent<CanvasGroup>();
}

void SetX(BrennObject& o, float x) {
    auto* rect = o.rectTransform();
    rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

}  // namespace

float PriceSelectorUIE::HandleX() {
    return handle->rectTransform()->anchoredPosition().x;
}

// Places the bars and the handle before it prices, because CalculatePrice reads their positions.
// It ends by raising NewPrice, so a listener has a price before the first drag.
void PriceSelectorUIE::SetValues(int oldValue, int repairValue, int maxValue) {
    oldPrice = oldValue;
    repairCost = repairValue;
    maxNewPrice = maxValue;
    children()["OldPriceNumber"].textMesh()->SetText(Grouped(oldPrice));
    BrennObject& repairFill = children()["RepairPriceFill"];
    // Measured from where the scene put the bar, so that showing another car does not add up.
    if (!repairFillStart_) {
        repairFillStart_ = repairFill.rectTransform()->anchoredPosition();
    }
    // Put back even when the bar is about to be hidden, since CalculatePrice reads its position in
    // that case too.
    repairFill.rectTransform()->SetAnchoredPosition(*repairFillStart_);
    if (repairCost <= 0) {
        repairFill.object().SetActive(false);
    } else {
        repairFill.object().SetActive(true);
        children()["RepairPriceNumber"].textMesh()->SetText(Grouped(repairCost));
        const float x = repairFillStart_->x +
                        trade::RepairBarShare(repairCost, oldPrice, maxNewPrice) * float(repairBarLenght);
        // Past repairBarEnd the bar stops there and takes its y as well; otherwise it keeps the
        // height the scene gave it. With the default end at 390, an x of 420 becomes 390.
        repairFill.rectTransform()->SetAnchoredPosition(x > repairBarEnd.x ? repairBarEnd
                                                                           : Vec2(x, repairFillStart_->y));
    }
    handle->rectTransform()->SetAnchoredPosition(maxHandlePosition * 0.7f);
    SetX(*newPriceBar, HandleX() - trade::kBarBehindHandle);
    lastHandlePosition = Vec3(handle->rectTransform()->anchoredPosition(), 0);
    CalculatePrice();
    UpdateProfitLabel();
    priceSelectorEvent.Invoke(EventName::NewPrice, currentPrice);
}

void PriceSelectorUIE::OnSelectorDrag(const PointerEventData& pointer, DraggHandler::DragPhase) {
    Vec3 at = handle->transform().position();
    handle->transform().SetPosition({pointer.position.x, at.y, 0});
    RectTransform& rect = *handle->rectTransform();
    if (rect.anchoredPosition().x < minHandlePosition.x) {
        rect.SetAnchoredPosition(minHandlePosition);
    } else if (rect.anchoredPosition().x > maxHandlePosition.x) {
        rect.SetAnchoredPosition(maxHandlePosition);
    }
    SetX(*newPriceBar, HandleX() - trade::kBarBehindHandle);
    // The bar follows every drag, but the price is worked out anew only when the handle is at
    // least handleMoveStep from where it was last priced. After pricing at 280 with a step of 5,
    // 283 keeps the old price and 285 gives a new one.
    if (std::fabs(HandleX() - lastHandlePosition.x) >= handleMoveStep) {
        CalculatePrice();
        UpdateProfitLabel();
        priceSelectorEvent.Invoke(EventName::NewPrice, currentPrice);
        lastHandlePosition = Vec3(rect.anchoredPosition(), 0);
    }
}

void PriceSelectorUIE::CalculatePrice() {
    const trade::SelectorTrack track{
        .oldFill = children()["OldPriceFill"].rectTransform()->anchoredPosition().x,
        .repairFill = children()["RepairPriceFill"].rectTransform()->anchoredPosition().x,
        .minHandle = minHandlePosition.x,
        .maxHandle = maxHandlePosition.x};
    const trade::SelectorPrice got = trade::PriceAt(track, HandleX(), oldPrice, repairCost, maxNewPrice);
    currentPrice = got.price;
    profit = got.profit;
    spdlog::debug("OLD PRICE: {} REPAIR COST: {} MAX TRADE MARKUP: {} PROFIT: {} TOTAL: {}", oldPrice,
                  repairCost, maxNewPrice - oldPrice, profit, currentPrice);
}

void PriceSelectorUIE::UpdateProfitLabel() {
    BrennObject& number = children()["ProfitNumber"];
    number.textMesh()->SetText(Grouped(profit));
    children()["ProfitCoin"].rectTransform()->SetAnchoredPosition(
        {-0.5f * number.textMesh()->preferredWidth(), -6});
    const float x = HandleX();
    // The label moves right on both sides of zero, by up to 100 at the left limit and 15 at the
    // right. With the default limits of 400 either way, x = -200 gives 50 and x = 200 gives 7.5.
    const float shift = x < 0 ? x / minHandlePosition.x * 100 : x / maxHandlePosition.x * 15;
    number.rectTransform()->SetAnchoredPosition({shift, 17});
}

void PriceSelectorUIE::RemapReferences(const CloneMap& map) {
    map.Remap(handle);
    map.Remap(newPriceBar);
}

// Both values are stored before SetValues, which raises a new price while it runs;
// OnPriceSelectorEvent subtracts them from that price.
void SaleControlPanelUIE::Activate(int oldValue, int repairValue, float newPriceFactor) {
    oldPrice = oldValue;
    repairCost = repairValue;
    const int cap = G::O && G::O->Settings ? G::O->Settings->tradeMarkupMaxValue : 5000;
    priceSelectorUIE->SetValues(oldPrice, repairCost, trade::MaxNewPrice(oldPrice, newPriceFactor, cap));
}

// The price is stored before the wait is drawn because CalculateSaleTime compares it with
// oldPrice. For 1200 against an old price of 1000 and a repair of 1, the profit passed is 199.
void SaleControlPanelUIE::OnPriceSelectorEvent(PriceSelectorUIE::EventName, int newPrice) {
    price = newPrice;
    BrennObject& income = children()["IncomeNumber"];
    income.textMesh()->SetText(Grouped(price));
    children()["IncomeCoin"].rectTransform()->SetAnchoredPosition(
        {-income.textMesh()->preferredWidth(), -10});
    children()["TimerValue"].textMesh()->SetText(CalculateSaleTime(price - oldPrice - repairCost));
    children()["ButtonNumber"].textMesh()->SetText(Grouped(price));
}

// Draws again on each call, so `time` holds the wait for the latest price. Selling below the old
// price is passed separately from the profit: at 1000 for a car of 1000 with a repair of 1, the
// profit is -1 but the price is not below.
std::string SaleControlPanelUIE::CalculateSaleTime(int profit) {
    std::vector<Vec3> none;
    const std::vector<Vec3>& bands = G::O && G::O->Settings ? G::O->Settings->saleTimeProfitLimits : none;
    time = trade::SaleWaitSeconds(profit, price < oldPrice, bands, World().random());
    spdlog::debug("SALE TIME {} {}", time, World().UnixNow());
    return trade::WaitText(time);
}

void SaleControlPanelUIE::OnSaleButtonPress() {
    saleControlPanelEvent.Invoke(EventName::OfferedForSale, price, time);
}

void SaleControlPanelUIE::RemapReferences(const CloneMap& map) {
    map.Remap(priceSelectorUIE);
}

void CarSaleViewUIE::Show(std::shared_ptr<const Meta::CarMeta> car, const std::string& carPrefab) {
    object().SetActive(true);
    GroupOf(object()).alpha = 0;
    carMeta = std::move(car);
    PhotographCar(World(), *carView, carMeta, carPrefab);
    FillCarTexts(*carView, *carMeta);
    if (auto* gallery = carView->children()["CarFrame"].object().GetComponent<Torvane::CarViewUIE>()) {
        gallery->checkEnergy = false;
    }
    const float low = G::O && G::O->Settings ? G::O->Settings->tradeMarkupFactorMin : 0.15f;
    const float high = G::O && G::O->Settings ? G::O->Settings->tradeMarkupFactorMax : 0.3f;
    // The repair's cost is not known here; a token 1 keeps its bar at the smallest share.
    saleControlPanelUIE->Activate(carMeta->metric->price, 1, World().random().Range(low, high));
    StartRoutine(Transition::FadeIn(GroupOf(object()), 0.25f));
}

void CarSaleViewUIE::Hide() {
    PerformWithDelay(1, [this] {
        if (auto* gallery = carView->children()["CarFrame"].object().GetComponent<Torvane::CarViewUIE>()) {
            gallery->ClearCarImages();
        }
    });
}

// Needs the car set by Show. An asking price of 1200 for a car bought at 1000 leaves as a markup
// of 200; below the purchase price the markup is negative.
void CarSaleViewUIE::OnControlPanelEvent(SaleControlPanelUIE::EventName, int price, int waitSeconds) {
    carSaleViewEvent.Invoke(EventName::OfferedForSale, price - carMeta->metric->price, waitSeconds);
}

void CarSaleViewUIE::RemapReferences(const CloneMap& map) {
    map.Remap(carView);
    map.Remap(saleControlPanelUIE);
}

}  // namespace Torvane::UI
