/*
 * Builds solids with the mesh toolkit and compares them with volumes and bounds worked out by
 * formula. Each Solid pairs a build function with its expected figures, and the parameterized test
 * puts them through the same volume, bounds, closedness, normal and UV checks. The remaining tests
 * look at what those checks miss: which corners shade smooth or hard, and which vertices may be
 * merged. The formulas describe ideal shapes, so rounded solids get wider tolerances than flat
 * ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "MeshChecks.h"
#include "bake/Mesh.h"

namespace bake {
namespace {

constexpr float kPi = glm::pi<float>();

// The area of a regular n-gon with corners at radius r, which is what a lathe's cross-section is.
float PolygonArea(int n, float r) {
    // The polygon is n triangles from the centre, each of area r * r * sin(2 * pi / n) / 2. For n
    // = 32 and r = 0.5 this gives about 0.7804, against 0.7854 for the full circle.
    return 0.5f * n * r * r * std::sin(2 * kPi / n);
}

// A rounded box as a smooth solid: core, slabs on the faces, quarter cylinders on the edges and a sphere.
float RoundedBoxVolume(Vec3 size, float r) {
    // What is left after taking the radius off both ends of each side: {1, 2, 3} with r = 0.2
    // leaves {0.6, 1.6, 2.6}.
    Vec3 c = size - Vec3(2 * r);
    // Four quarter cylinders run along each axis and make one full cylinder, and the eight corners
    // make one sphere. With r at half of a cube's side the core vanishes and just the sphere
    // remains.
    return c.x * c.y * c.z + 2 * r * (c.x * c.y + c.y * c.z + c.x * c.z) + kPi * r * r * (c.x + c.y + c.z) +
           4.f / 3 * kPi * r * r * r;
}

struct Solid {
    const char* name;
    // A function and not a finished mesh, so nothing is built until the test runs.
    std::function<Mesh()> build;
    float volume;
    float tolerance;  // relative
    Vec3 min, max;
};

class ClosedSolids : public ::testing::TestWithParam<Solid> {};

TEST_P(ClosedSolids, AreClosedOutwardAndTheRightSize) {
    const Solid& solid = GetParam();
    Mesh mesh = solid.build();
    // An empty mesh would pass the closedness and normal checks, which count bad edges and
    // corners, so it is ruled out first.
    ASSERT_GT(mesh.TriangleCount(), 0u);
    // The volume is signed: a solid turned inside out gives a negative value and fails here.
    EXPECT_NEAR(SignedVolume(mesh), solid.volume, solid.volume * solid.tolerance);
    Box3 box = BoundsOf(mesh);
    EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(box.min - solid.min), Vec3(1e-4f)))) << solid.name;
    EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(box.max - solid.max), Vec3(1e-4f)))) << solid.name;
    testing::ExpectClosedAndConsistent(mesh, solid.name);
    testing::ExpectNormalsOutward(mesh, solid.name);
    // Must come before the UV check, which reads the second UV set.
    PackSecondUv(mesh);
    testing::ExpectSecondUvUnique(mesh, solid.name);
}

// Counter-clockwise, with an inward corner at {1, 1}. The area is 3, so a depth of 0.5 gives the
// expected volume of 1.5.
const std::vector<Vec2> kLShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
// Clockwise on purpose: the extrusion must turn it round.
const std::vector<Vec2> kStar = [] {
    std::vector<Vec2> star;
    for (int i = 10; i > 0; --i) {
        // Corners sit 36 degrees apart, alternating between radius 1 and 0.4. The angle falls as i
        // counts down, which makes the order clockwise, and i = 10 is the tip at {0, 1}.
        float r = i % 2 ? 0.4f : 1.f, a = kPi / 2 + kPi * i / 5;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return star;
}();

// The segment counts are multiples of four, so round solids have corners on both the x and z axes
// and reach their full radius there. HexPrism takes the width across flats: 1 gives x bounds of
// 0.5 and corners at 1 / sqrt(3) on z. The bevelled cylinder and chamfered prism are compared with
// unbevelled volumes, and their tolerance covers the material cut away.
INSTANTIATE_TEST_SUITE_P(
    Toolkit, ClosedSolids,
    ::testing::Values(
        Solid{"SharpBox",
              [] {
                  return BevelledBox({1, 2, 3});
              },
              6.f,
              1e-5f,
              {-0.5f, -1, -1.5f},
              {0.5f, 1, 1.5f}},
        Solid{"RoundedBox",
              [] {
                  return BevelledBox({1, 2, 3}, 0.2f, 6);
              },
              RoundedBoxVolume({1, 2, 3}, 0.2f),
              0.005f,
              {-0.5f, -1, -1.5f},
              {0.5f, 1, 1.5f}},
        Solid{"FullyRoundedBox",
              [] {
                  return BevelledBox({1, 1, 1}, 0.5f, 8);
              },
              4.f / 3 * kPi * 0.125f, 0.03f, Vec3(-0.5f), Vec3(0.5f)},
        Solid{"Cylinder",
              [] { return Cylinder(0.5f, 2, 32); },
              PolygonArea(32, 0.5f) * 2,
              1e-4f,
              {-0.5f, -1, -0.5f},
              {0.5f, 1, 0.5f}},
        Solid{"BevelledCylinder",
              [] { return Cylinder(0.5f, 2, 48, 0.1f); },
              kPi * 0.25f * 2,
              0.02f,
              {-0.5f, -1, -0.5f},
              {0.5f, 1, 0.5f}},
        Solid{"HexPrism",
              [] { return HexPrism(1, 0.5f); },
              std::sqrt(3.f) / 2 * 0.5f,
              1e-4f,
              {-0.5f, -0.25f, -1 / std::sqrt(3.f)},
              {0.5f, 0.25f, 1 / std::sqrt(3.f)}},
        Solid{"ChamferedHexPrism",
              [] { return HexPrism(1, 0.5f, 0.05f); },
              std::sqrt(3.f) / 2 * 0.5f,
              0.05f,
              {-0.5f, -0.25f, -1 / std::sqrt(3.f)},
              {0.5f, 0.25f, 1 / std::sqrt(3.f)}},
        Solid{"Ring",
              [] {
                  // Points are radius and height. The last repeats the first, which closes the
                  // profile into a tube with a hole instead of a solid disc.
                  return Lathe(std::vector<Vec2>{{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}}, {.segments = 24});
              },
              PolygonArea(24, 2) - PolygonArea(24, 1),
              1e-4f,
              {-2, 0, -2},
              {2, 1, 2}},
        Solid{
            "ConcaveExtrusion", [] { return Extrude(kLShape, 0.5f); }, 1.5f, 1e-5f, {0, 0, 0}, {2, 2, 0.5f}},
        Solid{"StarExtrusion",
              [] { return Extrude(kStar, 0.1f); },
              0.1f * 10 * 0.5f * 0.4f * std::sin(kPi / 5),
              1e-4f,
              {-0.951057f, -0.809017f, 0},
              {0.951057f, 1, 0.1f}},
        Solid{"MirroredAndMerged",
              [] {
                  Mesh mesh = BevelledBox({1, 1, 1}, 0.1f);
                  // The negative factor mirrors the box, so its winding has to be turned back or
                  // the volume and normal checks fail. The factor 2 doubles its volume and widens
                  // x to -1 to 1.
                  Transform(mesh, glm::scale(Mat4(1), Vec3(-2, 1, 1)));
                  Mesh other = Cylinder(0.5f, 1, 16);
                  // The cylinder now spans x from 2.5 to 3.5, clear of the box, so the two volumes
                  // simply add up.
                  Transform(other, glm::translate(Mat4(1), Vec3(3, 0, 0)));
                  Append(mesh, other);
                  return mesh;
              },
              2 * RoundedBoxVolume({1, 1, 1}, 0.1f) + PolygonArea(16, 0.5f),
              0.01f,
              {-1, -0.5f, -0.5f},
              {3.5f, 0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, SmoothSurfacesShadeRoundAndCornersStayHard) {
    Mesh cylinder = Cylinder(1, 2, 24);
    int sides = 0;
    for (size_t i = 0; i < cylinder.VertexCount(); ++i) {
        const Vec3 p = cylinder.positions[i], n = cylinder.normals[i];
        // Without a bevel no normal is slanted: it is either level, on the side, or straight up or
        // down, on a cap.
        if (std::fabs(n.y) < 1e-5f) {
            // A side vertex: its normal points straight away from the axis.
            EXPECT_NEAR(glm::dot(n, glm::normalize(Vec3(p.x, 0, p.z))), 1.f, 1e-5f);
            ++sides;
        } else {
            EXPECT_NEAR(std::fabs(n.y), 1.f, 1e-6f);  // a cap vertex
        }
    }
    EXPECT_EQ(sides, 2 * 25);  // two rings, the seam column doubled for its texture coordinate

    Mesh hex = HexPrism(1, 1);
    FlatNormals(hex);
    std::set<std::tuple<long, long, long>> directions;
    for (const Vec3& n : hex.normals) {
        // Rounding to thousandths lets normals that differ by float noise count as one direction.
        directions.insert({std::lround(n.x * 1000), std::lround(n.y * 1000), std::lround(n.z * 1000)});
    }
    EXPECT_EQ(directions.size(), 8u);  // six flats and two ends
}

TEST(Mesh, WeldingMergesOnlyIdenticalVertices) {
    Mesh box = BevelledBox({1, 1, 1});
    const size_t before = box.VertexCount();
    FlatNormals(box);  // splits per triangle, then merges back what is equal
    EXPECT_EQ(box.VertexCount(), before);
    // Six faces of four corners. The split gives 36 vertices for twelve triangles, and merging by
    // position alone would leave 8 and lose the hard edges.
    EXPECT_EQ(box.VertexCount(), 24u);
}

}  // namespace
}  // namespace bake
