// Every car description in the content makes a model that carries what the game looks up by name,
// mounted the way the repair steps move it, at real size and within the triangle budget.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "../MeshChecks.h"
#include "ModelQuery.h"
#include "bake/cars/BodyShell.h"
#include "bake/cars/CarModel.h"

namespace bake::cars {
namespace {

namespace fs = std::filesystem;
using testing::ModelQuery;

// A fingertip on a 1080-unit-wide screen, at the headlamp screws' close-up width, with a fifth off
// for the narrower phones.
constexpr float kFingertip = 144.f / 1080.f * 0.62f * 0.8f;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns file names without their extension, which serve both as test parameters and as keys for
// Car(). They are sorted because directory iteration has no promised order, and the tests should
// run in the same order everywhere.
std::vector<std::string> CarFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(TORVANE_CONTENT_DIR) / "cars")) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path().stem().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// What one build produced, together with what its kit callback was told. The defaults of 0 calls
// and parent -1 remain if the callback is never run, so the tests can tell that apart from a real
// call.
struct Built {
    CarDesc desc;
    Model model;
    int kitCalls = 0;
    CarFrame frame;
    int kitParent = -1;
};

// Each car is built once for all the tests that look at it.
const Built& Car(const std::string& file) {
    // The cache lives until the program ends, so the references handed out stay valid for every
    // test. Map entries do not move when others are added, and the Built sits behind its own
    // pointer, which the callback below captures. Tests share these models and get them as const.
    static std::map<std::string, std::unique_ptr<Built>> cache;
    auto& slot = cache[file];
    if (!slot) {
        slot = std::make_unique<Built>();
        const fs::path path = fs::path(TORVANE_CONTENT_DIR) / "cars" / (file + ".json");
        slot->desc = ParseCarDesc(ReadFile(path), path.string());
        Built* built = slot.get();
        // The callback only records its arguments and adds nothing to the model, so the cached car
        // is the body without mechanics. Tests that need the complete car call BuildCarModel
        // without a callback instead.
        slot->model =
            BuildCarModel(slot->desc, [built](Model&, int parent, const CarFrame& frame, SharedMaterials& m) {
                ++built->kitCalls;
                built->kitParent = parent;
                built->frame = frame;
                EXPECT_GE(m.paint, 0);
                EXPECT_GE(m.tire, 0);
            });
    }
    return *slot;
}

// GoogleTest makes a new fixture for each test, but car refers to the cached build, so only the
// query object is made again. The order of the members matters: q is initialised from car.
class CarModelTest : public ::testing::TestWithParam<std::string> {
protected:
    const Built& car = Car(GetParam());
    ModelQuery q{car.model};
};

TEST_P(CarModelTest, CarriesTheNamedObjects) {
    // The single root is asserted first because the next line indexes it, and later checks compare
    // parents with it.
    ASSERT_EQ(car.model.roots.size(), 1u);
    const int root = car.model.roots[0];
    EXPECT_EQ(q.Node(root).name, car.desc.prefabName);

    std::set<std::string> names;
    for (const ModelNode& node : car.model.nodes) {
        // Objects are looked up by name, so a second object with the same name would make the
        // result of a lookup ambiguous. insert() reports false for a repeat.
        EXPECT_TRUE(names.insert(node.name).second) << "two objects are named " << node.name;
    }

    for (const char* lamp :
         {"front-left-light", "front-right-light", "rear-light-left", "rear-light-right"}) {
        SCOPED_TRACE(lamp);
        const int intact = q.Find(lamp), crashed = q.Find(std::string(lamp) + "-crash");
        ASSERT_GE(intact, 0);
        ASSERT_GE(crashed, 0);
        EXPECT_TRUE(q.Active(intact));
        EXPECT_FALSE(q.Active(crashed));
        EXPECT_EQ(q.Parent(intact), q.Parent(crashed))
            << "the crashed lamp is found as the intact one's sibling";
        EXPECT_GE(q.Node(intact).mesh, 0) << "the lamp's own renderer anchors its camera";
        EXPECT_GE(q.Node(crashed).mesh, 0);
    }

    const int cameras = q.Find("Cameras");
    ASSERT_GE(cameras, 0);
    EXPECT_EQ(q.Parent(cameras), root);
    std::vector<std::string> poses;
    for (int child : q.Node(cameras).children) {
        poses.push_back(q.Node(child).name);
    }
    // Compares whole vectors, so the poses must match in order and number, with no other child
    // under "Cameras".
    EXPECT_EQ(poses, CameraPoseNames());

    const int jack = q.Find("car-jack");
    ASSERT_GE(jack, 0);
    EXPECT_EQ(q.Parent(jack), root) << "the jacking step looks for it among the model's children";
    EXPECT_FALSE(q.Active(jack));
    for (const char* part : {"hand", "podstavka2"}) {
        const int node = q.Find(part);
        ASSERT_GE(node, 0) << part;
        EXPECT_EQ(q.Parent(node), jack);
    }

    for (const char* name : {"bonnet_rotate", "arka-left"}) {
        EXPECT_GE(q.Find(name), 0) << name;
    }
    std::set<std::string> materials;
    for (const Material& m : car.model.materials) {
        materials.insert(m.name);
    }
    EXPECT_TRUE(materials.contains(kPaintMaterial));
    EXPECT_TRUE(materials.contains("tire"));

    // Exactly one call: none would leave the car without mechanics, and a second would fit them
    // twice.
    EXPECT_EQ(car.kitCalls, 1);
    EXPECT_EQ(car.kitParent, root);
    EXPECT_EQ(car.frame.modelName, car.desc.prefabName);
}

