// The call rules without a scene: waits, prices, the sellers' and buyers' tables, hints.
#include "market/CallRules.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using namespace Torvane::Calls;

/// Hands out the given draws in order and fails when asked for more.
struct Draws {
    std::deque<int> values;
    int taken = 0;
    // The returned closure holds a pointer to this object, so the Draws must outlive it and stay
    // where it is. Closures from separate Fn calls share one queue: three calls on draws 49, 50, 0
    // take them one after the other.
    DrawU Fn() {
        return [this] {
            EXPECT_FALSE(values.empty()) << "one draw too many";
            // EXPECT_FALSE records the failure but lets the closure run on, and front() on an
            // empty deque is undefined. Returning 0 lets the rule under test finish, so the
            // message is reported.
            if (values.empty()) {
                return 0;
            }
            const int v = values.front();
            values.pop_front();
            ++taken;
            return v;
        };
    }
};

// The cases sit on the edges of the bands, where a swapped comparison would show. A markup of 1
// still waits 10 to 20 while 1.01 moves on to 20 to 40. The bands are not monotonic: a cut deeper
// than 5 percent falls into the same 300 to 1000 wait as a markup above 20.
TEST(CallRulesTest, SaleWaitFollowsTheMarkupBands) {
    struct Case {
        float markup;
        int low, high;
    } cases[] = {{-5.f, 5, 10},    {-5.5f, 300, 1000}, {-4.9f, 10, 20},  {1.f, 10, 20},
                 {1.01f, 20, 40},  {6.f, 20, 40},      {11.f, 40, 60},   {16.f, 60, 90},
                 {20.f, 180, 300}, {20.5f, 300, 1000}, {50.f, 300, 1000}};
    for (const Case& c : cases) {
        const Range r = SaleWait(c.markup);
        EXPECT_EQ(r.low, c.low) << c.markup;
        EXPECT_EQ(r.high, c.high) << c.markup;
    }
    // (9500 - 10000) / 10000 * 100 is -5. The comparison is exact on purpose, since a rounding
    // error just below -5 would turn a wait of 5 to 10 into one of 300 to 1000.
    EXPECT_EQ(Markup(9500, 10000), -5.f) << "a five percent cut lands exactly on the first band";
}

TEST(CallRulesTest, NextSaleTimeCountsFromTheBaseItIsGiven) {
    // Reference price 10000, paid 7000, asking 10500 with no known fault.
    Range asked{};
    // Stands in for the random draw: it records the range it was asked for and returns the low
    // end, so the sale times below can be worked out by hand.
    const auto wait = [&](Range r) {
        asked = r;
        return r.low;
    };
    // (10500 - 7000) / 7000 * 100 is 50, past the 20 percent edge, so the range is 300 to 1000.
    // The sale time is now plus the wait minus the waiting bonus: 1000 + 300 - 30 = 1270.
    const SaleTime declined = NextSaleTime(10500, 7000, 1000, 30, false, wait);
    EXPECT_EQ(asked.low, 300) << "a markup of 50 over the price paid";
    EXPECT_EQ(declined.finalPrice, 10500);
    EXPECT_EQ(declined.saleTime, 1000 + 300 - 30);

    // The same asking price over a base of 10000 is a markup of 5, which draws 20 to 40 and gives
    // 990. Only the base differs from the call above.
    const SaleTime inScene = NextSaleTime(10500, 10000, 1000, 30, false, wait);
    EXPECT_EQ(asked.low, 20) << "a markup of 5 over the reference price";
    EXPECT_EQ(asked.high, 40);
    EXPECT_EQ(inScene.saleTime, 1000 + 20 - 30);

    EXPECT_EQ(NextSaleTime(10500, 10000, 1000, 30, true, wait).saleTime, 0)
        << "known faults take it off sale";
    // A base of 0 cannot be divided by. The rule falls back to the longest wait and leaves the
    // asking price alone; the recorded low end goes from 20 to 300, which shows that this call did
    // ask for a wait.
    EXPECT_EQ(NextSaleTime(10500, 0, 1000, 0, false, wait).finalPrice, 10500) << "no base keeps the price";
    EXPECT_EQ(asked.low, 300);
}

