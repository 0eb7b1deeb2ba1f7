// What the player sees in each close-up: the fasteners of a set a fingertip apart on a narrow screen,
// nothing of the kit in front of them, and the part being moved wholly in view.
#include <gtest/gtest.h>

#include <functional>

#include "KitScene.h"

namespace bake::cars::testing {
namespace {

// Places virtual cameras around a built kit and measures what they would show on a screen 1080
// wide and 1920 high. Sets() gathers, for each group of fasteners, the nodes, the camera, what is
// hidden and which way the heads face; three of the tests walk that list to check spacing, line of
// sight and camera position. Two others project whole parts, and the brake pads once the caliper
// has been carried to where it hangs. The tests run for each kit case and only read the scene, so
// they need no order among themselves.
constexpr float kFingertip = 144;  // screen units, 1080 across
constexpr float kNarrow = 0.8f;    // a 9:20 phone shows a fifth less width than 9:16

class KitCloseUps : public ::testing::TestWithParam<KitCase> {
protected:
    KitScene scene{GetParam().frame};
    bool Type2() const { return GetParam().frame.engine == EngineKit::Type2; }

    // A missing name fails the test but does not stop it, because ASSERT macros cannot be used in
    // a function that returns a value. The caller carries on with the negative index.
    int Node(const std::string& name) const {
        const int node = scene.Find(name);
        EXPECT_GE(node, 0) << name;
        return node;
    }
    // Collects prefix0, prefix1 and so on, stopping at the first number Find does not report.
    // Numbering must therefore start at 0 without gaps: the dumper_bottom_bolt_ pair starts at 1,
    // so Sets() names those bolts one by one.
    std::vector<int> Run(const std::string& prefix) const {
        std::vector<int> nodes;
        for (int i = 0; scene.Find(prefix + std::to_string(i)) >= 0; ++i) {
            nodes.push_back(scene.Find(prefix + std::to_string(i)));
        }
        return nodes;
    }
    std::set<int> Nodes(std::initializer_list<const char*> names) const {
        std::set<int> nodes;
        for (const char* name : names) {
            nodes.insert(Node(name));
        }
        return nodes;
    }

    // A set of fasteners as its step sees it: the camera, what that step has hidden, and for each
    // fastener the direction its head faces.
    struct FastenerSet {
        std::string name;
        std::vector<int> fasteners;
        StepCamera camera;
        std::set<int> hidden;
        // Given a fastener's node, returns the world direction its head faces; the sight test
        // steps along it to get its aiming point off the seat.
        std::function<Vec3(int)> out;
        bool tapped = true;  // click boxes over each; the rotary steps turn one fastener at a time
    };

