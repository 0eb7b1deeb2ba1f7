// The repair steps find the kit's parts by name: each must be there once, where the steps expect it.
#include <gtest/gtest.h>

#include <map>

#include "KitScene.h"

namespace bake::cars::testing {
namespace {

// Each test gets a fresh scene built from one KitCase, so nothing carries over between tests. The
// helpers lean on KitScene::Find, which gives -1 both for a missing name and for one that several
// nodes share.
class KitNames : public ::testing::TestWithParam<KitCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be used in
    // this initialiser.
    KitScene scene{GetParam().frame};
    bool Kit2109() const { return GetParam().frame.suspension == SuspensionKit::Kit2109; }
    bool Type2() const { return GetParam().frame.engine == EngineKit::Type2; }

    // Null stands for three cases: the name is missing, more than one node has it, or its node
    // carries no mesh. Callers check for null before they read the mesh. A mesh index past the end
    // throws from at() instead.
    const ModelMesh* MeshOf(const std::string& name) const {
        const int node = scene.Find(name);
        if (node < 0 || scene.Node(node).mesh < 0) {
            return nullptr;
        }
        return &scene.model.meshes.at(static_cast<size_t>(scene.Node(node).mesh));
    }
    std::string MaterialName(const Primitive& primitive) const {
        return scene.model.materials.at(static_cast<size_t>(primitive.material)).name;
    }
    // How many of prefix + "0", prefix + "1", ... exist in a row, and whether any lies beyond them.
    int RunOf(const std::string& prefix, bool& stray) const {
        int run = 0;
        // The count must be exactly one, so a repeated name ends the run just as a missing one
        // does. With numbers 0, 1 and 3 present the run is 2, and the loop below finds 3 and sets
        // stray.
        while (scene.Count(prefix + std::to_string(run)) == 1) {
            ++run;
        }
        stray = false;
        // The search starts at the first number that broke the run, so a duplicate there counts as
        // stray too. It goes no further than 9.
        for (int i = run; i <= 9; ++i) {
            stray |= scene.Count(prefix + std::to_string(i)) > 0;
        }
        return run;
    }
};

TEST_P(KitNames, EveryPartTheStepsLookForIsThereOnce) {
    for (const char* name : {"Front_Left_wheel",
                             "Front_Right_wheel",
                             "FrontL",
                             "RearL",
                             "Rear_Left_wheel",
                             "Front_Left_support",
                             "Front_Left_support_destination",
                             "Front_Left_kolodka_1",
                             "Front_Left_kolodka_2",
                             "BrakeDiskFR",
                             "BrakeDiskHex",
                             "Hub Front Left",
                             "Arm Front Left",
                             "arm_bolt",
                             "ShockDamperFR",
                             "dumper_bottom_bolt_1",
                             "dumper_bottom_bolt_2",
                             "JackingAnchorPoint",
                             "engine-cover",
                             "engine-cover-cap",
                             "radiator",
                             "radiator-main",
                             "radiator-cap",
                             "bachok",
                             "usilitel",
                             "ignition-coil",
                             "Battery-prefab",
                             "holder",
                             "Mainbattry",
                             "Case_low",
                             "Topcover_low",
                             "Terminal_low",
                             "clema-pos",
                             "clema-neg"}) {
        // Count is used rather than Find because its value in the failure message tells a missing
        // part (0) from a repeated one (2 or more).
        EXPECT_EQ(scene.Count(name), 1) << name;
    }
    for (const char* path : {"radiator/radiator-main", "Battery-prefab/holder", "Mainbattry/Case_low",
                             "Mainbattry/Topcover_low", "Mainbattry/Terminal_low"}) {
        // FindPath wants each name to be the direct parent of the next, so an extra node put
        // between the two fails here even though both names still exist.
        EXPECT_GE(scene.FindPath(path), 0) << path;
    }
    // The charging step lights the terminals' first two children: sparks, off until then.
    const int terminals = scene.FindPath("Mainbattry/Terminal_low");
    // These two assertions stop the test early, since the loop below indexes the node and its
    // first two children without further checks.
    ASSERT_GE(terminals, 0);
    ASSERT_GE(scene.Node(terminals).children.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        // The sparks are picked by position, not by name, so a child placed ahead of them under
        // the terminals would be taken for a spark.
        const ModelNode& spark = scene.Node(scene.Node(terminals).children[static_cast<size_t>(k)]);
        EXPECT_FALSE(spark.active) << spark.name;
        EXPECT_GE(spark.mesh, 0) << spark.name;
    }
    // Everything else the steps look for is switched on.
    for (int node : scene.KitNodes()) {
        const int parent = scene.Parent(node);
        // Only direct children of the terminals are excused. The check reads each node's own flag,
        // so a node below a spark must still be switched on itself.
        if (parent != terminals) {
            EXPECT_TRUE(scene.Node(node).active) << scene.Node(node).name;
        }
    }
}

TEST_P(KitNames, FastenersTravelAndHideWithTheirParts) {
    // A step that hides or carries a part away takes these with it.
    auto under = [&](const std::string& name, const std::string& ancestor) {
        const int node = scene.Find(name), top = scene.Find(ancestor);
        // Climbs from the part to the root, so any depth below the ancestor counts. A part is not
        // under itself, and a name that Find cannot resolve gives false.
        for (int at = node; at >= 0; at = scene.Parent(at)) {
            if (at == top) {
                return node != top;
            }
        }
        return false;
    };
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"Front_Left_wheel_bolt_0", "Front_Left_wheel"},
        {"Front_Left_wheel", "FrontL"},
        {"Front_Left_support_bolt_0", "Front_Left_support"},
        {"Front_Left_support_bolt_1", "Front_Left_support"},
        {"Front_Left_kolodka_1", "Front_Left_support"},
        {"Front_Left_kolodka_2", "Front_Left_support"},
        {"BrakeDiskHex", "BrakeDiskFR"},
        {"arm_bolt", "Arm Front Left"},
        {"hex-nut_0", "ShockDamperFR"},
        {"dumper_bottom_bolt_1", "ShockDamperFR"},
        {"dumper_bottom_bolt_2", "ShockDamperFR"},
        {"holder-bolt-0", "holder"},
        {"holder-bolt-1", "holder"},
        {"radiator-cap", "radiator-main"},
        {"engine-cover-cap", "engine-cover"},
        {"Case_low", "Mainbattry"}};
    for (const auto& [part, owner] : pairs) {
        EXPECT_TRUE(under(part, owner)) << part << " should hang under " << owner;
    }
    // ... and leaves these in place: the hub stays when the wheel goes, the disc comes off on its own,
    // and the arm slides out from under the hub.
    for (const auto& [part, owner] :
         std::vector<std::pair<std::string, std::string>>{{"Hub Front Left", "Front_Left_wheel"},
                                                          {"BrakeDiskFR", "Hub Front Left"},
                                                          {"Hub Front Left", "Arm Front Left"}}) {
        // A missing name would also give false and pass here. That these parts exist is held by
        // EveryPartTheStepsLookForIsThereOnce, which lists all of them.
        EXPECT_FALSE(under(part, owner)) << part << " should not hang under " << owner;
    }
}

