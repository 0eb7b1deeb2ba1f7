// The seller's dialog of the scene "OutgoingCall": the player asks about the car's condition, asks
// for a check, haggles, and buys the car into the garage or hangs up. The seller answers by the
// chance tables of CallRules.h, indexed by the seller template's temperament.
//
// One controller per scene. Its state lives for one load of the scene: a trip to the check reloads
// it, and only the save (`found_breakages`) and `Variables::buyerDiagnosticsCompleted` carry across.
// The scene binds the buttons to the public handlers and sets the references.
#pragma once

#include "engine/scene/Handle.h"
#include "foundation/core/BrennBehavior.h"
#include "foundation/data/MetricsTypes.h"

#include <string>
#include <vector>

class OutgoingCallSceneController final
    : public engine::ComponentOf<OutgoingCallSceneController, BrennBehavior> {
public:
    // Set by the scene.
    engine::Handle<engine::Object> avatarImage, ownerImage;
    engine::Handle<engine::Object> callerText, ownerText;
    /// The scan time on the check button.
    engine::Handle<engine::Object> breakdownsTimer;
    // Each action has its button and an inactive look-alike shown in its place once it is used up.
    engine::Handle<engine::Object> discountButton, discountButtonInactive;
    engine::Handle<engine::Object> conditionButton, conditionButtonInactive;
    engine::Handle<engine::Object> breakdownsButton, breakdownsButtonInactive;
    engine::Handle<engine::Object> refuseButton;
    engine::Handle<engine::Object> buyButton;
    engine::Handle<engine::Object> discountAmount1, discountAmount2;
    /// The object carrying the car card.
    engine::Handle<engine::Object> carBlock;

    // State of this call.
    int carID = 0;
    int sellerID = 0;
    int discountTry = 0;
    /// Percent of the listed price off; 0 = none.
    int discountValue = 0;
    bool discountFailed = false;
    bool conditionAsked = false;
    bool carCheckFailed = false;
    bool carCheckAsked = false;
    bool carHasBreakdowns = false;

    // Bound to the buttons.
    /// Costs 1 energy, only with energy above 0.
    void AskAboutConditionPublic();
    void AskForCarCheckPublic();
    /// Costs 1 energy, only with energy above 0.
    void AskForDiscount();
    /// Buys at the haggled price when the money suffices; runs once.
    void BuyCar();
    /// Hangs up: back to the search.
    void RefuseToBuy();

    /// "MM:SS".
    static std::string TimeConvert(int seconds);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    void GenerateCar();
    void UpdateWindow();
    void GeneratePhrasesStartPhrases();
    void TutorialCheck();
    void ContinueAfterDiagnostics();
    void AskAboutCondition();
    void AskForCarCheck();
    engine::Routine GoToScene(float delay);
    void AskForDiscountOwnerAnswer();
    void ShowFaces();
    void ShowCardPrice();

    /// The offer as stored now; a copy.
    MetricsTypes::Search Offer() const;
    /// The seller template's temperament and the contact's sex.
    int SellerType() const;
    int SellerSex() const;
    int Energy() const;
    int DrawU();

    bool hasOffer = false;
    /// A purchase or a hang-up has begun; every later tap is ignored.
    bool leaving = false;
};
