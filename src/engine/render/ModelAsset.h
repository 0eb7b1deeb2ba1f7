// A model file as the asset cache keeps it: the node tree of a .glb, and the meshes, materials and
// textures that every copy of the model shares. Loading makes each of those once; InstantiateModel
// then builds the tree as objects as often as it is needed, without copying any of them.
//
// Models are asked for like any asset: assets.Load<ModelAsset>("models/Wheel").
#pragma once

#include "engine/assets/Texture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/Model.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Assets;
class Object;
class World;

class ModelAsset {
public:
    /// Takes the model apart into shared pieces. `name` names the object that holds several roots.
    ModelAsset(ModelData model, std::string name);
    /// Reads a .glb; throws std::runtime_error naming the file and the fault.
    static std::shared_ptr<ModelAsset> Load(const std::filesystem::path& file);

    const std::string& name() const { return name_; }
    /// The tree, with no mesh or image data left in it: those live in the lists below.
    const std::vector<ModelNode>& nodes() const { return nodes_; }
    const std::vector<int>& roots() const { return roots_; }
    /// One per model mesh, with the sub-meshes' materials (null for a slot without one).
    struct SharedMesh {
        std::shared_ptr<const MeshData> data;
        std::vector<std::shared_ptr<Material>> materials;
    };
    const std::vector<SharedMesh>& meshes() const { return meshes_; }
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    const std::vector<TexturePtr>& textures() const { return textures_; }

private:
    std::string name_;
    std::vector<ModelNode> nodes_;
    std::vector<int> roots_;
    std::vector<SharedMesh> meshes_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<TexturePtr> textures_;
};

/// Teaches the asset cache to read models (.glb).
void RegisterRenderAssets(Assets& assets);

/// Builds the model's nodes as objects with their names and local poses, a MeshFilter and a
/// MeshRenderer on each node that has a mesh, under `parent` (or as a root of the scene being built).
/// Returns the object of the model's one root node; a model with several roots gets an object of the
/// model's name above them. Everything wakes once the whole tree exists.
Object& InstantiateModel(World& world, const ModelAsset& model, Object* parent = nullptr);

}  // namespace engine
