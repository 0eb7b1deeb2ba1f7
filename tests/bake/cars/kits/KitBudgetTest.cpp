// The kit within its share of a view's triangles, its meshes whole, and the engine bay's parts inside
// the body's bay and clear of one another.
#include <gtest/gtest.h>

#include "KitScene.h"
#include "bake/MeshChecks.h"

namespace bake::cars::testing {
namespace {

// A whole car should stay near 30,000 triangles; the body needs the larger half.
constexpr size_t kKitBudget = 18500;

class KitBudget : public ::testing::TestWithParam<KitCase> {
protected:
    KitScene scene{GetParam().frame};
};

TEST_P(KitBudget, TrianglesStayInBudget) {
    EXPECT_LE(scene.KitTriangles(), kKitBudget);
}

TEST_P(KitBudget, EveryMeshIsClosedWithItsNormalsOutwards) {
    std::set<int> meshes;
    for (int node : scene.KitNodes()) {
        if (scene.Node(node).mesh >= 0) {
            meshes.insert(scene.Node(node).mesh);
        }
    }
    for (int index : meshes) {
        const ModelMesh& mesh = scene.model.meshes.at(static_cast<size_t>(index));
        for (const Primitive& primitive : mesh.primitives) {
            bake::testing::ExpectClosedAndConsistent(primitive.mesh, mesh.name);
            bake::testing::ExpectNormalsOutward(primitive.mesh, mesh.name);
            EXPECT_EQ(primitive.mesh.uv1.size(), primitive.mesh.positions.size()) << mesh.name;
        }
    }
}

TEST_P(KitBudget, BayPartsFitTheBayAndKeepApart) {
    const CarFrame& f = GetParam().frame;
    Box bay;
    bay.Add(f.engineBayCenter - f.engineBaySize * 0.5f);
    bay.Add(f.engineBayCenter + f.engineBaySize * 0.5f);
    const std::vector<std::string> names{"Engine",
                                         "radiator",
                                         "Battery-prefab",
                                         "bachok",
                                         "usilitel",
                                         "Strut Tower Front Left",
                                         "Strut Tower Front Right"};
    std::vector<std::vector<Box>> pieces;
    for (const std::string& name : names) {
        const int node = scene.Find(name);
        ASSERT_GE(node, 0) << name;
        EXPECT_TRUE(scene.Bounds(node, true).Inside(bay, 0.005f))
            << name << " " << scene.Bounds(node, true) << " outside the bay " << bay;
        pieces.push_back(scene.PieceBounds(node));
    }
    const int hoses = scene.Find("Radiator Hoses");
    ASSERT_GE(hoses, 0);
    EXPECT_TRUE(scene.Bounds(hoses, false).Inside(bay, 0.005f)) << scene.Bounds(hoses, false);
    // The hoses join the radiator to the engine; every other part stands clear of the rest.
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = i + 1; j < names.size(); ++j) {
            for (const Box& a : pieces[i]) {
                for (const Box& b : pieces[j]) {
                    EXPECT_FALSE(a.Overlaps(b)) << names[i] << " " << a << " and " << names[j] << " " << b;
                }
            }
        }
    }
}

TEST_P(KitBudget, StrutsClearTheTyres) {
    // The strut and spring stand inboard of the tyre, or above it.
    const CarFrame& f = GetParam().frame;
    const int strut = scene.Find("ShockDamperFR");
    ASSERT_GE(strut, 0);
    const auto triangles = scene.WorldTriangles({});
    const Vec3 centre(f.trackFront / 2, f.wheelRadius, f.frontAxleZ);
    int inside = 0;
    for (const KitScene::Triangle& t : triangles) {
        if (t.node != strut) {
            continue;
        }
        for (Vec3 p : {t.a, t.b, t.c}) {
            const Vec3 d = p - centre;
            const bool withinTread = std::fabs(d.x) < f.tyreWidth / 2 - 0.005f;
            inside += withinTread && std::hypot(d.y, d.z) < f.wheelRadius - 0.005f;
        }
    }
    EXPECT_EQ(inside, 0);
}

std::string CaseName(const ::testing::TestParamInfo<KitCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(AllKits, KitBudget, ::testing::ValuesIn(AllKitCases()), CaseName);

}  // namespace
}  // namespace bake::cars::testing