TEST(CallRulesTest, CardPriceAndPurchaseCostRoundDifferently) {
    EXPECT_EQ(DiscountedCardPrice(10000, 12), 8800);
    EXPECT_EQ(static_cast<int>(PurchaseCost(10000, 12)), 8800);
    // 1234 less 7 percent is 1147.62. The card rounds it to 1148, while the cast of the float cost
    // drops the fraction and gives 1147, so the two figures can differ by one.
    EXPECT_EQ(DiscountedCardPrice(1234, 7), 1148);
    EXPECT_EQ(static_cast<int>(PurchaseCost(1234, 7)), 1147);
    EXPECT_EQ(PurchaseCost(5000, 0), 5000.f);
    EXPECT_EQ(TimeConvert(90), "01:30");
    EXPECT_EQ(TimeConvert(605), "10:05");
    // A negative number of seconds is shown as zero instead of producing a minus sign in the text.
    EXPECT_EQ(TimeConvert(-4), "00:00");
}

// The second number is a draw compared strictly below a limit that depends on the temperament:
// type 1 admits faults at 89 and none at 90. Types 0 and 5 give the empty range 0 to 0 even on the
// lowest draw.
TEST(CallRulesTest, SellersAdmitFaultsByTemperament) {
    struct Case {
        int type, u, low, high;
    } cases[] = {{1, 89, 1, 3}, {1, 90, 0, 0}, {2, 69, 1, 2}, {2, 70, 0, 0}, {3, 49, 1, 2},
                 {4, 19, 1, 1}, {4, 20, 0, 0}, {5, 0, 0, 0},  {0, 0, 0, 0}};
    for (const Case& c : cases) {
        const Range r = AdmittedRange(c.type, c.u);
        EXPECT_EQ(r.low, c.low) << c.type << " " << c.u;
        EXPECT_EQ(r.high, c.high) << c.type << " " << c.u;
    }
    // B = [3, 7, 9] shuffled to [9, 3, 7], two admitted: they are appended in that order.
    std::vector<int> known;
    AdmitFaults({9, 3, 7}, 2, known);
    EXPECT_EQ(FormatIds(known), "[9,3]");
    // Ids already known do not use up the count.
    known = {3};
    // 3 is skipped because it is already known, so the one admission goes to 9, and 7 stays
    // hidden.
    AdmitFaults({3, 9, 7}, 1, known);
    EXPECT_EQ(FormatIds(known), "[3,9]");

    std::vector<int> ids{3, 7, 9};
    // Read in pairs, these are positions to swap: (0,2) turns [3,7,9] into [9,7,3], (1,2) turns
    // that into [9,3,7], and (0,0) changes nothing.
    std::deque<int> positions{0, 2, 1, 2, 0, 0};
    ShuffleFaults(ids, [&](int bound) {
        EXPECT_EQ(bound, 3);
        const int p = positions.front();
        positions.pop_front();
        return p;
    });
    EXPECT_TRUE(positions.empty()) << "one pair of draws per entry";
    EXPECT_EQ(FormatIds(ids), "[9,3,7]");
}

TEST(CallRulesTest, ASellerWithNothingToHideAlwaysAgreesToACheck) {
    Draws none;
    EXPECT_TRUE(SellerAgreesToCheck(4, {}, {}, none.Fn()));
    // The lists are compared by content, not order, so {3,7} and {7,3} leave nothing hidden and no
    // draw is spent.
    EXPECT_TRUE(SellerAgreesToCheck(4, {3, 7}, {7, 3}, none.Fn()));
    EXPECT_EQ(none.taken, 0);
    // With one fault hidden, type 4 agrees on 49 and refuses on 50. The 0 is left for the unknown
    // temperament, which must refuse even when the lowest draw is waiting.
    Draws d{{49, 50, 0}};
    EXPECT_TRUE(SellerAgreesToCheck(4, {3, 7}, {3}, d.Fn()));
    EXPECT_FALSE(SellerAgreesToCheck(4, {3, 7}, {3}, d.Fn()));
    EXPECT_FALSE(SellerAgreesToCheck(9, {3, 7}, {}, d.Fn())) << "an unknown temperament refuses";
}

