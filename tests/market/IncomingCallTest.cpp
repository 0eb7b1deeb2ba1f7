// The buyer's dialog without its screen: the deal that runs once, the counters it raises, a call
// that ends without a sale, and keeping quiet about faults.
#include "CallWorld.h"
#include "engine/ui/RectTransform.h"
#include "foundation/data/DictTypes.h"
#include "foundation/ui/WindowUIE.h"
#include "market/CallerCard.h"
#include "market/IncomingCallSceneController.h"

namespace testing_calls {
namespace {

class IncomingCallTest : public CallWorld {
protected:
    IncomingCallTest() {
        world.scenes.Register("YourCars", [](engine::World& w) { w.CreateObject("YourCarsRoot"); });
        world.templates.Register("Car Sold Popup", [this](engine::World& w) -> engine::Object& {
            ++soldPopups;
            return w.CreateObject("Car Sold Popup");
        });
        world.CreateObject("Canvas");
    }
    // The car and buyer are selected before the component exists, and the fields are assigned
    // before the first frame, so the controller's start-up finds both in place. The returned
    // reference lasts only until the controller's object is destroyed.
    IncomingCallSceneController& Call(int car, int buyer) {
        Vars().selectedCarID = car;
        Vars().selectedSellerID = buyer;
        auto& c = world.CreateObject("Controller").AddComponent<IncomingCallSceneController>();
        c.callerText = &Field("CallerText");
        c.ownerText = &Field("OwnerText");
        c.endCallButton = &Field("EndCall");
        c.makeADealButton = &Field("MakeDeal");
        Frames(1);
        return c;
    }
    // Returns a copy of the saved row, so it must be read again after each action. The id must
    // exist, because the result is dereferenced without a check.
    MetricsTypes::Garage Car(int id) const { return *Metrics().GetRowData<MetricsTypes::Garage>(id); }

