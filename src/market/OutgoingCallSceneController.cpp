/*
 * Runs the player's call to a seller about one offer. Start loads the selected offer and either
 * greets the seller or, when `buyerDiagnosticsCompleted` is set, resumes after a trip to the scene
 * "CarDiagnostics". The question handlers set flags, write both speech lines and call
 * UpdateWindow, which turns the flags and the player's energy into button states. `discountValue`
 * carries the agreed reduction from the seller's answer to the card's price and on to the
 * purchase. `leaving` marks a scene on its way out, and the button handlers test it first so that
 * no second action follows.
 */
#include "market/OutgoingCallSceneController.h"

#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/PlayerData.h"
#include "foundation/l10n/LocalizationManager.h"
#include "foundation/ui/WindowUIE.h"
#include "market/CallPhrases.h"
#include "market/CallRules.h"
#include "market/CallUi.h"
#include "market/CallerCard.h"
#include "market/CarBlock.h"
#include "market/RewardedVideo.h"

#include <spdlog/spdlog.h>

using namespace Torvane::Calls;
using namespace L10nTypes;

void OutgoingCallSceneController::Start() {
    Variables& vars = *G::O->Variables;
    discountValue = 0;
    if (vars.selectedCarID == 0) {
        vars.selectedCarID = 2;
    }
    carID = vars.selectedCarID;
    bool exists = false;
    G::O->Metrics->GetRowData<MetricsTypes::Search>(carID, exists);
    // The call goes on without an offer: Offer then yields a default row, the car card is left
    // alone and BuyCar does nothing.
    hasOffer = exists;
    if (!hasOffer) {
        spdlog::warn("The seller's call has no offer {}", carID);
    }
    GenerateCar();
    UpdateWindow();
    if (vars.buyerDiagnosticsCompleted) {
        ContinueAfterDiagnostics();
    } else {
        GeneratePhrasesStartPhrases();
    }
}

// Returns a copy read afresh from the save, so a change to it lasts only once it is passed to
// UpdateRowData. A missing offer gives a default-built row instead of failing.
MetricsTypes::Search OutgoingCallSceneController::Offer() const {
    bool exists = false;
    auto row = G::O->Metrics->GetRowData<MetricsTypes::Search>(carID, exists);
    return exists ? *row : MetricsTypes::Search{};
}

int OutgoingCallSceneController::SellerType() const {
    bool exists = false;
    auto seller = G::O->Dictionary->GetRowData<DictTypes::sellers>(Offer().seller_type, exists);
    return exists ? seller->type : 0;
}

int OutgoingCallSceneController::SellerSex() const {
    bool exists = false;
    auto contact = G::O->Metrics->GetRowData<MetricsTypes::Sellers>(Offer().seller_id, exists);
    return exists ? contact->sex : 0;
}

int OutgoingCallSceneController::Energy() const {
    return G::O->PlayerData->energy;
}

int OutgoingCallSceneController::DrawU() {
    return World().random().Range(0, 100);
}

void OutgoingCallSceneController::GenerateCar() {
    if (hasOffer) {
        if (CarBlock* card = CarBlock::On(carBlock)) {
            card->ShowOffer(carID);
        }
    }
}

// Each question button has an inactive twin, and one of the two is shown. At energy 0 the discount
// and condition questions are off, while the check stays available because asking for it costs no
// energy; only `carCheckFailed` turns it off.
void OutgoingCallSceneController::UpdateWindow() {
    const bool energy = Energy() > 0;
    const bool discountOn = energy && !discountFailed;
    const bool conditionOn = energy && !conditionAsked;
    const bool checkOn = !carCheckFailed;
    Ui::Show(discountButton, discountOn);
    Ui::Show(discountButtonInactive, !discountOn);
    Ui::Show(conditionButton, conditionOn);
    Ui::Show(conditionButtonInactive, !conditionOn);
    Ui::Show(breakdownsButton, checkOn);
    Ui::Show(breakdownsButtonInactive, !checkOn);
    const int scanTime =
        G::O->Dictionary->GetRowData<DictTypes::Levels>(G::O->PlayerData->level)->searching_speed;
    Ui::SetText(breakdownsTimer, TimeConvert(scanTime));
}

