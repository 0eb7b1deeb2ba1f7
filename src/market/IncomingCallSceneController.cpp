/*
 * Plays the buyer's call as a chain of moves: the player's answer about the car's condition leads
 * to a move chosen for the buyer's type, which is a deal, a check, a discount or the end of the
 * call. A check leaves for the scan scene, and Start picks the talk up again when the scan is
 * marked as completed. Car and contact are read from the store when needed, so faults saved by the
 * scan count in the later moves. A few flags keep an answer from being taken twice, and one of
 * them closes the whole talk once the player sells or leaves.
 */
#include "market/IncomingCallSceneController.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "foundation/core/UtilsTime.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/PlayerData.h"
#include "foundation/ui/WindowUIE.h"
#include "market/CallPhrases.h"
#include "market/CallUi.h"
#include "market/CallerCard.h"
#include "market/CarBlock.h"

#include <spdlog/spdlog.h>

using namespace Torvane::Calls;
using namespace L10nTypes;

namespace {

// The accepted amount stays in view this long, then fades out over kFadeTime.
constexpr float kAmountHold = 1.5f;
constexpr float kFadeTime = 0.5f;

/// The profit the car card shows, or the row's own without a card.
int ShownProfit(const engine::Handle<engine::Object>& holder, const MetricsTypes::Garage& car) {
    const CarBlock* card = CarBlock::On(holder);
    // Without a card, a car bought for 10000 with 500 spent on it and an asking price of 12000
    // gives 1500.
    return card ? card->currentProfitPublic : car.final_price - car.price - car.money_spent;
}

}  // namespace

void IncomingCallSceneController::Start() {
    Variables& vars = *G::O->Variables;
    // Zero means that nothing was selected; the fallback ids let the scene start without a
    // preceding popup.
    if (vars.selectedCarID == 0) {
        vars.selectedCarID = 2;
    }
    if (vars.selectedSellerID == 0) {
        vars.selectedSellerID = 1;
    }
    carID = vars.selectedCarID;
    sellerID = vars.selectedSellerID;
    print("G.O.Variables.selectedSellerID:", sellerID);
    print("G.O.Variables.selectedCarID:", carID);
    // The ids must be set before this call, because the card and the later reads of the rows go by
    // them.
    GenerateCar();
    if (vars.buyerDiagnosticsCompleted) {
        ContinueAfterDiagnostics();
    } else {
        GeneratePhrasesStartPhrases();
    }
}

MetricsTypes::Garage IncomingCallSceneController::Car() const {
    bool exists = false;
    auto row = G::O->Metrics->GetRowData<MetricsTypes::Garage>(carID, exists);
    // A missing row comes back as a default one, so callers that must not act on it test the id
    // for 0. The result is a copy: a change counts only after UpdateRowData.
    return exists ? *row : MetricsTypes::Garage{};
}

MetricsTypes::Sellers IncomingCallSceneController::Contact() const {
    bool exists = false;
    auto row = G::O->Metrics->GetRowData<MetricsTypes::Sellers>(sellerID, exists);
    return exists ? *row : MetricsTypes::Sellers{};
}

bool IncomingCallSceneController::FaultsKnown() const {
    return !ParseIds(Car().found_breakages).empty();
}

int IncomingCallSceneController::DrawU() {
    // Range leaves out its upper bound, so this draws 0 to 99, and a test against a percentage p
    // passes in exactly p of 100 cases.
    return World().random().Range(0, 100);
}

void IncomingCallSceneController::GenerateCar() {
    if (Car().id != 0) {
        if (CarBlock* card = CarBlock::On(carBlock)) {
            card->ShowGarageCar(carID);
        }
    }
}

