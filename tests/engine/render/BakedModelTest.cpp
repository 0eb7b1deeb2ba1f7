// Models written by the content bake must load into the engine as they were built: the bake and the
// loader each convert between engine space and glTF's once, and the two conversions must agree.
#include "bake/Glb.h"
#include "engine/render/Model.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <unistd.h>
#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

// Two primitives of one mesh with uvs that tell up from down, under a posed node.
bake::Model TwoPanelModel() {
    bake::Mesh front = bake::BevelledBox({1, 0.5f, 0.2f});
    bake::Transform(front, glm::translate(Mat4(1), Vec3(0, 0, 1)));
    bake::Mesh back = bake::Cylinder(0.3f, 0.4f, 12);
    for (bake::Mesh* mesh : {&front, &back}) {
        for (size_t i = 0; i < mesh->VertexCount(); ++i) {
            Vec3 p = mesh->positions[i];
            // Here v grows with height while in uv1 it shrinks, so a flip in either set shows. At
            // p.y = 0.25, v is 0.8 and would come back as 0.2.
            mesh->uv0[i] = Vec2(0.25f + p.x * 0.1f, 0.75f + p.y * 0.2f);
            mesh->uv1[i] = Vec2(0.1f + p.z * 0.05f, 0.9f - p.y * 0.1f);
        }
    }
    bake::Model model;
    model.materials.push_back({"Paint", Color(0.8f, 0.3f, 0.05f, 1), 0.1f, 0.4f});
    model.materials.push_back({"Rubber", Color(0.1f, 0.1f, 0.12f, 0.5f), 0, 0.9f});
    model.meshes.push_back({"Panels", {{front, 0}, {back, 1}}});
    // Children are indices into the node list, so 1 refers to the panel added next.
    model.nodes.push_back({.name = "Root", .position = Vec3(0, 0, 2), .children = {1}});
    // Position and turning axis differ in every component, so a swapped axis or a lost sign on the
    // way through the file cannot cancel out.
    model.nodes.push_back({.name = "Panel",
                           .position = Vec3(1, 2, 3),
                           .rotation = glm::angleAxis(glm::radians(30.f), glm::normalize(Vec3(1, 2, 3))),
                           .scale = Vec3(2),
                           .mesh = 0,
                           .active = false});
    model.roots = {0};
    return model;
}

TEST(BakedModelTest, PositionsWindingUvsAndColoursSurviveTheBake) {
    bake::Model built = TwoPanelModel();
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    auto path =
        std::filesystem::temp_directory_path() / ("torvane-baked-" + std::to_string(getpid()) + ".glb");
    bake::WriteGlb(built, path.string());
    ModelData loaded = LoadModel(path);
    std::filesystem::remove(path);

    ASSERT_EQ(loaded.nodes.size(), 2u);
    int panel = loaded.FindNode("Panel");
    // Has to stop the test on failure, since the result indexes the node list from here on.
    ASSERT_GE(panel, 0);
    EXPECT_EQ(loaded.nodes[panel].parent, loaded.FindNode("Root"));
    EXPECT_FALSE(loaded.nodes[panel].active) << "a part baked switched off loads switched off";
    EXPECT_TRUE(loaded.nodes[loaded.FindNode("Root")].active);
    Vec3 p = loaded.nodes[panel].translation;
    // The translation is relative to the parent: Root's offset of 2 along z is not added in.
    EXPECT_NEAR(glm::distance(p, Vec3(1, 2, 3)), 0, 1e-5f);
    // Turning a vector compares the rotations themselves, since a quaternion and its negative turn
    // it alike.
    Vec3 turned = loaded.nodes[panel].rotation * Vec3(0.3f, -0.7f, 1.1f);
    EXPECT_NEAR(glm::distance(turned, built.nodes[1].rotation * Vec3(0.3f, -0.7f, 1.1f)), 0, 1e-5f);

    ASSERT_EQ(loaded.meshes.size(), 1u);
    const MeshData& mesh = loaded.meshes[0].data;
    ASSERT_EQ(mesh.SubMeshCount(), 2u);
    EXPECT_EQ(loaded.meshes[0].materials, (std::vector<int>{0, 1}));
    // Runs on across both primitives: the loader must lay their vertices end to end in one array,
    // in the order they were built.
    size_t vertex = 0;
    for (size_t s = 0; s < 2; ++s) {
        const bake::Mesh& source = built.meshes[0].primitives[s].mesh;
        SCOPED_TRACE(s);
        float position = 0, uv0 = 0, uv1 = 0;
        for (size_t i = 0; i < source.VertexCount(); ++i, ++vertex) {
            ASSERT_LT(vertex, mesh.VertexCount());
            // Keeps the largest error of the primitive, so a failure is reported once and not for
            // each vertex.
            position = std::max(position, glm::distance(mesh.positions[vertex], source.positions[i]));
            uv0 = std::max(uv0, glm::distance(mesh.uv0[vertex], source.uv0[i]));
            uv1 = std::max(uv1, glm::distance(mesh.uv1[vertex], source.uv1[i]));
        }
        EXPECT_LT(position, 1e-6f);
        EXPECT_LT(uv0, 1e-6f);
        EXPECT_LT(uv1, 1e-6f);
        // Every triangle still faces the way its normals point: clockwise from the front.
        SubMesh range = mesh.GetSubMesh(s);
        int inward = 0;
        for (uint32_t t = range.indexStart; t < range.indexStart + range.indexCount; t += 3) {
            Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]];
            Vec3 c = mesh.positions[mesh.indices[t + 2]];
            // Adds one for each triangle whose winding opposes its first vertex's normal. Corners
            // (0,0,0), (0,1,0), (1,0,0) give a cross product of (0,0,-1), which agrees with a
            // normal facing -z and adds nothing; swapping the last two would add one.
            inward += glm::dot(glm::cross(b - a, c - a), mesh.normals[mesh.indices[t]]) < 0;
        }
        EXPECT_EQ(inward, 0);
    }
    // Nothing may be left over: the two primitives account for every loaded vertex.
    EXPECT_EQ(vertex, mesh.VertexCount());

    ASSERT_EQ(loaded.materials.size(), 2u);
    for (size_t m = 0; m < 2; ++m) {
        // Materials are matched by index, so their order must survive as well. The second has an
        // alpha of 0.5, which shows that transparency is carried over and not reset to opaque.
        Color expected = built.materials[m].baseColor, actual = loaded.materials[m].baseColor;
        EXPECT_NEAR(actual.r, expected.r, 1e-4f) << built.materials[m].name;
        EXPECT_NEAR(actual.g, expected.g, 1e-4f) << built.materials[m].name;
        EXPECT_NEAR(actual.b, expected.b, 1e-4f) << built.materials[m].name;
        EXPECT_NEAR(actual.a, expected.a, 1e-6f) << built.materials[m].name;
    }
}

}  // namespace
}  // namespace engine
