/*
 * Checks the reading and writing of binary glTF models without a GL context. One source of data is
 * a file assembled byte by byte, which pins down how the file's right-handed axes, winding, uv
 * direction, tangents and linear colours turn into the engine's. The other is a model built in
 * memory, written out and parsed again, which shows that the writer undoes each of those
 * conversions. Truncated bytes and a path that does not exist must end in an exception.
 */
#include "engine/render/Model.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cstring>

namespace engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Copies the memory of count elements, not count bytes, in the machine's own byte order. GLB is
// little-endian, so the result is a valid file on a little-endian host.
template <typename T>
void AppendBytes(std::vector<uint8_t>& out, const T* data, size_t count) {
    const auto* p = reinterpret_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + sizeof(T) * count);
}

void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
    AppendBytes(out, &v, 1);
}

// Wraps a JSON text and a binary block as the two chunks of a GLB container. Both are padded to a
// multiple of four before any length is written, since the lengths in the headers include the
// padding. bin comes by value because it is padded here.
std::vector<uint8_t> Glb(const nlohmann::json& json, std::vector<uint8_t> bin) {
    std::string text = json.dump();
    // The JSON chunk is filled up with spaces, which a parser skips; zero bytes would not be valid
    // JSON. The binary chunk takes zeros.
    while (text.size() % 4) {
        text += ' ';
    }
    while (bin.size() % 4) {
        bin.push_back(0);
    }
    std::vector<uint8_t> out;
    AppendU32(out, 0x46546C67);
    AppendU32(out, 2);
    // The total covers a file header of three 32-bit words (12 bytes) and two words (8 bytes)
    // before each chunk. A text padded to 12 bytes and a block padded to 8 give 12 + 8 + 12 + 8 +
    // 8 = 48.
    AppendU32(out, uint32_t(12 + 8 + text.size() + 8 + bin.size()));
    AppendU32(out, uint32_t(text.size()));
    AppendU32(out, 0x4E4F534A);
    out.insert(out.end(), text.begin(), text.end());
    AppendU32(out, uint32_t(bin.size()));
    AppendU32(out, 0x004E4942);
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

// A tiny right-handed file written here by hand: one triangle used by two primitives (two material
// slots), under a node turned a quarter about y, with a child. Its v grows down the picture, as glTF
// counts it, so the tangent's w is +1: the bitangent points up the picture, along +y.
std::vector<uint8_t> HandWrittenModel(bool withTangents = false) {
    const float positions[] = {0, 0, 1, 1, 0, 1, 0, 1, 1};
    // The third v is 0.75 and not 0, so that a flipped v (0.25) differs from an unflipped one.
    const float uvs[] = {0, 1, 1, 1, 0, 0.75f};
    // The fourth index is padding and no accessor counts it. Three indices take 6 bytes, from 60
    // to 66; the extra one moves the tangents to byte 68, a multiple of four as floats need.
    const uint16_t indices[] = {0, 1, 2, 0};
    const float tangents[] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
    std::vector<uint8_t> bin;
    // The order and sizes here fix the offsets in bufferViews: 36 bytes of positions, then 24 of
    // uvs from 36, 8 of indices from 60 and 48 of tangents from 68. Changing an array means
    // changing those numbers too.
    AppendBytes(bin, positions, 9);
    AppendBytes(bin, uvs, 6);
    AppendBytes(bin, indices, 4);
    AppendBytes(bin, tangents, 12);
    nlohmann::json attributes = {{"POSITION", 0}, {"TEXCOORD_0", 1}};
    // The tangent bytes and their accessor are in the file either way. Only this attribute makes a
    // primitive use them, so the two variants differ in nothing else.
    if (withTangents) {
        attributes["TANGENT"] = 3;
    }
    // Sine and cosine of 45 degrees, half the turn. glTF stores a quaternion as x, y, z, w, so 0,
    // s, 0, s is 90 degrees about y.
    float s = std::sqrt(0.5f);
    nlohmann::json json = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes",
         {{{"name", "Body"}, {"translation", {1, 2, 3}}, {"rotation", {0, s, 0, s}}, {"children", {1}}},
          {{"name", "Wheel"}, {"mesh", 0}, {"scale", {2, 2, 2}}}}},
        {"meshes",
         {{{"name", "wheel"},
           {"primitives",
            {{{"attributes", attributes}, {"indices", 2}, {"material", 0}},
             {{"attributes", attributes}, {"indices", 2}, {"material", 1}}}}}}},
        {"materials",
         {{{"name", "Paint"},
           {"pbrMetallicRoughness",
            {{"baseColorFactor", {0.21404114, 1, 0, 0.5}}, {"roughnessFactor", 0.25}}},
           {"alphaMode", "BLEND"}},
          {{"name", "tire"}}}},
        {"buffers", {{{"byteLength", bin.size()}}}},
        {"bufferViews",
         {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
          {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 24}},
          {{"buffer", 0}, {"byteOffset", 60}, {"byteLength", 6}},
          {{"buffer", 0}, {"byteOffset", 68}, {"byteLength", 48}}}},
        {"accessors",
         {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
          {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC2"}},
          {{"bufferView", 2}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}},
          {{"bufferView", 3}, {"componentType", 5126}, {"count", 3}, {"type", "VEC4"}}}},
    };
    return Glb(json, bin);
}