TEST(CallRulesTest, SellerDiscountTable) {
    // The first argument separates the First cases (0) from the Later ones (1 and 3 here). The two
    // flags then choose within each group.
    EXPECT_EQ(SellerDiscountCase(0, false, false), DiscountCase::FirstAllKnown);
    EXPECT_EQ(SellerDiscountCase(0, false, true), DiscountCase::FirstHidden);
    EXPECT_EQ(SellerDiscountCase(0, true, true), DiscountCase::FirstClean);
    EXPECT_EQ(SellerDiscountCase(1, false, false), DiscountCase::LaterAllKnown);
    EXPECT_EQ(SellerDiscountCase(3, true, true), DiscountCase::LaterOther);

    Range drawn{};
    // Returns the high end, so an expected discount of 15 also proves the top of the range; the
    // low end is checked through the recorded copy.
    const auto percent = [&](Range r) {
        drawn = r;
        return r.high;
    };
    // 59 and 60 are the two sides of the limit for temperament 2 in this case: the first grants,
    // the second refuses.
    Draws d{{59}};
    DiscountAnswer a = SellerDiscountAnswer(DiscountCase::FirstAllKnown, 2, 0, d.Fn(), percent);
    EXPECT_TRUE(a.granted);
    EXPECT_EQ(a.discount, 15);
    EXPECT_EQ(drawn.low, 5);
    EXPECT_EQ(a.line, DiscountLine::Disco2);

    Draws refused{{60}};
    a = SellerDiscountAnswer(DiscountCase::FirstAllKnown, 2, 10, refused.Fn(), percent);
    EXPECT_FALSE(a.granted);
    EXPECT_EQ(a.discount, 0) << "a refusal takes back the discount in force";
    EXPECT_EQ(a.line, DiscountLine::NoDisco2);

    // A cell marked never refuses without a draw; an unknown temperament keeps what it has.
    Draws none;
    a = SellerDiscountAnswer(DiscountCase::FirstClean, 4, 0, none.Fn(), percent);
    EXPECT_FALSE(a.granted);
    EXPECT_EQ(a.line, DiscountLine::NoDisco1);
    // Temperament 7 has no row in the table, so the discount of 8 already in force comes back as
    // granted, without a draw.
    a = SellerDiscountAnswer(DiscountCase::LaterOther, 7, 8, none.Fn(), percent);
    EXPECT_TRUE(a.granted);
    EXPECT_EQ(a.discount, 8);
    EXPECT_EQ(a.line, DiscountLine::Disco3);
    EXPECT_EQ(none.taken, 0);
}

// Each row feeds a rule a fixed list of draws. After a refused check two draws may be needed: the
// first decides on a deal, and if that fails a second separates hanging up (79) from haggling
// (80).
TEST(CallRulesTest, BuyerMoves) {
    struct Case {
        const char* what;
        std::function<BuyerMove(const DrawU&)> rule;
        std::deque<int> draws;
        BuyerMove move;
    } cases[] = {
        {"type 1 deals below 5", [](auto& u) { return BuyerFirstMove(1, u); }, {4}, BuyerMove::Deal},
        {"type 1 checks below 95", [](auto& u) { return BuyerFirstMove(1, u); }, {94}, BuyerMove::Check},
        {"type 1 haggles from 95", [](auto& u) { return BuyerFirstMove(1, u); }, {95}, BuyerMove::Discount},
        {"type 4 deals only at 0", [](auto& u) { return BuyerFirstMove(4, u); }, {1}, BuyerMove::Check},
        {"refused check, deal", [](auto& u) { return BuyerAfterRefusedCheck(3, u); }, {2}, BuyerMove::Deal},
        {"refused check, hang-up",
         [](auto& u) { return BuyerAfterRefusedCheck(3, u); },
         {50, 79},
         BuyerMove::HangUp},
        {"refused check, haggle",
         [](auto& u) { return BuyerAfterRefusedCheck(3, u); },
         {50, 80},
         BuyerMove::Discount},
        {"clean check, deal", [](auto& u) { return BuyerAfterCheck(2, false, u); }, {39}, BuyerMove::Deal},
        {"clean check, haggle",
         [](auto& u) { return BuyerAfterCheck(2, false, u); },
         {40},
         BuyerMove::Discount},
        {"faults, type 1 hangs up",
         [](auto& u) { return BuyerAfterCheck(1, true, u); },
         {49},
         BuyerMove::HangUp},
        {"faults, type 1 haggles",
         [](auto& u) { return BuyerAfterCheck(1, true, u); },
         {94},
         BuyerMove::Discount},
        {"faults, type 1 takes it",
         [](auto& u) { return BuyerAfterCheck(1, true, u); },
         {95},
         BuyerMove::Deal},
        {"faults, type 4 haggles",
         [](auto& u) { return BuyerAfterCheck(4, true, u); },
         {30},
         BuyerMove::Discount},
        {"faults, type 4 hangs up",
         [](auto& u) { return BuyerAfterCheck(4, true, u); },
         {29},
         BuyerMove::HangUp},
        {"unknown type hangs up",
         [](auto& u) { return BuyerAfterCheck(0, false, u); },
         {},
         BuyerMove::HangUp},
    };
    for (auto& c : cases) {
        Draws d{c.draws};
        EXPECT_EQ(c.rule(d.Fn()), c.move) << c.what;
        // Draws already fails on a draw too many; this catches the opposite, a rule that decides
        // with fewer draws than the row lists.
        EXPECT_TRUE(d.values.empty()) << c.what << ": a draw was not taken";
    }
}

