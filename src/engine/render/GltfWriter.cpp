/*
 * Turns a ModelData into the bytes of a binary glTF 2.0 file, built in memory. WriteGlb goes
 * through images, materials, meshes and nodes in that order and keeps their order within the
 * lists, so an index stored in the source still means the same element in the output. Pixels,
 * vertices and indices go through one BinaryBuilder, which appends them to buffer 0 and hands back
 * the view or accessor index that refers to them. Geometry and node transforms are mirrored out of
 * the engine's left-handed space on the way.
 */
#include "engine/render/GltfSpace.h"
#include "engine/render/Model.h"

#include <tiny_gltf.h>

#include <cstring>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

/// Collects every array into the one binary buffer of the file, each in a view of its own.
class BinaryBuilder {
public:
    // Buffer 0 has to exist before the first View call, which indexes it directly. Only a
    // reference to the model is kept, so the model must outlive the builder.
    explicit BinaryBuilder(tinygltf::Model& m) : model(m) { model.buffers.emplace_back(); }

    // Copies the bytes, so the caller's array may go away afterwards, and returns the index of the
    // new view. A target of 0 is for data that is neither vertices nor indices, such as the PNG
    // images.
    int View(const void* data, size_t size, int target) {
        std::vector<unsigned char>& bytes = model.buffers[0].data;
        // Floats and 32-bit indices must start at a multiple of 4, but a PNG can have any length.
        // After 5 bytes, three zeros are added and the next view starts at 8; the padding belongs
        // to no view.
        while (bytes.size() % 4) {
            bytes.push_back(0);
        }
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = bytes.size();
        view.byteLength = size;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
        model.bufferViews.push_back(view);
        return int(model.bufferViews.size() - 1);
    }

    // V must be a tightly packed glm vector of floats whose length matches `type`, since the array
    // is copied as raw bytes.
    template <typename V>
    int FloatAccessor(const std::vector<V>& values, int type, bool withBounds = false) {
        int view = View(values.data(), values.size() * sizeof(V), TINYGLTF_TARGET_ARRAY_BUFFER);
        tinygltf::Accessor accessor;
        accessor.bufferView = view;
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        accessor.count = values.size();
        accessor.type = type;
        // glTF requires min and max on POSITION, so that stream asks for them. They are taken per
        // component: (-1, 0, 2) and (3, -4, 2) give min (-1, -4, 2) and max (3, 0, 2).
        if (withBounds && !values.empty()) {
            V lo = values[0], hi = values[0];
            for (const V& v : values) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            for (int c = 0; c < V::length(); ++c) {
                accessor.minValues.push_back(lo[c]);
                accessor.maxValues.push_back(hi[c]);
            }
        }
        model.accessors.push_back(accessor);
        return int(model.accessors.size() - 1);
    }

    // Indices stay 32 bits wide whatever the vertex count, so 6 indices take 24 bytes.
    int IndexAccessor(const uint32_t* indices, size_t count) {
        int view = View(indices, count * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        tinygltf::Accessor accessor;
        accessor.bufferView = view;
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        accessor.count = count;
        accessor.type = TINYGLTF_TYPE_SCALAR;
        model.accessors.push_back(accessor);
        return int(model.accessors.size() - 1);
    }

private:
    tinygltf::Model& model;
};

// glTF factors are linear while the engine's colours are display values. Alpha is a coverage, not
// a light level, so it is passed on unconverted. Emissive factors have three components and leave
// it out.
std::vector<double> LinearFactor(Color c, bool withAlpha) {
    std::vector<double> f = {gltf::DisplayToLinear(c.r), gltf::DisplayToLinear(c.g),
                             gltf::DisplayToLinear(c.b)};
    if (withAlpha) {
        f.push_back(c.a);
    }
    return f;
}

}  // namespace