// Follows the hand-written file through every conversion that loading makes. Each expected value
// comes from the arrays in HandWrittenModel, so the two have to be changed together.
TEST(ModelTest, LoadingMirrorsZAndReversesWinding) {
    ModelData model = ParseGlb(HandWrittenModel());
    ASSERT_EQ(model.meshes.size(), 1u);
    const ModelMesh& mesh = model.meshes[0];
    EXPECT_EQ(mesh.name, "wheel");
    ASSERT_EQ(mesh.data.SubMeshCount(), 2u);
    EXPECT_EQ(mesh.materials, (std::vector<int>{0, 1}));
    // Both primitives name the same three vertices, yet each sub-mesh gets a copy of its own,
    // hence 2 * 3.
    ASSERT_EQ(mesh.data.positions.size(), 6u);
    ExpectNear(mesh.data.positions[0], Vec3(0, 0, -1));
    ExpectNear(mesh.data.positions[1], Vec3(1, 0, -1));
    ExpectNear(mesh.data.positions[2], Vec3(0, 1, -1));
    // Mirroring one axis turns a triangle inside out; swapping its last two corners turns it back.
    EXPECT_EQ(std::vector<uint32_t>(mesh.data.indices.begin(), mesh.data.indices.begin() + 3),
              (std::vector<uint32_t>{0, 2, 1}));
    // Sub-mesh 1 starts behind the three indices of sub-mesh 0.
    EXPECT_EQ(mesh.data.GetSubMesh(1).indexStart, 3u);
    EXPECT_NEAR(mesh.data.uv0[2].y, 0.25f, 1e-6) << "v counts from the bottom";
    // The front the file meant (+z, towards its viewer) becomes the engine's -z, with normals made
    // from the reversed winding.
    ExpectNear(mesh.data.normals[0], Vec3(0, 0, -1));
    ExpectNear(mesh.data.bounds.center, Vec3(0.5f, 0.5f, -1));

    ASSERT_EQ(model.nodes.size(), 2u);
    EXPECT_EQ(model.roots, (std::vector<int>{0}));
    EXPECT_EQ(model.FindNode("Wheel"), 1);
    // The file lists only children, so the parent index has to be worked out while loading.
    EXPECT_EQ(model.nodes[1].parent, 0);
    ExpectNear(model.nodes[0].translation, Vec3(1, 2, -3));
    // A scale along z is the same in the mirrored axes, so unlike the translation it keeps its
    // sign.
    ExpectNear(model.nodes[1].scale, Vec3(2));
    // The mirrored rotation turns a mirrored vector into the mirror of the file's result.
    Quat fileRotation = glm::angleAxis(glm::radians(90.f), Vec3(0, 1, 0));
    auto mirror = [](Vec3 v) { return Vec3(v.x, v.y, -v.z); };
    // Comparing rotated vectors avoids depending on the quaternion's sign. The two axes alone
    // could hide a mistake in one component, so a vector off every axis is tried too.
    for (Vec3 v : {Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0.3f, 0.5f, -0.2f)}) {
        ExpectNear(model.nodes[0].rotation * mirror(v), mirror(fileRotation * v));
    }

    ASSERT_EQ(model.materials.size(), 2u);
    const ModelMaterial& paint = model.materials[0];
    EXPECT_EQ(paint.name, "Paint");
    // 0.21404114 is the linear value of sRGB 0.5: ((0.5 + 0.055) / 1.055) ^ 2.4. Alpha is no
    // colour and passes through unchanged.
    EXPECT_NEAR(paint.baseColor.r, 0.5f, 1e-3) << "linear factors become display colours";
    EXPECT_NEAR(paint.baseColor.a, 0.5f, 1e-6);
    EXPECT_EQ(paint.alphaMode, AlphaMode::Blend);
    Material made = MakeMaterial(paint, {});
    EXPECT_TRUE(made.transparent);
    // Gloss is one minus roughness: 1 - 0.25.
    EXPECT_NEAR(made.GetFloat("_Glossiness"), 0.75f, 1e-6);
    EXPECT_EQ(model.materials[1].name, "tire");
}