    int soldPopups = 0;
};

TEST_F(IncomingCallTest, TheDealRunsOnceAndOpensTheSoldPopup) {
    const int buyer = AddContact(2);
    const int car = AddGarageCar(3000, 5000, "[]");
    auto& call = Call(car, buyer);
    call.finalDiscount = -150;
    call.discountGiven = true;
    // The second call stands for a double tap. If it got through, the popup count and the
    // contact's counters below would read 2.
    call.SellCarPublic();
    call.SellCarPublic();
    EXPECT_EQ(soldPopups, 1);
    // finalDiscount is negative and is added to the asking price: 5000 - 150 = 4850. That is still
    // above the 3000 paid, so the contact isn't marked a frauder.
    EXPECT_EQ(Car(car).final_price, 4850);
    const auto c = Contact(buyer);
    EXPECT_EQ(c.good_bargain, 1);
    EXPECT_EQ(c.dupe_seller, 0);
    EXPECT_EQ(c.good_buyer, 1);
    EXPECT_EQ(c.frauder, 0);
}

TEST_F(IncomingCallTest, SellingBelowWhatWasPaidMarksTheBuyerAFraud) {
    const int buyer = AddContact(1);
    const int car = AddGarageCar(3000, 3100, "[5]");
    auto& call = Call(car, buyer);
    // 3100 - 200 = 2900, which is below the 3000 paid for the car, and this is what raises
    // frauder.
    call.finalDiscount = -200;
    call.SellCarPublic();
    const auto c = Contact(buyer);
    EXPECT_EQ(c.frauder, 1);
    EXPECT_EQ(c.dupe_seller, 1) << "no discount given";
    EXPECT_EQ(Torvane::Calls::HintKey(c), "frauder");
}

TEST_F(IncomingCallTest, AHangUpPutsTheCarBackOnSaleOrTakesItOffWithKnownFaults) {
    const int buyer = AddContact(3);
    const int clean = AddGarageCar(30000, 44100, "[]");
    // Read before the call, because the new sale time is counted from the moment of the hang-up.
    const int now = static_cast<int>(world.UnixNow());
    auto& first = Call(clean, buyer);
    first.DoNotGiveDiscount();
    EXPECT_TRUE(first.endCall);
    EXPECT_TRUE(first.endCallButton->activeSelf());
    EXPECT_FALSE(first.makeADealButton->activeSelf());
    // Counted from the reference price this time (42000), not from the 30000 paid: a markup of 5.
    ASSERT_EQ(Dictionary().GetRowData<DictTypes::Cars>(1)->price, 42000) << "the numbers assume this car";
    const int waiting = Dictionary().GetRowData<DictTypes::Levels>(Player().level)->waiting_time;
    // A markup of 5 draws a wait of 20 to 40 seconds, and the level's waiting time is taken off.
    // Against the 30000 paid the markup would be 47, with a far longer wait. The bonus is read
    // from the level table, so changes to that table don't break the test.
    EXPECT_GE(Car(clean).sale_time, now + 20 - waiting);
    EXPECT_LE(Car(clean).sale_time, now + 40 - waiting);
    // The asking price must survive the hang-up; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(Car(clean).final_price, 44100, 1);
    EXPECT_EQ(Contact(buyer).no_pick_up, 1);

    // A known fault changes the outcome: the sale time becomes 0 and no new wait is drawn. The
    // same buyer is used again, so no_pick_up goes from 1 to 2.
    const int faulty = AddGarageCar(7000, 10500, "[4]");
    Call(faulty, buyer).DoNotGiveDiscount();
    EXPECT_EQ(Car(faulty).sale_time, 0) << "nobody else calls until it is offered again";
    EXPECT_EQ(Contact(buyer).no_pick_up, 2);
}

TEST_F(IncomingCallTest, KeepingQuietCostsTwoEnergyAndTheBuyerNeverHangsUpOverIt) {
    const int buyer = AddContact(4);
    // Repeating the scene gives a hang-up that depends on chance an opportunity to show. Energy is
    // refilled each time, so each attempt starts from 5.
    for (int attempt = 0; attempt < 12; ++attempt) {
        SetEnergy(5);
        const int car = AddGarageCar(3000, 5000, "[4,6]");
        auto& call = Call(car, buyer);
        call.KeepSilentAboutBreakdowns();
        call.KeepSilentAboutBreakdowns();
        // 5 - 2 = 3 after two taps: the second tap is ignored, otherwise 1 would be left.
        EXPECT_EQ(Saved("energy"), 3);
        EXPECT_TRUE(call.keepSilentActivated);
        EXPECT_TRUE(call.breakdownsDialogPassed);
        EXPECT_FALSE(call.endCall) << "attempt " << attempt;
        // Removes the finished controller, so that the next attempt doesn't run beside it.
        world.Destroy(call.object());
    }
    // One energy is less than the price of two, so the tap neither takes the rest nor sets the
    // flag.
    SetEnergy(1);
    auto& broke = Call(AddGarageCar(3000, 5000, "[4]"), buyer);
    broke.KeepSilentAboutBreakdowns();
    EXPECT_FALSE(broke.keepSilentActivated);
    EXPECT_EQ(Saved("energy"), 1);
}

TEST_F(IncomingCallTest, TheOpeningOffersToKeepQuietWhateverIsKnownOrAffordable) {
    const int buyer = AddContact(2);
    const struct {
        const char* found;
        int energy;
    } cases[] = {{"[]", 5}, {"[4]", 5}, {"[4]", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.found) + " with energy " + std::to_string(c.energy));
        SetEnergy(c.energy);
        Vars().selectedCarID = AddGarageCar(3000, 5000, c.found);
        Vars().selectedSellerID = buyer;
        // Built by hand and not through Call(), because the two buttons must be assigned before
        // the first frame, when the opening decides which of them to show.
        auto& call = world.CreateObject("Controller").AddComponent<IncomingCallSceneController>();
        call.keepSilentAboutBreakdownsButton = &Field("KeepSilent");
        call.keepSilentAboutBreakdownsButtonInactive = &Field("KeepSilentInactive");
        Frames(1);
        // The active button is expected even with no known fault and with no energy. The energy
        // check comes on the tap, not on the opening.
        EXPECT_TRUE(call.keepSilentAboutBreakdownsButton->activeSelf());
        EXPECT_FALSE(call.keepSilentAboutBreakdownsButtonInactive->activeSelf());
        world.Destroy(call.object());
    }
}

TEST_F(IncomingCallTest, RefusingToSellEndsTheCallOnce) {
    const int buyer = AddContact(2);
    const int car = AddGarageCar(7000, 10500, "[]");
    auto& call = Call(car, buyer);
    call.RefuseToBuy();
    // Kept after the first refusal. A second one that got through would draw a new wait and could
    // move this time.
    const int saleTime = Car(car).sale_time;
    call.RefuseToBuy();
    // A call that has ended can't turn into a sale either, so the popup count must stay at 0.
    call.SellCarPublic();
    EXPECT_EQ(Car(car).sale_time, saleTime);
    EXPECT_EQ(soldPopups, 0);
    // The car list opens with the next frame, not inside RefuseToBuy.
    Frames(1);
    EXPECT_NE(world.Find("YourCarsRoot"), nullptr);
}

}  // namespace
}  // namespace testing_calls
