// Tweens on a supplied clock: values at each step, end values, completion events and their filters.
#include "UiWorld.h"
#include "engine/ui/RectTransform.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace fui {
namespace {

using engine::Vec3;
using ::testing::ElementsAre;

// Runs tweens as routines on the shared runner and compares the values they set, frame by frame,
// with the expected ones. StartRoutine carries out the first step at once, and later steps come
// with the frames, so a value read right after the start is already that of step one. Completions
// arrive through a process-wide event and are noted as "name:object" in the order they happen.
// Frame counts are chosen to run past the length of a tween, or to stop short of it where the
// middle matters.
class TransitionTest : public UiWorld {
protected:
    engine::Object& Thing(const std::string& name) { return Element(name, *canvas); }
};

TEST_F(TransitionTest, AFadeStartsFromTheCurrentAlphaAndEndsExactlyWithOneEvent) {
    // The reference is to the fixture's own vector, so it keeps growing as later tweens complete.
    auto& events = RecordCompletions();
    engine::Object& panel = Thing("Panel");
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    group.alpha = 0.8f;

    runner->StartRoutine(Transition::FadeOut(group, 0.3f));
    // Sampled after the first step but before any frame: the fade must begin at 0.8 and not jump
    // to 1.
    std::vector<float> seen{group.alpha};
    // 30 frames are 0.5 s, well past the 0.3 s fade, so a late change or a second event would show
    // too.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        seen.push_back(group.alpha);
    }
    EXPECT_FLOAT_EQ(seen[0], 0.8f);
    // Read backwards the samples must not fall, which allows equal neighbours such as the zeros
    // after the end.
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend())) << "the alpha only falls";
    EXPECT_EQ(group.alpha, 0.f);
    EXPECT_THAT(events, ElementsAre("FadeOut:Panel"));

    // An image fades its colour's alpha and keeps the colour.
    auto& image = *panel.GetComponent<engine::Image>();
    image.SetColor({0.2f, 0.4f, 0.6f, 0.f});
    runner->StartRoutine(Transition::FadeIn(image, 0.2f));
    Frames(20);
    EXPECT_EQ(image.color(), engine::Color(0.2f, 0.4f, 0.6f, 1.f));
    EXPECT_THAT(events, ElementsAre("FadeOut:Panel", "FadeIn:Panel"));
}

TEST_F(TransitionTest, MovesTakeOneMoreStepAtTheFullTimeThanFades) {
    // Frames of 1/16 s over 1/8 s: elapsed reads 0, 0, 1/16, 1/8, 3/16 at the successive steps.
    auto& events = RecordCompletions();
    engine::Object& fading = Thing("Fading");
    auto& group = fading.AddComponent<engine::CanvasGroup>();
    engine::Object& moving = Thing("Moving");
    moving.transform.SetLocalPosition({0, 0, 0});
    engine::Object& scaling = Thing("Scaling");

    runner->StartRoutine(Transition::FadeOut(group, 0.125f));
    runner->StartRoutine(Transition::MoveLocal(moving.transform, {100, 0, 0}, 0.125f));
    runner->StartRoutine(Transition::Scale(scaling.transform, 2, 0.125f));
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        // 1/16 is exact in binary, so the values below can be compared without a tolerance.
        Frames(1, 0.0625f);
        xs.push_back(moving.transform.localPosition().x);
    }
    EXPECT_THAT(xs, ElementsAre(0.f, 50.f, 100.f)) << "the third step sets t = 1";
    // In the third frame elapsed equals the full 1/8 s. That ends the fade, while the move still
    // takes its step to 100 and completes only in the fourth frame, when elapsed reads 3/16.
    EXPECT_THAT(events, ElementsAre("FadeOut:Fading"));
    Frames(1, 0.0625f);
    EXPECT_THAT(events, ElementsAre("FadeOut:Fading", "MoveLocal:Moving", "Scale:Scaling"));
}

TEST_F(TransitionTest, ScaleIsUniformFromItsFirstStep) {
    engine::Object& thing = Thing("Thing");
    // Uneven on purpose: the tween writes one number to all three axes, so y drops from 2 to 1
    // before any frame has run.
    thing.transform.SetLocalScale({1, 2, 1});
    runner->StartRoutine(Transition::Scale(thing.transform, 1.2f, 0.5f));
    EXPECT_EQ(thing.transform.localScale(), Vec3(1, 1, 1));
    Frames(40);
    EXPECT_EQ(thing.transform.localScale(), Vec3(1.2f));
}