// Builds a model in which most fields differ from their defaults, so that a field dropped or
// swapped on the way through a file is noticed.
ModelData SmallModel() {
    ModelData model;
    ModelMesh& mesh = model.meshes.emplace_back();
    mesh.name = "panel";
    mesh.data = MakeBox(Vec3(1, 0.5f, 2), Vec3(0.1f, 0.2f, 0.3f));
    MeshData lid = MakeQuad(Vec2(0.5f));
    mesh.data.Append(lid);
    // Squeezes the second uv set to 0.25..0.75 by 0.1..0.6 of a unit square, so that it cannot be
    // mistaken for the first.
    for (Vec2& uv : mesh.data.uv1) {
        uv = uv * 0.5f + Vec2(0.25f, 0.1f);
    }
    // The appended quad is the second sub-mesh and has no material; -1 must come back as -1 and
    // not as an index.
    mesh.materials = {0, -1};
    ModelMaterial& m = model.materials.emplace_back();
    m.name = "Body Paint";
    m.baseColor = Color(0.8f, 0.2f, 0.1f, 1);
    m.baseImage = 0;
    m.normalImage = 0;
    m.metallic = 0.3f;
    m.roughness = 0.4f;
    ModelImage& image = model.images.emplace_back();
    image.name = "rust";
    image.image = Bitmap(2, 3, 4);
    // 2 * 3 * 4 is 24 bytes, and 23 * 11 = 253 still fits in a byte, so each byte has a value of
    // its own and any reordering shows.
    for (size_t i = 0; i < image.image.pixels.size(); ++i) {
        image.image.pixels[i] = uint8_t(i * 11);
    }
    // The links are set by hand and must agree: node 0 lists 1 as its child, node 1 names 0 as its
    // parent, and roots holds 0.
    model.nodes.push_back({.name = "Car", .translation = Vec3(0, 0.1f, 2), .children = {1}});
    model.nodes.push_back({.name = "door",
                           .translation = Vec3(0.8f, 0.4f, -0.5f),
                           .rotation = glm::angleAxis(0.7f, glm::normalize(Vec3(0.2f, 1, 0.4f))),
                           .scale = Vec3(1, 1.5f, 1),
                           .mesh = 0,
                           .parent = 0,
                           .active = false});
    model.roots = {0};
    return model;
}

