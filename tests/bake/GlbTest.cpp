/*
 * Writes models with WriteGlb, loads them again with tinygltf and checks the result as a glTF
 * consumer would see it. Load parses the file, while ReadVectors and ReadIndices copy raw buffer
 * bytes back out, and ReadPrimitive joins them into a Mesh so that the shared mesh checks can run
 * on it. One test covers a whole trial wheel: node tree, shared meshes, buffer layout and
 * geometry. The other uses one off-centre box to pin down the change of space, which flips z. Read
 * meshes stay in glTF space, so comparisons with engine values go through ToGltf.
 */
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <set>

#include "MeshChecks.h"
#include "TempFolder.h"
#include "bake/Glb.h"
#include "bake/TrialModel.h"

namespace bake {
namespace {

tinygltf::Model Load(const std::filesystem::path& path) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    EXPECT_TRUE(loader.LoadBinaryFromFile(&model, &error, &warning, path.string())) << error;
    EXPECT_EQ(error, "");
    // Warnings count as failures too, so a file that merely loads is not enough.
    EXPECT_EQ(warning, "");
    return model;
}

// Reads a float accessor back out of the buffer, honouring its view's offset.
template <typename T>
std::vector<T> ReadVectors(const tinygltf::Model& model, int accessorIndex) {
    const tinygltf::Accessor& accessor = model.accessors.at(accessorIndex);
    const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
    EXPECT_EQ(accessor.componentType, TINYGLTF_COMPONENT_TYPE_FLOAT);
    // The view must hold this accessor's values and nothing else, tightly packed. That is what
    // allows one memcpy without a stride: 10 positions of three floats take exactly 120 bytes.
    EXPECT_EQ(view.byteLength, accessor.count * sizeof(T));
    std::vector<T> values(accessor.count);
    // The offsets add up: the view's within the buffer, then the accessor's within the view.
    std::memcpy(values.data(), model.buffers[view.buffer].data.data() + view.byteOffset + accessor.byteOffset,
                accessor.count * sizeof(T));
    return values;
}

std::vector<uint32_t> ReadIndices(const tinygltf::Model& model, int accessorIndex) {
    const tinygltf::Accessor& accessor = model.accessors.at(accessorIndex);
    const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
    const unsigned char* data =
        model.buffers[view.buffer].data.data() + view.byteOffset + accessor.byteOffset;
    std::vector<uint32_t> indices(accessor.count);
    for (size_t i = 0; i < accessor.count; ++i) {
        // Indices may be stored in 16 or 32 bits; both are widened to 32. memcpy is used because
        // the bytes carry no alignment promise for a direct read.
        if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            uint16_t v = 0;
            std::memcpy(&v, data + 2 * i, 2);
            indices[i] = v;
        } else {
            EXPECT_EQ(accessor.componentType, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
            std::memcpy(&indices[i], data + 4 * i, 4);
        }
    }
    return indices;
}

// A primitive as glTF sees it, in glTF's own space.
Mesh ReadPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive) {
    Mesh mesh;
    // Looking up an attribute with at() throws if it is absent, so a primitive without normals or
    // either UV set fails the test.
    mesh.positions = ReadVectors<Vec3>(model, primitive.attributes.at("POSITION"));
    mesh.normals = ReadVectors<Vec3>(model, primitive.attributes.at("NORMAL"));
    mesh.uv0 = ReadVectors<Vec2>(model, primitive.attributes.at("TEXCOORD_0"));
    mesh.uv1 = ReadVectors<Vec2>(model, primitive.attributes.at("TEXCOORD_1"));
    mesh.indices = ReadIndices(model, primitive.indices);
    return mesh;
}

