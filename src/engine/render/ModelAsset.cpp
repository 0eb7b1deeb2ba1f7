/*
 * Splits parsed model data into shared textures, materials and meshes, and later builds object
 * trees that point at them. The constructor's order matters: materials are made from the finished
 * texture list, and meshes look their materials up by index. InstantiateModel walks the node tree
 * recursively and gives every object the same shared pointers.
 */
#include "engine/render/ModelAsset.h"

#include "engine/assets/Assets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

ModelAsset::ModelAsset(ModelData model, std::string name)
    : name_(std::move(name)), nodes_(std::move(model.nodes)), roots_(std::move(model.roots)) {
    for (ModelImage& image : model.images) {
        // glTF samplers repeat unless told otherwise.
        textures_.push_back(
            MakeTexture(image.image, image.name, TextureFilter::Trilinear, TextureWrap::Repeat));
        // The source picture is dropped as soon as its texture exists, rather than all of them
        // together at the end.
        image.image = {};
    }
    for (const ModelMaterial& source : model.materials) {
        materials_.push_back(std::make_shared<Material>(MakeMaterial(source, textures_)));
    }
    for (ModelMesh& mesh : model.meshes) {
        SharedMesh& shared = meshes_.emplace_back();
        for (int index : mesh.materials) {
            // A bad index becomes a null slot so that later slots keep their place: with 2
            // materials, {1, -1, 5} gives {materials_[1], null, null}.
            bool known = index >= 0 && index < int(materials_.size());
            shared.materials.push_back(known ? materials_[index] : nullptr);
        }
        // Leaves exactly one slot per sub-mesh, adding nulls or cutting extras. It has to run
        // before mesh.data is moved away below.
        shared.materials.resize(mesh.data.SubMeshCount());
        shared.data = std::make_shared<const MeshData>(std::move(mesh.data));
    }
}

std::shared_ptr<ModelAsset> ModelAsset::Load(const std::filesystem::path& file) {
    return std::make_shared<ModelAsset>(LoadModel(file), file.stem().string());
}

void RegisterRenderAssets(Assets& assets) {
    assets.RegisterLoader<ModelAsset>(
        {".glb"}, [](const std::filesystem::path& file) { return ModelAsset::Load(file); });
}

namespace {

Object& BuildNode(World& world, const ModelAsset& model, int index, Object* parent) {
    // at() throws std::out_of_range on a bad node index instead of reading past the list.
    const ModelNode& node = model.nodes().at(index);
    Object& object = world.CreateObject(node.name, parent);
    object.transform.SetLocalPosition(node.translation);
    object.transform.SetLocalRotation(node.rotation);
    object.transform.SetLocalScale(node.scale);
    if (node.mesh >= 0) {
        const ModelAsset::SharedMesh& mesh = model.meshes().at(node.mesh);
        object.AddComponent<MeshFilter>().mesh = mesh.data;
        object.AddComponent<MeshRenderer>().materials = mesh.materials;
    }
    for (int child : node.children) {
        BuildNode(world, model, child, &object);
    }
    // A node is switched off only after its children have been built under it.
    if (!node.active) {
        object.SetActive(false);
    }
    return object;
}

}  // namespace

Object& InstantiateModel(World& world, const ModelAsset& model, Object* parent) {
    Object* top = nullptr;
    world.Build([&] {
        if (model.roots().size() == 1) {
            top = &BuildNode(world, model, model.roots().front(), parent);
            return;
        }
        // A model with no roots also comes here and yields a single empty object, so top is set on
        // both paths.
        top = &world.CreateObject(model.name(), parent);
        for (int root : model.roots()) {
            BuildNode(world, model, root, top);
        }
    });
    return *top;
}

}  // namespace engine