void IncomingCallSceneController::GeneratePhrasesStartPhrases() {
    Ui::SetText(ownerText, Phrase<Ask_for_condition>(World()));
    Ui::SetText(callerText, "");
    Ui::Show(callerDialog, false);
    UpdateWindow();
    Ui::Show(tellAboutConditionButton, true);
    Ui::Show(keepSilentAboutBreakdownsButton, true);
    Ui::Show(keepSilentAboutBreakdownsButtonInactive, false);
    for (auto* h : {&agreeToCarCheckButton, &refuseToCarCheckButton, &makeADealButton, &refuseToSellButton,
                    &endCallButton}) {
        // These buttons belong to later moves; the move that needs one shows it.
        Ui::Show(*h, false);
    }
    Ui::Show(regularButtons, true);
    Ui::Show(discountButtons, false);
}

void IncomingCallSceneController::UpdateWindow() {
    const auto level = G::O->Dictionary->GetRowData<DictTypes::Levels>(G::O->PlayerData->level);
    const int face = Contact().img;
    Ui::SetPicture(
        ownerImage,
        "icons/faces/" + std::to_string(face > 0 ? face : Torvane::Calls::CallerCard::kUnknownFace));
    Ui::SetPicture(avatarImage, "icons/player/" + level->player_pic);
}

void IncomingCallSceneController::SetCallerLine(const std::string& line) {
    Ui::SetText(callerText, line);
    Ui::Show(callerDialog, !line.empty());
}

void IncomingCallSceneController::SwapDialogBlocks() {
    // Swapping twice would put the blocks back where they began, so the flag allows one swap per
    // scene.
    if (dialogBlocksSwapped || !block1 || !block2) {
        return;
    }
    // Saved first, since the next line overwrites the position of block1.
    const engine::Vec3 first = block1->transform.position();
    block1->transform.SetPosition(block2->transform.position());
    block2->transform.SetPosition(first);
    dialogBlocksSwapped = true;
}

void IncomingCallSceneController::TellAboutConditionPublic() {
    if (finished || conditionAnswered) {
        return;
    }
    TellAboutCondition();
}

void IncomingCallSceneController::KeepSilentAboutBreakdowns() {
    // Silence costs energy, so with 1 or less the tap does nothing. conditionAnswered is still
    // unset then, and the player can go on to tell the truth.
    if (finished || conditionAnswered || G::O->PlayerData->energy <= 1) {
        return;
    }
    G::O->PlayerData->changeEnergy(-kKeepSilentEnergy);
    // Must be set before TellAboutCondition, which reads it to choose the praising answer even
    // when faults are known.
    keepSilentActivated = true;
    TellAboutCondition();
}

// Shared by both answers; the callers have done the checks for a repeated tap. Praise goes
// straight to the buyer's first move. Admitted faults appear on the card and may end the call
// before that move is drawn.
void IncomingCallSceneController::TellAboutCondition() {
    conditionAnswered = true;
    SwapDialogBlocks();
    Ui::Show(callerDialog, true);
    if (keepSilentActivated || !FaultsKnown()) {
        SetCallerLine(Phrase<Condition_super>(World()));
        breakdownsDialogPassed = true;
        BuyerMove(BuyerFirstMove(Contact().type, [this] { return DrawU(); }));
        return;
    }
    SetCallerLine(Phrase<Condition_bad>(World()));
    if (CarBlock* card = CarBlock::On(carBlock)) {
        card->ShowFaults(static_cast<int>(ParseIds(Car().found_breakages).size()));
    }
    // Range(1, 3) draws 1 or 2, so an honest answer about known faults loses the buyer in half of
    // the cases.
    if (World().random().Range(1, 3) == 1) {
        EndCall();
        return;
    }
    breakdownsDialogPassed = true;
    BuyerMove(BuyerFirstMove(Contact().type, [this] { return DrawU(); }));
}

// The parameter type is written in full because this method hides the enum of the same name. In
// the case labels the short name works, since a lookup before :: ignores functions.
void IncomingCallSceneController::BuyerMove(Torvane::Calls::BuyerMove move) {
    switch (move) {
        case BuyerMove::Deal:
            DealResults();
            break;
        case BuyerMove::Check:
            AskForInspection();
            break;
        case BuyerMove::Discount:
            AskForDiscount();
            break;
        case BuyerMove::HangUp:
            EndCall();
            break;
    }
}

