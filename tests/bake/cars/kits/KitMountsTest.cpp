// The steps move a part along an axis of its parent and spin it about its own, by fixed amounts: the
// mounts decide whether that looks right.
#include <gtest/gtest.h>

#include "KitScene.h"

namespace bake::cars::testing {
namespace {

// Checks the frames in which parts are mounted, comparing axes of a node and of its parent with
// world directions and working out where a fixed local travel would take the part. World +x leads
// out of the car on its left side, so the right side is compared with the negated vector.
// ParentAxis and MovedBy supply the directions and displacements; the last test also projects the
// displacement through a camera to see which way it runs on the screen. The sign of x travel
// depends on the suspension kit, and several tests allow for that. Nothing is moved in the scene
// itself.
const Vec3 kOut(1, 0, 0), kUp(0, 1, 0);

class KitMounts : public ::testing::TestWithParam<KitCase> {
protected:
    KitScene scene{GetParam().frame};
    bool Kit2109() const { return GetParam().frame.suspension == SuspensionKit::Kit2109; }

    int Node(const std::string& name) const {
        const int node = scene.Find(name);
        EXPECT_GE(node, 0) << name;
        return node;
    }
    // The dot products taken with these axes are cosines when the axes have unit length: above
    // 0.99 means within about 8 degrees, above 0.999 within about 2.6.
    Vec3 ParentAxis(int node, int axis) const { return scene.Axis(scene.Parent(node), axis); }
    // Where a node would be after a step moved it by `delta` along its parent's `axis`.
    Vec3 MovedBy(int node, int axis, float delta) const {
        // The step is added to the position in the parent's frame and only then taken to world
        // space, so the parent's rotation and scale apply to it. Under a parent scaled by 0.2, a
        // delta of 0.1 moves the part 0.02 in the world.
        const ModelNode& n = scene.Node(node);
        Vec3 local = n.position;
        local[axis] += delta;
        return Vec3(scene.World(scene.Parent(node)) * engine::Vec4(local, 1));
    }
    // Returns the nodes in number order, which lets the spark plug test take front() and back() as
    // the two ends of the row. A gap in the numbering ends the run.
    std::vector<int> Run(const std::string& prefix) const {
        std::vector<int> nodes;
        for (int i = 0; scene.Find(prefix + std::to_string(i)) >= 0; ++i) {
            nodes.push_back(scene.Find(prefix + std::to_string(i)));
        }
        return nodes;
    }
};

TEST_P(KitMounts, WheelHubDiscAndArmMountsFaceTheKitsWay) {
    // Multiplying by this sign lets one comparison serve both kits: on the 2109 kit the dot
    // product is near -1, and -1 * -1 passes the 0.99 limit.
    const float outwards = Kit2109() ? -1.f : 1.f;  // the 2109 kit's +x points into the car
    for (const char* part : {"Front_Left_wheel", "Hub Front Left", "BrakeDiskFR", "Arm Front Left"}) {
        EXPECT_GT(outwards * glm::dot(ParentAxis(Node(part), 0), kOut), 0.99f) << part;
    }
    EXPECT_GT(outwards * glm::dot(ParentAxis(Node("Front_Right_wheel"), 0), -kOut), 0.99f);
}

TEST_P(KitMounts, TakingPartsOffMovesThemAwayFromTheCar) {
    // The steps' travel along the parent's x, with the sign they give the 2109 kit.
    const float sign = Kit2109() ? -1.f : 1.f;
    for (auto [part, travel] : {std::pair{"Front_Left_wheel", 0.8f}, std::pair{"Hub Front Left", 0.3f},
                                std::pair{"BrakeDiskFR", 0.3f}, std::pair{"Arm Front Left", 0.6f}}) {
        const int node = Node(part);
        // The world displacement must equal the local travel to within 0.01, which fixes the
        // parent's scale along x as well as its direction. At half scale the wheel's 0.8 would
        // come out as 0.4 and fail.
        const Vec3 moved = MovedBy(node, 0, sign * travel) - scene.Position(node);
        EXPECT_NEAR(moved.x, travel, 0.01f) << part;
    }
}

TEST_P(KitMounts, WheelBoltsComeOutAlongTheirThreads) {
    const std::vector<int> bolts = Run("Front_Left_wheel_bolt_");
    // Stops here when there are no bolts, because bolts.back() below is undefined on an empty
    // vector.
    ASSERT_FALSE(bolts.empty());
    for (int bolt : bolts) {
        EXPECT_GT(glm::dot(ParentAxis(bolt, 0), kOut), 0.99f) << "outwards on either kit";
        // All the bolts share one local x, so they sit at the same depth along the thread.
        EXPECT_NEAR(scene.Node(bolt).position.x, scene.Node(bolts.back()).position.x, 1e-6f);
        // The absolute value accepts own z pointing either in or out; only the line of the thread
        // matters here.
        EXPECT_GT(std::fabs(glm::dot(scene.Axis(bolt, 2), ParentAxis(bolt, 0))), 0.999f)
            << "own z along the thread";
    }
}

TEST_P(KitMounts, CaliperBoltsAndDiscScrewSeatAtZero) {
    for (int bolt : Run("Front_Left_support_bolt_")) {
        EXPECT_GT(glm::dot(ParentAxis(bolt, 0), kOut), 0.99f);
        // With the seat at local x 0, a target given as a local x is also the distance travelled
        // from the seat.
        EXPECT_NEAR(scene.Node(bolt).position.x, 0, 1e-6f);
        EXPECT_GT(std::fabs(glm::dot(scene.Axis(bolt, 0), ParentAxis(bolt, 0))), 0.999f)
            << "own x along the thread";
    }
    const int screw = Node("BrakeDiskHex");
    EXPECT_GT(glm::dot(ParentAxis(screw, 0), kOut), 0.99f);
    EXPECT_NEAR(scene.Node(screw).position.x, 0, 1e-6f);
    EXPECT_GT(std::fabs(glm::dot(scene.Axis(screw, 2), ParentAxis(screw, 0))), 0.999f)
        << "own z along the thread";
    // Its steps back it out to local x 0.1: a couple of centimetres, not a hand's width.
    const float travel = glm::distance(MovedBy(screw, 0, 0.1f), scene.Position(screw));
    EXPECT_GT(travel, 0.015f);
    EXPECT_LT(travel, 0.05f);
}

TEST_P(KitMounts, UprightFastenersPointOutOfTheirSeats) {
    for (int bolt : Run("holder-bolt-")) {
        EXPECT_GT(glm::dot(ParentAxis(bolt, 1), kUp), 0.99f);
        EXPECT_GT(std::fabs(glm::dot(scene.Axis(bolt, 2), kUp)), 0.999f);
    }
    for (int nut : Run("hex-nut_")) {
        // The nuts may lean up to about 32 degrees from upright, and the plugs below up to 60.
        // Neither check takes an absolute value, because the close-ups use own z of these
        // fasteners as the way their heads face.
        EXPECT_GT(glm::dot(scene.Axis(nut, 2), kUp), 0.85f);
        EXPECT_GT(glm::dot(scene.Axis(nut, 2), ParentAxis(nut, 2)), 0.999f)
            << "the nut's mount points out too";
    }
    for (int plug : Run("sparkplug")) {
        EXPECT_GT(glm::dot(scene.Axis(plug, 2), kUp), 0.5f);
    }
    for (const char* cap : {"engine-cover-cap", "radiator-cap"}) {
        EXPECT_GT(glm::dot(scene.Axis(Node(cap), 2), kUp), 0.99f) << cap;
    }
    const int radiator = Node("radiator");
    EXPECT_GT(glm::dot(scene.Axis(radiator, 1), kUp), 0.99f);
    // Amounts to a world scale above 3; 0.05 is the local lift that SlidesFollowTheFinger gives
    // radiator-main.
    EXPECT_GT(0.05f * scene.WorldScale(radiator), 0.15f) << "the radiator's short lift must read";
}

TEST_P(KitMounts, BoltsOfTheRotaryStepsComeOutTowardsTheirCamera) {
    // Both steps look from the fastener + (0.5, 0.1, -0.3), outside and ahead of the wheel.
    const int arm = Node("arm_bolt");
    const Vec3 armCamera = scene.Position(arm) + Vec3(0.5f, 0.1f, -0.3f);
    const Vec3 armOut = Kit2109() ? ParentAxis(arm, 2) : -ParentAxis(arm, 2);
    // The thread runs along the bolt's own z on the 2109 kit and along its own x on the other,
    // while the parent's axis is z for both.
    const Vec3 armThread = Kit2109() ? scene.Axis(arm, 2) : scene.Axis(arm, 0);
    EXPECT_GT(std::fabs(glm::dot(armThread, ParentAxis(arm, 2))), 0.999f);
    // A positive dot product means the bolt comes out into the half of space that holds the
    // camera. If armOut were (0, 0, -1), the offset (0.5, 0.1, -0.3) would give 0.3.
    EXPECT_GT(glm::dot(armOut, armCamera - scene.Position(arm)), 0);

    const int first = Node("dumper_bottom_bolt_1");
    // One camera serves both bolts and is placed from the first, so the second is judged from a
    // slightly different direction.
    const Vec3 camera = scene.Position(first) + Vec3(0.5f, 0.1f, -0.3f);
    for (const char* name : {"dumper_bottom_bolt_1", "dumper_bottom_bolt_2"}) {
        const int bolt = Node(name);
        EXPECT_GT(std::fabs(glm::dot(scene.Axis(bolt, 2), ParentAxis(bolt, 1))), 0.999f) << name;
        EXPECT_GT(glm::dot(-ParentAxis(bolt, 1), camera - scene.Position(bolt)), 0) << name;
    }
}

TEST_P(KitMounts, JackingAnchorLiesOnTheGroundUnderTheRightWheels) {
    const CarFrame& f = GetParam().frame;
    const Vec3 anchor = scene.Position(Node("JackingAnchorPoint"));
    EXPECT_NEAR(anchor.y, 0, 1e-5f);
    // The anchor may lie anywhere across the width of the right tyre: with a track of 1.4 and
    // tyres 0.18 wide, x from -0.79 to -0.61. The z limits that follow put it between the axles,
    // the front one having the smaller z.
    EXPECT_NEAR(anchor.x, -f.trackFront / 2, f.tyreWidth / 2);
    EXPECT_GT(anchor.z, f.frontAxleZ);
    EXPECT_LT(anchor.z, f.rearAxleZ);
}

TEST_P(KitMounts, SparkPlugRowRunsAsTheLayoutSays) {
    // The cleaning step lines its plugs up along z on the older layout and along x otherwise.
    const std::vector<int> plugs = Run("sparkplug");
    ASSERT_EQ(plugs.size(), 4u);
    const Vec3 row = scene.Position(plugs.back()) - scene.Position(plugs.front());
    if (GetParam().frame.engine == EngineKit::Type2) {
        // A factor of 5 lets the row stray about 11 degrees from its axis as seen from above. The
        // absolute values leave open which end the numbering starts from.
        EXPECT_GT(std::fabs(row.z), 5 * std::fabs(row.x));
    } else {
        EXPECT_GT(std::fabs(row.x), 5 * std::fabs(row.z));
    }
}

TEST_P(KitMounts, SlidesFollowTheFinger) {
    struct Slide {
        const char* part;
        int axis;
        float delta;
        // Marks travel along a parent x that points the other way on the 2109 kit; the delta is
        // then negated, so the hub's 0.3 becomes -0.3 and the part still moves outwards.
        bool turnsWith2109;
        Vec2 drag;  // on the screen, y up
        const char* anchor;
        Vec3 offset;
        Quat rotation;
    };
    const Vec2 up(0, 1), down(0, -1), right(1, 0);
    const Quat tilt = StepCamera::Rotation(0.4f, 0, 0, 0.9f);
    const std::vector<Slide> slides{
        {"Mainbattry", 1, 0.35f, false, up, "holder", {0, 0.55f, -0.45f}, tilt},
        {"clema-pos", 1, 0.05f, false, up, "holder", {0, 0.4f, -0.3f}, tilt},
        {"bachok", 1, 0.15f, false, up, "bachok", {0, 0.4f, -0.3f}, tilt},
        {"usilitel", 1, 0.15f, false, up, "usilitel", {0, 0.4f, -0.3f}, tilt},
        {"radiator-main", 1, 0.05f, false, up, "radiator-main", {0, 1.4f, -0.9f}, tilt},
        {"ignition-coil",
         0,
         -0.08f,
         false,
         down,
         "ignition-coil",
         {0.4f, 0.6f, 0},
         StepCamera::Rotation(-0.3f, 0.6f, -0.3f, -0.6f)},
        {"Arm Front Left",
         0,
         0.6f,
         true,
         down,
         "Arm Front Left",
         {2.2f, 1.3f, -0.9f},
         StepCamera::Rotation(-0.3f, 0.5f, -0.2f, -0.8f)},
        {"Hub Front Left",
         0,
         0.3f,
         true,
         right,
         "Hub Front Left",
         {1.1f, 0.1f, -0.6f},
         StepCamera::Rotation(0, 0.4f, 0, -0.9f)},
        {"BrakeDiskFR",
         0,
         0.3f,
         true,
         right,
         "BrakeDiskFR",
         {1.1f, 0.1f, -0.6f},
         StepCamera::Rotation(0, -0.5f, 0, 0.9f)},
        {"ShockDamperFR",
         1,
         -0.3f,
         false,
         down,
         "ShockDamperFR",
         {1.4f, 0.1f, 0},
         StepCamera::Rotation(0, -0.7f, 0, 0.7f)},
    };
    for (const Slide& slide : slides) {
        const int part = Node(slide.part);
        const float delta = slide.turnsWith2109 && Kit2109() ? -slide.delta : slide.delta;
        // Placed from the anchor's position before the move and used for both projections, so the
        // difference on the screen comes from the part alone.
        const StepCamera camera{scene.Position(Node(slide.anchor)) + slide.offset, slide.rotation};
        Vec2 from, to;
        ASSERT_TRUE(camera.ToScreen(scene.Position(part), from)) << slide.part;
        ASSERT_TRUE(camera.ToScreen(MovedBy(part, slide.axis, delta), to)) << slide.part;
        const Vec2 moved = to - from;
        // Has to come before the normalize below, since a zero vector has no direction and would
        // give NaN.
        ASSERT_GT(glm::length(moved), 20.f) << slide.part << " barely moves on the screen";
        // Allows about 45 degrees between the part's path and the finger's. For an upward drag, a
        // move of (10, 30) gives 0.95 and passes, while (30, 20) gives 0.55 and fails.
        EXPECT_GT(glm::dot(glm::normalize(moved), slide.drag), 0.7f) << slide.part;
    }
}

std::string CaseName(const ::testing::TestParamInfo<KitCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(AllKits, KitMounts, ::testing::ValuesIn(AllKitCases()), CaseName);

}  // namespace
}  // namespace bake::cars::testing
