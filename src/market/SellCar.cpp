/*
 * Lets the player set an asking price with a knob, puts the car up for sale, and settles the
 * finished sale in a popup. Dragging the knob gives a share of its track, from which the sale
 * window updates the card price, the verdict and the expected wait. Confirming saves a sale time
 * and a final price in the car's garage row. The popup reads that row, pays out and deletes it as
 * soon as it starts, so closing it only changes the scene.
 */
#include "market/SellCar.h"

#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/PlayerData.h"
#include "foundation/ui/WindowUIE.h"
#include "market/CarBlock.h"
#include "market/GarageController.h"
#include "market/GarageRules.h"
#include "market/MarketTexts.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr float kRebuildDelay = 0.5f;

std::string Amber(const std::string& text) {
    return "<color #FFB502>" + text + "</color>";
}

WindowUIE* WindowOf(Object& o) {
    return o.GetComponentInParent<WindowUIE>();
}

int SavedInt(const char* key) {
    return static_cast<int>(G::O->Metrics->GetVariable(key).number);
}

}  // namespace

void SellCar::Start() {
    if (G::O->Variables->selectedCarID == 0) {
        G::O->Variables->selectedCarID = 1;
    }
    auto level = G::O->Dictionary->GetRowData<DictTypes::Levels>(G::O->PlayerData->level);
    bonusTimeDecr = level->waiting_time;
    if (bonusValue) {
        const std::string amount = bonusTimeDecr == 0 ? "0" : "-" + std::to_string(bonusTimeDecr);
        bonusValue->SetText("<color #FFB502>" + amount + " " + market::Text("sec") + ".</color> " +
                            market::Text("level_bonus"));
    }
    GenerateCar();
}

void SellCar::GenerateCar() {
    if (!carBlock) {
        return;
    }
    carBlock->carID = G::O->Variables->selectedCarID;
    carBlock->listMode = false;
    // carID and listMode are set before Init, and the base price is read after it; the prices this
    // window shows and saves are worked out from that base.
    carBlock->Init(false);
    if (carBlock->profitBlock) {
        carBlock->profitBlock->SetActive(true);
    }
    carBasePrice = carBlock->carBasePrice;
}

// realPercent is the share of the track and only fills the bar; percent is the figure that the
// price, the colour, the texts and, through currentPercent, the sale itself use.
void SellCar::UpdateKnobPosition(float realPercent, float percent) {
    currentPercent = percent;
    if (filler) {
        filler->SetFillAmount(realPercent);
        filler->SetColor(garage::MarkupColor(percent, red, yellow, green));
    }
    if (carBlock) {
        carBlock->UpdatePrice(garage::MarkedUpCardPrice(carBasePrice, percent));
    }
    if (description) {
        description->SetText(market::Text(std::string(garage::MarkupVerdictKey(percent))));
    }
    if (timeRangeValue) {
        const garage::IntRange wait = garage::WaitRange(percent);
        const int minutes = garage::WaitMinutesShown(percent);
        if (minutes == 0) {
            timeRangeValue->SetText(market::Text("from") + " " + Amber(std::to_string(wait.low)) + " " +
                                    market::Text("to") + " " +
                                    Amber(std::to_string(wait.high) + " " + market::Text("sec")));
        } else {
            timeRangeValue->SetText(market::Text("more_than") + " " +
                                    Amber(std::to_string(minutes) + " " + market::Text("min")));
        }
    }
}

