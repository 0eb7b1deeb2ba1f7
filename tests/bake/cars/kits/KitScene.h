// A car's mechanical kit built into an otherwise empty model, with what the kit tests ask of it: nodes
// by name, their poses in car space, the triangles a camera sees, and the cameras the repair steps use.
#pragma once

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../ModelQuery.h"
#include "bake/cars/CarFrame.h"

namespace bake::cars::testing {

struct KitCase {
    std::string name;
    CarFrame frame;
};

inline void PrintTo(const KitCase& kitCase, std::ostream* os) {
    *os << kitCase.name;
}

/// Every suspension kit with every engine layout, on a small old car, a middling one and a big new one.
std::vector<KitCase> AllKitCases();

struct Box {
    Vec3 min{1e9f}, max{-1e9f};
    void Add(Vec3 p);
    bool Overlaps(const Box& other) const;
    bool Inside(const Box& outer, float tolerance) const;
};

inline std::ostream& operator<<(std::ostream& os, const Box& box) {
    return os << "(" << box.min.x << ", " << box.min.y << ", " << box.min.z << ")..(" << box.max.x << ", "
              << box.max.y << ", " << box.max.z << ")";
}

/// A camera as the steps place one: a pose and a vertical field of view, seen on a 9:16 screen that
/// is 1080 units wide.
struct StepCamera {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;
    /// A rotation given as the steps write it: (x, y, z, w), normalised.
    static Quat Rotation(float x, float y, float z, float w);
    /// Screen units of a point: x from the left edge, y from the bottom; false when behind the camera.
    bool ToScreen(Vec3 point, Vec2& screen) const;
};

class KitScene {
public:
    explicit KitScene(const CarFrame& frame, SharedMaterials shared = {});

    Model model;
    SharedMaterials materials;

    /// The node of that name, when exactly one node has it; -1 otherwise.
    int Find(const std::string& name) const;
    int Count(const std::string& name) const;
    /// A path of names, each the child of the one before ("radiator/radiator-main").
    int FindPath(const std::string& path) const;
    int Parent(int node) const { return parents_.at(static_cast<size_t>(node)); }
    const ModelNode& Node(int node) const { return model.nodes.at(static_cast<size_t>(node)); }

    const Mat4& World(int node) const { return worlds_.at(static_cast<size_t>(node)); }
    Vec3 Position(int node) const;
    /// A node's own axis (0 x, 1 y, 2 z) in car space, unit length.
    Vec3 Axis(int node, int axis) const;
    float WorldScale(int node) const;

    std::vector<int> Subtree(int node) const;
    /// Bounds in car space of a node's meshes, with its descendants' when `subtree`.
    Box Bounds(int node, bool subtree) const;
    /// Every vertex of a node's meshes and its descendants', in car space.
    std::vector<Vec3> Vertices(int node) const;
    /// Bounds of each separate piece (connected run of triangles) of a node's meshes and its
    /// descendants': a close enough outline of an assembly that is not one block.
    std::vector<Box> PieceBounds(int node) const;
    size_t Triangles(int node) const;
    /// Triangles of the kit as a car is shown: parts that start switched off are not drawn.
    size_t KitTriangles() const;

    using Triangle = bake::testing::Triangle;
    /// Every triangle in car space that is drawn when the `hidden` nodes are switched off.
    std::vector<Triangle> WorldTriangles(const std::set<int>& hidden) const;

    /// The nodes the kit added (all but the root).
    const std::vector<int>& KitNodes() const { return kitNodes_; }

private:
    std::vector<int> parents_;
    std::vector<Mat4> worlds_;
    std::vector<int> kitNodes_;
};

}  // namespace bake::cars::testing
