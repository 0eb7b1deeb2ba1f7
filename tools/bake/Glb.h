// Writes models as binary glTF 2.0 (.glb). Models are built in engine space; this is the one place that
// converts them into glTF's right-handed space (mirroring z).
#pragma once

#include <string>
#include <vector>

#include "bake/Mesh.h"

namespace bake {

/// A metallic-roughness material.
struct Material {
    std::string name;
    /// A display colour, as the engine's colours are; it is stored linear, as glTF wants.
    engine::Color baseColor;
    float metallic = 0;
    float roughness = 0.5f;
    Vec3 emissive{0};
    bool blend = false;  // drawn see-through with baseColor.a as its opacity
    bool doubleSided = false;
};

struct Primitive {
    Mesh mesh;
    int material = 0;
};

/// Several nodes may show one mesh; it is stored once.
struct ModelMesh {
    std::string name;
    std::vector<Primitive> primitives;
};

/// A node's pose is relative to its parent, in engine space.
struct ModelNode {
    std::string name{};
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    int mesh = -1;
    std::vector<int> children{};
    /// False for parts that start switched off (crashed variants, the jack); kept in the node's extras
    /// as "active": false.
    bool active = true;
};

/// A whole model: `roots` are the indices of the top nodes.
struct Model {
    std::vector<Material> materials;
    std::vector<ModelMesh> meshes;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;
};

/// Engine space to glTF space: a mirror in z. Applying one twice gives back the input.
Vec3 ToGltf(Vec3 v);
Quat ToGltf(Quat q);

/// Writes `model` as one .glb file: every vertex attribute in its own 4-byte aligned view of one buffer,
/// positions with their bounds, 16-bit indices where they suffice. Triangles keep facing outwards
/// (counter-clockwise in glTF terms) through the mirror, and v is turned to count from the top of the
/// picture, as glTF counts it.
void WriteGlb(const Model& model, const std::string& path);

}  // namespace bake