std::string OutgoingCallSceneController::TimeConvert(int seconds) {
    return Torvane::Calls::TimeConvert(seconds);
}

void OutgoingCallSceneController::ShowFaces() {
    bool exists = false;
    auto contact = G::O->Metrics->GetRowData<MetricsTypes::Sellers>(Offer().seller_id, exists);
    Ui::SetPicture(
        ownerImage,
        "icons/faces/" + std::to_string(exists ? contact->img : Torvane::Calls::CallerCard::kUnknownFace));
    const auto level = G::O->Dictionary->GetRowData<DictTypes::Levels>(G::O->PlayerData->level);
    Ui::SetPicture(avatarImage, "icons/player/" + level->player_pic);
}

// Opens the tutorial only while the saved step is 2 and skipping isn't set. A scene with no canvas
// or no template goes on without it.
void OutgoingCallSceneController::TutorialCheck() {
    DataManager& save = *G::O->Metrics;
    if (static_cast<int>(save.GetVariable("skip_tutorial").number) == 1 ||
        static_cast<int>(save.GetVariable("tutorial_current_step").number) != 2) {
        return;
    }
    engine::Object* canvas = World().Find("Canvas");
    if (!canvas || !World().HasTemplate("Tutorial")) {
        return;
    }
    engine::Object& tutorial = World().Instantiate("Tutorial", canvas);
    if (auto* window = tutorial.GetComponent<WindowUIE>()) {
        window->Open();
    }
    // The step popup is found by its interface, so whichever component implements it is started
    // and the others are passed over.
    for (auto& component : tutorial.components()) {
        if (auto* steps = dynamic_cast<market::IStepPopup*>(component.get())) {
            steps->InitPopup(2);
        }
    }
}

void OutgoingCallSceneController::GeneratePhrasesStartPhrases() {
    TutorialCheck();
    const MetricsTypes::Search offer = Offer();
    std::string car;
    if (hasOffer) {
        car = G::O->L10n->GetText<L10nTypes::Cars>(offer.dict_car_id);
    }
    Ui::SetText(callerText, Phrase<Hello_phrase_part1>(World()) + " " + car + " " +
                                std::to_string(offer.year) + " " + Text("year") + " " +
                                Phrase<Hello_phrase_part2>(World()));
    Ui::SetText(ownerText, Phrase<First_answer_m, First_answer_w>(World(), SellerSex()));
    ShowFaces();
}

// Resumes the talk after the check. The condition and the check both count as asked, so their
// buttons stay off, and the flag is cleared at once so that the next call begins with a greeting.
// Faults on record become the ground for a discount request; with none, the lines are the request
// for a check and the seller's consent.
void OutgoingCallSceneController::ContinueAfterDiagnostics() {
    conditionAsked = true;
    carCheckFailed = true;
    carCheckAsked = true;
    G::O->Variables->buyerDiagnosticsCompleted = false;
    Ui::Show(breakdownsButton, false);
    Ui::Show(breakdownsButtonInactive, true);
    Ui::Show(conditionButton, false);
    Ui::Show(conditionButtonInactive, true);
    Ui::SetText(callerText, "");
    Ui::SetText(ownerText, "");
    ShowFaces();
    if (ParseIds(Offer().found_breakages).empty()) {
        Ui::SetText(callerText, Phrase<Ask_for_carcheck>(World()));
        Ui::SetText(ownerText, Phrase<Carcheck_yes>(World()));
    } else {
        Ui::SetText(callerText, Phrase<Ask_for_discount_3>(World()));
        Ui::SetText(ownerText, Phrase<Disco_answer_2m, Disco_answer_2w>(World(), SellerSex()));
    }
    if (hasOffer) {
        if (CarBlock* card = CarBlock::On(carBlock)) {
            card->ActualizePrice(0);
        }
    }
}

// Charges one energy before the question is put. The guard comes first, so a second tap costs
// nothing.
void OutgoingCallSceneController::AskAboutConditionPublic() {
    if (leaving || conditionAsked || Energy() <= 0) {
        return;
    }
    G::O->PlayerData->changeEnergy(-1);
    AskAboutCondition();
}