TEST(Glb, TheTrialWheelReloadsWhole) {
    testing::TempFolder folder;
    const auto path = folder.path() / "trial.glb";
    WriteGlb(BuildTrialWheel(), path.string());
    tinygltf::Model model = Load(path);

    // The pointers go into model.nodes, so the model must not change while this map is in use.
    std::map<std::string, const tinygltf::Node*> nodes;
    for (const tinygltf::Node& node : model.nodes) {
        nodes[node.name] = &node;
    }
    const std::set<std::string> expected{"Wheel",  "Tyre",   "Rim",    "Hub",   "Bolt_1",
                                         "Bolt_2", "Bolt_3", "Bolt_4", "Bolt_5"};
    std::set<std::string> names;
    for (const auto& [name, node] : nodes) {
        names.insert(name);
    }
    EXPECT_EQ(names, expected);
    ASSERT_EQ(model.scenes.size(), 1u);
    ASSERT_EQ(model.scenes[0].nodes.size(), 1u);
    EXPECT_EQ(model.nodes[model.scenes[0].nodes[0]].name, "Wheel");
    // Nine nodes less the wheel itself: tyre, rim, hub and five bolts.
    EXPECT_EQ(nodes["Wheel"]->children.size(), 8u);

    ASSERT_EQ(model.materials.size(), 2u);
    EXPECT_EQ(model.materials[0].name, "Rubber");
    EXPECT_EQ(model.materials[1].name, "Metal");
    EXPECT_EQ(model.meshes.size(), 4u);  // the five bolts share one mesh

    // Bolts: one mesh, all seated at the same distance along the axle, own z turned onto the axle.
    const int boltMesh = nodes["Bolt_1"]->mesh;
    for (int k = 1; k <= 5; ++k) {
        const tinygltf::Node& bolt = *nodes["Bolt_" + std::to_string(k)];
        EXPECT_EQ(bolt.mesh, boltMesh);
        // The loader leaves this vector empty when the file gives no translation, so its size is
        // checked before indexing.
        ASSERT_EQ(bolt.translation.size(), 3u);
        EXPECT_DOUBLE_EQ(bolt.translation[0], nodes["Bolt_1"]->translation[0]);
        ASSERT_EQ(bolt.rotation.size(), 4u);
        // glTF stores a quaternion as x, y, z, w, but this constructor takes w first. Mirroring z
        // twice changes nothing, so ToGltf also leads back from glTF to engine space.
        Quat engineRotation = ToGltf(Quat(float(bolt.rotation[3]), float(bolt.rotation[0]),
                                          float(bolt.rotation[1]), float(bolt.rotation[2])));
        // The bolt's own z must end up on the engine's x axis, which is the axle. The mirror
        // leaves x alone, so the translations above compare without conversion.
        Vec3 axis = engineRotation * Vec3(0, 0, 1);
        EXPECT_NEAR(axis.x, 1.f, 1e-5f);
    }

    size_t triangles = 0;
    for (const tinygltf::BufferView& view : model.bufferViews) {
        // glTF wants data aligned to its component size, which is 4 bytes for floats and 32-bit
        // indices.
        EXPECT_EQ(view.byteOffset % 4, 0u);
        EXPECT_LE(view.byteOffset + view.byteLength, model.buffers[0].data.size());
    }
    for (const tinygltf::Mesh& mesh : model.meshes) {
        for (const tinygltf::Primitive& primitive : mesh.primitives) {
            EXPECT_EQ(primitive.mode, TINYGLTF_MODE_TRIANGLES);
            const Mesh read = ReadPrimitive(model, primitive);
            // The sum runs over meshes, not nodes, so the shared bolt counts once although five
            // nodes show it.
            triangles += read.TriangleCount();
            const size_t count = read.VertexCount();
            EXPECT_EQ(read.normals.size(), count);
            EXPECT_EQ(read.uv1.size(), count);
            for (uint32_t index : read.indices) {
                // Fatal on purpose: the checks below use these indices to read positions and
                // normals, and a bad one would read past the arrays.
                ASSERT_LT(index, count);
            }
            // The bounds glTF requires on positions match the data.
            const tinygltf::Accessor& positions = model.accessors[primitive.attributes.at("POSITION")];
            Box3 box = BoundsOf(read);
            ASSERT_EQ(positions.minValues.size(), 3u);
            for (int c = 0; c < 3; ++c) {
                EXPECT_FLOAT_EQ(float(positions.minValues[c]), box.min[c]);
                EXPECT_FLOAT_EQ(float(positions.maxValues[c]), box.max[c]);
            }
            // Closed and facing outwards in glTF's space too, with a usable second UV set.
            EXPECT_GT(SignedVolume(read), 0.f) << mesh.name;
            testing::ExpectClosedAndConsistent(read, mesh.name);
            testing::ExpectNormalsOutward(read, mesh.name);
            // Uses a finer grid than the default 512, which samples small triangles more closely.
            testing::ExpectSecondUvUnique(read, mesh.name, 1024);
        }
    }
    // Detailed enough for a close-up, light enough for a view of many parts.
    EXPECT_GT(triangles, 3000u);
    EXPECT_LT(triangles, 30000u);
}

