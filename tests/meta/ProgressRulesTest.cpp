// The progression rules without a scene: the tutorial's line, the profile's numbers, the countdown and
// switches, the social award, which tool the upgrade window offers and the rating dial.
#include "meta/ProgressRules.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Tools = std::vector<std::shared_ptr<DictTypes::Tools>>;

// Sets four fields and leaves the rest of the row at its defaults; the row sits in a shared_ptr
// because Tools is a vector of those.
std::shared_ptr<DictTypes::Tools> Tool(int id, int type, int level, int price) {
    auto tool = std::make_shared<DictTypes::Tools>();
    tool->id = id;
    tool->type = type;
    tool->level = level;
    tool->price = price;
    return tool;
}

/// Type 1 has levels 1..4 and a premium; type 2 only a premium; a workshop tool of type 1 (level 0).
Tools Reference() {
    // Level 5 marks the premium rows here, ids 25 and 30, both with a price of 0.
    return {Tool(1, 1, 0, 0),      Tool(21, 1, 1, 300), Tool(22, 1, 2, 2500), Tool(23, 1, 3, 9000),
            Tool(24, 1, 4, 30000), Tool(25, 1, 5, 0),   Tool(30, 2, 5, 0)};
}

TEST(ProgressRules, TutorialLineShowsTheSavedCounterAndHelpFollowsTheStep) {
    // The 2 is printed as passed in, while the total of 5 comes from the rule itself.
    EXPECT_EQ(progress::StepLine("Step", 2, "of"), "Step 2 of 5");
    EXPECT_STREQ(progress::HelpKey(1), "help_select_car");
    EXPECT_STREQ(progress::HelpKey(3), "help_repear_car");
    EXPECT_STREQ(progress::HelpKey(5), "help_final_step");
    // A step past the fifth still gets a key, that of the final step.
    EXPECT_STREQ(progress::HelpKey(9), "help_final_step");
}

TEST(ProgressRules, GeneralNumberKeepsSevenDigitsPlainAndLargerInExponentForm) {
    EXPECT_EQ(progress::GeneralNumber(0), "0");
    EXPECT_EQ(progress::GeneralNumber(-1500), "-1500");
    EXPECT_EQ(progress::GeneralNumber(1234567), "1234567");
    // Eight digits are cut to seven significant ones with rounding, so 1.2345678 becomes 1.234568,
    // and the exponent carries a sign and two digits.
    EXPECT_EQ(progress::GeneralNumber(12345678), "1.234568E+07");
}

TEST(ProgressRules, NextLevelSaysWhenThereIsNone) {
    std::vector<std::shared_ptr<DictTypes::Levels>> levels;
    for (auto [id, xp] : {std::pair{1, 0}, {2, 12}, {3, 36}}) {
        auto row = std::make_shared<DictTypes::Levels>();
        row->id = id;
        row->exp_number = xp;
        levels.push_back(row);
    }
    // The row after level 2 asks for 36 experience, so with 20 in hand 36 - 20 = 16 are left.
    const auto middle = progress::NextLevelOf(levels, 2, 20);
    EXPECT_FALSE(middle.top);
    EXPECT_EQ(middle.level, 3);
    EXPECT_EQ(middle.xpToGo, 16);
    // Level 3 is the last row; 500 is well past its 36, and the rest to go is reported as 0, not
    // as a negative number.
    const auto top = progress::NextLevelOf(levels, 3, 500);
    EXPECT_TRUE(top.top);
    EXPECT_EQ(top.xpToGo, 0);
}

TEST(ProgressRules, CountdownAndSoundModes) {
    // Minutes are not carried into hours: 3600 / 60 gives 60. A time already past is held at zero.
    EXPECT_EQ(progress::Countdown(3600), "60:00");
    EXPECT_EQ(progress::Countdown(65), "01:05");
    EXPECT_EQ(progress::Countdown(-3), "00:00");
    // Three presses from music and sounds come back to it.
    int mode = 3;
    std::vector<int> seen;
    for (int k = 0; k < 3; ++k) {
        // The assignment inside the call feeds each result into the next press, which gives 3 to
        // 2, 2 to 1 and 1 to 3.
        seen.push_back(mode = progress::NextSoundMode(mode));
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 3}));
    // A stored 0 counts as mode 3, so the press after it leads to 2, just as from 3.
    EXPECT_EQ(progress::SoundModeOf(0), 3);
    EXPECT_EQ(progress::NextSoundMode(0), 2);
}

