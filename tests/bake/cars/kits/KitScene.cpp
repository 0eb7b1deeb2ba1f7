/*
 * Builds the kit cases and, for each, a model with one root node that AddMechanicals fills with
 * parts. The constructor then walks the tree once and stores each node's parent, its car-space
 * matrix and the list of kit nodes. The lookups, bounds, vertex and triangle queries read those
 * stored tables together with the model. Moving or adding nodes after construction therefore
 * leaves the tables out of date. The box and camera helpers stand apart and work on plain points.
 */
#include "KitScene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <sstream>
#include <tuple>

namespace bake::cars::testing {

// Three sizes, two suspensions and two engines make 12 cases. The names join the three choices,
// which keeps them unique.
std::vector<KitCase> AllKitCases() {
    CarFrame small;
    small.wheelbase = 2.3f;
    small.trackFront = 1.3f;
    small.trackRear = 1.3f;
    small.wheelRadius = 0.27f;
    small.tyreWidth = 0.155f;
    small.rimRadius = 0.165f;
    small.frontAxleZ = -1.1f;
    small.rearAxleZ = 1.2f;
    small.engineBayCenter = {0, 0.66f, -1.42f};
    small.engineBaySize = {1.0f, 0.42f, 0.75f};
    small.archRadius = 0.32f;
    small.age = 0.9f;

    CarFrame middling;  // the frame's own defaults

    CarFrame big;
    big.wheelbase = 2.85f;
    big.trackFront = 1.6f;
    big.trackRear = 1.6f;
    big.wheelRadius = 0.37f;
    big.tyreWidth = 0.245f;
    big.rimRadius = 0.23f;
    big.frontAxleZ = -1.45f;
    big.rearAxleZ = 1.4f;
    big.engineBayCenter = {0, 0.95f, -1.8f};
    big.engineBaySize = {1.35f, 0.5f, 0.95f};
    big.archRadius = 0.44f;
    big.age = 0.1f;

    std::vector<KitCase> cases;
    for (auto [size, frame] :
         {std::pair{"Small", small}, std::pair{"Middling", middling}, std::pair{"Big", big}}) {
        for (SuspensionKit kit : {SuspensionKit::Standard, SuspensionKit::Kit2109}) {
            for (EngineKit engine : {EngineKit::Standard, EngineKit::Type2}) {
                // Each case changes its own copy, so the kit choice of one does not reach the
                // next.
                CarFrame f = frame;
                f.suspension = kit;
                f.engine = engine;
                f.modelName = "Car";
                cases.push_back({std::string(size) +
                                     (kit == SuspensionKit::Kit2109 ? "Kit2109" : "StandardKit") +
                                     (engine == EngineKit::Type2 ? "Type2" : "StandardEngine"),
                                 f});
            }
        }
    }
    return cases;
}

// A new box starts inside out, with min at 1e9 and max at -1e9, so the first point sets both
// corners. A box that got no points overlaps nothing, yet counts as inside any ordinary box.
void Box::Add(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

// The comparisons are strict, so boxes that only touch do not overlap: 0..1 and 1..2 on x fail at
// 1 < 1.
bool Box::Overlaps(const Box& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y && min.z < o.max.z &&
           o.min.z < max.z;
}

bool Box::Inside(const Box& outer, float tolerance) const {
    return glm::all(glm::greaterThanEqual(min, outer.min - Vec3(tolerance))) &&
           glm::all(glm::lessThanEqual(max, outer.max + Vec3(tolerance)));
}

// The Quat constructor takes w first, hence the changed order.
Quat StepCamera::Rotation(float x, float y, float z, float w) {
    return glm::normalize(Quat(w, x, y, z));
}

bool StepCamera::ToScreen(Vec3 point, Vec2& screen) const {
    // For a unit quaternion the conjugate is the inverse, so this turns the point into the
    // camera's own axes, where +z is ahead.
    const Vec3 d = glm::conjugate(rotation) * (point - position);
    // Points less than 0.01 ahead are refused as well, which keeps the divisions below away from
    // zero. The output is left untouched then.
    if (d.z <= 0.01f) {
        return false;
    }
    const float tanHalf = std::tan(glm::radians(fieldOfView) / 2);
    // The field of view is vertical, so the half width is 9/16 of the half height. At 60 degrees
    // tanHalf is about 0.577: a point 2 ahead and 1.155 up lands at y = 1920, the top edge, and x
    // = 540, the middle.
    screen = {540 + d.x / (d.z * tanHalf * 9.f / 16.f) * 540, 960 + d.y / (d.z * tanHalf) * 960};
    return true;
}

KitScene::KitScene(const CarFrame& frame, SharedMaterials shared) : materials(shared) {
    model.nodes.push_back({.name = frame.modelName.empty() ? "Car" : frame.modelName});
    model.roots = {0};
    AddMechanicals(model, 0, frame, materials);
    // The tables are sized only after AddMechanicals has added its nodes. The vectors do not grow
    // during the walk, so the matrix references passed down stay valid.
    parents_.assign(model.nodes.size(), -1);
    worlds_.assign(model.nodes.size(), Mat4(1));
    std::function<void(int, const Mat4&)> walk = [&](int node, const Mat4& parent) {
        const ModelNode& n = model.nodes[static_cast<size_t>(node)];
        // Scale applies first, then rotation, then translation, then the parent's matrix. A parent
        // must be done before its children.
        worlds_[static_cast<size_t>(node)] = parent * glm::translate(Mat4(1), n.position) *
                                             glm::mat4_cast(n.rotation) * glm::scale(Mat4(1), n.scale);
        for (int child : n.children) {
            parents_[static_cast<size_t>(child)] = node;
            walk(child, worlds_[static_cast<size_t>(node)]);
        }
    };
    walk(0, Mat4(1));
    for (int node : Subtree(0)) {
        if (node != 0) {
            kitNodes_.push_back(node);
        }
    }
}

int KitScene::Count(const std::string& name) const {
    return static_cast<int>(std::count_if(model.nodes.begin(), model.nodes.end(),
                                          [&](const ModelNode& n) { return n.name == name; }));
}

// Stops at the second match, so a repeated name looks the same as a missing one; Count tells them
// apart.
int KitScene::Find(const std::string& name) const {
    int found = -1;
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        if (model.nodes[i].name == name) {
            if (found >= 0) {
                return -1;
            }
            found = static_cast<int>(i);
        }
    }
    return found;
}

int KitScene::FindPath(const std::string& path) const {
    std::vector<std::string> names;
    std::stringstream stream(path);
    for (std::string part; std::getline(stream, part, '/');) {
        names.push_back(part);
    }
    // Only the last name must be unique in the model. The names before it are checked by climbing
    // from that node, so "Mainbattry/Case_low" finds Case_low and then compares its parent's name.
    // The path must hold at least one name.
    const int node = Find(names.back());
    int at = node;
    for (int k = static_cast<int>(names.size()) - 2; k >= 0; --k) {
        at = at >= 0 ? Parent(at) : -1;
        if (at < 0 || Node(at).name != names[static_cast<size_t>(k)]) {
            return -1;
        }
    }
    return node;
}

Vec3 KitScene::Position(int node) const {
    return Vec3(World(node)[3]);
}

// Normalising removes the node's scale, so the axis must not be scaled to zero.
Vec3 KitScene::Axis(int node, int axis) const {
    return glm::normalize(Vec3(World(node)[axis]));
}

// Measures the x axis alone, so it speaks for the whole node only when the scale is uniform.
float KitScene::WorldScale(int node) const {
    return glm::length(Vec3(World(node)[0]));
}

std::vector<int> KitScene::Subtree(int node) const {
    std::vector<int> nodes{node};
    // The list grows while it is read, so it is walked by index; push_back may move the elements.
    // The node itself comes first, then its descendants level by level.
    for (size_t k = 0; k < nodes.size(); ++k) {
        for (int child : Node(nodes[k]).children) {
            nodes.push_back(child);
        }
    }
    return nodes;
}

// Without any mesh the result is the inside-out starting box.
Box KitScene::Bounds(int node, bool subtree) const {
    Box box;
    for (int n : subtree ? Subtree(node) : std::vector<int>{node}) {
        if (Node(n).mesh < 0) {
            continue;
        }
        for (const Primitive& primitive : model.meshes.at(static_cast<size_t>(Node(n).mesh)).primitives) {
            for (Vec3 p : primitive.mesh.positions) {
                box.Add(Vec3(World(n) * engine::Vec4(p, 1)));
            }
        }
    }
    return box;
}

std::vector<Vec3> KitScene::Vertices(int node) const {
    std::vector<Vec3> vertices;
    for (int n : Subtree(node)) {
        if (Node(n).mesh < 0) {
            continue;
        }
        for (const Primitive& primitive : model.meshes.at(static_cast<size_t>(Node(n).mesh)).primitives) {
            for (Vec3 p : primitive.mesh.positions) {
                vertices.push_back(Vec3(World(n) * engine::Vec4(p, 1)));
            }
        }
    }
    return vertices;
}

// Joins vertices into groups with a union-find, one primitive at a time, so touching parts in
// different primitives stay separate pieces.
std::vector<Box> KitScene::PieceBounds(int node) const {
    std::vector<Box> boxes;
    for (int n : Subtree(node)) {
        if (Node(n).mesh < 0) {
            continue;
        }
        for (const Primitive& primitive : model.meshes.at(static_cast<size_t>(Node(n).mesh)).primitives) {
            const Mesh& mesh = primitive.mesh;
            // Vertices at one place belong together even when their normals differ.
            std::vector<uint32_t> root(mesh.VertexCount());
            std::iota(root.begin(), root.end(), 0u);
            std::function<uint32_t(uint32_t)> find = [&](uint32_t v) {
                // Points each visited vertex straight at its group's root, which shortens later
                // lookups.
                return root[v] == v ? v : root[v] = find(root[v]);
            };
            std::map<std::tuple<long, long, long>, uint32_t> at;
            for (uint32_t v = 0; v < mesh.VertexCount(); ++v) {
                // Positions are rounded to steps of 0.00001 in mesh units: 0.123456 and 0.123459
                // both become 12346 and are merged.
                const Vec3 p = mesh.positions[v] * 1e5f;
                auto [it, fresh] =
                    at.emplace(std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z)), v);
                if (!fresh) {
                    root[find(v)] = find(it->second);
                }
            }
            for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
                root[find(mesh.indices[t + 1])] = find(mesh.indices[t]);
                root[find(mesh.indices[t + 2])] = find(mesh.indices[t]);
            }
            std::map<uint32_t, Box> pieces;
            for (uint32_t v = 0; v < mesh.VertexCount(); ++v) {
                // Runs after all the joining, because a vertex's root can change until then. A
                // vertex used by no triangle and sharing no position forms a piece of its own.
                pieces[find(v)].Add(Vec3(World(n) * engine::Vec4(mesh.positions[v], 1)));
            }
            for (const auto& [piece, box] : pieces) {
                boxes.push_back(box);
            }
        }
    }
    return boxes;
}

size_t KitScene::Triangles(int node) const {
    if (Node(node).mesh < 0) {
        return 0;
    }
    size_t count = 0;
    for (const Primitive& primitive : model.meshes.at(static_cast<size_t>(Node(node).mesh)).primitives) {
        count += primitive.mesh.TriangleCount();
    }
    return count;
}

size_t KitScene::KitTriangles() const {
    size_t count = 0;
    for (int node : kitNodes_) {
        bool drawn = true;
        // An inactive ancestor hides everything below it, so the flags are combined all the way up
        // to the root.
        for (int at = node; at >= 0; at = Parent(at)) {
            drawn &= Node(at).active;
        }
        count += drawn ? Triangles(node) : 0;
    }
    return count;
}

std::vector<KitScene::Triangle> KitScene::WorldTriangles(const std::set<int>& hidden) const {
    // The query is made from the model on each call and does not use the stored matrices.
    return bake::testing::ModelQuery(model).DrawnTriangles(hidden);
}

}  // namespace bake::cars::testing
