// Plain data that goes in and out of the physics world: collider shapes, body descriptions, body ids
// and ray-cast hits. Nothing here depends on the physics library, so components and game code can
// hold these freely.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

namespace engine {

/// A box with the given half size along each local axis, centred on the body.
struct BoxShape {
    Vec3 halfExtents{0.5f};
};

struct SphereShape {
    float radius = 0.5f;
};

/// A capsule centred on the body. `height` is the full length, caps included, along `axis`.
struct CapsuleShape {
    enum class Axis { X, Y, Z };
    float radius = 0.5f;
    float height = 2.f;
    Axis axis = Axis::Y;
};

/// The convex hull of a cloud of local points. Suits small dynamic parts such as bolts and nuts.
struct ConvexHullShape {
    std::vector<Vec3> points{};
};

/// An arbitrary triangle mesh in local space. Static or kinematic bodies only.
struct TriangleMeshShape {
    std::vector<Vec3> positions{};
    std::vector<uint32_t> indices{};  // three per triangle
};

using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape, ConvexHullShape, TriangleMeshShape>;

enum class BodyType {
    Static,     // never moves on its own; may be placed with SetPose
    Dynamic,    // moved by gravity, contacts and impulses
    Kinematic,  // moved only by SetPose, pushes dynamic bodies out of its way
};

/// Layers are 0..31; a mask has bit n set for layer n.
inline constexpr uint32_t kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr uint32_t LayerBit(uint32_t layer) {
    return 1u << layer;
}

/// Everything needed to create a body.
struct BodyDesc {
    ColliderShape shape = BoxShape{};
    BodyType type = BodyType::Static;
    float mass = 1.f;  // dynamic bodies only
    bool useGravity = true;
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{1.f};  // spheres take scale.x only
    uint32_t layer = 0;
    float friction = 0.5f;
    float restitution = 0.f;
    float rollingFriction = 0.01f;  // without it a lying capsule or a ball never stops rolling
    float linearDamping = 0.f;
    float angularDamping = 0.05f;
    /// Opaque to the world; lets the owner map a body or a ray hit back to whatever created it.
    uint64_t userData = 0;
};

/// A checked id of a body: slot and generation. It stays a valid value after the body is removed;
/// the world then reports it as gone.
struct BodyId {
    uint32_t slot = std::numeric_limits<uint32_t>::max();
    uint32_t generation = 0;

    bool IsNull() const { return slot == std::numeric_limits<uint32_t>::max(); }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

/// A position and an orientation in world space, without scale.
struct Pose {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};

    Mat4 Matrix() const {
        Mat4 m = glm::mat4_cast(rotation);
        m[3] = Vec4(position, 1.f);
        return m;
    }
};

struct RaycastHit {
    BodyId body;
    uint64_t userData = 0;  // the body's user data, copied for convenience
    Vec3 point{0.f};
    Vec3 normal{0.f};  // unit length, facing the ray's origin
    float distance = 0.f;
};

}  // namespace engine