void IncomingCallSceneController::AskForInspection() {
    Ui::SetText(ownerText, Phrase<Ask_for_carcheck>(World()));
    // The condition buttons give way to the two answers about the check; RefuseToInspectCar or the
    // scene change takes those away again.
    Ui::Show(keepSilentAboutBreakdownsButton, false);
    Ui::Show(keepSilentAboutBreakdownsButtonInactive, false);
    Ui::Show(tellAboutConditionButton, false);
    Ui::Show(agreeToCarCheckButton, true);
    Ui::Show(refuseToCarCheckButton, true);
}

void IncomingCallSceneController::AcceptToCarCheck() {
    if (finished || checkAnswered) {
        return;
    }
    checkAnswered = true;
    finished = true;
    G::O->Variables->diagnosticsType = Variables::DiagnosticsType::Sell;
    // Cleared before leaving, so that a mark from an earlier call cannot make Start skip the
    // opening talk. On the way back Start reads the same mark.
    G::O->Variables->buyerDiagnosticsCompleted = false;
    // The loader is optional; without one the world changes the scene directly.
    if (G::O->SceneLoader) {
        G::O->SceneLoader->Load("CarDiagnostics");
    } else {
        World().LoadScene("CarDiagnostics");
    }
}

void IncomingCallSceneController::RefuseToCarCheck() {
    if (finished || checkAnswered) {
        return;
    }
    checkAnswered = true;
    RefuseToInspectCar();
}

void IncomingCallSceneController::RefuseToInspectCar() {
    SetCallerLine(Phrase<Carcheck_no>(World()));
    Ui::Show(agreeToCarCheckButton, false);
    Ui::Show(refuseToCarCheckButton, false);
    // A refusal need not end the call: the buyer's type and a draw decide whether he still buys,
    // wants a discount or hangs up.
    BuyerMove(BuyerAfterRefusedCheck(Contact().type, [this] { return DrawU(); }));
}

void IncomingCallSceneController::ContinueAfterDiagnostics() {
    // The scene has been loaded anew, so the flags of the answers given before the scan are unset
    // and the dialog blocks stand in their first places. Both are restored here; otherwise the
    // opening answers would count as still to come.
    conditionAnswered = true;
    checkAnswered = true;
    breakdownsDialogPassed = true;
    SwapDialogBlocks();
    UpdateWindow();
    for (auto* h : {&keepSilentAboutBreakdownsButton, &keepSilentAboutBreakdownsButtonInactive,
                    &tellAboutConditionButton, &agreeToCarCheckButton, &refuseToCarCheckButton,
                    &makeADealButton, &refuseToSellButton, &endCallButton}) {
        // Everything is hidden first because the buyer's next move shows just the buttons it
        // needs.
        Ui::Show(*h, false);
    }
    Ui::Show(regularButtons, true);
    Ui::Show(discountButtons, false);
    Ui::SetText(ownerText, "");
    SetCallerLine("");
    // Read after the scan, so this includes the faults the buyer has just found as well as those
    // known before.
    const bool known = FaultsKnown();
    if (known) {
        if (CarBlock* card = CarBlock::On(carBlock)) {
            card->ShowFaults(static_cast<int>(ParseIds(Car().found_breakages).size()));
        }
    }
    const Torvane::Calls::BuyerMove move = BuyerAfterCheck(Contact().type, known, [this] { return DrawU(); });
    // The line is set before the move runs, because a move may replace it or end the call; when
    // the buyer accepts the car as it is, the player's bubble stays hidden.
    if (move != BuyerMove::Deal) {
        SetCallerLine(Phrase<Disco_answer_2m>(World()));
    }
    BuyerMove(move);
}