TEST(CallRulesTest, BuyerOffersAndWhatTheyCost) {
    EXPECT_EQ(Offer(3, false, true).percent, -15.f);
    EXPECT_EQ(Offer(3, false, true).acceptance, 90);
    EXPECT_EQ(Offer(4, true, true).percent, 5.f);
    EXPECT_EQ(Offer(0, true, false).acceptance, 0);
    EXPECT_EQ(OfferAmount(-3, 10000, false, 2500), -300) << "no known fault: a share of the asking price";
    // With known faults the percentage adjusts the profit, not the price: 1000 * (100 - 3) / 100 =
    // 970 is taken off. In the next line +1 gives 1000 * 101 / 100 = 1010, more than the whole
    // profit.
    EXPECT_EQ(OfferAmount(-3, 10000, true, 1000), -970) << "known faults: the buyer takes most of the profit";
    EXPECT_EQ(OfferAmount(1, 10000, true, 1000), -1010);
}

TEST(CallRulesTest, HintsAndContacts) {
    MetricsTypes::Sellers c;
    EXPECT_EQ(HintKey(c), "");
    c.no_pick_up = 7;
    EXPECT_EQ(HintKey(c), "no_pick_up");
    c.frauder = 1;
    EXPECT_EQ(HintKey(c), "frauder") << "the last test that holds decides";
    MetricsTypes::Sellers buyer;
    buyer.good_buyer = 19;
    EXPECT_EQ(HintKey(buyer), "");
    buyer.good_buyer = 20;
    EXPECT_EQ(HintKey(buyer), "good_buyer");

    // Up to 10 the contact is new even with a second value of 1. From 11 on, that value must
    // exceed the limit passed in: 3 is still a known seller and 4 a new one, while for buyers the
    // step lies between 5 and 6.
    for (int t = 0; t <= 10; ++t) {
        EXPECT_TRUE(IsNewContact(t, 1, kSellerKnownUpTo)) << t;
    }
    EXPECT_FALSE(IsNewContact(11, 3, kSellerKnownUpTo));
    EXPECT_TRUE(IsNewContact(11, 4, kSellerKnownUpTo));
    EXPECT_FALSE(IsNewContact(11, 5, kBuyerKnownUpTo));
    EXPECT_TRUE(IsNewContact(11, 6, kBuyerKnownUpTo));
    // 26 hours wrap to 02 on a day clock, and the 59 seconds are dropped, not rounded up.
    EXPECT_EQ(ClockText(3600 * 26 + 60 * 7 + 59), "02:07");
}

TEST(CallRulesTest, FaultListsReadLeniently) {
    EXPECT_EQ(ParseIds("[3,12]"), (std::vector<int>{3, 12}));
    EXPECT_TRUE(ParseIds("").empty());
    EXPECT_TRUE(ParseIds("[3,").empty()) << "a broken list reads as empty";
    // An entry that is not a number is skipped and reading goes on, unlike the cut-off list above,
    // which loses its valid 3 as well.
    EXPECT_EQ(ParseIds("[3,\"x\",5]"), (std::vector<int>{3, 5}));
    std::string many = "[";
    for (int i = 0; i < 150; ++i) {
        many += (i ? "," : "") + std::to_string(i);
    }
    // Positions 0 to 100 are both included, so 101 of the 150 ids survive.
    EXPECT_EQ(ParseIds(many + "]").size(), 101u) << "readers stop at position 100";
    EXPECT_EQ(FormatIds({}), "[]");
    EXPECT_EQ(FormatIds({3, 7, 12}), "[3,7,12]");
}

}  // namespace