TEST_P(CarModelTest, RustPanelsArePaintedMeshesOfTheirOwnWithASecondUvSet) {
    ASSERT_GE(RustPanelNames().size(), 5u);
    std::set<int> meshes;
    for (const std::string& name : RustPanelNames()) {
        SCOPED_TRACE(name);
        const int node = q.Find(name);
        ASSERT_GE(node, 0);
        ASSERT_GE(q.Node(node).mesh, 0);
        // The set spans all the panels, so two panels sharing one mesh fail here. With a single
        // primitive each as well, a panel can be treated alone without touching its neighbours.
        EXPECT_TRUE(meshes.insert(q.Node(node).mesh).second);
        const ModelMesh& mesh = car.model.meshes[q.Node(node).mesh];
        ASSERT_EQ(mesh.primitives.size(), 1u);
        EXPECT_EQ(q.MaterialName(mesh.primitives[0].material), kPaintMaterial);
        EXPECT_GT(mesh.primitives[0].mesh.TriangleCount(), 20u);
        testing::ExpectSecondUvUnique(mesh.primitives[0].mesh, name, 256);
    }
}

TEST_P(CarModelTest, MountsPointTheWayTheStepsMoveThem) {
    // The bonnet: hinged at the windscreen, +z to the nose, and -80 degrees about x lifts its front.
    const int hinge = q.Find("bonnet_rotate");
    ASSERT_GE(hinge, 0);
    EXPECT_GT(glm::dot(q.WorldAxis(hinge, {0, 0, 1}), Vec3(0, 0, -1)), 0.99f);
    // Exactly one child is required, because children[0] is taken as the bonnet panel here and in
    // the engine bay test.
    ASSERT_EQ(q.Node(hinge).children.size(), 1u);
    const int panel = q.Node(hinge).children[0];
    const Mesh& bonnet = car.model.meshes[q.Node(panel).mesh].primitives[0].mesh;
    // Finds the foremost vertex in the panel's own coordinates, where the nose is +z. In world
    // space the nose is towards -z, so the same search there would have to look for the smallest
    // z.
    Vec3 front = bonnet.positions[0];
    for (const Vec3& p : bonnet.positions) {
        front = p.z > front.z ? p : front;  // local +z is the nose
    }
    // Read from the right: the panel goes to world space, then into the hinge's space, turns by
    // -80 degrees about x, and returns to world space. This is the pose it takes as the hinge's
    // child when the hinge turns. With the hinge's +y up, a point 1 m ahead of it rises by sin 80,
    // about 0.98 m, so the 0.5 m asked for below is passed only if both the axis and the sign are
    // right.
    const Mat4 open = q.World(hinge) * glm::rotate(Mat4(1), glm::radians(-80.f), Vec3(1, 0, 0)) *
                      glm::inverse(q.World(hinge)) * q.World(panel);
    const float closedY = Vec3(q.World(panel) * engine::Vec4(front, 1)).y;
    EXPECT_GT(Vec3(open * engine::Vec4(front, 1)).y, closedY + 0.5f)
        << "the bonnet's front rises when it opens";
    // World z grows towards the tail, so this puts the hinge at least half a metre behind the
    // bonnet's front edge.
    EXPECT_GT(q.WorldPosition(hinge).z, Vec3(q.World(panel) * engine::Vec4(front, 1)).z + 0.5f);

    const float midZ = (car.frame.frontAxleZ + car.frame.rearAxleZ) / 2;
    for (const char* lamp :
         {"front-left-light", "front-right-light", "rear-light-left", "rear-light-right"}) {
        SCOPED_TRACE(lamp);
        const int node = q.Find(lamp);
        EXPECT_GT(glm::dot(q.WorldAxis(node, {0, 0, 1}), Vec3(0, 0, -1)), 0.99f);
        const Vec3 at = q.WorldPosition(node);
        // Comparing two booleans tests both directions: a front lamp must lie ahead of the middle
        // and a rear lamp must not. For "rear-light-left" the name gives false here and true in
        // the next check, so it needs z at or behind midZ and x above 0.
        EXPECT_EQ(at.z < midZ, std::string(lamp).starts_with("front"));
        EXPECT_EQ(at.x > 0, std::string(lamp).find("left") != std::string::npos) << "the car's left is +x";
    }

    // Headlamp screws: +z up, a twentieth in scale, a fingertip apart.
    for (const std::string side : {"left", "right"}) {
        SCOPED_TRACE(side);
        const int mount = q.Find(side + "-light-holder");
        ASSERT_GE(mount, 0);
        EXPECT_GT(glm::dot(q.WorldAxis(mount, {0, 0, 1}), Vec3(0, 1, 0)), 0.99f);
        std::vector<Vec3> seats;
        // Bolts are numbered from 0 without gaps: the first missing number ends the search, so a
        // bolt after a gap would not be looked at.
        for (int k = 0; k < 10; ++k) {
            const int bolt = q.Find(side + "-light-holder-bolt-" + std::to_string(k));
            if (bolt < 0) {
                break;
            }
            EXPECT_EQ(q.Parent(bolt), mount);
            seats.push_back(q.WorldPosition(bolt));
            // Moves the bolt 0.6 along the holder's +z in the holder's own units. At a scale of a
            // twentieth that is 0.6 x 0.05 = 0.03 m in the world, and as +z points up, the whole
            // travel shows in y.
            const Vec3 out(q.World(mount) * engine::Vec4(q.Node(bolt).position + Vec3(0, 0, 0.6f), 1));
            EXPECT_NEAR(out.y - seats.back().y, 0.03f, 0.005f) << "a travel of 0.6 is a few centimetres";
        }
        // With fewer than two seats the loop over pairs would have nothing to compare and would
        // pass.
        ASSERT_GE(seats.size(), 2u);
        for (size_t a = 0; a < seats.size(); ++a) {
            for (size_t b = a + 1; b < seats.size(); ++b) {
                // kFingertip works out at 0.1333 x 0.62 x 0.8, about 0.066 m, so screws closer
                // than 6.6 cm fail.
                EXPECT_GE(glm::distance(seats[a], seats[b]), kFingertip);
            }
        }
        const Vec3 lamp = q.WorldPosition(q.Find("front-" + side + "-light"));
        // Measured in plan only, x and z, because the screws may sit at another height than the
        // lamp's origin.
        EXPECT_LT(glm::distance(Vec2(seats[0].x, seats[0].z), Vec2(lamp.x, lamp.z)), 0.3f) << "on its lamp";
    }
}

