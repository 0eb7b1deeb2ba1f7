// A model as it comes from a .glb file, already in engine space: a tree of named nodes with their
// local position, rotation and scale, meshes whose parts are material slots, materials and decoded
// images. Plain CPU data; the asset layer uploads meshes and images once and shares them, and the
// scene turns nodes into objects. Loading and saving convert between glTF's right-handed space and
// the engine's left-handed one, so nothing else has to.
#pragma once

#include "engine/math/Types.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AlphaMode { Opaque, Mask, Blend };

struct ModelMaterial {
    std::string name{};
    /// Display colour (the file's linear factor converted), straight alpha.
    Color baseColor{};
    /// Indices into ModelData::images, -1 for none.
    int baseImage = -1;
    int normalImage = -1;
    float normalScale = 1;
    float metallic = 0;
    float roughness = 1;
    Color emissive{0, 0, 0};
    AlphaMode alphaMode = AlphaMode::Opaque;
    float alphaCutoff = 0.5f;
    bool doubleSided = false;
};

struct ModelImage {
    std::string name{};
    Bitmap image{};
};

struct ModelMesh {
    std::string name{};
    MeshData data{};
    /// One entry per sub-mesh: an index into ModelData::materials, -1 for none.
    std::vector<int> materials{};
};

struct ModelNode {
    std::string name{};
    Vec3 translation{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    /// Index into ModelData::meshes, -1 for none.
    int mesh = -1;
    int parent = -1;
    std::vector<int> children{};
    /// False for a part that starts switched off (a spare, a broken variant); stored in the node's
    /// extras as "active": false.
    bool active = true;

    Mat4 LocalMatrix() const;
};

struct ModelData {
    std::vector<ModelNode> nodes;
    /// Nodes without a parent, in file order.
    std::vector<int> roots;
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelImage> images;

    /// The first node of that name in file order, or -1.
    int FindNode(std::string_view name) const;
};

/// Reads .glb (or .gltf with embedded data). Throws std::runtime_error naming the file and the fault.
ModelData LoadModel(const std::filesystem::path& path);
ModelData ParseGlb(std::span<const uint8_t> bytes, std::string_view nameForErrors = "model");
/// Writes binary glTF; images are stored as PNG.
std::vector<uint8_t> WriteGlb(const ModelData& source);

/// A lit material for a model material, taking textures from `images` (one per ModelData image,
/// nulls allowed): base colour and texture, normal map with "_NORMALMAP", "_Metallic",
/// "_Glossiness" (1 - roughness), "_EmissionColor", transparent for blended alpha.
Material MakeMaterial(const ModelMaterial& source, std::span<const TexturePtr> images);

}  // namespace engine
