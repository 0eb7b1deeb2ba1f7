// Small helpers for filling a bake::Model node by node: meshes get their second UV set packed, nodes
// are linked to their parent as they are added.
#pragma once

#include <string>
#include <vector>

#include "bake/Glb.h"

namespace bake::cars {

class ModelBuilder {
public:
    explicit ModelBuilder(Model& model) : model_(model) {}

    int Material(const bake::Material& material) {
        model_.materials.push_back(material);
        return int(model_.materials.size() - 1);
    }

    /// A mesh of one primitive per (mesh, material) pair; empty parts are left out. Returns -1 when
    /// nothing is left.
    int Mesh(const std::string& name, std::vector<Primitive> parts) {
        ModelMesh mesh{name, {}};
        for (Primitive& part : parts) {
            if (part.mesh.indices.empty()) {
                continue;
            }
            PackSecondUv(part.mesh, 0.01f);
            mesh.primitives.push_back(std::move(part));
        }
        if (mesh.primitives.empty()) {
            return -1;
        }
        model_.meshes.push_back(std::move(mesh));
        return int(model_.meshes.size() - 1);
    }

    /// Adds `node` under `parent` (-1: a root) and returns its index.
    int Node(int parent, ModelNode node) {
        model_.nodes.push_back(std::move(node));
        const int index = int(model_.nodes.size() - 1);
        if (parent < 0) {
            model_.roots.push_back(index);
        } else {
            model_.nodes[parent].children.push_back(index);
        }
        return index;
    }

    /// A node showing `mesh` (skipped when the mesh came out empty); returns -1 then.
    int MeshNode(int parent, const std::string& name, int mesh, Vec3 position = Vec3(0),
                 Quat rotation = Quat(1, 0, 0, 0)) {
        if (mesh < 0) {
            return -1;
        }
        return Node(parent, {.name = name, .position = position, .rotation = rotation, .mesh = mesh});
    }

    Model& model() { return model_; }

private:
    Model& model_;
};

}  // namespace bake::cars
