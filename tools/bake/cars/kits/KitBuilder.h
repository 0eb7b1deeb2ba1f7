// Puts the mechanical parts of a car into its model: nodes placed by where they sit in car space,
// meshes stored once and shared, and the mirror image that turns a left-hand corner into a right-hand
// one. The kit builders own one of these for the length of an AddMechanicals call; the model owns
// everything it adds.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bake/Glb.h"

namespace bake::cars::kits {

/// Where a node sits and which way its axes point; scale is uniform.
struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float scale = 1;
};

/// `local` seen from the space `parent` sits in.
Pose Compose(const Pose& parent, const Pose& local);
Pose Inverse(const Pose& pose);
Mat4 ToMatrix(const Pose& pose);

class KitBuilder {
public:
    KitBuilder(Model& model, int root);

    /// Stores a mesh; every primitive gets its second UV set packed.
    int AddMesh(const std::string& name, std::vector<Primitive> primitives);
    int AddMesh(const std::string& name, Mesh mesh, int material);
    /// The mirror image of a mesh in its own z (made once per mesh).
    int Mirrored(int mesh);

    /// Adds a node whose pose is given in car space; its pose relative to `parent` is worked out.
    int Place(const std::string& name, int parent, const Pose& carPose, int mesh = -1);
    /// Adds a node by its pose relative to `parent`.
    int Attach(const std::string& name, int parent, const Pose& localPose, int mesh = -1);

    /// Leaves a node switched off in the model until a step switches it on.
    void SwitchOff(int node) { model_.nodes.at(static_cast<size_t>(node)).active = false; }

    /// A node's pose in car space: the frame of the root the builder was given.
    const Pose& CarPose(int node) const { return carPoses_.at(node); }

    /// The car-space box round what the builder's node of that name and its children show; false when
    /// there is no such node or it shows nothing.
    bool CarBounds(const std::string& name, Vec3& lo, Vec3& hi) const;

private:
    Model& model_;
    std::map<int, Pose> carPoses_;
    std::map<int, int> mirrored_;
};

/// One wheel corner of the car. Parts are described in the corner's own space, which for the left-hand
/// side is car space moved to the wheel centre (x outwards, y up, z towards the tail). On the right-hand
/// side the same description is mirrored in x: poses and meshes come out as the mirror image, so the
/// two sides of the car match, while every node's frame stays a proper rotation.
class Corner {
public:
    Corner(KitBuilder& builder, Vec3 leftWheelCentre, bool right);

    bool IsRight() const { return right_; }

    /// The car-space pose of a pose given in corner space.
    Pose ToCar(const Pose& cornerPose) const;
    Vec3 ToCar(Vec3 cornerPoint) const;

    /// Adds a node by its corner-space pose; `sharedMesh` is a left-side mesh in the node's own frame,
    /// mirrored once for all right-side nodes that show it.
    int Add(const std::string& name, int parent, const Pose& cornerPose, int sharedMesh = -1);
    /// Stores a mesh described as on the left side for this corner alone (mirrored here on the right).
    int OwnMesh(const std::string& name, std::vector<Primitive> primitives);
    int OwnMesh(const std::string& name, Mesh mesh, int material);
    /// Adds a node that shows a mesh from OwnMesh.
    int AddOwn(const std::string& name, int parent, const Pose& cornerPose, int ownMesh);

private:
    KitBuilder& builder_;
    Vec3 leftCentre_;
    bool right_;
};

/// Primitives from (mesh, material) pairs, the meshes moved in; empty meshes are left out.
std::vector<Primitive> Primitives(std::initializer_list<std::pair<Mesh*, int>> parts);

/// A mesh described in some space, re-expressed in the frame of a node posed in that space.
Mesh InFrame(Mesh mesh, const Pose& frame);

}  // namespace bake::cars::kits
