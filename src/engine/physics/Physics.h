// Physics in the object tree: colliders and rigid bodies as components over the physics world.
//
// Each collider is one body. With a `Rigidbody` on the same object the body is dynamic (or kinematic)
// and the physics step moves the object; without one it is static, and follows its object when the
// object is moved by code. Triggers are hit by ray casts like any collider.
#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

#include <functional>
#include <optional>

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0};

    /// The shape in the object's local space, before its scale.
    virtual ColliderShape Shape() const = 0;
    Rigidbody* attachedRigidbody() const;
    BodyId body() const { return body_; }
    /// World-space box around the shape.
    Bounds bounds() const;
    /// Re-reads the shape and the pose (after code changed `center` or a size).
    void Refresh();

protected:
    Collider() = default;
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    BodyId body_;
    uint64_t poseVersion_ = 0;  // the transform version last written to or read from the body
};

class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
public:
    Vec3 size{1};
    ColliderShape Shape() const override { return BoxShape{size * 0.5f}; }
};

class SphereCollider final : public ComponentOf<SphereCollider, Collider> {
public:
    float radius = 0.5f;
    ColliderShape Shape() const override { return SphereShape{radius}; }
};

class CapsuleCollider final : public ComponentOf<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2;
    CapsuleShape::Axis direction = CapsuleShape::Axis::Y;
    ColliderShape Shape() const override { return CapsuleShape{radius, height, direction}; }
};

/// A collider of arbitrary triangles, or of their convex hull (for moving parts).
class MeshCollider final : public ComponentOf<MeshCollider, Collider> {
public:
    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;
    bool convex = false;
    ColliderShape Shape() const override;
};

class Rigidbody final : public ComponentOf<Rigidbody> {
public:
    float mass = 1;
    bool useGravity = true;
    bool isKinematic = false;

    void SetKinematic(bool kinematic);
    void SetUseGravity(bool gravity);
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    void AddImpulse(Vec3 impulse);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Collider* collider() const { return object().GetComponent<Collider>(); }
};

struct PhysicsHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

/// Steps the physics world in the frame's physics phase and keeps bodies and objects in step.
class PhysicsSystem final : public WorldSystem {
public:
    PhysicsSystem();
    PhysicsWorld& physics() { return world_; }

    std::optional<PhysicsHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                                      uint32_t layerMask = kAllLayers);
    std::vector<PhysicsHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                                       uint32_t layerMask = kAllLayers);

    void Simulate(World& world) override;
    int Order() const override { return -10; }

    /// The system of the current world, created on first use.
    static PhysicsSystem& Of(World& world);

private:
    friend class Collider;
    friend class Rigidbody;
    // Bodies are made at the next step or query, so that fields set after AddComponent count.
    void Enlist(Collider& collider);
    void AddBody(Collider& collider);
    void RemoveBody(Collider& collider);
    void CreatePending();
    Collider* FromUserData(uint64_t data) const;

    PhysicsWorld world_;
    std::vector<Handle<Collider>> colliders_;
    std::vector<Handle<Collider>> pending_;
};

}  // namespace engine
