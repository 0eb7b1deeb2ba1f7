// Looking things up in a baked model the way the game will: by object name, with world poses and
// what is switched on.
#pragma once

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <map>
#include <string>
#include <vector>

#include "bake/Glb.h"

namespace bake::testing {

class ModelQuery {
public:
    explicit ModelQuery(const Model& model) : model_(model), parent_(model.nodes.size(), -1) {
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            for (int child : model.nodes[i].children) {
                parent_[child] = int(i);
            }
        }
    }

    /// Every node of that name.
    std::vector<int> All(const std::string& name) const {
        std::vector<int> found;
        for (size_t i = 0; i < model_.nodes.size(); ++i) {
            if (model_.nodes[i].name == name) {
                found.push_back(int(i));
            }
        }
        return found;
    }

    /// The one node of that name, or -1 when there is none or more than one.
    int Find(const std::string& name) const {
        std::vector<int> found = All(name);
        return found.size() == 1 ? found[0] : -1;
    }

    int Parent(int node) const { return parent_[node]; }

    const ModelNode& Node(int node) const { return model_.nodes[node]; }

    Mat4 Local(int node) const {
        const ModelNode& n = model_.nodes[node];
        return glm::translate(Mat4(1), n.position) * glm::mat4_cast(n.rotation) *
               glm::scale(Mat4(1), n.scale);
    }

    Mat4 World(int node) const {
        Mat4 m(1);
        for (int n = node; n >= 0; n = parent_[n]) {
            m = Local(n) * m;
        }
        return m;
    }

    Vec3 WorldPosition(int node) const { return Vec3(World(node)[3]); }

    /// A direction of the node's own frame in world space.
    Vec3 WorldAxis(int node, Vec3 local) const {
        return glm::normalize(Vec3(World(node) * engine::Vec4(local, 0)));
    }

    /// Switched on, with every ancestor.
    bool Active(int node) const {
        for (int n = node; n >= 0; n = parent_[n]) {
            if (!model_.nodes[n].active) {
                return false;
            }
        }
        return true;
    }

    /// World-space bounds and triangle count of every drawn (active) mesh.
    struct Drawn {
        Vec3 min{1e9f}, max{-1e9f};
        size_t triangles = 0;
    };
    Drawn DrawnMeshes() const {
        Drawn drawn;
        for (size_t i = 0; i < model_.nodes.size(); ++i) {
            const ModelNode& n = model_.nodes[i];
            if (n.mesh < 0 || !Active(int(i))) {
                continue;
            }
            const Mat4 world = World(int(i));
            for (const Primitive& p : model_.meshes[n.mesh].primitives) {
                drawn.triangles += p.mesh.TriangleCount();
                for (const Vec3& v : p.mesh.positions) {
                    const Vec3 w(world * engine::Vec4(v, 1));
                    drawn.min = glm::min(drawn.min, w);
                    drawn.max = glm::max(drawn.max, w);
                }
            }
        }
        return drawn;
    }

    /// World-space positions of every vertex of every drawn (active) mesh.
    std::vector<Vec3> DrawnPoints() const {
        std::vector<Vec3> points;
        for (size_t i = 0; i < model_.nodes.size(); ++i) {
            const ModelNode& n = model_.nodes[i];
            if (n.mesh < 0 || !Active(int(i))) {
                continue;
            }
            const Mat4 world = World(int(i));
            for (const Primitive& p : model_.meshes[n.mesh].primitives) {
                for (const Vec3& v : p.mesh.positions) {
                    points.push_back(Vec3(world * engine::Vec4(v, 1)));
                }
            }
        }
        return points;
    }

    const std::string& MaterialName(int index) const { return model_.materials.at(index).name; }

private:
    const Model& model_;
    std::vector<int> parent_;
};

}  // namespace bake::testing
