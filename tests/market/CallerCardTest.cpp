// The caller card of both ringing popups: making and meeting contacts, the card's texts, the count.
#include "CallWorld.h"
#include "foundation/data/DictTypes.h"
#include "market/IncomingCall.h"
#include "market/OutgoingCall.h"

#include <set>

namespace testing_calls {
namespace {

// Builds either ringing popup with its references filled in by hand, so the shared caller card can
// be tested without loading a scene.
class CallerCardTest : public CallWorld {
protected:
    // Works for OutgoingCall and IncomingCall alike because both have the same card fields. Each
    // call makes a separate popup, so a test can compare a first and a second look at one contact.
    template <class Popup>
    Popup& Make() {
        engine::Object& o = world.CreateObject("Popup");
        auto& popup = o.AddComponent<Popup>();
        popup.avatarImage = &Picture("Face");
        popup.callerName = &Field("Name");
        popup.hint = &Field("Hint");
        // Hidden at the start, so a hint found active later was switched on by the popup.
        popup.hint->SetActive(false);
        popup.totalConversations = &Field("Calls");
        popup.totalPurchases = &Field("Purchases");
        popup.currentTime = &Field("Time");
        return popup;
    }
    static std::string Face(Torvane::Calls::CallerCard& card) {
        auto* image = card.avatarImage->GetComponent<engine::Image>();
        // An image without a sprite reads as an empty name, which keeps a missing picture a failed
        // comparison and not a null access.
        return image->sprite() ? image->sprite()->name : "";
    }
};

TEST_F(CallerCardTest, ANewContactComesFromItsTemplateAndNamesInTheLanguage) {
    auto& popup = Make<OutgoingCall>();
    const int templateID = TemplateOfType(3);
    const auto seller = Dictionary().GetRowData<DictTypes::sellers>(templateID);
    const int id = popup.CreateNewCaller(templateID);
    const auto c = Contact(id);
    EXPECT_EQ(c.type, seller->type);
    EXPECT_EQ(c.sex, seller->sex);
    // The picture number is the template id itself, which is how the card later finds the
    // contact's face.
    EXPECT_EQ(c.img, templateID);
    EXPECT_EQ(c.price_min, seller->price_min);
    EXPECT_EQ(c.total_calls, 0);
    // "First Second", both parts English names of the template's sex and group.
    const auto space = c.name.find(' ');
    // Must stop the test here: with npos, the space + 1 below would wrap to 0 and the checks would
    // run on the wrong parts.
    ASSERT_NE(space, std::string::npos) << c.name;
    std::set<std::string> first, second;
    for (const auto& part : Dictionary().GetTableData<DictTypes::Sellers_names>()) {
        if (part->sex == seller->sex && part->group == seller->name_groupe && part->language == "en") {
            (part->type == 1 ? first : second).insert(part->name);
        }
    }
    EXPECT_TRUE(first.contains(c.name.substr(0, space))) << c.name;
    EXPECT_TRUE(second.contains(c.name.substr(space + 1))) << c.name;
    EXPECT_EQ(popup.CreateNewCaller(999), 0) << "no such template";
}

TEST_F(CallerCardTest, AKnownContactMatchesOnlyTheTemperament) {
    auto& popup = Make<OutgoingCall>();
    const int templateID = TemplateOfType(2);
    const int type = 2;
    const int other = AddContact(1);
    const int same = AddContact(type, 0, 50);
    // The choice among matching contacts may be random, so one right answer proves little; twenty
    // in a row make a wrong match likely to show.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(popup.FindExistingCaller(templateID), same);
    }
    // Leaves only the contact of type 1, so nothing matches and a new contact has to be made from
    // the template.
    Metrics().DeleteRowData<MetricsTypes::Sellers>(same);
    const int made = popup.FindExistingCaller(templateID);
    EXPECT_NE(made, other);
    EXPECT_EQ(Contact(made).type, type) << "none of the type: a new one";
}

TEST_F(CallerCardTest, TheFirstCallShowsAStrangerAndTheSecondTheContact) {
    world.scenes.Register("OutgoingCall", [](engine::World& w) { w.CreateObject("SellerDialog"); });
    const int offer = AddOffer(4000, "[]", "[]", TemplateOfType(1), 0);
    // Must be set before InitWindow, which writes the new contact's id into the selected offer.
    Vars().selectedCarID = offer;
    auto& popup = Make<OutgoingCall>();
    popup.InitWindow(TemplateOfType(1));
    const int contact = Metrics().GetRowData<MetricsTypes::Search>(offer)->seller_id;
    ASSERT_NE(contact, 0) << "the offer knows its seller";
    EXPECT_EQ(TextOf(popup.callerName), "Unknown number");
    EXPECT_EQ(TextOf(popup.totalConversations), "n/a");
    EXPECT_EQ(TextOf(popup.totalPurchases), "n/a");
    EXPECT_EQ(Face(popup), "114");
    EXPECT_EQ(TextOf(popup.currentTime).size(), 5u);
    // The call is counted on the contact even though the card still shows n/a for a stranger.
    EXPECT_EQ(Contact(contact).total_calls, 1);
    EXPECT_EQ(Saved("total_calls"), 1);
    EXPECT_EQ(Saved("total_incoming_calls"), 0);

    // UpdateWindow gets a contact id, while InitWindow above got a template id. The contact has
    // one call by now, so the card shows the real name, face and count.
    auto& again = Make<OutgoingCall>();
    again.UpdateWindow(contact);
    EXPECT_EQ(TextOf(again.callerName), Contact(contact).name);
    EXPECT_EQ(TextOf(again.totalConversations), "1");
    EXPECT_EQ(Face(again), std::to_string(Contact(contact).img));
    EXPECT_FALSE(again.hint->activeSelf()) << "no reputation yet";

    auto stored = Contact(contact);
    // Either field would give a hint by itself. With both set the card must show the frauder text,
    // because the later test wins in HintKey.
    stored.no_pick_up = 7;
    stored.frauder = 1;
    Metrics().UpdateRowData(stored);
    auto& third = Make<OutgoingCall>();
    third.UpdateWindow(contact);
    EXPECT_TRUE(third.hint->activeSelf());
    EXPECT_EQ(TextOf(third.hint), G::O->L10n->GetText("frauder"));

    // The phone rings for five seconds, then the seller answers.
    Frames(60 * 4);
    EXPECT_EQ(world.Find("SellerDialog"), nullptr);
    Frames(60 * 2);
    EXPECT_NE(world.Find("SellerDialog"), nullptr);
}

TEST_F(CallerCardTest, ABuyerCallPicksABuyerForTheAskingPriceAndCountsApart) {
    const int car = AddGarageCar(3000, 15000, "[]");
    Vars().selectedCarID = car;
    auto& popup = Make<IncomingCall>();
    popup.InitWindow();
    const int contact = Vars().selectedSellerID;
    ASSERT_NE(contact, 0);
    const auto c = Contact(contact);
    // The buyer is chosen by price: the asking price of 15000 must lie within the contact's range,
    // ends included.
    EXPECT_LE(c.price_min, 15000);
    EXPECT_GE(c.price_max, 15000);
    EXPECT_EQ(c.total_calls, 1);
    EXPECT_EQ(Saved("total_calls"), 1);
    EXPECT_EQ(Saved("total_incoming_calls"), 1);

    // An asking price no template deals in: no card and nothing counted.
    const int dear = AddGarageCar(3000, 900000, "[]");
    Vars().selectedCarID = dear;
    // Cleared because the first popup left its buyer here, and a leftover id would look like a new
    // pick.
    Vars().selectedSellerID = 0;
    Make<IncomingCall>().InitWindow();
    EXPECT_EQ(Vars().selectedSellerID, 0);
    // Still 1 from the first call, so a popup that finds no buyer counts nothing.
    EXPECT_EQ(Saved("total_calls"), 1);
}

TEST_F(CallerCardTest, DecliningABuyerPutsTheCarBackOnSaleFromThePricePaid) {
    // Paid 7000, asking 10500: a markup of 50 over the price paid, the longest wait.
    const int car = AddGarageCar(7000, 10500, "[]");
    Vars().selectedCarID = car;
    auto& popup = Make<IncomingCall>();
    popup.InitWindow();
    // Read before hanging up, as the new sale time counts from the moment the call ends.
    const int now = static_cast<int>(world.UnixNow());
    popup.EndCall();
    // Ending the call a second time must raise no error and still leave a valid price and sale
    // time.
    popup.EndCall();
    const auto row = *Metrics().GetRowData<MetricsTypes::Garage>(car);
    EXPECT_EQ(row.final_price, 10500);
    // The player's level shortens the wait. The bounds below are the 300 to 1000 range of the
    // longest band, each less this bonus.
    const int waiting = Dictionary().GetRowData<DictTypes::Levels>(Player().level)->waiting_time;
    EXPECT_GE(row.sale_time, now + 300 - waiting);
    EXPECT_LE(row.sale_time, now + 1000 - waiting);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace testing_calls