TEST_P(CarModelTest, HasRealSizeAndKeepsToTheTriangleBudget) {
    const ModelQuery::Drawn drawn = q.DrawnMeshes();
    const Vec3 size = drawn.max - drawn.min;
    EXPECT_NEAR(size.z, car.desc.length, 0.25f);
    // Together with the line above this makes a lopsided tolerance: a car described as 4.12 m long
    // may be drawn from just over 4.10 m up to 4.37 m. Parts may stick out a little, but the body
    // may not fall short.
    EXPECT_GT(size.z, car.desc.length - 0.02f);
    EXPECT_GT(size.x, 1.4f);
    EXPECT_LT(size.x, 2.2f);
    EXPECT_NEAR(drawn.max.y, car.desc.roof, 0.08f);
    EXPECT_GT(drawn.min.y, -0.01f) << "nothing under the ground";
    // The body's share of a view of about 30,000 triangles, leaving the rest to the mechanics.
    EXPECT_LT(drawn.triangles, 14000u);
}

TEST_P(CarModelTest, FrameTellsTheKitsWhereTheBodyLeavesRoom) {
    const CarFrame& f = car.frame;
    // The two axle checks together place the axles at minus and plus half the wheelbase: for 2.5
    // m, the front at z = -1.25 and the rear at 1.25.
    EXPECT_NEAR(f.rearAxleZ - f.frontAxleZ, car.desc.wheelbase, 1e-4f);
    EXPECT_NEAR(f.frontAxleZ + f.rearAxleZ, 0, 1e-4f) << "the origin is under the middle of the car";
    EXPECT_EQ(f.suspension, car.desc.suspension);
    EXPECT_EQ(f.engine, car.desc.engine);

    // The engine bay's box lies under the closed bonnet, behind the nose and in front of the bulkhead.
    const int hinge = q.Find("bonnet_rotate");
    const int panel = q.Node(hinge).children[0];
    // The frame gives a centre and full sizes, so half a size each way yields the corners. As the
    // nose is towards -z, bottom.z is the front end of the box and top.z the end at the bulkhead.
    const Vec3 top = f.engineBayCenter + f.engineBaySize / 2.f,
               bottom = f.engineBayCenter - f.engineBaySize / 2.f;
    float lowest = 1e9f, nose = 1e9f;
    for (const Primitive& p : car.model.meshes[q.Node(panel).mesh].primitives) {
        for (const Vec3& v : p.mesh.positions) {
            const Vec3 w(q.World(panel) * engine::Vec4(v, 1));
            nose = std::min(nose, w.z);
            // Only bonnet vertices above the box's footprint count towards the height, so the
            // lower front edge does not make the bay look shallower than it is. The nose is taken
            // from all the vertices.
            if (std::fabs(w.x) < top.x && w.z > bottom.z && w.z < top.z) {
                lowest = std::min(lowest, w.y);  // the underside over the box
            }
        }
    }
    EXPECT_LT(top.y, lowest);
    EXPECT_GT(bottom.y, 0.1f);
    EXPECT_GT(bottom.z, nose);
    EXPECT_LT(top.z, q.WorldPosition(hinge).z);
    // Minimum room in metres for the mechanics: without these, a box shrunk to almost nothing
    // would pass every check above.
    EXPECT_GT(f.engineBaySize.x, 0.7f);
    EXPECT_GT(f.engineBaySize.y, 0.3f);
    EXPECT_GT(f.engineBaySize.z, 0.5f);
}

