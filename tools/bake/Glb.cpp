/*
 * Converts a model from engine space to glTF and writes it as one binary file. WriteGlb copies
 * materials, meshes and nodes in their own order, so the indices that link them stay valid without
 * any remapping. Vertex data goes through WritePrimitive, which mirrors it and hands it to
 * BufferBuilder; that collects the bytes and adds the views and accessors describing them to the
 * output model. The buffer itself joins the model only in Finish, which has to run after the last
 * primitive and before the file is written.
 */
#include "bake/Glb.h"

#include <cmath>
#include <cstring>

#include "bake/BakeError.h"

#include <tiny_gltf.h>

namespace bake {
namespace {

// Gathers the vertex and index bytes of the whole model in one growing array. It keeps a reference
// to the output model, which must outlive it.
class BufferBuilder {
public:
    explicit BufferBuilder(tinygltf::Model& model) : model_(model) {}

    // Adds a tightly packed view of `bytes`, starting on a 4-byte boundary as accessors require.
    int AddView(const void* bytes, size_t size, int target) {
        // After three 16-bit indices, 6 bytes, two zero bytes are added and the next view starts
        // at 8. The padding belongs to no view.
        while (data_.size() % 4 != 0) {
            data_.push_back(0);
        }
        tinygltf::BufferView view;
        // Refers to the single buffer that Finish adds later, so the model must not be given
        // another buffer before that.
        view.buffer = 0;
        view.byteOffset = data_.size();
        view.byteLength = size;
        view.target = target;
        const auto* begin = static_cast<const unsigned char*>(bytes);
        data_.insert(data_.end(), begin, begin + size);
        model_.bufferViews.push_back(view);
        return static_cast<int>(model_.bufferViews.size() - 1);
    }

    // `count` is the number of elements, not of floats or bytes: ten Vec3 positions count as 10.
    // Empty `min` and `max` mean that no bounds are given.
    int AddAccessor(int view, int componentType, int type, size_t count, std::vector<double> min = {},
                    std::vector<double> max = {}) {
        tinygltf::Accessor accessor;
        accessor.bufferView = view;
        accessor.byteOffset = 0;
        accessor.componentType = componentType;
        accessor.type = type;
        accessor.count = count;
        accessor.minValues = std::move(min);
        accessor.maxValues = std::move(max);
        model_.accessors.push_back(accessor);
        return static_cast<int>(model_.accessors.size() - 1);
    }

    template <typename T>
    int AddVectors(const std::vector<T>& values, int type, bool bounds) {
        constexpr int kComponents = T::length();
        std::vector<float> flat;
        // The starting values lie far outside the range of a float, so the first vector replaces
        // both of them.
        std::vector<double> min(kComponents, 1e300), max(kComponents, -1e300);
        for (const T& value : values) {
            for (int c = 0; c < kComponents; ++c) {
                // Copying component by component gives tightly packed floats whatever the memory
                // layout of T.
                flat.push_back(value[c]);
                min[c] = std::min(min[c], static_cast<double>(value[c]));
                max[c] = std::max(max[c], static_cast<double>(value[c]));
            }
        }
        int view = AddView(flat.data(), flat.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
        return bounds ? AddAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, type, values.size(), min, max)
                      : AddAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, type, values.size());
    }