TEST(Glb, EngineSpaceIsMirroredIntoGltfOnce) {
    Mesh box = BevelledBox({1, 1, 1});
    // Moving the box off the origin makes the flip visible; a centred box would have the same z
    // bounds before and after.
    Transform(box, glm::translate(Mat4(1), Vec3(0, 0, 1)));  // z from 0.5 to 1.5, in front
    Model model;
    model.materials.push_back({"Plain", engine::Color(1, 1, 1), 0, 0.5f});
    model.meshes.push_back({"Box", {{box, 0}}});
    // No component of the axis is zero, so a wrong sign on any part of the quaternion shows up
    // below.
    const Quat tilt = glm::angleAxis(glm::radians(30.f), glm::normalize(Vec3(1, 2, 3)));
    model.nodes.push_back(
        {.name = "Box", .position = Vec3(1, 2, 3), .rotation = tilt, .scale = Vec3(2), .mesh = 0});
    model.roots = {0};

    testing::TempFolder folder;
    WriteGlb(model, (folder.path() / "box.glb").string());
    tinygltf::Model read = Load(folder.path() / "box.glb");
    const tinygltf::Node& node = read.nodes.at(0);
    // Position flips z while scale stays as it is, since a size has no direction.
    EXPECT_EQ(node.translation, (std::vector<double>{1, 2, -3}));
    EXPECT_EQ(node.scale, (std::vector<double>{2, 2, 2}));
    // The mirrored rotation moves mirrored points where the mirror of the engine rotation puts them.
    const Quat gltfRotation(float(node.rotation[3]), float(node.rotation[0]), float(node.rotation[1]),
                            float(node.rotation[2]));
    const Vec3 point(0.3f, -0.7f, 1.1f);
    // Mirror then rotate in glTF space must equal rotate in engine space then mirror.
    const Vec3 viaGltf = gltfRotation * ToGltf(point), viaEngine = ToGltf(tilt * point);
    EXPECT_LT(glm::distance(viaGltf, viaEngine), 1e-5f);

    const tinygltf::Accessor& positions =
        read.accessors[read.meshes[0].primitives[0].attributes.at("POSITION")];
    // The range 0.5 to 1.5 becomes -1.5 to -0.5, so the lower and upper bounds swap roles. Node
    // position and scale do not enter, because accessor bounds are in the mesh's own space.
    EXPECT_FLOAT_EQ(float(positions.minValues[2]), -1.5f);
    EXPECT_FLOAT_EQ(float(positions.maxValues[2]), -0.5f);
    // Still 1 and not 8: the scale of 2 stays on the node and is not applied to the vertices.
    EXPECT_NEAR(SignedVolume(ReadPrimitive(read, read.meshes[0].primitives[0])), 1.f, 1e-5f);
}

}  // namespace
}  // namespace bake