    // The set names are also keys: CamerasStandOutsideTheBody compares them as text to choose its
    // limit, so a renamed set has to be renamed there too.
    std::vector<FastenerSet> Sets() const {
        const Quat side = StepCamera::Rotation(0, -0.7f, 0, 0.7f),
                   down = StepCamera::Rotation(0.4f, 0, 0, 0.9f);
        // Builds the `out` function for fasteners whose direction comes from the parent node; a
        // sign of -1 serves those that come out against the parent's axis. The inner lambda copies
        // axis and sign, since both are gone by the time it is called, but it keeps `this`, so a
        // set must not outlive the fixture.
        auto parentAxis = [this](int axis, float sign) {
            return [this, axis, sign](int node) { return sign * scene.Axis(scene.Parent(node), axis); };
        };
        auto ownZ = [this](int node) { return scene.Axis(node, 2); };
        const std::set<int> wheel = Nodes({"Front_Left_wheel"});
        const std::set<int> brakeOff = Nodes({"Front_Left_wheel", "Front_Left_support", "BrakeDiskFR"});
        std::vector<FastenerSet> sets;
        sets.push_back({"wheel bolts",
                        Run("Front_Left_wheel_bolt_"),
                        {scene.Position(Node("Front_Left_wheel")) + Vec3(1, 0.1f, 0), side},
                        {},
                        parentAxis(0, 1)});
        sets.push_back({"caliper bolts",
                        Run("Front_Left_support_bolt_"),
                        {scene.Position(Node("Front_Left_support")) + Vec3(0.6f, 0.1f, 0), side},
                        wheel,
                        parentAxis(0, 1)});
        sets.push_back({"disc screw",
                        {Node("BrakeDiskHex")},
                        {scene.Position(Node("BrakeDiskHex")) + Vec3(0.6f, 0.1f, 0), side},
                        Nodes({"Front_Left_wheel", "Front_Left_support"}),
                        parentAxis(0, 1)});
        sets.push_back({"strut top nuts",
                        Run("hex-nut_"),
                        {scene.Position(Node("hex-nut_0")) + Vec3(0, 0.4f, -0.3f), down},
                        brakeOff,
                        ownZ});
        sets.push_back({"battery holder bolts",
                        Run("holder-bolt-"),
                        {scene.Position(Node("holder")) + Vec3(0, 0.4f, -0.3f), down},
                        Nodes({"clema-pos", "clema-neg"}),
                        parentAxis(1, 1)});
        // The plug steps fly the camera to a point above the valve cover, looking at it, at 68 degrees.
        const Vec3 cover = scene.Position(Node("engine-cover"));
        // The eye is moved sideways across the row of plugs, which KitMountsTest requires to run
        // along z for Type2 and along x otherwise. Looking along the row instead would bring the
        // plugs close together on the screen.
        const Vec3 eye = cover + (Type2() ? Vec3(0.5f, 0.45f, 0) : Vec3(0, 0.45f, -0.23f));
        // The camera aims 0.1 below the cover's origin. For Type2 the direction is (-0.5, -0.55,
        // 0), about 48 degrees downwards; for the others it is (0, -0.55, 0.23), about 67 degrees.
        // Neither is parallel to the up vector, which quatLookAtLH needs to form a rotation.
        sets.push_back(
            {"spark plugs",
             Run("sparkplug"),
             {eye, glm::quatLookAtLH(glm::normalize(cover - Vec3(0, 0.1f, 0) - eye), Vec3(0, 1, 0)), 68},
             Nodes({"wire0", "wire1", "wire2", "wire3"}),
             ownZ});
        const Vec3 arm = scene.Position(Node("arm_bolt"));
        const Quat ahead = StepCamera::Rotation(0, -0.5f, 0, 0.9f);
        const bool kit2109 = GetParam().frame.suspension == SuspensionKit::Kit2109;
        // The sign follows the suspension kit because the bolt leaves along its parent's +z on the
        // 2109 kit and along -z on the other, the same choice KitMountsTest makes for armOut.
        sets.push_back({"arm bolt",
                        {Node("arm_bolt")},
                        {arm + Vec3(0.5f, 0.1f, -0.3f), ahead},
                        brakeOff,
                        parentAxis(2, kit2109 ? 1.f : -1.f),
                        false});
        sets.push_back({"lower strut bolts",
                        {Node("dumper_bottom_bolt_1"), Node("dumper_bottom_bolt_2")},
                        {scene.Position(Node("dumper_bottom_bolt_1")) + Vec3(0.5f, 0.1f, -0.3f), ahead},
                        Nodes({"Front_Left_wheel", "Front_Left_support", "BrakeDiskFR", "BrakeDiskHex"}),
                        parentAxis(1, -1),
                        false});
        // The coolant is poured in watched from beside and above the opened filler.
        const Vec3 filler = scene.Position(Node("radiator-cap"));
        const Vec3 pourer = filler + Vec3(0.8f, 0.25f, 0);
        sets.push_back({"radiator cap",
                        {Node("radiator-cap")},
                        {pourer, glm::quatLookAtLH(glm::normalize(filler - pourer), Vec3(0, 1, 0))},
                        {},
                        ownZ,
                        false});
        return sets;
    }
};

// Works on the projected origins of the fasteners, so half a fingertip is kept free at the edges
// for the touch area around each. Across, that leaves 540 * 0.8 - 72 = 360 either side of the
// middle, or x from 180 to 900; upwards, y runs from 72 to 1848.
TEST_P(KitCloseUps, FastenersAreAFingertipApartAndFitANarrowScreen) {
    for (const FastenerSet& set : Sets()) {
        std::vector<Vec2> points;
        for (int fastener : set.fasteners) {
            Vec2 screen;
            ASSERT_TRUE(set.camera.ToScreen(scene.Position(fastener), screen))
                << set.name << " behind the camera";
            EXPECT_LE(std::fabs(screen.x - 540), 540 * kNarrow - kFingertip / 2) << set.name;
            EXPECT_GE(screen.y, kFingertip / 2) << set.name;
            EXPECT_LE(screen.y, 1920 - kFingertip / 2) << set.name;
            points.push_back(screen);
        }
        // The tapped flag sits in the loop condition, so a set that is turned one fastener at a
        // time skips the pair check altogether. In the others, centres exactly 144 apart still
        // pass.
        for (size_t i = 0; set.tapped && i < points.size(); ++i) {
            for (size_t j = i + 1; j < points.size(); ++j) {
                EXPECT_GE(glm::distance(points[i], points[j]), kFingertip)
                    << set.name << " " << i << " and " << j;
            }
        }
    }
}

TEST_P(KitCloseUps, NothingOfTheKitHidesAFastener) {
    for (const FastenerSet& set : Sets()) {
        // Built once per set, since each step hides different parts.
        const auto triangles = scene.WorldTriangles(set.hidden);
        for (int fastener : set.fasteners) {
            // Aim at the middle of the head, a few millimetres out of the seat.
            const Vec3 head = scene.Position(fastener) + set.out(fastener) * 0.005f;
            // Only the fastener's own triangles are ignored, so a neighbour in the same set can
            // still count as hiding it. SightIsClear also disregards hits in the last thousandth
            // of the segment: for a camera one metre away, that is the final millimetre before the
            // aiming point.
            EXPECT_TRUE(bake::testing::SightIsClear(triangles, set.camera.position, head, {fastener}))
                << set.name << ": " << scene.Node(fastener).name;
        }
    }
}

TEST_P(KitCloseUps, MovedPartsAreWhollyInView) {
    // The camera stands at the anchor's position plus the offset, while the vertices tested are
    // the part's. The two differ for the battery, which is framed from its holder.
    struct View {
        const char* part;
        const char* anchor;
        Vec3 offset;
        Quat rotation;
    };
    const Quat tilt = StepCamera::Rotation(0.4f, 0, 0, 0.9f);
    const std::vector<View> views{
        {"Mainbattry", "holder", {0, 0.55f, -0.45f}, tilt},
        {"bachok", "bachok", {0, 0.4f, -0.3f}, tilt},
        {"usilitel", "usilitel", {0, 0.4f, -0.3f}, tilt},
        {"radiator-main", "radiator-main", {0, 1.4f, -0.9f}, tilt},
        {"ignition-coil", "ignition-coil", {0.4f, 0.6f, 0}, StepCamera::Rotation(-0.3f, 0.6f, -0.3f, -0.6f)},
        {"Arm Front Left",
         "Arm Front Left",
         {2.2f, 1.3f, -0.9f},
         StepCamera::Rotation(-0.3f, 0.5f, -0.2f, -0.8f)},
        {"Hub Front Left", "Hub Front Left", {1.1f, 0.1f, -0.6f}, StepCamera::Rotation(0, 0.4f, 0, -0.9f)},
        {"BrakeDiskFR", "BrakeDiskFR", {1.1f, 0.1f, -0.6f}, StepCamera::Rotation(0, -0.5f, 0, 0.9f)},
        {"ShockDamperFR", "ShockDamperFR", {1.4f, 0.1f, 0}, StepCamera::Rotation(0, -0.7f, 0, 0.7f)},
        {"Front_Left_support",
         "Front_Left_support",
         {0.6f, 0.1f, 0},
         StepCamera::Rotation(0, -0.7f, 0, 0.7f)},
    };
    for (const View& view : views) {
        const StepCamera camera{scene.Position(Node(view.anchor)) + view.offset, view.rotation};
        // The extremes start far outside the screen so that the first projected vertex replaces
        // all four.
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (Vec3 p : scene.Vertices(Node(view.part))) {
            Vec2 screen;
            ASSERT_TRUE(camera.ToScreen(p, screen)) << view.part;
            left = std::min(left, screen.x);
            right = std::max(right, screen.x);
            bottom = std::min(bottom, screen.y);
            top = std::max(top, screen.y);
        }
        EXPECT_GE(left, 0) << view.part;
        EXPECT_LE(right, 1080) << view.part;
        EXPECT_GE(bottom, 0) << view.part;
        EXPECT_LE(top, 1920) << view.part;
    }
}

TEST_P(KitCloseUps, PadsLiftOutOfTheCaliperWhereItHangs) {
    // The pads come out while the caliper hangs at its destination, with the camera ahead of it.
    const int caliper = Node("Front_Left_support"), destination = Node("Front_Left_support_destination");
    // Carries a world point from the caliper's present place to where it would be if the caliper
    // took over the destination's frame: the inverse brings the point into caliper space and the
    // destination's matrix brings it out again. The caliper's own origin thus lands on the
    // destination's origin.
    const Mat4 hung = scene.World(destination) * glm::inverse(scene.World(caliper));
    const StepCamera camera{scene.Position(destination) + Vec3(0.3f, 0.1f, -0.8f),
                            StepCamera::Rotation(0, 0.2f, 0, -1)};
    for (const char* name : {"Front_Left_kolodka_1", "Front_Left_kolodka_2"}) {
        const int pad = Node(name);
        const Vec3 seat = Vec3(hung * engine::Vec4(scene.Position(pad), 1));
        // The lift is 0.05 in the caliper's own units along its y, so the world scale turns it
        // into a world distance: at a scale of 2 the pad would rise 0.1. The axis is transformed
        // with w = 0 so that it turns with the caliper but takes no translation.
        const Vec3 lifted =
            seat + Vec3(hung * engine::Vec4(scene.Axis(caliper, 1), 0)) * 0.05f * scene.WorldScale(caliper);
        Vec2 from, to;
        ASSERT_TRUE(camera.ToScreen(seat, from));
        ASSERT_TRUE(camera.ToScreen(lifted, to));
        EXPECT_GT(to.y - from.y, 40) << name << " does not rise on the screen";
        EXPECT_LE(std::fabs(from.x - 540), 540 * kNarrow) << name;
    }
    // Hanging there, the caliper keeps clear of the wheel's place and of the disc.
    const Box hub = scene.Bounds(Node("Hub Front Left"), false),
              disc = scene.Bounds(Node("BrakeDiskFR"), false);
    Box moved;
    const Box seat = scene.Bounds(caliper, true);
    // All eight corners are needed because `hung` may rotate the box, and its two extreme corners
    // alone would not bound the result. Each bit of the counter picks max or min on one axis:
    // corner 5 (binary 101) is max x, min y, max z. The new box encloses the turned one, so it can
    // only overstate the space taken.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p((corner & 1) ? seat.max.x : seat.min.x, (corner & 2) ? seat.max.y : seat.min.y,
                     (corner & 4) ? seat.max.z : seat.min.z);
        moved.Add(Vec3(hung * engine::Vec4(p, 1)));
    }
    EXPECT_FALSE(moved.Overlaps(hub));
    EXPECT_FALSE(moved.Overlaps(disc));
}

