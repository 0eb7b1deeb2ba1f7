// The rigid-body world: colliders, dynamic, kinematic and static bodies, fixed-step simulation and
// ray casts filtered by layer. The scene owns one world and wraps bodies in thin components that
// keep a BodyId and map hits back through the body's user data.
//
// Bodies are addressed by checked ids. Using the id of a removed body throws std::invalid_argument;
// removing it again does nothing. A body may be added or removed at any time, including from inside
// ForEachBody. Everything runs on the calling thread and is deterministic for the same sequence of
// calls.
//
// Dynamic bodies down to bolt size rest reliably on boxes, spheres, capsules and hulls. Triangle
// meshes have no thickness: a small part that lands on the edge between two triangles can still
// slip through, so floors and benches that catch dropped parts should carry box colliders.
#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class PhysicsWorld {
public:
    struct Settings {
        Vec3 gravity{0.f, -9.81f, 0.f};
        float fixedStep = 1.f / 60.f;
        /// Sub-steps run per Step call at most; time beyond that is dropped rather than owed.
        int maxSubSteps = 8;
    };

    /// Rays are cut at this length; an infinite maxDistance means "this far".
    static constexpr float kFarDistance = 10000.f;

    PhysicsWorld();
    explicit PhysicsWorld(const Settings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Throws std::invalid_argument for a shape the body type cannot carry (a dynamic triangle mesh),
    /// an empty or out-of-range mesh, a non-positive dynamic mass or a layer above 31.
    BodyId AddBody(const BodyDesc& desc);
    /// Returns false when the body was already gone.
    bool RemoveBody(BodyId id);
    bool Contains(BodyId id) const;
    std::size_t BodyCount() const;
    /// Visits the bodies that exist when the call starts; a body removed on the way is skipped and a
    /// body added on the way is not visited.
    void ForEachBody(const std::function<void(BodyId)>& visit) const;

    Pose GetPose(BodyId id) const;
    /// Teleports the body. A kinematic body moved this way between steps sweeps dynamic ones along.
    void SetPose(BodyId id, Vec3 position, Quat rotation);
    void SetScale(BodyId id, Vec3 scale);

    Vec3 GetLinearVelocity(BodyId id) const;
    void SetLinearVelocity(BodyId id, Vec3 velocity);
    Vec3 GetAngularVelocity(BodyId id) const;  // radians per second
    void SetAngularVelocity(BodyId id, Vec3 velocity);
    void ApplyImpulse(BodyId id, Vec3 impulse, Vec3 worldPoint);

    BodyType GetType(BodyId id) const;
    /// Switches a dynamic body to kinematic and back; static bodies throw.
    void SetKinematic(BodyId id, bool kinematic);
    void SetGravityEnabled(BodyId id, bool enabled);
    /// A disabled body stays in the world's books but neither collides nor is hit by rays.
    void SetEnabled(BodyId id, bool enabled);
    bool IsEnabled(BodyId id) const;
    /// True once a dynamic body has come to rest and the simulation has put it to sleep.
    bool IsSleeping(BodyId id) const;

    uint32_t GetLayer(BodyId id) const;
    void SetLayer(BodyId id, uint32_t layer);
    uint64_t GetUserData(BodyId id) const;
    void SetUserData(BodyId id, uint64_t userData);

    /// Whether bodies of the two layers collide with each other (all pairs do at first). Rays ignore it.
    void SetLayersCollide(uint32_t a, uint32_t b, bool collide);
    bool LayersCollide(uint32_t a, uint32_t b) const;

    Vec3 GetGravity() const;
    void SetGravity(Vec3 gravity);

    /// Advances by dt in fixed sub-steps, carrying the remainder to the next call. Returns the number
    /// of sub-steps run. Poses read afterwards are those of the last sub-step.
    int Step(float dt);

    /// The nearest enabled body on layers in layerMask that the ray meets within maxDistance. The
    /// direction need not be unit length; a zero direction hits nothing. A ray that starts inside a
    /// convex collider does not hit that collider.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kFarDistance,
                                      uint32_t layerMask = kAllLayers) const;
    /// Every such body once, at its nearest hit, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kFarDistance,
                                       uint32_t layerMask = kAllLayers) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