void IncomingCallSceneController::AskForDiscount() {
    const bool known = FaultsKnown();
    Ui::SetText(ownerText, known ? Phrase<Ask_for_discount_3>(World()) : Phrase<Ask_for_discount_2>(World()));
    Ui::Show(regularButtons, false);
    Ui::Show(discountButtons, true);
    const int type = Contact().type;
    // The two offers differ in the last argument alone. Their percentages and chances are kept in
    // members, since DiscountCheck needs them when the player taps one.
    const BuyerOffer first = Offer(type, known, false);
    const BuyerOffer second = Offer(type, known, true);
    finalDiscount1 = first.percent;
    finalChance1 = first.acceptance;
    finalDiscount2 = second.percent;
    finalChance2 = second.acceptance;
    const MetricsTypes::Garage car = Car();
    const int profit = ShownProfit(carBlock, car);
    if (known) {
        print("expected profit:", profit);
    }
    // The offers show what the sale will really apply.
    Ui::SetText(discount1Text, std::to_string(OfferAmount(finalDiscount1, car.final_price, known, profit)));
    Ui::SetText(discount2Text, std::to_string(OfferAmount(finalDiscount2, car.final_price, known, profit)));
}

void IncomingCallSceneController::GiveDiscount1() {
    DiscountCheck("left");
}

void IncomingCallSceneController::GiveDiscount2() {
    DiscountCheck("right");
}

void IncomingCallSceneController::DiscountCheck(const std::string& button) {
    if (finished || discountGiven) {
        return;
    }
    // Set before the outcome is known, so one tap uses up both offers. SellCar reads it later to
    // tell a sale with a discount from one without.
    discountGiven = true;
    // Range(1, 5) draws 1 to 4, so the default branch stands for 4. The line is spoken before the
    // buyer decides and stays even when he hangs up.
    switch (World().random().Range(1, 5)) {
        case 1:
            SetCallerLine(Phrase<Disco_answer_1m>(World()));
            break;
        case 2:
            SetCallerLine(Phrase<Disco_answer_2m>(World()));
            break;
        case 3:
            SetCallerLine(Phrase<Disco_answer_3m>(World()));
            break;
        default:
            SetCallerLine(Phrase<Disco_answer_4m>(World()));
            break;
    }
    const bool left = button == "left";
    const float percent = left ? finalDiscount1 : finalDiscount2;
    const int acceptance = left ? finalChance1 : finalChance2;
    // With a chance of 30, draws 0 to 29 accept and 30 to 99 hang up; a chance of 0 never succeeds
    // and 100 always does.
    if (DrawU() >= acceptance) {
        EndCall();
        return;
    }
    const MetricsTypes::Garage car = Car();
    const bool known = FaultsKnown();
    const int profit = ShownProfit(carBlock, car);
    // The amount is added to the price, so a reduction has to be negative: 10000 with -500 makes
    // 9500. Up to the sale it lives in this member and on the card; SellCar writes it to the row.
    finalDiscount = OfferAmount(percent, car.final_price, known, profit);
    Ui::SetText(discountAmount1, std::to_string(finalDiscount));
    Ui::Show(discountAmount1, true);
    // The fade runs beside the dialog, so the deal buttons below appear without waiting for it.
    StartRoutine(AnimateDiscount());
    if (CarBlock* card = CarBlock::On(carBlock)) {
        card->UpdatePrice(car.final_price + finalDiscount);
    }
    Ui::Show(discountButtons, false);
    DealResults();
}

engine::Routine IncomingCallSceneController::AnimateDiscount() {
    engine::Handle<engine::Object> amount = discountAmount1;
    auto* group = amount ? amount->GetComponent<engine::CanvasGroup>() : nullptr;
    if (group) {
        // An earlier fade leaves the group nearly transparent, so it starts again from full
        // opacity.
        group->alpha = 1;
    }
    co_await engine::Seconds(kAmountHold);
    for (float left = kFadeTime; left > 0; left -= World().time().deltaTime) {
        if (group) {
            // The alpha falls evenly: with 0.25 s left it is 0.5. Without a group nothing fades,
            // but the amount is still hidden after the same two seconds.
            group->alpha = left / kFadeTime;
        }
        co_await engine::NextFrame();
    }
    Ui::Show(amount, false);
}