TEST(ProgressRules, SocialAwardIsAShareWithinBounds) {
    struct Case {
        // A tenth of 4200 is 420, raised to the lower bound of 1000; 50000 gives 5000 unchanged;
        // 150000 gives 15000, cut to 9999; a debt of 800 also ends at the lower bound.
        int money, award;
    } cases[] = {{4200, 1000}, {50000, 5000}, {150000, 9999}, {-800, 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(progress::SocialAward(c.money, 0.1f, 1000, 9999), c.award) << c.money;
    }
}

TEST(ProgressRules, OfferIsTheFirstRegularToolNotOwned) {
    struct Case {
        std::vector<int> owned;
        int offered;
        // Owning tool 1, of level 0, does not move the offer. With all four regular tools owned
        // the offer stays on the last one, 24, and only the flag tells that it is not for sale.
        bool allOwned;
    } cases[] = {{{}, 21, false}, {{21, 22}, 23, false}, {{1, 21}, 22, false}, {{21, 22, 23, 24}, 24, true}};
    for (const auto& c : cases) {
        const auto offer = progress::OfferFor(1, Reference(), c.owned);
        EXPECT_EQ(offer.regularId, c.offered);
        EXPECT_EQ(offer.allRegularOwned, c.allOwned);
        EXPECT_EQ(offer.premiumId, 25);
        EXPECT_FALSE(offer.premiumOwned);
    }
    // With everything owned nothing is left to buy, however rich the player.
    EXPECT_FALSE(progress::CanBuy(progress::OfferFor(1, Reference(), {21, 22, 23, 24}), 1'000'000));
    // With 21 owned the offer is 22 at 2500: exactly that sum is enough, and one less is not.
    EXPECT_TRUE(progress::CanBuy(progress::OfferFor(1, Reference(), {21}), 2500));
    EXPECT_FALSE(progress::CanBuy(progress::OfferFor(1, Reference(), {21}), 2499));
    // A type without regular tools offers nothing.
    const auto premiumOnly = progress::OfferFor(2, Reference(), {30});
    // An id of 0 stands for no regular offer, and CanBuy has to refuse it whatever the money.
    EXPECT_EQ(premiumOnly.regularId, 0);
    EXPECT_TRUE(premiumOnly.premiumOwned);
    EXPECT_FALSE(progress::CanBuy(premiumOnly, 1'000'000));
}

TEST(ProgressRules, EachToolTypeIsTitledByItsOwnStage) {
    for (int type = 1; type <= 4; ++type) {
        EXPECT_EQ(progress::StageKey(type), "stage_" + std::to_string(type));
    }
}

TEST(ProgressRules, RatingDialSettlesOnTheNearestMark) {
    // DialAngle takes a position from 0 to 1 along the dial, so its ends give 1 and 5 and its
    // middle gives 3.
    EXPECT_EQ(progress::RatingForAngle(progress::DialAngle(0)), 1);
    EXPECT_EQ(progress::RatingForAngle(progress::DialAngle(1)), 5);
    EXPECT_EQ(progress::RatingForAngle(progress::DialAngle(0.5f)), 3);
    // Halfway between the marks of 2 and 3 the lower one wins.
    EXPECT_EQ(progress::RatingForAngle((-21.75f + 0.f) / 2), 2);
    for (int rating = 1; rating <= 5; ++rating) {
        // A round trip: the rating's position becomes an angle, and that angle must read back as
        // the same rating.
        EXPECT_EQ(progress::RatingForAngle(progress::DialAngle(progress::RatingPosition(rating))), rating);
    }
}

TEST(ProgressRules, FeedbackCarriesTheAnswersAndAGoodRatingStays) {
    const auto fields = progress::FeedbackFields(42, {0, 1, 1}, "1.0.0/ru");
    EXPECT_EQ(fields.queryString(), "player_id=42&answers=[0,1,1]&game_version=1.0.0/ru");
    // Only an earlier 4 or 5 outlives a poor answer. A 3 is replaced even by a lower 1.
    EXPECT_EQ(progress::RatedAfterFeedback(0, 2), 2);
    EXPECT_EQ(progress::RatedAfterFeedback(3, 1), 1);
    EXPECT_EQ(progress::RatedAfterFeedback(4, 2), 4);
    EXPECT_EQ(progress::RatedAfterFeedback(5, 2), 5);
}

}  // namespace