TEST_P(CarModelTest, EveryPhotoPoseFillsTheFrameWithTheCar) {
    // Judged on what is drawn, wheels and all, rather than a box round it: a box leaves room for a
    // field of floor in the photo.
    const Model whole = BuildCarModel(car.desc);
    const ModelQuery wq{whole};
    const std::vector<Vec3> points = wq.DrawnPoints();
    // Tangents of the half angles: at depth d the frame reaches d * tanV above and below its
    // centre and d * tanH to each side.
    const float tanV = std::tan(glm::radians(kStudioFieldOfView / 2)), tanH = tanV * kStudioAspect;
    for (const std::string& pose : CameraPoseNames()) {
        SCOPED_TRACE(pose);
        const int camera = wq.Find(pose);
        ASSERT_GE(camera, 0);
        const Vec3 eye = wq.WorldPosition(camera), forward = wq.WorldAxis(camera, {0, 0, 1});
        const Vec3 right = wq.WorldAxis(camera, {1, 0, 0}), up = wq.WorldAxis(camera, {0, 1, 0});
        EXPECT_GT(up.y, 0.9f) << "the camera stands upright";
        // Starts inside out, so the first projected point sets both corners.
        Vec2 low(1e9f), high(-1e9f);
        for (const Vec3& point : points) {
            const Vec3 v = point - eye;
            const float depth = glm::dot(v, forward);
            // Keeps each point well in front of the camera before the division by depth below. A
            // point behind the eye would have a negative depth and land mirrored on the screen.
            ASSERT_GT(depth, 0.5f);
            // Perspective projection to a frame whose edges are at -1 and 1. With tanV = 0.5, a
            // point 1 m above the axis at depth 4 lands at 1 / (4 * 0.5) = 0.5, halfway to the top
            // edge.
            const Vec2 screen(glm::dot(v, right) / (depth * tanH), glm::dot(v, up) / (depth * tanV));
            low = glm::min(low, screen);
            high = glm::max(high, screen);
        }
        EXPECT_GE(low.x, -1.f);
        EXPECT_LE(high.x, 1.f);
        EXPECT_GE(low.y, -1.f);
        EXPECT_LE(high.y, 1.f);
        // The frame is 2 wide and 2 high in these units, so 1.7 is 85 percent. One direction is
        // enough, since the car's outline rarely has the frame's proportions and the tighter
        // direction limits how close the camera can come.
        EXPECT_TRUE(high.x - low.x > 1.7f || high.y - low.y > 1.7f)
            << "the car fills the photo: " << low.x << " " << high.x << " " << low.y << " " << high.y;
    }
}