void IncomingCallSceneController::DoNotGiveDiscount() {
    if (finished || discountGiven) {
        return;
    }
    SetCallerLine(Phrase<No_disco_answer_1m>(World()));
    // There is no draw here: refusing both offers always ends the call.
    EndCall();
}

// Reached when the buyer accepts the car outright or after an accepted discount. Nothing is sold
// yet; the player still chooses between the two buttons shown at the end.
void IncomingCallSceneController::DealResults() {
    Ui::SetText(ownerText, Phrase<Yes_purchase_m, Yes_purchase_w>(World(), Contact().sex));
    Ui::Show(regularButtons, true);
    Ui::Show(discountButtons, false);
    for (auto* h : {&keepSilentAboutBreakdownsButton, &keepSilentAboutBreakdownsButtonInactive,
                    &tellAboutConditionButton, &agreeToCarCheckButton, &refuseToCarCheckButton}) {
        Ui::Show(*h, false);
    }
    Ui::Show(makeADealButton, true);
    Ui::Show(refuseToSellButton, true);
}

// Leaves out the hang-up button, which EndCall shows right after, and the discount row, which
// EndCall hides by its holder.
void IncomingCallSceneController::HideDialogButtons() {
    for (auto* h : {&keepSilentAboutBreakdownsButton, &keepSilentAboutBreakdownsButtonInactive,
                    &tellAboutConditionButton, &agreeToCarCheckButton, &refuseToCarCheckButton,
                    &makeADealButton, &refuseToSellButton}) {
        Ui::Show(*h, false);
    }
}

// The buyer ends the call here, but the scene stays open with the hang-up button. finished is
// deliberately not set, because EndCallPublic would then ignore the tap that leaves.
void IncomingCallSceneController::EndCall() {
    HideDialogButtons();
    Ui::Show(regularButtons, true);
    Ui::Show(discountButtons, false);
    Ui::Show(endCallButton, true);
    endCall = true;
    Ui::SetText(ownerText, Phrase<No_purchase_m, No_purchase_w>(World(), Contact().sex));
    DataManager& save = *G::O->Metrics;
    // The car's new sale data and the contact's count belong to one event, so they are written in
    // one transaction.
    save.InTransaction([&] {
        UpdateSaleTime();
        bool exists = false;
        auto stored = save.GetRowData<MetricsTypes::Sellers>(sellerID, exists);
        if (exists) {
            MetricsTypes::Sellers contact = *stored;
            ++contact.no_pick_up;
            save.UpdateRowData(contact);
        }
    });
}

void IncomingCallSceneController::UpdateSaleTime() {
    MetricsTypes::Garage car = Car();
    // A missing car arrives as a default row; writing it back would store a row with id 0.
    if (car.id == 0) {
        return;
    }
    bool exists = false;
    auto model = G::O->Dictionary->GetRowData<DictTypes::Cars>(car.dict_car_id, exists);
    // The new price is counted from the model's listed price, whereas a decline in the ringing
    // popup counts from what the player paid. An unknown model gives a base of 0.
    const int base = exists ? model->price : 0;
    const int waiting =
        G::O->Dictionary->GetRowData<DictTypes::Levels>(G::O->PlayerData->level)->waiting_time;
    auto& random = World().random();
    // With known faults nobody else will pay this price: the car is taken off sale.
    const SaleTime next =
        NextSaleTime(car.final_price, base, Brenn::Utils::UNIXTime::Now(), waiting, FaultsKnown(),
                     [&](Range r) { return random.Range(r.low, r.high + 1); });
    car.final_price = next.finalPrice;
    car.sale_time = next.saleTime;
    G::O->Metrics->UpdateRowData(car);
}