void OutgoingCallSceneController::AskAboutCondition() {
    conditionAsked = true;
    Ui::SetText(callerText, Phrase<Ask_for_condition>(World()));
    MetricsTypes::Search offer = Offer();
    std::vector<int> faults = ParseIds(offer.breakages);
    int admitted = 0;
    // A car without faults draws nothing and gets the good answer. A faulty one gets it too when
    // the range for this seller and draw ends at 0, so the good answer doesn't prove the car
    // sound.
    if (!faults.empty()) {
        const Range range = AdmittedRange(SellerType(), DrawU());
        // The upper bound is raised by one so that `high` itself can be drawn: a range of 1 to 3
        // becomes Range(1, 4).
        admitted = range.high > 0 ? World().random().Range(range.low, range.high + 1) : 0;
    }
    if (admitted == 0) {
        Ui::SetText(ownerText, Phrase<Condition_super>(World()));
        UpdateWindow();
        return;
    }
    Ui::SetText(ownerText, Phrase<Condition_bad>(World()));
    // Shuffled first, so that which faults are admitted doesn't depend on their stored order.
    // `known` starts from the faults already found, because the whole list is written back over
    // the old one.
    ShuffleFaults(faults, [this](int bound) { return World().random().Next(bound); });
    std::vector<int> known = ParseIds(offer.found_breakages);
    AdmitFaults(faults, admitted, known);
    offer.found_breakages = FormatIds(known);
    G::O->Metrics->UpdateRowData(offer);
    if (CarBlock* card = CarBlock::On(carBlock)) {
        card->ShowFaults(static_cast<int>(known.size()));
        card->ActualizePrice(0);
    }
    // BuyCar reads this later to raise the seller's `garbage_seller` count.
    carHasBreakdowns = true;
    UpdateWindow();
}

void OutgoingCallSceneController::AskForCarCheckPublic() {
    if (leaving) {
        return;
    }
    AskForCarCheck();
}

// `carCheckAsked` lets the question through once. A refusal sets `carCheckFailed`, which turns the
// button off; consent sets `leaving`, so no other button acts while the scene changes.
void OutgoingCallSceneController::AskForCarCheck() {
    if (carCheckAsked) {
        return;
    }
    Ui::SetText(callerText, Phrase<Ask_for_carcheck>(World()));
    carCheckAsked = true;
    const MetricsTypes::Search offer = Offer();
    const bool agrees = SellerAgreesToCheck(SellerType(), ParseIds(offer.breakages),
                                            ParseIds(offer.found_breakages), [this] { return DrawU(); });
    if (!agrees) {
        carCheckFailed = true;
        Ui::SetText(ownerText, Phrase<Carcheck_no>(World()));
        UpdateWindow();
        return;
    }
    Ui::SetText(ownerText, Phrase<Carcheck_yes>(World()));
    leaving = true;
    StartRoutine(GoToScene(0));
    UpdateWindow();
}

// A delay of 0 still waits one frame, which lets AskForCarCheck finish before the scene goes. The
// completed flag is cleared on the way out, so an old value can't pass for the result of this
// check.
engine::Routine OutgoingCallSceneController::GoToScene(float delay) {
    if (delay > 0) {
        co_await engine::Seconds(delay);
    } else {
        co_await engine::NextFrame();
    }
    G::O->Variables->diagnosticsType = Variables::DiagnosticsType::Buy;
    G::O->Variables->buyerDiagnosticsCompleted = false;
    World().LoadScene("CarDiagnostics");
}

void OutgoingCallSceneController::AskForDiscount() {
    if (leaving || discountFailed || Energy() <= 0) {
        return;
    }
    const bool known = !ParseIds(Offer().found_breakages).empty();
    Ui::SetText(callerText,
                known ? Phrase<Ask_for_discount_1>(World()) : Phrase<Ask_for_discount_2>(World()));
    // Answered before `discountTry` goes up, so the case is chosen by the number of earlier
    // requests: the second request is judged with one try behind it, not two.
    AskForDiscountOwnerAnswer();
    ++discountTry;
    G::O->PlayerData->changeEnergy(-1);
    UpdateWindow();
}

