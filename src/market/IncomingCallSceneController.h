// The buyer's dialog of the scene "IncomingCall": the buyer asks about the condition (the player
// tells the truth or pays to keep quiet), may demand a check, may ask for money off, and either
// agrees to the deal or hangs up. A deal opens "Car Sold Popup"; a call that ends without one puts
// the car back on sale, or takes it off sale when faults are known.
//
// One controller per scene; its state lives for one load. A trip to the buyer's check reloads the
// scene, which then resumes from `Variables::buyerDiagnosticsCompleted`. The scene binds the buttons
// to the public handlers and sets the references.
#pragma once

#include "engine/scene/Handle.h"
#include "foundation/core/BrennBehavior.h"
#include "foundation/data/MetricsTypes.h"
#include "market/CallRules.h"

#include <string>

class IncomingCallSceneController final
    : public engine::ComponentOf<IncomingCallSceneController, BrennBehavior> {
public:
    // Set by the scene.
    engine::Handle<engine::Object> avatarImage, ownerImage;
    engine::Handle<engine::Object> callerText, ownerText;
    /// The player's speech bubble.
    engine::Handle<engine::Object> callerDialog;
    /// The buyer's and the player's lines; they trade places once the player has spoken.
    engine::Handle<engine::Object> block1, block2;
    /// The amounts on the two offers.
    engine::Handle<engine::Object> discount1Text, discount2Text;
    engine::Handle<engine::Object> tellAboutConditionButton;
    engine::Handle<engine::Object> keepSilentAboutBreakdownsButton, keepSilentAboutBreakdownsButtonInactive;
    engine::Handle<engine::Object> agreeToCarCheckButton, refuseToCarCheckButton;
    engine::Handle<engine::Object> endCallButton, makeADealButton, refuseToSellButton;
    engine::Handle<engine::Object> regularButtons, discountButtons;
    /// The amount of an accepted offer, floating over the card and fading.
    engine::Handle<engine::Object> discountAmount1, discountAmount2;
    engine::Handle<engine::Object> carBlock;

    /// Keeping quiet about the faults costs this much energy, and needs more than 1.
    static constexpr int kKeepSilentEnergy = 2;

    // State of this call.
    int sellerID = 0;
    int carID = 0;
    int discountValue = 0;
    bool keepSilentActivated = false;
    bool breakdownsDialogPassed = false;
    bool endCall = false;
    float finalDiscount1 = 0;
    float finalDiscount2 = 0;
    int finalChance1 = 0;
    int finalChance2 = 0;
    /// Money added to the asking price at the sale; 0 unless an offer was accepted.
    int finalDiscount = 0;
    bool dialogBlocksSwapped = false;
    bool discountGiven = false;

    // Bound to the buttons.
    void TellAboutConditionPublic();
    void KeepSilentAboutBreakdowns();
    void AcceptToCarCheck();
    void RefuseToCarCheck();
    void GiveDiscount1();
    void GiveDiscount2();
    void DoNotGiveDiscount();
    /// Makes the deal: the counters, the agreed price, then the sold popup. Runs once.
    void SellCarPublic();
    /// Refuses to sell: the car goes back on sale and the garage opens.
    void RefuseToBuy();
    /// After the buyer hung up.
    void EndCallPublic();
    /// Loads a scene after 3 s.
    engine::Routine GoToScene(std::string sceneName);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    void GenerateCar();
    void GeneratePhrasesStartPhrases();
    void UpdateWindow();
    void SwapDialogBlocks();
    void TellAboutCondition();
    void BuyerMove(Torvane::Calls::BuyerMove move);
    void AskForInspection();
    void RefuseToInspectCar();
    void ContinueAfterDiagnostics();
    void AskForDiscount();
    void DiscountCheck(const std::string& button);
    engine::Routine AnimateDiscount();
    void DealResults();
    void EndCall();
    void UpdateSaleTime();
    void SellCar();
    void SetCallerLine(const std::string& line);
    void HideDialogButtons();

    MetricsTypes::Garage Car() const;
    MetricsTypes::Sellers Contact() const;
    bool FaultsKnown() const;
    int DrawU();

    /// The dialog has ended (a deal taken, a refusal, the scene left); every later tap is ignored.
    bool finished = false;
    /// The player has answered the condition question.
    bool conditionAnswered = false;
    bool checkAnswered = false;
};
