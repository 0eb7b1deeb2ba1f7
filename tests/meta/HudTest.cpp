// The top bar as the screens build it: what it shows after a change of the player's values, the
// free-energy marker over time, the bounce and the level-up sparks.
#include "meta/HudUIC.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/core/Utils.h"
#include "foundation/data/DictTypes.h"
#include "foundation/ui/Buttons.h"
#include "meta/MetaWorld.h"
#include "scenes/Screen.h"
#include "scenes/Theme.h"

#include <gtest/gtest.h>

namespace {

using testing_meta::MetaWorld;

class HudTest : public MetaWorld {
protected:
    // The replacement screen holds only a canvas with the top bar. It has to be registered before
    // Start, which loads it; only then is there a bar to find.
    HudTest() {
        world.scenes.Register(
            "YourCars", [](engine::World& w) { scenes::screen::TopBar(scenes::ui::Canvas(w, "Canvas")); });
        Start();
        hud = world.FindObjectOfType<Torvane::UI::HudUIC>();
    }

    // Looks the child up by its exact name, so a renamed part of the bar breaks these tests.
    BrennObject& Part(engine::Handle<ButtonUIE>& owner, const char* name) { return owner->children()[name]; }
    std::string Shown(BrennObject& part) { return part.textMesh()->text(); }
    BrennObject& Level(const char* name) { return hud->levelRect->children()[name]; }
    BrennObject& Money() { return Part(hud->moneyButton, "ButtonText"); }
    bool Dot() { return Part(hud->energyButton, "EnergyDot").object().activeSelf(); }
    // The sparks are judged by their opacity: 0 is hidden, 1 is fully shown.
    float Sparks() { return hud->levelParticles->canvasGroup()->alpha; }

    // Groups digits in threes with a dot, so 1500 reads "1.500".
    static std::string Number(int value) { return Brenn::Utils::FormatNumber(value, 3, "."); }

    Torvane::UI::HudUIC* hud = nullptr;
};

TEST_F(HudTest, TheFirstRefreshWritesEverythingFromTheSave) {
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(Shown(Money()), Number(Declared("money")));
    EXPECT_EQ(Shown(Part(hud->moneyButton, "MoneyLimit")), "/" + Number(LevelRow(1).max_money));
    // The trailing space belongs to the child's name; without it the lookup asks for a different
    // part.
    EXPECT_EQ(Shown(Part(hud->energyButton, "EnergyText ")), Number(Declared("energy")));
    EXPECT_EQ(Shown(Level("Level")), "1");
    // At level 1 the points are measured against level 2's threshold, while the money limit above
    // comes from the current level's row.
    EXPECT_EQ(Shown(Level("LevelPoints")), "<color=#C28757>0</color>/" + Number(LevelRow(2).exp_number));
    EXPECT_TRUE(Dot()) << "no wait running: free energy may be claimed";
    EXPECT_FALSE(Part(hud->energyButton, "EnergyTimer").object().activeSelf());
    EXPECT_EQ(Sparks(), 0);
    EXPECT_EQ(Money().transform().localScale().x, 1) << "no bounce on the first refresh";
}

TEST_F(HudTest, EveryChangeOfTheEconomyRefreshesTheBar) {
    // Lands on exactly -1500 whatever the save held: from 2000 the change is -3500. The balance
    // may go below zero, and the colour then marks the debt.
    player().changeMoney(-1500 - Saved("money"));
    EXPECT_EQ(Shown(Money()), "-1.500");
    EXPECT_EQ(Money().textMesh()->color(), theme::kLoss);
    player().changeEnergy(-3);
    EXPECT_EQ(Shown(Part(hud->energyButton, "EnergyText ")), Number(Declared("energy") - 3));
    // -1500 + 2000 leaves 500, so the normal colour has to come back.
    player().changeMoney(2000);
    EXPECT_EQ(Money().textMesh()->color(), theme::kMoney);
}

// The second change arrives while the text is still enlarged. A bounce that took that size as its
// resting size would peak too high and settle above 1.
TEST_F(HudTest, AQuickSecondRefreshBouncesFromRestAndSettlesThere) {
    player().changeMoney(100);
    Frames(4);
    const float mid = Money().transform().localScale().x;
    EXPECT_GT(mid, 1.05f);
    player().changeMoney(100);
    float highest = 0;
    // Follows the scale for 180 frames, three seconds, because the peak falls somewhere in between
    // and the end value alone would not reveal an overshoot.
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        highest = std::max(highest, Money().transform().localScale().x);
    }
    EXPECT_LE(highest, 1 + Torvane::UI::HudUIC::kValueBounce + 1e-3f);
    EXPECT_FLOAT_EQ(Money().transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(Money().transform().localScale().y, 1);
}

TEST_F(HudTest, TheMarkerHidesWhileAWaitRunsAndReturnsByItselfWhenItEnds) {
    const int64_t until = Now() + 5;
    Save().SetVariable("free_energy_time", std::to_string(until));
    // The wait is set in the save and in the running timer, as startWaiting would leave them; the
    // energy change after it makes the bar refresh.
    timer().energyGetTime = until;
    player().changeEnergy(150);
    EXPECT_FALSE(Dot());
    EXPECT_EQ(Shown(Part(hud->energyButton, "EnergyText ")), Number(Declared("energy") + 150));
    EXPECT_EQ(Shown(Part(hud->energyButton, "EnergyTimer")), "00:05");
    // Four seconds in, one second of the wait is left; the two seconds after that carry the clock
    // past its end.
    Frames(4 * 60);
    EXPECT_FALSE(Dot());
    Frames(2 * 60);
    EXPECT_TRUE(Dot()) << "within a second of the end, with no other refresh";
}

// Jumps from level 1 straight to 3, so the bar must skip level 2 and measure against level 4.
TEST_F(HudTest, ALevelUpFlashesTheSparksAndTheTopLevelShowsItsOwnThreshold) {
    const int third = LevelRow(3).exp_number;
    player().changeExp(third);
    EXPECT_EQ(Shown(Level("Level")), "3");
    EXPECT_EQ(Shown(Level("LevelPoints")),
              "<color=#C28757>" + Number(third) + "</color>/" + Number(LevelRow(4).exp_number));
    EXPECT_EQ(Shown(Part(hud->moneyButton, "MoneyLimit")), "/" + Number(LevelRow(3).max_money));
    EXPECT_EQ(Sparks(), 1);
    // 60 frames are 1 s, with the sparks still lit; 20 more make about 1.33 s, past the 1.2 s they
    // last.
    Frames(60);
    EXPECT_EQ(Sparks(), 1);
    Frames(20);
    EXPECT_EQ(Sparks(), 0) << "1.2 s later";

    player().changeExp(5);
    Frames(1);
    EXPECT_EQ(Sparks(), 0) << "experience within a level: no sparks";

    // Enough to reach the top level, which has no next row to aim for. The left number is still
    // the full total, third + 100005, even where it exceeds the threshold beside it.
    player().changeExp(100000);
    EXPECT_EQ(Shown(Level("Level")), std::to_string(player().levelLimit));
    EXPECT_EQ(Shown(Level("LevelPoints")), "<color=#C28757>" + Number(third + 5 + 100000) + "</color>/" +
                                               Number(LevelRow(player().levelLimit).exp_number));
}

}  // namespace