TEST_P(KitNames, MarkersNameTheKits) {
    // Both directions matter: the marker is there once with its kit and absent with the standard
    // one, so its presence alone tells the kits apart.
    EXPECT_EQ(scene.Count("2109Suspension"), Kit2109() ? 1 : 0);
    EXPECT_EQ(scene.Count("Engine Kit type 2"), Type2() ? 1 : 0);
}

TEST_P(KitNames, FastenerListsHaveTheCountsTheStepsExpect) {
    // Both limits are inclusive, and equal limits ask for an exact count.
    struct List {
        const char* prefix;
        int least, most;
    };
    // Wheel bolts: four or five; the plug steps hold four plugs and one lead each.
    for (List list :
         {List{"Front_Left_wheel_bolt_", 4, 5}, List{"Front_Left_support_bolt_", 2, 2},
          List{"hex-nut_", 3, 3}, List{"holder-bolt-", 2, 2}, List{"sparkplug", 4, 4}, List{"wire", 4, 4}}) {
        bool stray = false;
        // Five wheel bolts numbered 0 to 4 give a run of 5, within 4 to 5. If number 2 were lost,
        // the run would be 2 and stray true, so both the lower limit and the stray check would
        // fail.
        const int run = RunOf(list.prefix, stray);
        EXPECT_GE(run, list.least) << list.prefix;
        EXPECT_LE(run, list.most) << list.prefix;
        EXPECT_FALSE(stray) << list.prefix << ": a number missing from the run";
    }
    bool stray = false;
    const int bolts = RunOf("Front_Left_wheel_bolt_", stray);
    for (const char* wheel : {"Front_Right_wheel_bolt_", "Rear_Left_wheel_bolt_", "Rear_Right_wheel_bolt_"}) {
        // Four or five bolts are both allowed, but the front left wheel's count binds the other
        // three wheels.
        EXPECT_EQ(RunOf(wheel, stray), bolts) << wheel;
    }
}