void OutgoingCallSceneController::AskForDiscountOwnerAnswer() {
    const MetricsTypes::Search offer = Offer();
    const DiscountCase row = SellerDiscountCase(discountTry, ParseIds(offer.breakages).empty(),
                                                ParseIds(offer.found_breakages).empty());
    const DiscountAnswer answer = SellerDiscountAnswer(
        row, SellerType(), discountValue, [this] { return DrawU(); },
        [this](Range r) { return World().random().Range(r.low, r.high + 1); });
    // The answer replaces the running discount rather than adding to it: 300 followed by an answer
    // of 500 leaves 500, not 800. A refusal also sets `discountFailed`, after which AskForDiscount
    // turns further requests away.
    discountValue = answer.discount;
    if (!answer.granted) {
        discountFailed = true;
    }
    Ui::SetText(ownerText, DiscountPhrase(World(), answer.line, SellerSex()));
    ShowCardPrice();
}

void OutgoingCallSceneController::ShowCardPrice() {
    if (!hasOffer) {
        return;
    }
    // A refusal takes back an earlier discount, and the card says so: the listed price again.
    if (CarBlock* card = CarBlock::On(carBlock)) {
        card->UpdatePrice(DiscountedCardPrice(Offer().price, discountValue));
    }
    if (CarBlock* card = CarBlock::On(carBlock)) {
        card->ActualizePrice(discountValue);
    }
}

void OutgoingCallSceneController::BuyCar() {
    if (leaving || !hasOffer) {
        return;
    }
    const MetricsTypes::Search offer = Offer();
    const float cost = PurchaseCost(offer.price, discountValue);
    PlayerData& player = *G::O->PlayerData;
    // Only a cost above the player's money stops the purchase; an exact match goes through and
    // leaves nothing over.
    if (cost > static_cast<float>(player.money)) {
        return;
    }
    DataManager& save = *G::O->Metrics;
    try {
        // The payment, the offer's removal, the new garage row and the seller's counters stand or
        // fall together, so a failure halfway can't take the money without giving the car.
        save.InTransaction([&] {
            player.changeMoney(-static_cast<int>(cost));
            save.DeleteRowData<MetricsTypes::Search>(offer.id);
            MetricsTypes::Garage car;
            car.dict_car_id = offer.dict_car_id;
            car.color = offer.color;
            car.breakages = offer.breakages;
            car.found_breakages = offer.found_breakages;
            car.odometer = offer.odometer;
            car.year = offer.year;
            car.texture = offer.texture;
            car.normal_map = offer.normal_map;
            car.seller_id = offer.seller_id;
            // The garage row takes the offer's listed price, not the cost paid after a discount.
            car.price = offer.price;
            car.sale_time = 0;
            save.AddRowData(car);

            bool known = false;
            auto stored = save.GetRowData<MetricsTypes::Sellers>(offer.seller_id, known);
            // A contact that isn't in the save only skips the counters; the purchase still goes
            // through.
            if (known) {
                MetricsTypes::Sellers contact = *stored;
                contact.garbage_seller += carHasBreakdowns ? 1 : 0;
                contact.dupe_seller += !discountFailed && ParseIds(offer.breakages).empty() ? 1 : 0;
                contact.babe += IsBabeFace(contact.img) ? 1 : 0;
                ++contact.good_seller;
                save.UpdateRowData(contact);
            }
        });
    } catch (const std::exception& e) {
        // Nothing was bought: the save is as it was, and the economy reads it again.
        spdlog::error("The purchase of offer {} did not go through: {}", offer.id, e.what());
        player.UpdateVariables();
        return;
    }
    // Set only once the purchase has succeeded, so a failed one leaves the dialog open for another
    // try.
    leaving = true;
    World().LoadScene("YourCars");
}

void OutgoingCallSceneController::RefuseToBuy() {
    if (leaving) {
        return;
    }
    leaving = true;
    World().LoadScene("CarSearch");
}

// Lists the handles to the scene's objects. A new one has to join the list, or a clone would keep
// the reference it was copied with.
void OutgoingCallSceneController::RemapReferences(const engine::CloneMap& map) {
    for (auto* h : {&avatarImage, &ownerImage, &callerText, &ownerText, &breakdownsTimer, &discountButton,
                    &discountButtonInactive, &conditionButton, &conditionButtonInactive, &breakdownsButton,
                    &breakdownsButtonInactive, &refuseButton, &buyButton, &discountAmount1, &discountAmount2,
                    &carBlock}) {
        map.Remap(*h);
    }
}
