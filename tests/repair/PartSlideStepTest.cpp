/*
 * Drags a simulated finger across steps that slide a car part out or in, and checks the slide, the
 * percentage shown and the hand-over. A test registers its part with the sequencer, makes a step
 * that is still off and switches it on; frames of movement in the right direction then raise
 * percVal, and the part's offset from its seat follows that figure. Progress counts time spent
 * moving, not distance: a second is worth 100, so a drag of 65 frames finishes a plain slide with
 * a few to spare. The hand-over comes after a delay, which is why the tests lift the finger and
 * idle before reading currentSequenceStep.
 */
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "repair/ObjectsMovement.h"
#include "repair/SlideWorld.h"
#include "steps/parts/SlideMembers.h"

#include <glm/glm.hpp>

namespace testing_repair {
namespace {

using engine::Vec2;
using engine::Vec3;
using namespace steps::parts;
using RC = RepairController;

class PartSlideStepTest : public SlideWorld {};

// The finger's way for each drag direction, per frame.
Vec2 Way(Drag drag) {
    // Positive y is up the screen. The length of the step does not change the progress, only its
    // direction does.
    switch (drag) {
        case Drag::Up:
            return {0, 4};
        case Drag::Down:
            return {0, -4};
        case Drag::Right:
            return {4, 0};
        case Drag::Left:
            return {-4, 0};
    }
    return {};
}

// One row of the slide table: the sequencer field that holds the part, a maker for its step, and
// the expected slide as an axis index (0 x, 1 y, 2 z) with a signed travel along it.
struct Member {
    const char* name;
    RepairController::ObjectRef RepairController::*part;
    std::function<PartSlideStep&(SlideWorld&)> make;
    int axis;
    float travel;
};

TEST_F(PartSlideStepTest, ASecondOfMovementTheRightWaySlidesThePartItsTravelAndHandsOverOnce) {
    const Member members[] = {
        {"battery up", &RC::battery, [](SlideWorld& w) -> PartSlideStep& { return w.Step<BatteryRemove>(); },
         1, 0.35f},
        {"coil down along x", &RC::distributor,
         [](SlideWorld& w) -> PartSlideStep& { return w.Step<DistibutorRemove>(); }, 0, -0.08f},
        {"hub right", &RC::fist, [](SlideWorld& w) -> PartSlideStep& { return w.Step<FistRemove>(); }, 0,
         0.3f},
        {"rear lamp out backwards", &RC::LightCrashedRL,
         [](SlideWorld& w) -> PartSlideStep& { return w.Step<LightRemove>(LightVariant::RearLeft); }, 2,
         -0.3f},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        // Set back for each row, so that every hand-over is expected to read 1.
        sequencer->currentSequenceStep = 0;
        engine::Object& part = Part(m.part, m.name, Vec3(0.1f, 0.2f, 0.3f));
        // Taken before the step is switched on, so a shift made during set-up would show in the
        // later checks.
        const Vec3 seat = part.transform.localPosition();
        PartSlideStep& step = m.make(*this);
        step.object().SetActive(true);
        const Vec2 way = Way(step.config().drag);
        // Starting 40 frames back keeps the whole 70 frames of drag around (300, 500): an upward
        // one runs from y 340 to about 620.
        const Vec2 start = Vec2(300, 500) - way * 40.f;

        // Still, against the way, and across it: nothing counts.
        for (int k = 0; k < 20; ++k) {
            Hold(start);
        }
        Drag(start, -way, 20);
        // Begins where the drag before it ended, 19 steps back, so no jump counts as movement.
        // Swapping x and y turns an upright way into a sideways one and the reverse.
        Drag(start - way * 19.f, Vec2(way.y, way.x), 20);
        Lift();
        // Only the very first frame may count: the remembered position starts at the screen's corner.
        const float still = step.percVal;
        EXPECT_LE(still, 100 * kDt + 1e-3f);

        // Half a second, a release, then the rest: progress is kept across the release.
        Drag(start, way, 30);
        Lift();
        // Thirty frames are half a second, so they add 50 to whatever the first frame gave.
        EXPECT_NEAR(step.percVal, still + 50, 0.5f);
        // The offset is in proportion: at 50 percent a travel of 0.35 puts the part 0.175 from its
        // seat.
        EXPECT_NEAR(part.transform.localPosition()[m.axis], seat[m.axis] + m.travel * step.percVal / 100,
                    1e-4f);
        ASSERT_NE(step.shadow(), nullptr) << "the outline shows the end of the slide until it is reached";
        Drag(start + way * 30.f, way, 40);
        // The two drags together last 70 frames, more than the slide needs, and the figure stops
        // at 100.
        EXPECT_EQ(step.percVal, 100);
        EXPECT_EQ(step.percentValue->text(), "100%");
        EXPECT_NEAR(part.transform.localPosition()[m.axis], seat[m.axis] + m.travel, 1e-5f);
        EXPECT_EQ(step.shadow(), nullptr);
        Lift();

        Idle(1.2f);
        EXPECT_FALSE(step.object().activeSelf());
        EXPECT_EQ(sequencer->currentSequenceStep, 1);
        // Called by hand on a step that has already handed over, to show that the counter stays
        // put.
        step.gotoNextStep();
        EXPECT_EQ(sequencer->currentSequenceStep, 1) << "a step hands over once";
        world.DestroyImmediate(step.object());
    }
}

TEST_F(PartSlideStepTest, TheShadowIsAnOutlineOnlyCopyAtTheEndOfTheSlide) {
    engine::Object& part = Part(&RC::cleanser, "bachok", Vec3(0, 1, 0));
    part.AddComponent<engine::MeshRenderer>();
    engine::Object& bonnet = Part(&RC::bonnet, "bonnet");
    auto& step = Step<CleanserRemove>();
    step.object().SetActive(true);
    ASSERT_NE(step.shadow(), nullptr);
    // The copy stands at the end of the slide, 1 + 0.15 = 1.15, while the part itself is still at
    // 1.
    EXPECT_NEAR(step.shadow()->transform.localPosition().y, 1.15f, 1e-5f);
    EXPECT_FALSE(step.shadow()->GetComponent<engine::MeshRenderer>()->enabled());
    ASSERT_NE(step.shadow()->GetComponent<engine::Outline>(), nullptr);
    EXPECT_TRUE(step.shadow()->GetComponent<engine::Outline>()->ignoreVisibility);
    EXPECT_FALSE(bonnet.activeSelf()) << "the bonnet is out of the camera's way";
    EXPECT_EQ(part.transform.localPosition().y, 1) << "setting up moves nothing";
}

TEST_F(PartSlideStepTest, TheRefitStartsWhereTheRemovalLeftThePartAndPutsTheNewLookOn) {
    engine::Object& part = Part(&RC::vacuum, "usilitel", Vec3(0, 0.5f, 0));
    auto& renderer = part.AddComponent<engine::MeshRenderer>();
    auto fresh = std::make_shared<engine::Material>();
    sequencer->original_vacuum = {fresh};
    // A different material from the fresh one, so the change of look can be seen.
    renderer.materials = {std::make_shared<engine::Material>()};
    auto& out = Step<VacuumRemove>();
    auto& in = Step<VacuumSet>();
    out.object().SetActive(true);
    Drag({300, 100}, {0, 5}, 65);
    Lift();
    Idle(1.2f);
    const float left = part.transform.localPosition().y;
    // The removal ends 0.15 above the seat, and the refit has to begin from there and come back
    // down to 0.5.
    EXPECT_NEAR(left, 0.65f, 1e-5f);

    sequencer->currentSequenceStep = 0;
    in.object().SetActive(true);
    EXPECT_NEAR(part.transform.localPosition().y, left, 1e-5f) << "no jump between the two steps";
    // Compares pointers: the very material held in original_vacuum must now be on the renderer.
    EXPECT_EQ(renderer.materials[0], fresh);
    Drag({300, 900}, {0, -5}, 65);
    EXPECT_NEAR(part.transform.localPosition().y, 0.5f, 1e-5f);
}

TEST_F(PartSlideStepTest, TheInboardKitSlidesTheCornerPartsTheOtherWay) {
    // In this test the kit is marked only by an object of this name under the model, made before
    // the step is switched on. The arm then ends at -0.6 along x.
    world.CreateObject("2109Suspension", model);
    engine::Object& arm = Part(&RC::arm, "Arm Front Left");
    auto& step = Step<ArmRemove>();
    step.object().SetActive(true);
    Drag({300, 900}, {0, -5}, 65);
    EXPECT_NEAR(arm.transform.localPosition().x, -0.6f, 1e-5f);
}

// Each pad is worth 100, so percVal runs to 200 over both while the bar shows each pad's own
// share.
TEST_F(PartSlideStepTest, TwoPartsTakeTwoDragsWithTheFingerLiftedBetween) {
    engine::Object& pad1 = Part(&RC::support_kolodka1, "Front_Left_kolodka_1", Vec3(0, 0, 0));
    engine::Object& pad2 = Part(&RC::support_kolodka2, "Front_Left_kolodka_2", Vec3(0.1f, 0, 0));
    engine::Object& bolt = world.CreateObject("Front_Left_support_bolt_0", bay);
    sequencer->screws2 = {bolt.handle()};
    auto& step = Step<RemoveKolodkas>();
    step.object().SetActive(true);
    EXPECT_FALSE(bolt.activeSelf());

    // One long press: the first pad comes out and the rest of the press moves nothing.
    Drag({300, 100}, {0, 5}, 100);
    EXPECT_EQ(step.percVal, 100);
    EXPECT_NE(pad1.GetComponent<engine::Rigidbody>(), nullptr) << "the first pad drops free";
    EXPECT_EQ(pad2.transform.localPosition().y, 0);
    EXPECT_EQ(step.percentValue->text(), "100%");
    Lift();
    EXPECT_EQ(step.percentValue->text(), "0%") << "the bar counts again for the second pad";

    Drag({300, 100}, {0, 5}, 40);
    // Forty frames add about 66.7 to the first pad's 100; the bar leaves that 100 out and shows
    // 66%.
    EXPECT_NEAR(step.percVal, 166, 1);
    EXPECT_EQ(step.percentValue->text(), std::to_string(int(step.percVal) - 100) + "%");
    Drag({300, 300}, {0, 5}, 25);
    EXPECT_EQ(step.percVal, 200);
    Lift();
    Idle(1.2f);
    EXPECT_EQ(sequencer->currentSequenceStep, 1);
    for (engine::Object* pad : {&pad1, &pad2}) {
        EXPECT_FALSE(pad->activeSelf()) << "the old pads are put away";
        EXPECT_EQ(&pad->transform.parent()->object(), bay);
        // The pads had dropped free, so this shows them taken back to the bay at the position
        // stored before the slide.
        EXPECT_NEAR(glm::length(pad->transform.localPosition() - MovementOf(*pad).initPosition), 0, 1e-5f);
    }
}

TEST_F(PartSlideStepTest, TheShockAbsorberComesDownInThreeDragsWithAnEmptyPressBeforeTheLast) {
    engine::Object& strut = Part(&RC::DumperObject, "ShockDamperFR", Vec3(0, 1, 0));
    auto& step = Step<DumperRemove>();
    step.object().SetActive(true);
    // Lifts after each drag, because the next stage opens only with a new press.
    auto pull = [&](int frames) {
        Drag({300, 900}, {0, -5}, frames);
        Lift();
    };
    // Ninety frames could give 150, so the stop at 30 comes from the stage and not from the length
    // of the drag.
    pull(90);
    EXPECT_NEAR(step.percVal, 30, 2) << "the first drag stops at 30";
    pull(90);
    EXPECT_NEAR(step.percVal, 60, 2);
    pull(90);
    EXPECT_NEAR(step.percVal, 60, 2) << "this press only arms the last drag";
    EXPECT_EQ(step.percentValue->text(), std::to_string(int(step.percVal)) + "%")
        << "the bar keeps its value";
    // Twenty-six frames add about 43 to the 60 already there, enough to reach 100.
    Drag({300, 900}, {0, -5}, 26);
    EXPECT_EQ(step.percVal, 100);
    EXPECT_NE(strut.GetComponent<engine::Rigidbody>(), nullptr) << "it drops free";
    Lift();
    Idle(0.6f);
    EXPECT_FALSE(strut.GetComponent<engine::Rigidbody>() &&
                 strut.GetComponent<engine::Rigidbody>()->enabled())
        << "it stops falling after half a second";
    Idle(0.6f);
    EXPECT_FALSE(strut.activeSelf());
    EXPECT_EQ(sequencer->currentSequenceStep, 1);
}

TEST_F(PartSlideStepTest, AFingerStillDownFromTheStepBeforeMovesNothingUntilLifted) {
    engine::Object& part = Part(&RC::cleanser, "bachok", Vec3(0, 1, 0));
    auto& step = Step<CleanserRemove>();
    // No lift follows, so the drag after the switch-on carries on the same press.
    Drag({300, 100}, {0, 5}, 10);
    step.object().SetActive(true);
    Drag({300, 150}, {0, 5}, 65);
    EXPECT_EQ(step.percVal, 0);
    EXPECT_EQ(part.transform.localPosition().y, 1);
    Lift();
    Drag({300, 100}, {0, 5}, 65);
    EXPECT_EQ(step.percVal, 100) << "a fresh drag slides it";
}

TEST_F(PartSlideStepTest, SwitchingOnAgainStartsAfresh) {
    Part(&RC::radiator, "radiator-main");
    auto& step = Step<RadiatorRemove>();
    step.object().SetActive(true);
    Drag({300, 100}, {0, 5}, 65);
    Lift();
    Idle(1.2f);
    ASSERT_EQ(sequencer->currentSequenceStep, 1);
    // The same object is used again: switching it on must clear the figure, the text and the mark
    // that it has handed over.
    step.object().SetActive(true);
    EXPECT_EQ(step.percVal, 0);
    EXPECT_EQ(step.percentValue->text(), "0%");
    Drag({300, 100}, {0, 5}, 65);
    Lift();
    Idle(1.2f);
    EXPECT_EQ(sequencer->currentSequenceStep, 2) << "and hands over again";
}

TEST_F(PartSlideStepTest, AMissingPartIsAnErrorNamingTheCarAndThePart) {
    auto& step = Step<BatteryRemove>();
    step.object().SetActive(true);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("TestCar"), std::string::npos) << errors[0];
    // The message carries the object name that was looked up, in this spelling, and not the name
    // of the sequencer's field.
    EXPECT_NE(errors[0].find("Mainbattry"), std::string::npos) << errors[0];
    errors.clear();
}

}  // namespace
}  // namespace testing_repair