// The close-ups under the open bonnet look down from in front of their part; their eye must be in the
// open over the bay, not in the pocket behind the nose, and see the part with nothing in between.
TEST_P(CarModelTest, TheBayCloseUpsSeeTheirPartsFromTheOpen) {
    const Model whole = BuildCarModel(car.desc);
    const ModelQuery wq{whole};
    // The bonnet's hinge is named here because these views are taken with the bonnet up, when it
    // no longer lies over the bay.
    const auto triangles = wq.DrawnTriangles({wq.Find("bonnet_rotate")});
    // One close-up: the eye stands at the anchor's position plus the offset and looks at the part.
    // Anchor and part can differ, as for the battery, which is viewed from a point set by its
    // holder.
    struct View {
        const char* part;
        const char* anchor;
        Vec3 offset;
        std::vector<const char*> around;  // what lies on the part or is taken off with it
    };
    const View views[] = {
        {"Mainbattry", "holder", {0, 0.55f, -0.45f}, {"holder", "clema-pos", "clema-neg"}},
        {"bachok", "bachok", {0, 0.4f, -0.3f}, {}},
        {"usilitel", "usilitel", {0, 0.4f, -0.3f}, {}},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.part);
        const int part = wq.Find(view.part), anchor = wq.Find(view.anchor);
        ASSERT_GE(part, 0);
        ASSERT_GE(anchor, 0);
        std::set<int> roots{part};
        for (const char* name : view.around) {
            roots.insert(wq.Find(name));
        }
        // Collects every node at or below the part and the objects around it. Sight ends on the
        // part itself, so its own triangles, and those of things taken off with it, must not count
        // as obstacles.
        std::set<int> ignore;
        for (size_t n = 0; n < whole.nodes.size(); ++n) {
            if (wq.Under(int(n), roots)) {
                ignore.insert(int(n));
            }
        }
        // The offset is added in world axes, whatever way the anchor is turned: up in y and
        // towards the nose in z. An anchor at (0.4, 0.7, -1.5) with the battery's offset gives an
        // eye at (0.4, 1.25, -1.95).
        const Vec3 eye = wq.WorldPosition(anchor) + view.offset;
        EXPECT_TRUE(testing::SightIsClear(triangles, eye, wq.WorldPosition(part), ignore));
    }
}

// Runs each test above once per description, so a new file in the cars folder is covered without a
// change here. The file's name becomes part of the test's name, where GoogleTest accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Content, CarModelTest, ::testing::ValuesIn(CarFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace bake::cars
