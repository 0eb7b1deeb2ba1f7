/*
 * Builds a car's node tree from poses given in car space, storing each as a pose relative to its
 * parent. The builder keeps the car-space pose of the root and of each node it attaches, so a
 * parent has to be registered before anything can be placed under it. Corner sits on top: it turns
 * corner poses into car poses and, on the right, pairs a proper rotation with a mesh flipped in
 * its own z, which together give the x mirror image.
 */
#include "bake/cars/kits/KitBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

namespace bake::cars::kits {
namespace {

// A mirror in x seen from either side: the left corner's frame turned into the right corner's.
const glm::mat3 kMirrorX(-1, 0, 0, 0, 1, 0, 0, 0, 1);
// Flipping z on the mesh side makes the determinant of kMirrorX * R * kMirrorZ positive again, so
// the product is a rotation a quaternion can hold; one mirror alone is not.
const glm::mat3 kMirrorZ(1, 0, 0, 0, 1, 0, 0, 0, -1);

}  // namespace

// The parent's scale and rotation act on the local position before its own offset is added: a
// parent at (1, 0, 0) with scale 2 takes a local (0, 1, 0) to (1, 2, 0).
Pose Compose(const Pose& parent, const Pose& local) {
    return {parent.position + parent.rotation * (parent.scale * local.position),
            glm::normalize(parent.rotation * local.rotation), parent.scale * local.scale};
}

// The conjugate undoes the rotation only for a unit quaternion, and scale must not be zero.
// Position (4, 0, 0) at scale 2 inverts to (-2, 0, 0) at 0.5, and composing the two lands on the
// origin.
Pose Inverse(const Pose& pose) {
    const Quat back = glm::conjugate(pose.rotation);
    return {-(back * pose.position) / pose.scale, back, 1 / pose.scale};
}

Mat4 ToMatrix(const Pose& pose) {
    return glm::translate(Mat4(1), pose.position) * glm::mat4_cast(pose.rotation) *
           glm::scale(Mat4(1), Vec3(pose.scale));
}

std::vector<Primitive> Primitives(std::initializer_list<std::pair<Mesh*, int>> parts) {
    std::vector<Primitive> primitives;
    for (auto [mesh, material] : parts) {
        if (!mesh->indices.empty()) {
            primitives.push_back({std::move(*mesh), material});
        }
    }
    return primitives;
}

// Works on its own copy; a node posed at `frame` puts the vertices back where they were described.
Mesh InFrame(Mesh mesh, const Pose& frame) {
    Transform(mesh, ToMatrix(Inverse(frame)));
    return mesh;
}

KitBuilder::KitBuilder(Model& model, int root) : model_(model) {
    carPoses_[root] = Pose{};
}

int KitBuilder::AddMesh(const std::string& name, std::vector<Primitive> primitives) {
    for (Primitive& primitive : primitives) {
        PackSecondUv(primitive.mesh, 0.01f);
    }
    model_.meshes.push_back({name, std::move(primitives)});
    return static_cast<int>(model_.meshes.size() - 1);
}

int KitBuilder::AddMesh(const std::string& name, Mesh mesh, int material) {
    std::vector<Primitive> primitives;
    primitives.push_back({std::move(mesh), material});
    return AddMesh(name, std::move(primitives));
}

// When this returns false, lo and hi are left at their inverted start values, so check the result
// before using them. The active flag is not looked at: switched-off nodes count too.
bool KitBuilder::CarBounds(const std::string& name, Vec3& lo, Vec3& hi) const {
    lo = Vec3(1e9f);
    hi = Vec3(-1e9f);
    bool any = false;
    auto gather = [&](auto&& self, int node) -> void {
        const ModelNode& n = model_.nodes.at(static_cast<size_t>(node));
        auto pose = carPoses_.find(node);
        // A node without a recorded car pose adds no points itself, but its children are still
        // visited.
        if (n.mesh >= 0 && pose != carPoses_.end()) {
            const Mat4 toCar = ToMatrix(pose->second);
            for (const Primitive& primitive : model_.meshes.at(static_cast<size_t>(n.mesh)).primitives) {
                for (const Vec3& p : primitive.mesh.positions) {
                    const Vec3 at(toCar * engine::Vec4(p, 1));
                    lo = glm::min(lo, at);
                    hi = glm::max(hi, at);
                    any = true;
                }
            }
        }
        for (int child : n.children) {
            self(self, child);
        }
    };
    // The map runs in ascending node index, so of several nodes sharing a name the lowest index is
    // taken, even if it shows nothing.
    for (const auto& [node, pose] : carPoses_) {
        if (model_.nodes.at(static_cast<size_t>(node)).name == name) {
            gather(gather, node);
            break;
        }
    }
    return any;
}

// A negative index means no mesh and passes straight through, so Corner::Add works for bare nodes
// too.
int KitBuilder::Mirrored(int mesh) {
    if (mesh < 0) {
        return mesh;
    }
    auto found = mirrored_.find(mesh);
    if (found != mirrored_.end()) {
        return found->second;
    }
    // Copied by value because the push_back below may reallocate the list the original lives in.
    ModelMesh copy = model_.meshes.at(static_cast<size_t>(mesh));
    copy.name += " (mirrored)";
    for (Primitive& primitive : copy.primitives) {
        Transform(primitive.mesh, glm::scale(Mat4(1), Vec3(1, 1, -1)));
    }
    model_.meshes.push_back(std::move(copy));
    const int index = static_cast<int>(model_.meshes.size() - 1);
    mirrored_[mesh] = index;
    return index;
}

// Throws std::out_of_range when `parent` is neither the root nor a node this builder attached.
int KitBuilder::Place(const std::string& name, int parent, const Pose& carPose, int mesh) {
    return Attach(name, parent, Compose(Inverse(carPoses_.at(parent)), carPose), mesh);
}

int KitBuilder::Attach(const std::string& name, int parent, const Pose& localPose, int mesh) {
    ModelNode node{.name = name,
                   .position = localPose.position,
                   .rotation = glm::normalize(localPose.rotation),
                   .scale = Vec3(localPose.scale),
                   .mesh = mesh};
    model_.nodes.push_back(std::move(node));
    const int index = static_cast<int>(model_.nodes.size() - 1);
    model_.nodes.at(static_cast<size_t>(parent)).children.push_back(index);
    // Recording the car pose here is what lets the new node act as a parent later.
    carPoses_[index] = Compose(carPoses_.at(parent), localPose);
    return index;
}

Corner::Corner(KitBuilder& builder, Vec3 leftWheelCentre, bool right)
    : builder_(builder), leftCentre_(leftWheelCentre), right_(right) {}

Vec3 Corner::ToCar(Vec3 cornerPoint) const {
    const Vec3 left = leftCentre_ + cornerPoint;
    return right_ ? kMirrorX * left : left;
}

Pose Corner::ToCar(const Pose& cornerPose) const {
    if (!right_) {
        return {leftCentre_ + cornerPose.position, cornerPose.rotation, cornerPose.scale};
    }
    // An unrotated pose becomes a half turn about y: mesh point (1, 0, 1) is flipped to (1, 0,
    // -1), then turned to (-1, 0, 1), its mirror in x.
    const glm::mat3 turned = kMirrorX * glm::mat3_cast(cornerPose.rotation) * kMirrorZ;
    return {ToCar(cornerPose.position), glm::normalize(glm::quat_cast(turned)), cornerPose.scale};
}

int Corner::Add(const std::string& name, int parent, const Pose& cornerPose, int sharedMesh) {
    return builder_.Place(name, parent, ToCar(cornerPose),
                          right_ ? builder_.Mirrored(sharedMesh) : sharedMesh);
}

// The flip comes before AddMesh, so the second UV set is packed on the final shape.
int Corner::OwnMesh(const std::string& name, std::vector<Primitive> primitives) {
    if (right_) {
        for (Primitive& primitive : primitives) {
            Transform(primitive.mesh, glm::scale(Mat4(1), Vec3(1, 1, -1)));
        }
    }
    return builder_.AddMesh(name, std::move(primitives));
}

int Corner::OwnMesh(const std::string& name, Mesh mesh, int material) {
    std::vector<Primitive> primitives;
    primitives.push_back({std::move(mesh), material});
    return OwnMesh(name, std::move(primitives));
}

// Skips Mirrored, since OwnMesh has already flipped the mesh for a right-hand corner; a second
// flip would undo it.
int Corner::AddOwn(const std::string& name, int parent, const Pose& cornerPose, int ownMesh) {
    return builder_.Place(name, parent, ToCar(cornerPose), ownMesh);
}

}  // namespace bake::cars::kits