TEST_P(KitCloseUps, CamerasStandOutsideTheBody) {
    const CarFrame& f = GetParam().frame;
    const float bayTop = f.engineBayCenter.y + f.engineBaySize.y / 2;
    // Outer face of the left front tyre plus 0.1. With a track of 1.4 and tyres 0.18 wide it would
    // be 0.7 + 0.09 + 0.1 = 0.89.
    const float side = f.trackFront / 2 + f.tyreWidth / 2 + 0.1f;
    for (const FastenerSet& set : Sets()) {
        // Sets worked on from above must clear the top of the bay; any name not listed here is
        // held to the sideways limit instead.
        const bool underBonnet = set.name == "strut top nuts" || set.name == "battery holder bolts" ||
                                 set.name == "spark plugs" || set.name == "radiator cap";
        if (underBonnet) {
            EXPECT_GT(set.camera.position.y, bayTop + 0.05f) << set.name;
        } else {
            EXPECT_GT(set.camera.position.x, side) << set.name;
        }
    }
    for (const char* part : {"bachok", "usilitel", "radiator-main", "ignition-coil"}) {
        // These offsets repeat the ones in MovedPartsAreWhollyInView and must change together with
        // them, or the height would be checked for a camera the other test does not use.
        const Vec3 offset = std::string(part) == "radiator-main"   ? Vec3(0, 1.4f, -0.9f)
                            : std::string(part) == "ignition-coil" ? Vec3(0.4f, 0.6f, 0)
                                                                   : Vec3(0, 0.4f, -0.3f);
        EXPECT_GT((scene.Position(Node(part)) + offset).y, bayTop + 0.05f) << part;
    }
}

// GoogleTest appends this to the test name, so each case's name must be unique and made of
// letters, digits or underscores.
std::string CaseName(const ::testing::TestParamInfo<KitCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(AllKits, KitCloseUps, ::testing::ValuesIn(AllKitCases()), CaseName);

}  // namespace
}  // namespace bake::cars::testing