    int AddIndices(const std::vector<uint32_t>& indices, size_t vertexCount) {
        int view = 0;
        int componentType = 0;
        // With 65535 vertices the highest index is 65534, which fits 16 bits. One vertex more
        // would need index 65535, which glTF reserves as the primitive restart value, so 32 bits
        // are used from there on.
        if (vertexCount <= 0xFFFF) {
            std::vector<uint16_t> narrow(indices.begin(), indices.end());
            view = AddView(narrow.data(), narrow.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        } else {
            view = AddView(indices.data(), indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        }
        return AddAccessor(view, componentType, TINYGLTF_TYPE_SCALAR, indices.size());
    }

    // Pads the end to a multiple of 4 and moves the bytes into the model. The builder has nothing
    // left afterwards, so this is called once, after the last view.
    void Finish() {
        while (data_.size() % 4 != 0) {
            data_.push_back(0);
        }
        tinygltf::Buffer buffer;
        buffer.data = std::move(data_);
        model_.buffers.push_back(std::move(buffer));
    }

private:
    tinygltf::Model& model_;
    std::vector<unsigned char> data_;
};

// glTF counts v down from the top of the picture; the engine counts it up from the bottom.
std::vector<Vec2> ToGltfUv(const std::vector<Vec2>& uvs) {
    std::vector<Vec2> out;
    out.reserve(uvs.size());
    for (const Vec2& uv : uvs) {
        // A v of 0.25, a quarter up from the bottom, becomes 0.75, three quarters down from the
        // top.
        out.push_back({uv.x, 1 - uv.y});
    }
    return out;
}

// glTF stores colour factors linear; our colours are display (sRGB) values.
double ToLinear(float display) {
    // The standard sRGB curve: a straight line near black and a power above it. 0 and 1 stay as
    // they are, while 0.5 becomes about 0.21.
    return display <= 0.04045f ? display / 12.92 : std::pow((display + 0.055) / 1.055, 2.4);
}

tinygltf::Primitive WritePrimitive(const Primitive& primitive, BufferBuilder& buffer) {
    const Mesh& mesh = primitive.mesh;
    std::vector<Vec3> positions, normals;
    for (const Vec3& p : mesh.positions) {
        positions.push_back(ToGltf(p));
    }
    for (const Vec3& n : mesh.normals) {
        normals.push_back(ToGltf(n));
    }
    // The mirror turns every triangle inside out; swapping two corners turns it back.
    std::vector<uint32_t> indices = mesh.indices;
    // Works on a copy, so the model's own indices keep their order. A triangle (0, 1, 2) becomes
    // (0, 2, 1).
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        std::swap(indices[t + 1], indices[t + 2]);
    }
    tinygltf::Primitive out;
    out.mode = TINYGLTF_MODE_TRIANGLES;
    out.material = primitive.material;
    // Only positions carry bounds, since glTF requires them there and leaves them optional for the
    // other attributes.
    out.attributes["POSITION"] = buffer.AddVectors(positions, TINYGLTF_TYPE_VEC3, true);
    out.attributes["NORMAL"] = buffer.AddVectors(normals, TINYGLTF_TYPE_VEC3, false);
    out.attributes["TEXCOORD_0"] = buffer.AddVectors(ToGltfUv(mesh.uv0), TINYGLTF_TYPE_VEC2, false);
    out.attributes["TEXCOORD_1"] = buffer.AddVectors(ToGltfUv(mesh.uv1), TINYGLTF_TYPE_VEC2, false);
    out.indices = buffer.AddIndices(indices, mesh.VertexCount());
    return out;
}

}  // namespace

// (1, 2, 3) becomes (1, 2, -3). Positions, normals and node translations all go through this, so
// they stay consistent with each other.
Vec3 ToGltf(Vec3 v) {
    return {v.x, v.y, -v.z};
}

// Mirroring z keeps a rotation's angle about z and reverses it about x and y.
Quat ToGltf(Quat q) {
    // This constructor takes w first.
    return Quat(q.w, -q.x, -q.y, q.z);
}

void WriteGlb(const Model& model, const std::string& path) {
    tinygltf::Model out;
    out.asset.version = "2.0";
    out.asset.generator = "Torvane bake";
    BufferBuilder buffer(out);

    for (const Material& material : model.materials) {
        tinygltf::Material m;
        m.name = material.name;
        const engine::Color& c = material.baseColor;
        // Alpha is an opacity, not a colour, so it is passed on without the sRGB conversion.
        m.pbrMetallicRoughness.baseColorFactor = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a};
        m.pbrMetallicRoughness.metallicFactor = material.metallic;
        m.pbrMetallicRoughness.roughnessFactor = material.roughness;
        if (material.emissive != Vec3(0)) {
            m.emissiveFactor = {material.emissive.x, material.emissive.y, material.emissive.z};
        }
        // Without this the mode stays glTF's default, opaque, which ignores the alpha.
        if (material.blend) {
            m.alphaMode = "BLEND";
        }
        m.doubleSided = material.doubleSided;
        out.materials.push_back(m);
    }
    for (const ModelMesh& mesh : model.meshes) {
        tinygltf::Mesh m;
        m.name = mesh.name;
        for (const Primitive& primitive : mesh.primitives) {
            // glTF does not allow an accessor with no elements. The throw comes before anything is
            // written to `path`.
            if (primitive.mesh.indices.empty()) {
                throw BakeError(path, "mesh '" + mesh.name + "' has an empty primitive");
            }
            m.primitives.push_back(WritePrimitive(primitive, buffer));
        }
        out.meshes.push_back(m);
    }
    for (const ModelNode& node : model.nodes) {
        tinygltf::Node n;
        n.name = node.name;
        // -1 means no mesh in both models, so it can be copied as it is.
        n.mesh = node.mesh;
        n.children = node.children;
        const Vec3 t = ToGltf(node.position);
        // A pose that equals glTF's default is left out of the node, here and for rotation and
        // scale below.
        if (t != Vec3(0)) {
            n.translation = {t.x, t.y, t.z};
        }
        const Quat r = ToGltf(node.rotation);
        // Mirroring the identity gives -0 for x and y, which still compares equal to 0, so an
        // unrotated node is recognised.
        if (r != Quat(1, 0, 0, 0)) {
            // glTF stores w last, unlike the constructor of Quat.
            n.rotation = {r.x, r.y, r.z, r.w};
        }
        // Scale needs no mirroring: it stretches along the axes, and turning z round does not
        // change its length.
        if (node.scale != Vec3(1)) {
            n.scale = {node.scale.x, node.scale.y, node.scale.z};
        }
        // Only nodes that start switched off get the entry, so a reader must take its absence as
        // active.
        if (!node.active) {
            n.extras = tinygltf::Value(tinygltf::Value::Object{{"active", tinygltf::Value(false)}});
        }
        out.nodes.push_back(n);
    }
    buffer.Finish();
    tinygltf::Scene scene;
    scene.nodes = model.roots;
    out.scenes.push_back(scene);
    out.defaultScene = 0;

    tinygltf::TinyGLTF writer;
    // The flags are, in order: do not embed images, embed the buffer, no pretty printing, write
    // the binary form.
    if (!writer.WriteGltfSceneToFile(&out, path, false, true, false, true)) {
        throw BakeError(path, "cannot be written");
    }
}

}  // namespace bake