void IncomingCallSceneController::SellCarPublic() {
    if (finished) {
        return;
    }
    // Set before the sale so that a second tap cannot run it again; SellCar takes it back if the
    // sale fails.
    finished = true;
    Ui::Show(makeADealButton, false);
    Ui::Show(refuseToSellButton, false);
    SellCar();
}

void IncomingCallSceneController::SellCar() {
    DataManager& save = *G::O->Metrics;
    try {
        // The discounted price and the contact's counters are saved together, so the contact does
        // not record a sale whose price was not stored.
        save.InTransaction([&] {
            MetricsTypes::Garage car = Car();
            car.final_price += finalDiscount;
            save.UpdateRowData(car);
            bool exists = false;
            auto stored = save.GetRowData<MetricsTypes::Sellers>(sellerID, exists);
            if (exists) {
                MetricsTypes::Sellers contact = *stored;
                (discountGiven ? contact.good_bargain : contact.dupe_seller) += 1;
                // Compares the price after the discount with what the player paid: bought for
                // 10000 and sold for 9500 counts 1, sold for 10000 counts 0. Money spent on
                // repairs is left out.
                contact.frauder += car.final_price - car.price < 0 ? 1 : 0;
                ++contact.good_buyer;
                save.UpdateRowData(contact);
            }
        });
    } catch (const std::exception& e) {
        spdlog::error("The sale of car {} did not go through: {}", carID, e.what());
        // Reopens the choice after a failed save, so the player can try again or refuse.
        finished = false;
        Ui::Show(makeADealButton, true);
        Ui::Show(refuseToSellButton, true);
        return;
    }
    engine::Object* canvas = World().Find("Canvas");
    if (!canvas || !World().HasTemplate("Car Sold Popup")) {
        spdlog::warn("No sold popup to finish the sale of car {}", carID);
        return;
    }
    // The rest of the sale is left to this popup; the code here has stored the final price and the
    // contact's counters, and it neither pays the player nor removes the car.
    engine::Object& popup = World().Instantiate("Car Sold Popup", canvas);
    if (auto* window = popup.GetComponent<WindowUIE>()) {
        window->Open();
    }
}

void IncomingCallSceneController::RefuseToBuy() {
    if (finished) {
        return;
    }
    finished = true;
    // No EndCall has run on this path, so the new price and call time are set here, before the
    // garage loads.
    UpdateSaleTime();
    World().LoadScene("YourCars");
}

void IncomingCallSceneController::EndCallPublic() {
    if (finished) {
        return;
    }
    finished = true;
    // EndCall has already stored the new sale time. Calling UpdateSaleTime here as well would draw
    // the price and the time a second time.
    World().LoadScene("YourCars");
}

// The name is taken by value because the routine outlives the call that starts it; a reference
// could dangle during the 3 s wait.
engine::Routine IncomingCallSceneController::GoToScene(std::string sceneName) {
    co_await engine::Seconds(3);
    World().LoadScene(sceneName);
}

void IncomingCallSceneController::RemapReferences(const engine::CloneMap& map) {
    // A cloned controller must point at the objects of its own copy, so a new scene reference has
    // to be added to this list. The loop compiles because all of these members share one handle
    // type.
    for (auto* h : {&avatarImage,
                    &ownerImage,
                    &callerText,
                    &ownerText,
                    &callerDialog,
                    &block1,
                    &block2,
                    &discount1Text,
                    &discount2Text,
                    &tellAboutConditionButton,
                    &keepSilentAboutBreakdownsButton,
                    &keepSilentAboutBreakdownsButtonInactive,
                    &agreeToCarCheckButton,
                    &refuseToCarCheckButton,
                    &endCallButton,
                    &makeADealButton,
                    &refuseToSellButton,
                    &regularButtons,
                    &discountButtons,
                    &discountAmount1,
                    &discountAmount2,
                    &carBlock}) {
        map.Remap(*h);
    }
}