TEST_P(KitNames, NamesTheStepsCreateAreLeftToThem) {
    for (const char* name : {"Spark Plug Enter Position 1", "Soot Spark Plug 1", "engineCoverCapCollider",
                             "Radiator Camera Position", "Offsetted camera"}) {
        EXPECT_EQ(scene.Count(name), 0) << name;
    }
}

TEST_P(KitNames, NoTwoNodesShareAName) {
    // This covers the kit nodes that the fixed lists above do not mention. A second node with the
    // same name makes Find return -1 for both of them.
    std::map<std::string, int> seen;
    for (int node : scene.KitNodes()) {
        ++seen[scene.Node(node).name];
    }
    for (const auto& [name, count] : seen) {
        EXPECT_EQ(count, 1) << name;
    }
}

TEST_P(KitNames, WheelsRustOnTheRimAndKeepTheirTyres) {
    const ModelMesh* left = MeshOf("Front_Left_wheel");
    const ModelMesh* right = MeshOf("Front_Right_wheel");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    int tyres = 0, rusting = 0;
    for (const Primitive& primitive : left->primitives) {
        const std::string name = MaterialName(primitive);
        // The tyre is matched by the exact name, while rust is ruled out by any name containing
        // "tire" or "Rubber", with case respected. Materials named "tire", "Rubber" and one other
        // thing give one tyre and one rusting primitive.
        tyres += name == "tire";
        rusting += name.find("tire") == std::string::npos && name.find("Rubber") == std::string::npos;
    }
    EXPECT_EQ(tyres, 1);
    EXPECT_GE(rusting, 1);
    // The untouched right wheel is the pattern a new left wheel takes its materials from.
    ASSERT_EQ(right->primitives.size(), left->primitives.size());
    // Materials are compared slot by slot, so the two wheels must also list their primitives in
    // the same order. The size check above keeps the index valid for the right wheel.
    for (size_t i = 0; i < left->primitives.size(); ++i) {
        EXPECT_EQ(right->primitives[i].material, left->primitives[i].material);
    }
    // The jack frames each left wheel by its mount's first child.
    for (const char* mount : {"FrontL", "RearL"}) {
        const int node = scene.Find(mount);
        ASSERT_GE(node, 0);
        ASSERT_FALSE(scene.Node(node).children.empty());
        // The order of children matters: a node without a mesh placed first under the mount would
        // fail here, even with the wheel right behind it.
        EXPECT_GE(scene.Node(scene.Node(node).children[0]).mesh, 0) << mount;
    }
}

TEST_P(KitNames, PartsWithOneLookHaveOneMaterial) {
    for (const char* name : {"BrakeDiskFR", "Front_Left_kolodka_1", "Front_Left_kolodka_2"}) {
        const ModelMesh* mesh = MeshOf(name);
        ASSERT_NE(mesh, nullptr) << name;
        // Each primitive carries one material, so a single primitive means a single material to
        // change on the part.
        EXPECT_EQ(mesh->primitives.size(), 1u) << name;
    }
}

