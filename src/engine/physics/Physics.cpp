/*
 * Keeps scene colliders and physics bodies matched one to one. Enabling a collider only queues it;
 * the next step or ray cast turns the queue into bodies, reading the fields as they are then. A
 * step first pushes poses changed by code into the bodies, then advances the world, then writes
 * awake dynamic bodies back to their transforms. The transform version stored in each collider
 * tells the two directions apart.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

namespace engine {

namespace {
// Slot goes in the high half and generation in the low half: slot 3, generation 7 becomes
// 0x0000000300000007. UnpackRef must mirror this layout.
uint64_t PackRef(SlotRef ref) {
    return (uint64_t(ref.slot) << 32) | ref.generation;
}
SlotRef UnpackRef(uint64_t v) {
    return {uint32_t(v >> 32), uint32_t(v & 0xFFFFFFFFu)};
}

// Shapes are centred on their body, so the body sits at the collider's centre rather than at the
// object's origin. Simulate undoes this offset when it writes poses back.
Vec3 BodyPosition(const Collider& c) {
    const Transform& t = c.transform();
    return t.TransformPoint(c.center);
}
}  // namespace

PhysicsSystem::PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (auto* s = world.GetSystem<PhysicsSystem>()) {
        return *s;
    }
    return world.AddSystem<PhysicsSystem>();
}

// Gives null when the reference resolves to nothing or to a component that is not a collider, so
// callers must check.
Collider* PhysicsSystem::FromUserData(uint64_t data) const {
    return dynamic_cast<Collider*>(World::Current()->ResolveComponent(UnpackRef(data)));
}

void PhysicsSystem::AddBody(Collider& c) {
    // A collider queued twice still gets a single body.
    if (!c.body_.IsNull()) {
        return;
    }
    BodyDesc desc;
    desc.shape = c.Shape();
    Rigidbody* rb = c.attachedRigidbody();
    // A disabled Rigidbody counts as none, which is why enabling or disabling one refreshes the
    // collider to have its body rebuilt.
    if (rb && rb->IsActiveAndEnabled()) {
        desc.type = rb->isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
        desc.mass = rb->mass;
        desc.useGravity = rb->useGravity;
        if (desc.type == BodyType::Dynamic && std::holds_alternative<TriangleMeshShape>(desc.shape)) {
            desc.type = BodyType::Kinematic;  // arbitrary triangles cannot fall
        }
    } else {
        desc.type = BodyType::Static;
    }
    const Transform& t = c.transform();
    desc.position = BodyPosition(c);
    desc.rotation = t.rotation();
    desc.scale = t.lossyScale();
    // Keeps the layer within the 32 bits of a mask: 40 becomes 31 and -1 becomes 0.
    desc.layer = uint32_t(std::clamp(c.object().layer, 0, 31));
    desc.userData = PackRef(c.handle().ref());
    c.body_ = world_.AddBody(desc);
    // The body was just made from this pose, so the next step need not send it again.
    c.poseVersion_ = t.version();
    colliders_.emplace_back(&c);
}

void PhysicsSystem::Enlist(Collider& c) {
    pending_.emplace_back(&c);
}

void PhysicsSystem::CreatePending() {
    // Takes the queue away before walking it, so anything enlisted meanwhile lands in a fresh list
    // instead of disturbing the loop.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& h : pending) {
        if (Collider* c = h.Get(); c && c->IsActiveAndEnabled()) {
            AddBody(*c);
        }
    }
}

void PhysicsSystem::RemoveBody(Collider& c) {
    // A collider disabled before its body was made must leave the queue too.
    std::erase_if(pending_, [&](const Handle<Collider>& h) { return h.Get() == &c; });
    if (!c.body_.IsNull() && world_.Contains(c.body_)) {
        world_.RemoveBody(c.body_);
    }
    // Back to a null id, without which AddBody would return early when the collider is enabled
    // again.
    c.body_ = {};
    std::erase_if(colliders_, [&](const Handle<Collider>& h) { return h.Get() == &c || !h; });
}

void PhysicsSystem::Simulate(World& world) {
    CreatePending();
    // Objects moved by code since the last step carry their bodies along.
    for (auto& h : colliders_) {
        Collider* c = h.Get();
        if (!c || c->body_.IsNull() || c->transform().version() == c->poseVersion_) {
            continue;
        }
        world_.SetPose(c->body_, BodyPosition(*c), c->transform().rotation());
        world_.SetScale(c->body_, c->transform().lossyScale());
        c->poseVersion_ = c->transform().version();
    }
    world_.Step(world.time().deltaTime);
    for (auto& h : colliders_) {
        Collider* c = h.Get();
        // Static and kinematic bodies follow their objects, so nothing is read back from them; a
        // sleeping body has not moved.
        if (!c || c->body_.IsNull() || world_.GetType(c->body_) != BodyType::Dynamic ||
            world_.IsSleeping(c->body_)) {
            continue;
        }
        Pose pose = world_.GetPose(c->body_);
        Transform& t = c->transform();
        t.SetRotation(pose.rotation);
        // Removes the rotated, scaled centre offset: unrotated, with center (0, 1, 0), scale 2 and
        // the body at y = 5, the object goes to y = 3.
        t.SetPosition(pose.position - pose.rotation * (c->center * t.lossyScale()));
        // Recorded after both setters, otherwise the next step would take this write for a move by
        // code and push it back to the body.
        c->poseVersion_ = t.version();
    }
    std::erase_if(colliders_, [](const Handle<Collider>& h) { return !h; });
}

// Returns the first accepted hit, so it is the nearest only as long as the world lists hits in
// order of distance.
std::optional<PhysicsHit> PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t mask) {
    for (auto& hit : RaycastAll(origin, direction, maxDistance, mask)) {
        return hit;
    }
    return std::nullopt;
}

std::vector<PhysicsHit> PhysicsSystem::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                  uint32_t mask) {
    // Lets the ray hit colliders enabled since the last step.
    CreatePending();
    std::vector<PhysicsHit> out;
    for (auto& hit : world_.RaycastAll(origin, direction, maxDistance, mask)) {
        if (Collider* c = FromUserData(hit.userData); c && c->IsActiveAndEnabled()) {
            out.push_back({c, hit.point, hit.normal, hit.distance});
        }
    }
    return out;
}

Rigidbody* Collider::attachedRigidbody() const {
    return object().GetComponent<Rigidbody>();
}

void Collider::OnEnable() {
    PhysicsSystem::Of(World()).Enlist(*this);
}

void Collider::OnDisable() {
    PhysicsSystem::Of(World()).RemoveBody(*this);
}

void Collider::Refresh() {
    if (IsActiveAndEnabled()) {
        auto& system = PhysicsSystem::Of(World());
        // Removing first also drops an entry still in the queue, so the collider is listed once.
        // The replacement body starts from a fresh BodyDesc, which carries no velocity.
        system.RemoveBody(*this);
        system.Enlist(*this);
    }
}

// Turns the shape into a local half size, then encloses its eight transformed corners. A unit cube
// turned 45 degrees about z gets extents of about (0.707, 0.707, 0.5). Meshes and hulls without
// points keep the default half size of 0.5.
Bounds Collider::bounds() const {
    // The corners of a box around the shape, carried into world space.
    Vec3 half{0.5f};
    ColliderShape shape = Shape();
    if (auto* b = std::get_if<BoxShape>(&shape)) {
        half = b->halfExtents;
    } else if (auto* s = std::get_if<SphereShape>(&shape)) {
        half = Vec3(s->radius);
    } else if (auto* cap = std::get_if<CapsuleShape>(&shape)) {
        half = Vec3(cap->radius);
        // Overwrites the radius along the capsule's axis, since height already includes the caps.
        half[int(cap->axis)] = cap->height * 0.5f;
    } else if (auto* m = std::get_if<TriangleMeshShape>(&shape); m && !m->positions.empty()) {
        Vec3 lo(1e30f), hi(-1e30f);
        for (auto& p : m->positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        half = (hi - lo) * 0.5f;
    } else if (auto* h = std::get_if<ConvexHullShape>(&shape); h && !h->points.empty()) {
        Vec3 lo(1e30f), hi(-1e30f);
        for (auto& p : h->points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        half = (hi - lo) * 0.5f;
    }
    const Mat4& m = transform().localToWorldMatrix();
    Vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        Vec3 corner =
            center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        Vec3 w = Vec3(m * Vec4(corner, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Returned by value, so each call copies the vertex data, including the call made by bounds(). A
// convex hull ignores the indices.
ColliderShape MeshCollider::Shape() const {
    if (convex) {
        return ConvexHullShape{positions};
    }
    return TriangleMeshShape{positions, indices};
}

void Rigidbody::OnEnable() {
    if (Collider* c = collider()) {
        c->Refresh();
    }
}

void Rigidbody::OnDisable() {
    if (Collider* c = collider()) {
        c->Refresh();
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    // Without a body yet, only the field changes, and AddBody reads it when the body is made.
    if (Collider* c = collider(); c && !c->body_.IsNull()) {
        PhysicsSystem::Of(World()).physics().SetKinematic(c->body_, kinematic);
    }
}

void Rigidbody::SetUseGravity(bool gravity) {
    useGravity = gravity;
    if (Collider* c = collider(); c && !c->body_.IsNull()) {
        PhysicsSystem::Of(World()).physics().SetGravityEnabled(c->body_, gravity);
    }
}

// Zero while there is no collider or its body is still pending.
Vec3 Rigidbody::velocity() const {
    Collider* c = collider();
    return c && !c->body_.IsNull() ? PhysicsSystem::Of(World()).physics().GetLinearVelocity(c->body_)
                                   : Vec3(0);
}

// Has no effect before the body exists, because no field keeps the value for later.
void Rigidbody::SetVelocity(Vec3 v) {
    if (Collider* c = collider(); c && !c->body_.IsNull()) {
        PhysicsSystem::Of(World()).physics().SetLinearVelocity(c->body_, v);
    }
}

void Rigidbody::AddImpulse(Vec3 impulse) {
    if (Collider* c = collider(); c && !c->body_.IsNull()) {
        // Passes the object's position, which differs from the body's own position when the
        // collider's center is not zero.
        PhysicsSystem::Of(World()).physics().ApplyImpulse(c->body_, impulse, c->transform().position());
    }
}

}  // namespace engine
