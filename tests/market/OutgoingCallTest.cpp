// The seller's dialog without its screen: the purchase as one transaction that runs once, the
// money check, the condition question and the check.
#include "CallWorld.h"
#include "foundation/data/DictTypes.h"
#include "market/CallRules.h"
#include "market/OutgoingCallSceneController.h"

namespace testing_calls {
namespace {

// Registers the three scenes as empty roots, so a change of scene can be checked by name, and adds
// one contact that the tests use as the seller of their offers.
class OutgoingCallTest : public CallWorld {
protected:
    OutgoingCallTest() {
        for (const char* scene : {"YourCars", "CarSearch", "CarDiagnostics"}) {
            world.scenes.Register(scene,
                                  [scene](engine::World& w) { w.CreateObject(std::string(scene) + "Root"); });
        }
        contact = AddContact(1, 1, 91);
    }
    // Only the offer is selected here; the seller is named in the offer's own row. Calling this
    // twice for one offer gives a fresh controller, which is how a return to the call is played.
    OutgoingCallSceneController& Call(int offer) {
        Vars().selectedCarID = offer;
        auto& c = world.CreateObject("Controller").AddComponent<OutgoingCallSceneController>();
        c.callerText = &Field("CallerText");
        c.ownerText = &Field("OwnerText");
        c.breakdownsTimer = &Field("Timer");
        Frames(1);
        return c;
    }
    int GarageRows() const { return static_cast<int>(Metrics().GetTableData<MetricsTypes::Garage>().size()); }
    // Uses the overload that reports whether the row is there, since a deleted offer is an
    // expected result here and not a failure.
    bool OfferExists(int id) const {
        bool exists = false;
        Metrics().GetRowData<MetricsTypes::Search>(id, exists);
        return exists;
    }