TEST_P(KitNames, PartsTheGameRustsShowMeshes) {
    for (const char* name :
         {"ShockDamperFR", "Case_low", "Topcover_low", "bachok", "usilitel", "radiator-main", "ignition-coil",
          "Arm Front Left", "Hub Front Left", "sparkplug0", "sparkplug3"}) {
        // The mesh has to sit on the named node itself; one on a child node does not count. Plugs
        // 0 and 3 are the two ends of the run of four.
        EXPECT_NE(MeshOf(name), nullptr) << name;
    }
}

TEST_P(KitNames, IdenticalFastenersShareAMesh) {
    // Collects the distinct mesh indices of a numbered run. A name that cannot be found enters as
    // -2, so it stays apart from real meshes.
    auto meshes = [&](const std::string& prefix, int count) {
        std::set<int> found;
        for (int i = 0; i < count; ++i) {
            const int node = scene.Find(prefix + std::to_string(i));
            found.insert(node < 0 ? -2 : scene.Node(node).mesh);
        }
        return found;
    };
    bool stray = false;
    const int bolts = RunOf("Front_Left_wheel_bolt_", stray);
    for (auto [prefix, count] :
         {std::pair{"Front_Left_wheel_bolt_", bolts}, std::pair{"hex-nut_", 3}, std::pair{"holder-bolt-", 2},
          std::pair{"sparkplug", 4}, std::pair{"Front_Left_support_bolt_", 2}}) {
        const std::set<int> found = meshes(prefix, count);
        // Four plugs that share mesh 7 give the set {7}. One missing plug gives {-2, 7} and fails
        // on size. If all were missing the set would be {-2}, which has size one and is caught by
        // the next check.
        EXPECT_EQ(found.size(), 1u) << prefix;
        EXPECT_GE(*found.begin(), 0) << prefix;
    }
    EXPECT_EQ(scene.Node(scene.Find("dumper_bottom_bolt_1")).mesh,
              scene.Node(scene.Find("dumper_bottom_bolt_2")).mesh);
    EXPECT_EQ(scene.Node(scene.Find("Front_Left_wheel")).mesh,
              scene.Node(scene.Find("Rear_Left_wheel")).mesh);
    // The leads are moved one by one, each with its own shape.
    EXPECT_EQ(meshes("wire", 4).size(), 4u);
}

// GoogleTest needs case names that are unique and made of letters, digits and underscores.
// AllKitCases joins them from such pieces, as in "SmallKit2109Type2".
std::string CaseName(const ::testing::TestParamInfo<KitCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(AllKits, KitNames, ::testing::ValuesIn(AllKitCases()), CaseName);

TEST(KitMaterials, BodyMaterialsAreReusedAndItsPaintIsLeftAlone) {
    Model model;
    model.materials = {{"Body Paint", engine::Color(0.8f, 0.1f, 0.1f)},
                       {"tire", engine::Color(0.05f, 0.05f, 0.05f)}};
    model.nodes.push_back({.name = "Car"});
    model.roots = {0};
    // Slots 0 and 1 are taken by the body's two materials, and the other slots are left at their
    // defaults for AddMechanicals to fill in through the reference.
    SharedMaterials shared{.paint = 0, .tire = 1};
    AddMechanicals(model, 0, CarFrame{}, shared);

    int tyres = 0;
    for (const Material& material : model.materials) {
        tyres += material.name == "tire";
    }
    EXPECT_EQ(tyres, 1);
    EXPECT_EQ(shared.tire, 1);
    // Two materials existed before the call, so an added one has index 2 or higher.
    for (int slot : {shared.rim, shared.chrome, shared.blackPlastic, shared.rubber}) {
        EXPECT_GE(slot, 2) << "a shared material the body left out is added";
    }
    for (const ModelMesh& mesh : model.meshes) {
        for (const Primitive& primitive : mesh.primitives) {
            // Slot 0 is the body paint, which no mechanical part may use. The upper limit keeps
            // each index inside the material list.
            EXPECT_NE(primitive.material, 0) << mesh.name << " would be painted in the body's colour";
            EXPECT_LT(primitive.material, static_cast<int>(model.materials.size())) << mesh.name;
        }
    }
}

}  // namespace
}  // namespace bake::cars::testing