std::vector<uint8_t> WriteGlb(const ModelData& source) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "torvane";
    BinaryBuilder binary(model);

    for (const ModelImage& image : source.images) {
        std::vector<uint8_t> png = EncodePng(image.image);
        tinygltf::Image out;
        out.name = image.name;
        out.mimeType = "image/png";
        out.bufferView = binary.View(png.data(), png.size(), 0);
        model.images.push_back(out);
        // One texture is made per image, in step with it, so texture i shows image i. The
        // materials below rely on this when they use their image indices as texture indices.
        tinygltf::Texture texture;
        texture.source = int(model.images.size() - 1);
        model.textures.push_back(texture);
    }

    for (const ModelMaterial& m : source.materials) {
        tinygltf::Material out;
        out.name = m.name;
        out.pbrMetallicRoughness.baseColorFactor = LinearFactor(m.baseColor, true);
        out.pbrMetallicRoughness.baseColorTexture.index = m.baseImage;
        out.pbrMetallicRoughness.metallicFactor = m.metallic;
        out.pbrMetallicRoughness.roughnessFactor = m.roughness;
        out.normalTexture.index = m.normalImage;
        out.normalTexture.scale = m.normalScale;
        out.emissiveFactor = LinearFactor(m.emissive, false);
        out.alphaMode = m.alphaMode == AlphaMode::Blend  ? "BLEND"
                        : m.alphaMode == AlphaMode::Mask ? "MASK"
                                                         : "OPAQUE";
        out.alphaCutoff = m.alphaCutoff;
        out.doubleSided = m.doubleSided;
        model.materials.push_back(out);
    }

    for (const ModelMesh& mesh : source.meshes) {
        // Checked first because the code below takes raw pointers into the index list from the
        // sub-mesh ranges.
        mesh.data.Validate();
        // The source is const, so a copy is mirrored. This comes before the accessors are made, so
        // the position bounds describe the mirrored vertices.
        MeshData data = mesh.data;
        gltf::MirrorMesh(data);
        tinygltf::Mesh out;
        out.name = mesh.name;
        // Every sub-mesh is written as a primitive over the shared vertex arrays.
        tinygltf::Primitive base;
        base.mode = TINYGLTF_MODE_TRIANGLES;
        base.attributes["POSITION"] = binary.FloatAccessor(data.positions, TINYGLTF_TYPE_VEC3, true);
        if (!data.normals.empty()) {
            base.attributes["NORMAL"] = binary.FloatAccessor(data.normals, TINYGLTF_TYPE_VEC3);
        }
        if (!data.tangents.empty()) {
            base.attributes["TANGENT"] = binary.FloatAccessor(data.tangents, TINYGLTF_TYPE_VEC4);
        }
        if (!data.uv0.empty()) {
            base.attributes["TEXCOORD_0"] = binary.FloatAccessor(data.uv0, TINYGLTF_TYPE_VEC2);
        }
        if (!data.uv1.empty()) {
            base.attributes["TEXCOORD_1"] = binary.FloatAccessor(data.uv1, TINYGLTF_TYPE_VEC2);
        }
        for (size_t s = 0; s < data.SubMeshCount(); ++s) {
            SubMesh sub = data.GetSubMesh(s);
            tinygltf::Primitive primitive = base;
            primitive.indices = binary.IndexAccessor(data.indices.data() + sub.indexStart, sub.indexCount);
            // A sub-mesh without an entry in the material list gets -1, which means no material.
            primitive.material = s < mesh.materials.size() ? mesh.materials[s] : -1;
            out.primitives.push_back(primitive);
        }
        model.meshes.push_back(out);
    }

    tinygltf::Scene scene;
    for (size_t i = 0; i < source.nodes.size(); ++i) {
        const ModelNode& n = source.nodes[i];
        tinygltf::Node out;
        out.name = n.name;
        out.mesh = n.mesh;
        out.children = n.children;
        // Only switched-off nodes carry the flag; a node without it counts as active.
        if (!n.active) {
            out.extras = tinygltf::Value(tinygltf::Value::Object{{"active", tinygltf::Value(false)}});
        }
        Vec3 t = gltf::MirrorVector(n.translation);
        Quat r = gltf::MirrorRotation(n.rotation);
        out.translation = {t.x, t.y, t.z};
        // glTF stores a quaternion as x, y, z, w, while the engine's Quat is constructed with w
        // first.
        out.rotation = {r.x, r.y, r.z, r.w};
        out.scale = {n.scale.x, n.scale.y, n.scale.z};
        model.nodes.push_back(out);
        // The scene's root list is built from the parent links, not from source.roots. Nodes are
        // pushed in source order, so i is also the index in the output.
        if (n.parent < 0) {
            scene.nodes.push_back(int(i));
        }
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    tinygltf::TinyGLTF writer;
    std::ostringstream stream;
    // The two flags turn pretty printing off and the binary container on.
    if (!writer.WriteGltfSceneToStream(&model, stream, false, true)) {
        throw std::runtime_error("cannot encode the model as glTF");
    }
    std::string bytes = stream.str();
    return {bytes.begin(), bytes.end()};
}

}  // namespace engine