    int contact = 0;
};

TEST_F(OutgoingCallTest, BuyingMovesTheOfferIntoTheGarageOnce) {
    SetMoney(5000);
    const int offer = AddOffer(4000, "[]", "[]", TemplateOfType(1), contact);
    auto& call = Call(offer);
    call.BuyCar();
    // A double tap. The offer is gone after the first purchase, and a second run would charge
    // again or add another row.
    call.BuyCar();
    Frames(1);
    EXPECT_EQ(Saved("money"), 1000);
    // The saved money and the player's value in memory are separate copies, and both must show
    // 5000 - 4000 = 1000.
    EXPECT_EQ(Player().money, 1000);
    EXPECT_FALSE(OfferExists(offer));
    ASSERT_EQ(GarageRows(), 1) << "a second tap buys nothing more";
    const auto car = *Metrics().GetTableData<MetricsTypes::Garage>().front();
    EXPECT_EQ(car.price, 4000);
    EXPECT_EQ(car.texture, 3);
    EXPECT_EQ(car.odometer, 120000);
    EXPECT_EQ(car.seller_id, contact);
    // A bought car starts out not on sale, with nothing spent on it; the texture and odometer come
    // over from the offer.
    EXPECT_EQ(car.sale_time, 0);
    EXPECT_EQ(car.money_spent, 0);
    const auto c = Contact(contact);
    EXPECT_EQ(c.good_seller, 1);
    EXPECT_EQ(c.dupe_seller, 1) << "a car without faults, no discount refused";
    EXPECT_EQ(c.babe, 1);
    EXPECT_EQ(c.garbage_seller, 0);
    EXPECT_NE(world.Find("YourCarsRoot"), nullptr);
}

TEST_F(OutgoingCallTest, AStopInTheMiddleOfAPurchaseLeavesNothingBoughtOrPaid) {
    SetMoney(5000);
    const int offer = AddOffer(4000, "[4]", "[]", TemplateOfType(1), contact);
    auto& call = Call(offer);
    // The money is taken and the offer deleted before the garage row is written; that write fails.
    Metrics().Db().Execute(
        "CREATE TRIGGER stop_here BEFORE INSERT ON Garage BEGIN SELECT RAISE(ABORT, 'stopped'); END");
    call.BuyCar();
    EXPECT_EQ(Saved("money"), 5000);
    // The value in memory isn't covered by a database rollback, so it is checked separately from
    // the save.
    EXPECT_EQ(Player().money, 5000);
    EXPECT_TRUE(OfferExists(offer));
    EXPECT_EQ(GarageRows(), 0);
    EXPECT_EQ(Contact(contact).good_seller, 0);

    Metrics().Db().Execute("DROP TRIGGER stop_here");
    // The same controller is used again. A failed purchase must not leave it marked as done, or
    // this tap would be ignored.
    call.BuyCar();
    EXPECT_EQ(Saved("money"), 1000) << "the call goes on and the purchase can be made";
    EXPECT_EQ(GarageRows(), 1);
}

TEST_F(OutgoingCallTest, BuyingNeedsTheMoneyAndChargesTheHaggledCost) {
    const int offer = AddOffer(1234, "[]", "[]", TemplateOfType(1), contact);
    auto& call = Call(offer);
    // 7 % off 1234 gives 1147.62. The three attempts try too little money, the right discount
    // withdrawn, and enough money.
    call.discountValue = 7;
    SetMoney(1146);
    call.BuyCar();
    EXPECT_EQ(GarageRows(), 0) << "1147.62 is more than 1146";
    EXPECT_TRUE(OfferExists(offer));
    SetMoney(1147);
    call.discountValue = 0;
    call.BuyCar();
    EXPECT_EQ(GarageRows(), 0) << "no discount: the listed price";
    call.discountValue = 7;
    SetMoney(1148);
    call.BuyCar();
    // 1148 - 1147 = 1: the fraction counts when the money is checked but is dropped when it is
    // charged.
    EXPECT_EQ(Saved("money"), 1) << "the cost is truncated: 1147";
    EXPECT_EQ(Metrics().GetTableData<MetricsTypes::Garage>().front()->price, 1234)
        << "the listed price is kept";
}

TEST_F(OutgoingCallTest, ExactlyEnoughMoneyBuys) {
    const int offer = AddOffer(10000, "[]", "[]", TemplateOfType(1), contact);
    auto& call = Call(offer);
    call.discountValue = 12;
    // 12 % off 10000 is exactly 8800. 0.88 has no exact binary form, so a cost worked out in
    // floating point could land just above 8800 and refuse a player who has enough.
    SetMoney(8800);
    call.BuyCar();
    EXPECT_EQ(Saved("money"), 0);
    EXPECT_EQ(GarageRows(), 1);
}

TEST_F(OutgoingCallTest, TheConditionQuestionRevealsOnlyTrueFaultsAndIsAskedOnce) {
    SetEnergy(10);
    // The car has faults 3, 7 and 9, and the player already knows 7. The answer may add 3 or 9 but
    // must not name 7 again.
    const int offer = AddOffer(4000, "[3,7,9]", "[7]", TemplateOfType(1), contact);
    auto& call = Call(offer);
    call.AskAboutConditionPublic();
    call.AskAboutConditionPublic();
    EXPECT_EQ(Saved("energy"), 9) << "one question, one energy";
    EXPECT_TRUE(call.conditionAsked);
    const auto known =
        Torvane::Calls::ParseIds(Metrics().GetRowData<MetricsTypes::Search>(offer)->found_breakages);
    ASSERT_FALSE(known.empty());
    EXPECT_EQ(known.front(), 7) << "what was known stays first";
    // How many faults come out isn't fixed, so the loop checks what holds for any answer: each id
    // is a real fault and appears once.
    for (int id : known) {
        EXPECT_TRUE(id == 3 || id == 7 || id == 9) << id;
        EXPECT_EQ(std::count(known.begin(), known.end(), id), 1) << id;
    }
    // True only if the question revealed something new. The fault known beforehand accounts for a
    // size of 1 and doesn't count.
    EXPECT_EQ(call.carHasBreakdowns, known.size() > 1);
    EXPECT_FALSE(TextOf(call.ownerText).empty());
}

TEST_F(OutgoingCallTest, WithoutEnergyTheQuestionsCostNothingAndDoNothing) {
    SetEnergy(0);
    const int offer = AddOffer(4000, "[3]", "[]", TemplateOfType(1), contact);
    auto& call = Call(offer);
    call.AskAboutConditionPublic();
    // Both questions are refused before they change anything: no try is used up and the energy
    // doesn't fall below 0.
    call.AskForDiscount();
    EXPECT_FALSE(call.conditionAsked);
    EXPECT_EQ(call.discountTry, 0);
    EXPECT_EQ(Saved("energy"), 0);
}

TEST_F(OutgoingCallTest, ACarWithoutFaultsIsAlwaysCheckedAndTheCallResumesAfterIt) {
    const int offer = AddOffer(4000, "[]", "[]", TemplateOfType(4), contact);
    auto& call = Call(offer);
    EXPECT_EQ(TextOf(call.breakdownsTimer), "00:12") << "the first level scans for 12 seconds";
    call.AskForCarCheckPublic();
    call.AskForCarCheckPublic();
    // The scene change takes effect in later frames, so the root can't be looked for straight
    // after the tap.
    Frames(2);
    EXPECT_NE(world.Find("CarDiagnosticsRoot"), nullptr);
    EXPECT_EQ(Vars().diagnosticsType, Variables::DiagnosticsType::Buy);

    // Plays the return from the diagnostics scene. The shared variables outlive the change of
    // scene but the controller doesn't, so this flag is what tells the new controller to resume.
    Vars().buyerDiagnosticsCompleted = true;
    auto& back = Call(offer);
    // The flag is cleared once it has been read; left set, it would make the next, unrelated call
    // resume as well.
    EXPECT_FALSE(Vars().buyerDiagnosticsCompleted);
    EXPECT_TRUE(back.conditionAsked);
    EXPECT_TRUE(back.carCheckFailed);
    EXPECT_EQ(back.discountTry, 0) << "the haggling starts afresh";
    EXPECT_FALSE(TextOf(back.ownerText).empty());
}

}  // namespace
}  // namespace testing_calls