TEST_F(TransitionTest, MovesAndRotationsReachTheirTargets) {
    auto& events = RecordCompletions();
    engine::Object& thing = Thing("Thing");
    auto& rect = *thing.GetComponent<engine::RectTransform>();
    runner->StartRoutine(Transition::Move(thing.transform, {300, 400, 5}, 0.2f));
    Frames(20);
    // Move works on the world position, z included.
    EXPECT_EQ(thing.transform.position(), Vec3(300, 400, 5));

    // An anchored position has only x and y, so the 99 has no effect.
    runner->StartRoutine(Transition::MoveRect(rect, {-20, 30, 99}, 0.2f));
    Frames(20);
    EXPECT_EQ(rect.anchoredPosition(), engine::Vec2(-20, 30));

    // Each angle travels linearly to the normalised target: 0 to 270 passes 135, not 315.
    runner->StartRoutine(Transition::RotateLocal(thing.transform, {0, -90, 0}, 0.125f));
    // The first frame still reads an elapsed time of 0 and the second reads 1/16 s, half of the
    // 1/8 s, hence 135.
    Frames(2, 0.0625f);
    EXPECT_NEAR(thing.transform.localEulerAngles().y, 135, 1e-3);
    Frames(3, 0.0625f);
    EXPECT_NEAR(thing.transform.localEulerAngles().y, 270, 1e-3);
    EXPECT_THAT(events, ElementsAre("Move:Thing", "MoveRect:Thing", "RotateLocal:Thing"));
}

TEST_F(TransitionTest, ACompleteListenerHearsOnlyItsOwnTweenAndOnlyOnce) {
    engine::Object& a = Thing("A");
    engine::Object& b = Thing("B");
    std::vector<std::string> heard;
    int starts = 0;
    Transition::Properties props;
    props.transform = &a.transform;
    props.newPosition = {10, 20, 0};
    props.time = 0.1f;
    props.startListener = [&](const std::string&, engine::Object&) { ++starts; };
    props.completeListener = [&](const std::string& name, engine::Object& o) {
        heard.push_back(name + ":" + o.name);
    };

    runner->StartRoutine(Transition::Move(props));
    // These three are decoys: one shares the name Move, one shares the object A, and one shares
    // neither. All of them finish within the 5 frames, before the watched 0.1 s move does.
    runner->StartRoutine(Transition::Move(b.transform, {1, 1, 0}, 0.05f));
    runner->StartRoutine(Transition::Scale(a.transform, 2, 0.05f));
    runner->StartRoutine(Transition::MoveLocal(b.transform, {5, 5, 0}, 0.05f));
    Frames(5);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(starts, 1) << "a start listener hears every start, unfiltered";
    Frames(10);
    EXPECT_THAT(heard, ElementsAre("Move:A"));

    // Both listeners are gone once it has completed.
    runner->StartRoutine(Transition::MoveLocal(a.transform, {0, 0, 0}, 0.05f));
    // This one matches both the name and the object, so a listener left over from the first move
    // would hear it.
    runner->StartRoutine(Transition::Move(a.transform, {1, 2, 0}, 0.05f));
    Frames(10);
    EXPECT_THAT(heard, ElementsAre("Move:A"));
    EXPECT_EQ(starts, 1);
}

TEST_F(TransitionTest, ADelayedLocalMoveAnnouncesItsStartAfterTheDelay) {
    engine::Object& thing = Thing("Thing");
    int starts = 0;
    // The lambda refers to locals while the event is process-wide. The fixture's destructor
    // removes all listeners, so none is called after the test.
    Transition::startEvent.AddListener([&](const std::string& name, engine::Object& o) {
        EXPECT_EQ(name, "MoveLocal");
        EXPECT_EQ(&o, &thing);
        ++starts;
    });
    Transition::Properties props;
    props.transform = &thing.transform;
    props.newPosition = {0, -80, 0};
    props.time = 0.2f;
    props.delay = 1;
    runner->StartRoutine(Transition::MoveLocal(props));
    // 0.9 s of the 1 s delay have passed here; two more frames bring it to 1.1 s.
    Frames(9, 0.1f);
    EXPECT_EQ(starts, 0);
    Frames(2, 0.1f);
    EXPECT_EQ(starts, 1);
    Frames(5, 0.1f);
    EXPECT_EQ(thing.transform.localPosition(), Vec3(0, -80, 0));
}

TEST_F(TransitionTest, ATargetDestroyedMidwayEndsTheTweenQuietly) {
    auto& events = RecordCompletions();
    engine::Object& thing = Thing("Thing");
    auto& group = thing.AddComponent<engine::CanvasGroup>();
    runner->StartRoutine(Transition::FadeOut(group, 0.5f));
    runner->StartRoutine(Transition::Blink(group, 0.1f));
    runner->StartRoutine(Transition::Bounce(thing.transform, 0.2f, 0.1f, 0.5f));
    // About 0.08 s, so all three tweens are still under way when their target goes.
    Frames(5);
    world.Destroy(thing);
    // A full second, longer than the fade had left, so a completion would have had time to arrive.
    // The fixture also fails the test if a routine throws on the missing target.
    Frames(60);
    EXPECT_TRUE(events.empty());

    // Deactivating the component that runs a tween stops it where it is.
    engine::Object& other = Thing("Other");
    runner->StartRoutine(Transition::MoveLocal(other.transform, {100, 0, 0}, 0.5f));
    Frames(10);
    // The runner is switched off and the target stays active, so only the routine's owner can be
    // what stops the move.
    runner->object().SetActive(false);
    float x = other.transform.localPosition().x;
    Frames(60);
    EXPECT_EQ(other.transform.localPosition().x, x);
    EXPECT_TRUE(events.empty());
}