TEST(ModelTest, WritingAndReadingBackGivesTheSameModel) {
    ModelData written = SmallModel();
    ModelData back = ParseGlb(WriteGlb(written));

    ASSERT_EQ(back.meshes.size(), 1u);
    const MeshData& a = written.meshes[0].data;
    const MeshData& b = back.meshes[0].data;
    ASSERT_EQ(b.SubMeshCount(), 2u);
    EXPECT_EQ(back.meshes[0].materials, written.meshes[0].materials);
    // Each sub-mesh is read back with vertices of its own; compare triangle by triangle.
    for (size_t s = 0; s < 2; ++s) {
        SubMesh sa = a.GetSubMesh(s), sb = b.GetSubMesh(s);
        ASSERT_EQ(sa.indexCount, sb.indexCount);
        // Vertex numbers may differ between the two meshes, but the corners come in the same
        // order, so each pair of indices is followed to its vertices.
        for (uint32_t i = 0; i < sa.indexCount; ++i) {
            uint32_t ia = a.indices[sa.indexStart + i], ib = b.indices[sb.indexStart + i];
            ExpectNear(b.positions[ib], a.positions[ia]);
            ExpectNear(b.normals[ib], a.normals[ia]);
            ExpectNear(Vec3(b.tangents[ib]), Vec3(a.tangents[ia]));
            // Only the sign carries meaning here, so it has to match exactly.
            EXPECT_EQ(b.tangents[ib].w, a.tangents[ia].w);
            EXPECT_NEAR(b.uv0[ib].y, a.uv0[ia].y, 1e-6);
            EXPECT_NEAR(b.uv1[ib].x, a.uv1[ia].x, 1e-6);
            EXPECT_NEAR(b.uv1[ib].y, a.uv1[ia].y, 1e-6);
        }
    }
    ASSERT_EQ(back.nodes.size(), 2u);
    for (size_t n = 0; n < 2; ++n) {
        EXPECT_EQ(back.nodes[n].name, written.nodes[n].name);
        EXPECT_EQ(back.nodes[n].parent, written.nodes[n].parent);
        EXPECT_EQ(back.nodes[n].active, written.nodes[n].active);
        ExpectNear(back.nodes[n].translation, written.nodes[n].translation);
        ExpectNear(back.nodes[n].scale, written.nodes[n].scale);
        // A quaternion and its negative are the same rotation, so a dot product of either 1 or -1
        // is a match.
        EXPECT_NEAR(std::abs(glm::dot(back.nodes[n].rotation, written.nodes[n].rotation)), 1, 1e-6);
    }
    ASSERT_EQ(back.materials.size(), 1u);
    EXPECT_EQ(back.materials[0].name, "Body Paint");
    // The colour is stored as a linear factor and turned back on reading, hence the small
    // tolerance.
    EXPECT_NEAR(back.materials[0].baseColor.g, 0.2f, 1e-5);
    EXPECT_NEAR(back.materials[0].roughness, 0.4f, 1e-6);
    EXPECT_EQ(back.materials[0].normalImage, 0);
    ASSERT_EQ(back.images.size(), 1u);
    // Compared byte for byte, so the image has to be stored without loss.
    EXPECT_EQ(back.images[0].image.pixels, written.images[0].image.pixels);
    // The material does name image 0 as its normal map, but the texture list passed here is empty,
    // so the keyword has to stay off.
    Material made = MakeMaterial(back.materials[0], {});
    EXPECT_FALSE(made.IsKeywordEnabled("_NORMALMAP")) << "no texture was supplied for the normal map";
}

// Tangents read from a file and tangents computed after loading must agree on handedness, or
// normal maps would light bumps from the wrong side on one of them.
TEST(ModelTest, FileTangentsAndComputedTangentsAgree) {
    MeshData read = ParseGlb(HandWrittenModel(true)).meshes[0].data;
    MeshData computed = ParseGlb(HandWrittenModel(false)).meshes[0].data;
    ASSERT_EQ(read.tangents.size(), computed.tangents.size());
    for (size_t i = 0; i < read.tangents.size(); ++i) {
        ExpectNear(Vec3(read.tangents[i]), Vec3(computed.tangents[i]));
        EXPECT_EQ(read.tangents[i].w, computed.tangents[i].w);
    }
    // The normal is (0, 0, -1) and the tangent (1, 0, 0), whose cross product is (0, -1, 0). Only
    // w = -1 gives +y, so loading has to flip the file's w of +1 along with the z axis.
    Vec3 bitangent = glm::cross(read.normals[0], Vec3(read.tangents[0])) * read.tangents[0].w;
    ExpectNear(bitangent, Vec3(0, 1, 0));
}

TEST(ModelTest, BrokenFilesFailWithTheirName) {
    std::vector<uint8_t> bytes = HandWrittenModel();
    // The header still announces the full length, which is now twice what the data holds.
    bytes.resize(bytes.size() / 2);
    try {
        ParseGlb(bytes, "models/hatchback.glb");
        // FAIL returns from the test, so the handler below sees only what ParseGlb throws. An
        // exception of another type escapes it and fails the test as well.
        FAIL() << "a truncated file must not load";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("models/hatchback.glb"), std::string::npos) << e.what();
    }
    EXPECT_THROW(LoadModel("/nonexistent/model.glb"), std::runtime_error);
}

}  // namespace
}  // namespace engine