// The row is looked up before `confirmed` is set, so a press that finds no car changes nothing and
// can be repeated. After that, later presses are ignored and the wait is drawn only once.
void SellCar::SellCarButton() {
    if (confirmed) {
        return;
    }
    bool exists = false;
    auto row = G::O->Metrics->GetRowData<MetricsTypes::Garage>(G::O->Variables->selectedCarID, exists);
    if (!row) {
        return;
    }
    confirmed = true;
    const garage::IntRange range = garage::WaitRange(currentPercent);
    const int wait = World().random().Range(range.low, range.high + 1);
    auto copy = *row;
    copy.sale_time =
        int(garage::SaleTime(World().UnixNow(), wait, bonusTimeDecr, SavedInt("total_incoming_calls")));
    copy.final_price = garage::AskingPrice(currentPercent, carBasePrice);
    G::O->Metrics->UpdateRowData(copy);
    if (carBlock) {
        carBlock->Init(false);
    }
    for (auto* controller : World().FindObjectsOfType<GarageController>()) {
        if (controller->windowType == GarageController::WindowType::Garage) {
            controller->renderGarageCars();
            controller->UpdateGarageWithDelay(kRebuildDelay);
        }
    }
    if (auto* window = WindowOf(object())) {
        window->Close();
    }
}

void SellCar::RemapReferences(const CloneMap& map) {
    map.Remap(carBlock);
    map.Remap(description);
    map.Remap(timeRangeValue);
    map.Remap(bonusValue);
    map.Remap(filler);
}

void KnobController::CalculatePercent() {
    if (!start || !end) {
        return;
    }
    const float left = start->transform.position().x;
    const float right = end->transform.position().x;
    const float x = transform().position().x;
    // With the track from 100 to 500 and the knob at 200, this is 1 - 300 / 400 = 0.25. A track of
    // no width gives 0 instead of dividing by zero.
    const float realPercent = right == left ? 0 : 1 - (right - x) / (right - left);
    const float percent = garage::KnobPercent(realPercent);
    if (prcValue) {
        prcValue->SetText(std::to_string(int(std::nearbyint(percent))) + "%");
    }
    if (sellCarController) {
        sellCarController->UpdateKnobPosition(realPercent, percent);
    }
}

// Keeps the distance from the pointer to the knob so that the knob does not jump when a drag
// begins. Pressed at 310 with the knob at 300, the offset is -10, and a drag to 350 puts the knob
// at 340.
void KnobController::OnPointerDown(const PointerEventData& e) {
    const Vec3 p = transform().position();
    offset = Vec2(p.x, p.y) - e.position;
}

void KnobController::OnDrag(const PointerEventData& e) {
    if (!start || !end) {
        return;
    }
    Vec3 p = transform().position();
    // start must not lie to the right of end: std::clamp needs its lower bound first.
    p.x = std::clamp(e.position.x + offset.x, start->transform.position().x, end->transform.position().x);
    transform().SetPosition(p);
    CalculatePercent();
}

void KnobController::RemapReferences(const CloneMap& map) {
    map.Remap(sellCarController);
    map.Remap(prcValue);
    map.Remap(start);
    map.Remap(end);
}

void CarSold::Start() {
    GenerateCar();
    InitWindow();
}

void CarSold::GenerateCar() {
    bool exists = false;
    auto row = G::O->Metrics->GetRowData<MetricsTypes::Garage>(G::O->Variables->selectedCarID, exists);
    // A copy of its own, independent of the stored row that InitWindow deletes. It is set before
    // the check for a card, so a missing card does not stop the sale from being settled.
    sold = row ? std::make_shared<MetricsTypes::Garage>(*row) : nullptr;
    if (!sold || !carBlock) {
        return;
    }
    carBlock->carID = sold->id;
    carBlock->listMode = false;
    carBlock->InitMeta(sold);
    if (carBlock->profitBlock) {
        carBlock->profitBlock->SetActive(true);
    }
    // The car is gone: its for-sale countdown, the way out of the sale and the photo arrows have
    // nothing left to do, and the countdown would sit over the sale price.
    for (auto* o : {&carBlock->cancelSellButton, &carBlock->timerBlock, &carBlock->selectPhotoBlock}) {
        if (*o) {
            (*o)->SetActive(false);
        }
    }
    carBlock->showSaleTimer = false;
    carBlock->UpdatePrice(sold->final_price);
}

