// The body shop's rules: how far a half is, when it is done, and how often it moves the strip.
#include "repair/CarPaintManager.h"

#include <gtest/gtest.h>

namespace {

using namespace bodypaint;

TEST(BodyPaintRules, ProgressRunsFromNothingToAWholeHalfAndStopsThere) {
    struct Case {
        float share, target;
        bool scraping;
        float progress;
    };
    const Case cases[] = {
        {1.f, 0.6f, true, 0},     // nothing scraped yet
        {0.8f, 0.6f, true, 50},   // half way down to the target
        {0.6f, 0.6f, true, 100},  // at the target
        {0.1f, 0.6f, true, 100},  // scraped far past it: no more than a whole half
        {0.f, 0.6f, true, 100},   // scraped to nothing
        {0.6f, 0.6f, false, 0},   // painting starts at the target
        {0.3f, 0.6f, false, 0},   // below it, never negative
        {0.8f, 0.6f, false, 50}, {1.f, 0.6f, false, 100},
        {1.f, 1.f, false, 0},  // a target of the whole layer does not divide by zero
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Progress(c.share, c.target, c.scraping), c.progress, 1e-3f)
            << "share " << c.share << " target " << c.target << (c.scraping ? " scraping" : " painting");
    }
}

TEST(BodyPaintRules, AHalfIsDoneOnceItsProgressRoundsUpToAHundred) {
    // The default target: scraping is done once more than 2.673 % of the layer is gone.
    EXPECT_FALSE(HalfDone(Progress(1 - 0.0265f, kDefaultTarget, true)));
    EXPECT_TRUE(HalfDone(Progress(1 - 0.0268f, kDefaultTarget, true)));
    // Painting is done once the layer is back above 99.973 %.
    EXPECT_FALSE(HalfDone(Progress(0.9996f, kDefaultTarget, false)));
    EXPECT_TRUE(HalfDone(Progress(0.99976f, kDefaultTarget, false)));
    // A panel scraped bare is done too.
    EXPECT_TRUE(HalfDone(Progress(0.f, 0.5f, true)));
}

TEST(BodyPaintRules, EveryStagePassedMovesTheStripOnceAndAHalfMovesItThreeTimes) {
    // However the progress comes, in small steps or in one jump, a half advances the strip three times.
    const std::vector<std::vector<float>> runs = {
        {10, 34, 50, 67, 90, 100}, {70, 100}, {100}, {40, 20, 70, 60, 100}, {66.7f, 66.7f, 99.5f}};
    for (const auto& run : runs) {
        int shown = 0;
        for (float progress : run) {
            shown += StripAdvances(shown, progress);
        }
        EXPECT_EQ(shown, 3);
        EXPECT_EQ(StripAdvances(shown, 100), 0) << "a finished half moves the strip no further";
    }
    // A jump past two thirds passes both stages at once.
    EXPECT_EQ(StripAdvances(0, 70), 2);
    EXPECT_EQ(StripAdvances(1, 50), 0);
}

TEST(BodyPaintRules, TheStripShowsEachFixThreeTimes) {
    EXPECT_EQ(StripSequence({26, 27}), (std::vector<int>{26, 26, 26, 27, 27, 27}));
    EXPECT_TRUE(StripSequence({}).empty());
}

TEST(BodyPaintRules, TheTargetComesFromTheFaultsRowOrTheDefault) {
    EXPECT_FLOAT_EQ(TargetShare(46.5f), 0.465f);
    EXPECT_FLOAT_EQ(TargetShare(std::nullopt), kDefaultTarget);
}

TEST(BodyPaintRules, CameraCoordsReadTheirThreeNumbers) {
    const auto coords = ParseCameraCoords(R"({"px":2.5,"py":1.25,"pz":-0.125})");
    ASSERT_TRUE(coords);
    EXPECT_DOUBLE_EQ(coords->px, 2.5);
    EXPECT_DOUBLE_EQ(coords->py, 1.25);
    EXPECT_DOUBLE_EQ(coords->pz, -0.125);
    for (const char* broken : {"", "[1,2,3]", R"({"px":1,"py":2})", R"({"px":"1","py":2,"pz":3})", "{"}) {
        EXPECT_FALSE(ParseCameraCoords(broken)) << broken;
    }
}

}  // namespace