TEST_F(TransitionTest, BounceShrinksItsAmplitudeByTheDampingAndSettlesAtRest) {
    engine::Object& thing = Thing("Thing");
    // z differs from x and y so that a bounce which also wrote z would show.
    thing.transform.SetLocalScale({1, 1, 3});
    runner->StartRoutine(Transition::Bounce(thing.transform, 0.1f, 0.05f, 0.5f));
    std::vector<float> xs{thing.transform.localScale().x};
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        xs.push_back(thing.transform.localScale().x);
        EXPECT_EQ(thing.transform.localScale().z, 3.f);
    }
    std::vector<float> peaks;
    for (size_t i = 1; i + 1 < xs.size(); ++i) {
        // Strictly above the sample before but only at least the one after, so a flat top of two
        // equal samples counts as one peak.
        if (xs[i] > xs[i - 1] && xs[i] >= xs[i + 1]) {
            peaks.push_back(xs[i]);
        }
    }
    // The ASSERT stops the test before the peaks are compared with amplitudes that do not belong
    // to them.
    ASSERT_EQ(peaks.size(), 5u) << "0.1, 0.05, 0.025, 0.0125, 0.00625; then 0.003125 is too small";
    float amplitude = 0.1f;
    for (float peak : peaks) {
        EXPECT_NEAR(peak, 1 + amplitude, 1e-5);
        amplitude *= 0.5f;
    }
    EXPECT_EQ(thing.transform.localScale(), Vec3(1, 1, 3));

    // Too small an amplitude never moves it.
    thing.transform.SetLocalScale({2, 2, 2});
    // The bounce above still moved at 0.00625 and stopped before 0.003125; 0.004 lies between the
    // two and is already too small.
    runner->StartRoutine(Transition::Bounce(thing.transform, 0.004f, 0.05f, 0.5f));
    EXPECT_EQ(thing.transform.localScale(), Vec3(2));
    Frames(30);
    EXPECT_EQ(thing.transform.localScale(), Vec3(2));
}

TEST_F(TransitionTest, OscillatorsSwingBetweenTheirEnds) {
    engine::Object& thing = Thing("Thing");
    auto& group = thing.AddComponent<engine::CanvasGroup>();
    thing.transform.SetPosition({500, 900, 7});
    runner->StartRoutine(Transition::Blink(group, 0.1f));
    runner->StartRoutine(Transition::Shake(thing.transform, 0.05f, 40, 20));
    std::vector<float> ends{group.alpha};  // the alphas at which the blink turned round
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // An end is noted only when it differs from the last one, so several frames spent at the
        // same alpha count once.
        if ((group.alpha == 0 || group.alpha == 1) && (ends.empty() || ends.back() != group.alpha)) {
            ends.push_back(group.alpha);
        }
        Vec3 p = thing.transform.position();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        EXPECT_EQ(p.z, 7.f);
    }
    // The range below reads four elements, so the test must stop here if there are fewer.
    ASSERT_GE(ends.size(), 4u);
    EXPECT_THAT(std::vector<float>(ends.begin(), ends.begin() + 4), ElementsAre(1.f, 0.f, 1.f, 0.f));
    // The distances are full widths: 40 swings x by 20 to either side of 500, and 20 swings y by
    // 10 around 900.
    EXPECT_NEAR(minX, 480, 1e-3);
    EXPECT_NEAR(maxX, 520, 1e-3);
    EXPECT_NEAR(minY, 890, 1e-3);
    EXPECT_NEAR(maxY, 910, 1e-3);

    // An image that is not fully opaque blinks up to 1 first.
    auto& image = *thing.GetComponent<engine::Image>();
    image.SetColor({1, 1, 1, 0.5f});
    // This blink works on the colour of the image, apart from the canvas group's blink that is
    // still running on the same object.
    runner->StartRoutine(Transition::Blink(image, 0.1f));
    float highest = 0;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        highest = std::max(highest, image.color().a);
    }
    EXPECT_EQ(highest, 1.f);
}

TEST_F(TransitionTest, AnyReportsEveryStepAndTheArrival) {
    std::vector<float> values;
    runner->StartRoutine(Transition::Any(10, 20, 0.1f, [&](float v, float) { values.push_back(v); }));
    Frames(20);
    // Also guards front and back, which need a vector that is not empty.
    ASSERT_GE(values.size(), 3u);
    EXPECT_EQ(values.front(), 10.f);
    EXPECT_EQ(values.back(), 20.f);
    // The arrival is reported once and not repeated by a closing step.
    EXPECT_EQ(std::count(values.begin(), values.end(), 20.f), 1);
    // Equal neighbours are allowed, since the elapsed time can read 0 at more than one step.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

}  // namespace
}  // namespace fui