void CarSold::InitWindow() {
    if (!sold) {
        return;
    }
    const int profit = sold->final_price - sold->price - sold->money_spent;
    const int bonus = garage::ProfitBonus(profit);
    // RecordSale reads this field, so it is set before the transaction.
    profitValue = profit;
    PlayerData& player = *G::O->PlayerData;
    DataManager& metrics = *G::O->Metrics;
    // The sale is one write: the money, the experience, the car leaving and the sale statistics
    // land together or not at all, so a stop in between neither pays for a car that stays nor
    // counts a sale that never happened. Closing the popup only leaves.
    int level = player.level;
    try {
        metrics.InTransaction([&] {
            // Read before the experience is added, so the payment and the labels below use the
            // level at which the car was sold, whatever changeExp does to it. At level 4 with a
            // bonus of 3, changeExp gets 7.
            level = player.level;
            player.changeExp(level + bonus);
            player.changeMoney(sold->final_price);
            metrics.DeleteRowData<MetricsTypes::Garage>(sold->id);
            RecordSale();
        });
    } catch (const std::exception& e) {
        // The car stays for sale and its buyer calls again; the economy follows the save back.
        spdlog::error("The sale of car {} did not go through: {}", sold->id, e.what());
        player.UpdateVariables();
        // RecordSale may have asked for the prompt before the failure, so the request is withdrawn
        // with the rest.
        needToShowRate = false;
    }
    bool hasNext = false;
    // Looked up from the level as it stands after the sale. A threshold of 500 with 430 points
    // leaves 70; with 520 points the difference of -20 becomes 0.
    auto next = G::O->Dictionary->GetRowData<DictTypes::Levels>(player.level + 1, hasNext);
    // At the top level there is no next threshold: the distance reads 0.
    const int toNext = next ? std::max(0, next->exp_number - player.exp) : 0;
    if (xpToNextLevel) {
        xpToNextLevel->SetText(std::to_string(toNext));
    }
    if (saleExp) {
        saleExp->SetText(std::to_string(level));
    }
    if (profit100Exp) {
        profit100Exp->SetText(std::to_string(bonus));
    }
    if (totalExp) {
        totalExp->SetText(std::to_string(level + bonus));
    }
    // Cleared whether or not the sale went through; SellCar::Start treats 0 as no choice and takes
    // car 1.
    G::O->Variables->selectedCarID = 0;
    G::O->Variables->selectedSellerID = 0;
}

// Runs inside the transaction of InitWindow. A loss lowers the earned money, while a sale at no
// profit still counts as successful.
void CarSold::RecordSale() {
    DataManager& metrics = *G::O->Metrics;
    const int sales = SavedInt("rate_sales_number") + 1;
    metrics.SetVariable("rate_sales_number", sales);
    metrics.SetVariable("stat_sales", SavedInt("stat_sales") + 1);
    metrics.SetVariable("stat_earned_money", SavedInt("stat_earned_money") + profitValue);
    if (profitValue >= 0) {
        metrics.SetVariable("stat_successful_sales", SavedInt("stat_successful_sales") + 1);
    }
    const int isRated = SavedInt("is_rated");
    print("isRated: " + std::to_string(isRated));
    const garage::RatingStep step = garage::RatingAfterSale(isRated, sales);
    needToShowRate = step.prompt;
    // Without a prompt the raised sales count from above stands; with one, the step's values
    // replace both variables.
    if (step.prompt) {
        metrics.SetVariable("is_rated", step.isRated);
        metrics.SetVariable("rate_sales_number", step.rateSalesNumber);
    }
}

void CarSold::CloseWindow() {
    if (closing) {
        return;
    }
    closing = true;
    // The shared flag is only raised here, so a request that is already pending is not cleared.
    if (needToShowRate) {
        G::O->Variables->needToShowRate = true;
    }
    World().LoadScene("YourCars");
}

void CarSold::RemapReferences(const CloneMap& map) {
    map.Remap(carBlock);
    for (auto* h : {&xpToNextLevel, &saleExp, &profit100Exp, &totalExp}) {
        map.Remap(*h);
    }
}
