/*
 * Wraps a Bullet dynamics world behind ids made of a slot index and a generation, so that an id
 * kept after its body was removed is recognised and refused. Adding a body builds the collision
 * shape, scales it, derives mass and swept-test values from the scaled shape, inserts it and only
 * then sets its gravity; later changes repeat the parts of that chain they affect. The engine's
 * own record of type, layer, gravity and enabled state lives beside each Bullet body, because
 * Bullet forgets the filter and resets gravity when a body is taken out and put back. Stepping
 * spends an accumulator in fixed slices, and ray casts turn Bullet's fractions back into
 * distances.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
// Bullet's constructor takes w last while Quat's takes it first, so the components are reordered
// here and must not be copied straight across.
Quat FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// Bullet's default margin of 4 cm is larger than the bolts and nuts we drop. Hulls are shrunk by a
// thin margin that the collision code then adds back, so their surface stays where the points are.
constexpr float kHullMargin = 0.002f;
constexpr float kMaxBoxMargin = 0.04f;
// Bullet's box-against-triangle contact loses boxes this thin; as hulls they rest reliably.
constexpr float kSmallBox = 0.05f;
// Bullet derives contact tolerances from a hull's cached bounds. Caching them with its default skin
// keeps the contacts of bolt-sized hulls alive from one step to the next.
constexpr float kHullBoundsSkin = 0.04f;
// Triangles have no thickness, so a small body that sinks a few millimetres into one in a step can
// end up behind it. A thin skin catches most of them; bodies rest this far above a mesh.
constexpr float kMeshMargin = 0.005f;

// Callers run these checks before they touch the world, so a refused AddBody leaves no slot taken
// and no body half inserted.
void Require(bool condition, const char* message) {
    if (!condition) {
        throw std::invalid_argument(message);
    }
}

// Bodies live on the heap and never move, because Bullet's user pointer and the mesh interface
// hold addresses into them while the slot vector is free to grow.
struct Body {
    BodyId id;
    BodyType type = BodyType::Static;
    float mass = 0.f;
    bool useGravity = true;
    bool enabled = true;
    uint32_t layer = 0;
    uint64_t userData = 0;
    // Set when the shape really is a btBoxShape; a small box built as a hull leaves it false, so
    // ApplyScale never casts a hull to a box.
    bool isBox = false;
    // A mesh collider reads its triangles from these, so they live as long as the shape.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btCollisionShape> shape;
    // Declared last so that it is destroyed first: the rigid body goes before its shape, the shape
    // before the mesh interface, and the interface before the arrays it points into.
    std::unique_ptr<btRigidBody> rigid;
};

// A slot outlives its bodies. The generation goes up with each removal, so after body {3, 0} is
// removed the slot's next body is {3, 1} and the old id no longer matches.
struct Slot {
    uint32_t generation = 0;
    std::unique_ptr<Body> body;
};

std::unique_ptr<btCollisionShape> MakeHull(const std::vector<Vec3>& points) {
    Require(!points.empty(), "convex hull collider needs points");
    auto shape = std::make_unique<btConvexHullShape>();
    btConvexHullComputer computer;
    // The last argument limits the shrink to a fifth of the hull's inner radius. A part with an
    // inner radius of 5 mm is shrunk by 1 mm rather than 2, and the returned amount, not the
    // requested one, becomes the margin so that the two cancel out.
    float shrunk =
        computer.compute(&points[0].x, sizeof(Vec3), static_cast<int>(points.size()), kHullMargin, 0.2f);
    if (shrunk > 0 && computer.vertices.size() >= 4) {
        for (int i = 0; i < computer.vertices.size(); ++i) {
            shape->addPoint(computer.vertices[i], false);
        }
        shape->setMargin(shrunk);
    } else {  // flat or degenerate: keep the points and accept a thin skin
        for (Vec3 p : points) {
            shape->addPoint(ToBt(p), false);
        }
        shape->setMargin(kHullMargin);
    }
    return shape;  // bounds are cached when the scale is applied
}

// Builds the shape unscaled; the scale only helps to choose between box and hull here, and
// ApplyScale applies it afterwards. For a mesh it also fills the body's triangle arrays, so the
// body passed in must be the one that will own the shape.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& collider, Vec3 scale, Body& body) {
    struct Maker {
        Vec3 scale;
        Body& body;
        std::unique_ptr<btCollisionShape> operator()(const BoxShape& box) const {
            Vec3 h = box.halfExtents;
            Require(h.x > 0 && h.y > 0 && h.z > 0, "box collider needs a positive size");
            Vec3 scaled = h * glm::abs(scale);
            // The test uses half extents after scaling: 0.5 x 0.5 x 0.02 at scale 1 becomes a
            // hull, while at scale 3 the thin side is 0.06 and it stays a box. The choice is made
            // once, when the body is added.
            if (std::min({scaled.x, scaled.y, scaled.z}) < kSmallBox) {
                std::vector<Vec3> corners;
                corners.reserve(8);
                for (int i = 0; i < 8; ++i) {
                    // Each bit of i picks the sign on one axis, so i = 5 (binary 101) gives +x,
                    // -y, +z. The corners stay unscaled because the hull is scaled later like
                    // every other shape.
                    corners.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
                }
                return MakeHull(corners);
            }
            body.isBox = true;
            return std::make_unique<btBoxShape>(ToBt(h));
        }
        std::unique_ptr<btCollisionShape> operator()(const SphereShape& sphere) const {
            Require(sphere.radius > 0, "sphere collider needs a positive radius");
            return std::make_unique<btSphereShape>(sphere.radius);
        }
        std::unique_ptr<btCollisionShape> operator()(const CapsuleShape& capsule) const {
            Require(capsule.radius > 0, "capsule collider needs a positive radius");
            // The height includes both round caps, while Bullet wants only the distance between
            // the cap centres. Height 2 with radius 0.5 gives 1; height 0.6 with the same radius
            // would give -0.4 and is raised to 0, which leaves a sphere.
            float cylinder = std::max(capsule.height - 2.f * capsule.radius, 0.f);
            switch (capsule.axis) {
                case CapsuleShape::Axis::X:
                    return std::make_unique<btCapsuleShapeX>(capsule.radius, cylinder);
                case CapsuleShape::Axis::Z:
                    return std::make_unique<btCapsuleShapeZ>(capsule.radius, cylinder);
                case CapsuleShape::Axis::Y:
                    break;
            }
            return std::make_unique<btCapsuleShape>(capsule.radius, cylinder);
        }
        std::unique_ptr<btCollisionShape> operator()(const ConvexHullShape& hull) const {
            return MakeHull(hull.points);
        }
        std::unique_ptr<btCollisionShape> operator()(const TriangleMeshShape& mesh) const {
            Require(!mesh.indices.empty() && mesh.indices.size() % 3 == 0,
                    "mesh collider needs whole triangles");
            // Bullet reads vertices through these indices without checking them, so one that is
            // out of range has to be caught before the shape is built.
            for (uint32_t index : mesh.indices) {
                Require(index < mesh.positions.size(), "mesh collider index out of range");
            }
            for (Vec3 p : mesh.positions) {
                body.meshVertices.insert(body.meshVertices.end(), {p.x, p.y, p.z});
            }
            body.meshIndices.assign(mesh.indices.begin(), mesh.indices.end());
            // The vertex array stores pointers and strides, not copies, so neither vector may be
            // resized once this is built. Six indices make two triangles, each three ints apart.
            body.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(body.meshIndices.size() / 3), body.meshIndices.data(), 3 * sizeof(int),
                static_cast<int>(mesh.positions.size()), body.meshVertices.data(), 3 * sizeof(btScalar));
            auto shape = std::make_unique<btBvhTriangleMeshShape>(body.meshInterface.get(), true);
            shape->setMargin(kMeshMargin);
            return shape;
        }
    };
    return std::visit(Maker{scale, body}, collider);
}

// Nearest hit on the masked layers only. Rays look at a body's own layer bit and ignore which layers
// it collides with.
struct ClosestOnLayers : btCollisionWorld::ClosestRayResultCallback {
    uint32_t layerMask;
    ClosestOnLayers(const btVector3& from, const btVector3& to, uint32_t mask)
        : ClosestRayResultCallback(from, to), layerMask(mask) {
        // Picks Bullet's GJK cast for rays against convex shapes in place of its default
        // sub-simplex cast. NearestPerBody sets the same flag, so both kinds of query use the same
        // test.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The group was handed to Bullet as a signed int in Insert; casting it back makes this a
        // plain test of unsigned bits.
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) != 0;
    }
};

// One entry per body, at its nearest fraction: a ray through a mesh meets it more than once.
struct NearestPerBody : btCollisionWorld::RayResultCallback {
    struct Entry {
        const btCollisionObject* object;
        btVector3 normal;
        btScalar fraction;
    };
    uint32_t layerMask;
    std::vector<Entry> entries;
    explicit NearestPerBody(uint32_t mask) : layerMask(mask) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        m_collisionObject = object;
        // Bullet reports some normals in the body's own frame. Those are turned by the body's
        // rotation so that entries always hold world-space normals.
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        auto found =
            std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.object == object; });
        // A body hit at fraction 0.7 and then at 0.3 keeps one entry with 0.3 and the normal that
        // belongs to it; hits may arrive in any order.
        if (found == entries.end()) {
            entries.push_back({object, normal, result.m_hitFraction});
        } else if (result.m_hitFraction < found->fraction) {
            *found = {object, normal, result.m_hitFraction};
        }
        // The closest fraction is never lowered from its starting value, so Bullet does not
        // shorten the ray and bodies behind the first hit are still reported.
        return m_closestHitFraction;  // keep going: we want every body
    }
};

}  // namespace

// The world holds pointers to the dispatcher, broadphase, solver and configuration, so these are
// declared before it: they are built first and destroyed after it.
struct PhysicsWorld::Impl {
    Settings settings;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<Slot> slots;
    // Indices of empty slots, used last in, first out, so the most recently freed slot is filled
    // next.
    std::vector<uint32_t> freeSlots;
    std::size_t bodyCount = 0;
    // One mask per layer with a bit for each layer it collides with. The table is symmetric: bit b
    // of entry a equals bit a of entry b, and SetLayersCollide changes both together.
    std::array<uint32_t, kLayerCount> layerMasks{};
    // Time in seconds that was passed to Step but not yet simulated.
    float accumulator = 0.f;

    explicit Impl(const Settings& s) : settings(s) {
        Require(s.fixedStep > 0 && s.maxSubSteps > 0, "physics needs a positive step");
        layerMasks.fill(kAllLayers);
        // Contacts of small parts would otherwise break after a fraction of a millimetre of separation.
        dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() &
                                      ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
        world.setGravity(ToBt(s.gravity));
        // Bullet's default lets a swept body sink 4 cm before stopping it, more than a bolt is thick.
        world.getDispatchInfo().m_allowedCcdPenetration = 0.0005f;
    }

    // Slots are declared after the world and so are destroyed before it. Without this loop the
    // world's destructor would still visit bodies that no longer exist. Disabled bodies are
    // already out of the world.
    ~Impl() {
        for (Slot& slot : slots) {
            if (slot.body && slot.body->enabled) {
                world.removeRigidBody(slot.body->rigid.get());
            }
        }
    }

    // Checks the range before indexing, then the generation, then that the slot is filled. Const
    // methods can call it too, since the impl pointer does not pass its constness on to what it
    // points at.
    Body& Get(BodyId id) {
        if (id.slot >= slots.size() || slots[id.slot].generation != id.generation || !slots[id.slot].body) {
            throw std::invalid_argument("physics body " + std::to_string(id.slot) + " is gone");
        }
        return *slots[id.slot].body;
    }

    // The group is the body's own layer bit and the mask the layers it meets. Both are fixed at
    // insertion, and for a body that is not static Bullet may also set the world's gravity here,
    // so callers follow this with ApplyGravity.
    void Insert(Body& body) {
        world.addRigidBody(body.rigid.get(), static_cast<int>(LayerBit(body.layer)),
                           static_cast<int>(layerMasks[body.layer]));
    }

    // Refreshes the filter Bullet stored at insertion. A disabled body needs nothing now, because
    // it picks up the current layer and mask when it is enabled and inserted again.
    void Reinsert(Body& body) {
        if (body.enabled) {
            world.removeRigidBody(body.rigid.get());
            Insert(body);
        }
    }

    // Sleeping bodies do not notice that their support moved or vanished, so wake whatever touches it.
    void WakeContacts(const btCollisionObject* object) {
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = manifold->getBody0();
            const btCollisionObject* b = manifold->getBody1();
            if (a == object || b == object) {
                // The forced flag matters because a plain activate skips static and kinematic
                // bodies. A manifold can also exist for a pair that is merely close, so a near
                // neighbour may be woken as well.
                const_cast<btCollisionObject*>(a == object ? b : a)->activate(true);
            }
        }
    }

    // Brings mass, inertia, collision flags, activation and swept-test values in line with the
    // body's type and current shape. It reads the shape's bounds, so it has to run after
    // ApplyScale.
    void ApplyMassProperties(Body& body) {
        btRigidBody& rigid = *body.rigid;
        // Read before setMassProps, which marks a body of zero mass as static by itself. Writing
        // flags built from this copy afterwards keeps a kinematic body from carrying the static
        // bit too.
        int flags = rigid.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (body.type == BodyType::Dynamic) {
            btVector3 inertia(0, 0, 0);
            body.shape->calculateLocalInertia(body.mass, inertia);
            rigid.setMassProps(body.mass, inertia);
            rigid.setCollisionFlags(flags);
            // A body that was kinematic carries DISABLE_DEACTIVATION, which an ordinary state
            // change does not override; without forcing it the body could never fall asleep again.
            rigid.forceActivationState(ACTIVE_TAG);
            // Small fast parts would pass through thin floors between steps without a swept test. The
            // swept sphere is about the largest that fits inside the body.
            btVector3 low, high;
            body.shape->getAabb(btTransform::getIdentity(), low, high);
            btVector3 half = (high - low) * 0.5f;
            float smallest = std::min({half.x(), half.y(), half.z()});
            // A box with half extents 0.1, 0.2 and 0.3 gets the swept test once it moves more than
            // 0.1 in a step, with a sphere of radius 0.09.
            rigid.setCcdMotionThreshold(smallest);
            rigid.setCcdSweptSphereRadius(smallest * 0.9f);
        } else {
            rigid.setMassProps(0.f, btVector3(0, 0, 0));
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            // A zero threshold turns the swept test off, which matters for a body that was dynamic
            // before.
            rigid.setCcdMotionThreshold(0.f);
            if (body.type == BodyType::Kinematic) {
                rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
                // Kinematic bodies stay awake because Bullet derives their velocity only while
                // they are not sleeping.
                rigid.forceActivationState(DISABLE_DEACTIVATION);
            } else {
                rigid.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            }
        }
        // Rebuilds the world-space inverse inertia from the new local values and the present
        // rotation; otherwise torques would still act on the old ones.
        rigid.updateInertiaTensor();
    }

    // The flag keeps Bullet from handing this body the world's gravity on insertion or when that
    // gravity changes, and the vector sets what acts on it now. Both are needed: the flag alone
    // would leave the earlier acceleration in place.
    void ApplyGravity(Body& body) {
        btRigidBody& rigid = *body.rigid;
        if (body.useGravity) {
            rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rigid.setGravity(world.getGravity());
        } else {
            rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rigid.setGravity(btVector3(0, 0, 0));
        }
    }

    void ApplyScale(Body& body, Vec3 scale) {
        Require(scale.x > 0 && scale.y > 0 && scale.z > 0, "collider scale must be positive");
        if (body.shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) {
            float margin = body.shape->getMargin();
            // Order matters: setLocalScaling caches the bounds with whatever margin is set at that
            // moment, and setting the real margin back afterwards does not recompute them.
            body.shape->setMargin(kHullBoundsSkin);
            body.shape->setLocalScaling(ToBt(scale));  // recomputes the cached bounds
            body.shape->setMargin(margin);
            return;
        }
        // Replaces the earlier scale rather than multiplying it, so calling this twice with 2
        // gives 2 and not 4. For a mesh, a changed scale also makes Bullet rebuild its triangle
        // tree.
        body.shape->setLocalScaling(ToBt(scale));
        if (body.isBox) {
            auto& box = static_cast<btBoxShape&>(*body.shape);
            btVector3 half = box.getHalfExtentsWithMargin();
            // Changing a box's margin keeps its outer size and moves the inner core instead. A
            // smallest half extent of 0.1 gives a margin of 0.02, while 0.5 would give 0.1 and is
            // capped at 0.04.
            box.setMargin(std::min(kMaxBoxMargin, 0.2f * std::min({half.x(), half.y(), half.z()})));
        }
    }

    // Fraction is the share of the ray's length, so 0.25 on a ray of 40 is a distance of 10. The
    // unit vector must be the one the ray was cast with, or point and distance would disagree.
    RaycastHit MakeHit(const btCollisionObject* object, const btVector3& normal, float fraction, Vec3 origin,
                       Vec3 unit, float length) const {
        const auto* body = static_cast<const Body*>(object->getUserPointer());
        float distance = fraction * length;
        return {.body = body->id,
                .userData = body->userData,
                .point = origin + unit * distance,
                .normal = glm::normalize(FromBt(normal)),
                .distance = distance};
    }
};

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}
PhysicsWorld::PhysicsWorld(const Settings& settings) : impl(std::make_unique<Impl>(settings)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::AddBody(const BodyDesc& desc) {
    Require(desc.layer < kLayerCount, "physics layer must be below 32");
    Require(desc.type != BodyType::Dynamic || desc.mass > 0, "a dynamic body needs a positive mass");
    Require(desc.type != BodyType::Dynamic || !std::holds_alternative<TriangleMeshShape>(desc.shape),
            "a triangle mesh collider cannot be dynamic");

    // The body is built completely on its own before a slot is taken, so an exception from the
    // shape or scale checks simply discards it.
    auto body = std::make_unique<Body>();
    body->type = desc.type;
    body->mass = desc.mass;
    body->useGravity = desc.useGravity;
    body->layer = desc.layer;
    body->userData = desc.userData;
    body->shape = MakeShape(desc.shape, desc.scale, *body);
    impl->ApplyScale(*body, desc.scale);

    // Mass starts at zero and ApplyMassProperties sets the real one. There is no motion state, so
    // the body's world transform is the one place its pose is kept.
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, body->shape.get());
    info.m_startWorldTransform = btTransform(ToBt(desc.rotation), ToBt(desc.position));
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_rollingFriction = desc.rollingFriction;
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    body->rigid = std::make_unique<btRigidBody>(info);
    body->rigid->setUserPointer(body.get());
    impl->ApplyMassProperties(*body);

    uint32_t slotIndex = 0;
    if (!impl->freeSlots.empty()) {
        slotIndex = impl->freeSlots.back();
        impl->freeSlots.pop_back();
    } else {
        slotIndex = static_cast<uint32_t>(impl->slots.size());
        impl->slots.emplace_back();
    }
    // Taken only after emplace_back, which may move the vector's storage and would leave an
    // earlier reference dangling.
    Slot& slot = impl->slots[slotIndex];
    body->id = {slotIndex, slot.generation};
    impl->Insert(*body);
    impl->ApplyGravity(*body);  // after insertion, which would hand it the world's gravity
    slot.body = std::move(body);
    ++impl->bodyCount;
    return slot.body->id;
}

bool PhysicsWorld::RemoveBody(BodyId id) {
    if (!Contains(id)) {
        return false;
    }
    Slot& slot = impl->slots[id.slot];
    if (slot.body->enabled) {
        // Comes before the removal, which discards the contacts that name this body. Waking
        // afterwards would find nobody, and a box asleep on a removed shelf would hang in the air.
        impl->WakeContacts(slot.body->rigid.get());
        impl->world.removeRigidBody(slot.body->rigid.get());
    }
    slot.body.reset();
    // Makes every copy of the old id stale before the slot can be handed out again.
    ++slot.generation;
    impl->freeSlots.push_back(id.slot);
    --impl->bodyCount;
    return true;
}

bool PhysicsWorld::Contains(BodyId id) const {
    return id.slot < impl->slots.size() && impl->slots[id.slot].generation == id.generation &&
           impl->slots[id.slot].body;
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl->bodyCount;
}

void PhysicsWorld::ForEachBody(const std::function<void(BodyId)>& visit) const {
    // The ids are copied first because a visitor that adds a body may grow the slot vector and
    // invalidate a running loop over it. The order is that of the slots, which differs from the
    // order of adding once slots are reused.
    std::vector<BodyId> ids;
    ids.reserve(impl->bodyCount);
    for (const Slot& slot : impl->slots) {
        if (slot.body) {
            ids.push_back(slot.body->id);
        }
    }
    for (BodyId id : ids) {
        if (Contains(id)) {
            visit(id);
        }
    }
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    const btTransform& t = impl->Get(id).rigid->getWorldTransform();
    // The rotation is rebuilt from Bullet's matrix, so it can come back as the negated quaternion
    // of the one set, which stands for the same rotation.
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

void PhysicsWorld::SetPose(BodyId id, Vec3 position, Quat rotation) {
    Body& body = impl->Get(id);
    btTransform t(ToBt(glm::normalize(rotation)), ToBt(position));
    btRigidBody& rigid = *body.rigid;
    if (body.enabled && body.type != BodyType::Dynamic) {
        impl->WakeContacts(&rigid);
    }
    // For a kinematic body the gap between the old and new pose becomes its velocity: moved by
    // 0.05 m before a step of 1/60 s, it pushes others at 3 m/s during that step.
    rigid.setWorldTransform(t);
    // A kinematic body keeps its previous pose here so that the next step can derive its velocity.
    if (body.type != BodyType::Kinematic) {
        rigid.setInterpolationWorldTransform(t);
    }
    if (body.type == BodyType::Dynamic) {
        rigid.activate(true);
    }
    if (body.enabled) {
        // Bullet refreshes bounds while stepping; doing it now lets a ray cast before the next
        // step find the body at its new place.
        impl->world.updateSingleAabb(&rigid);
    }
}

void PhysicsWorld::SetScale(BodyId id, Vec3 scale) {
    Body& body = impl->Get(id);
    impl->ApplyScale(body, scale);
    // Inertia and the swept sphere depend on the shape's size, so they are derived again from the
    // scaled bounds.
    impl->ApplyMassProperties(body);
    if (body.enabled) {
        impl->WakeContacts(body.rigid.get());
        impl->world.updateSingleAabb(body.rigid.get());
    }
}

Vec3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
    return FromBt(impl->Get(id).rigid->getLinearVelocity());
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vec3 velocity) {
    Body& body = impl->Get(id);
    // Static and kinematic bodies ignore the call without an error. A dynamic one is woken as
    // well, since a sleeping body is not moved whatever its velocity.
    if (body.type == BodyType::Dynamic) {
        body.rigid->setLinearVelocity(ToBt(velocity));
        body.rigid->activate(true);
    }
}

Vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    return FromBt(impl->Get(id).rigid->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 velocity) {
    Body& body = impl->Get(id);
    if (body.type == BodyType::Dynamic) {
        body.rigid->setAngularVelocity(ToBt(velocity));
        body.rigid->activate(true);
    }
}

void PhysicsWorld::ApplyImpulse(BodyId id, Vec3 impulse, Vec3 worldPoint) {
    Body& body = impl->Get(id);
    if (body.type == BodyType::Dynamic) {
        // Bullet expects the point relative to the centre of mass. An impulse through the centre
        // has a zero offset and adds no spin; 2 N s on a body of 0.5 kg adds 4 m/s.
        btVector3 offset = ToBt(worldPoint) - body.rigid->getCenterOfMassPosition();
        body.rigid->applyImpulse(ToBt(impulse), offset);
        body.rigid->activate(true);
    }
}

BodyType PhysicsWorld::GetType(BodyId id) const {
    return impl->Get(id).type;
}

// Turning kinematic clears the velocities, but turning dynamic leaves them, so a body released in
// mid-sweep carries on with the velocity Bullet derived in the last sub-step.
void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    Body& body = impl->Get(id);
    Require(body.type != BodyType::Static, "a static body cannot become kinematic");
    BodyType wanted = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
    if (body.type == wanted) {
        return;
    }
    Require(!kinematic || !body.meshInterface, "a triangle mesh collider cannot be dynamic");
    if (body.enabled) {
        impl->world.removeRigidBody(body.rigid.get());
    }
    body.type = wanted;
    // Makes the previous pose equal to the current one, so the first step after the switch does
    // not read an old difference as motion.
    body.rigid->setInterpolationWorldTransform(body.rigid->getWorldTransform());
    impl->ApplyMassProperties(body);
    if (body.enabled) {
        impl->Insert(body);
        impl->ApplyGravity(body);
        impl->WakeContacts(body.rigid.get());
    }
}

void PhysicsWorld::SetGravityEnabled(BodyId id, bool enabled) {
    Body& body = impl->Get(id);
    body.useGravity = enabled;
    impl->ApplyGravity(body);
    // A sleeping body would not react to the change until something else woke it.
    body.rigid->activate(true);
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    Body& body = impl->Get(id);
    if (body.enabled == enabled) {
        return;
    }
    body.enabled = enabled;
    if (enabled) {
        impl->Insert(body);
        impl->ApplyGravity(body);
        body.rigid->activate(true);
    } else {
        // Neighbours are woken while the contacts still exist, as in RemoveBody. The body keeps
        // its slot and still counts in BodyCount.
        impl->WakeContacts(body.rigid.get());
        impl->world.removeRigidBody(body.rigid.get());
    }
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    return impl->Get(id).enabled;
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const Body& body = impl->Get(id);
    // The type is tested as well because Bullet puts static bodies into the same sleeping state
    // when they are inserted.
    return body.type == BodyType::Dynamic && body.rigid->getActivationState() == ISLAND_SLEEPING;
}

uint32_t PhysicsWorld::GetLayer(BodyId id) const {
    return impl->Get(id).layer;
}

void PhysicsWorld::SetLayer(BodyId id, uint32_t layer) {
    Require(layer < kLayerCount, "physics layer must be below 32");
    Body& body = impl->Get(id);
    // Set before Reinsert, which reads the layer to build the new filter.
    body.layer = layer;
    impl->Reinsert(body);
    impl->ApplyGravity(body);
}

uint64_t PhysicsWorld::GetUserData(BodyId id) const {
    return impl->Get(id).userData;
}
void PhysicsWorld::SetUserData(BodyId id, uint64_t userData) {
    impl->Get(id).userData = userData;
}

void PhysicsWorld::SetLayersCollide(uint32_t a, uint32_t b, bool collide) {
    Require(a < kLayerCount && b < kLayerCount, "physics layer must be below 32");
    // One lookup is enough because the table is symmetric. Returning early spares taking every
    // body out and putting it back.
    if (LayersCollide(a, b) == collide) {
        return;
    }
    // Switching layers 1 and 3 off clears bit 3 in mask 1 and bit 1 in mask 3. With a equal to b
    // the same bit is simply written twice.
    auto set = [collide](uint32_t& mask, uint32_t layer) {
        mask = collide ? (mask | LayerBit(layer)) : (mask & ~LayerBit(layer));
    };
    set(impl->layerMasks[a], b);
    set(impl->layerMasks[b], a);
    // The broadphase keeps each body's filter from insertion, so every body goes in again.
    for (Slot& slot : impl->slots) {
        if (slot.body) {
            impl->Reinsert(*slot.body);
            impl->ApplyGravity(*slot.body);
            // Bodies asleep on something they no longer collide with have to wake to fall through
            // it.
            slot.body->rigid->activate(true);
        }
    }
}

bool PhysicsWorld::LayersCollide(uint32_t a, uint32_t b) const {
    Require(a < kLayerCount && b < kLayerCount, "physics layer must be below 32");
    return (impl->layerMasks[a] & LayerBit(b)) != 0;
}

Vec3 PhysicsWorld::GetGravity() const {
    return FromBt(impl->world.getGravity());
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    impl->world.setGravity(ToBt(gravity));
    for (Slot& slot : impl->slots) {
        if (slot.body && slot.body->type == BodyType::Dynamic) {
            slot.body->rigid->activate(true);
        }
    }
}

int PhysicsWorld::Step(float dt) {
    const float step = impl->settings.fixedStep;
    // A negative dt counts as zero, so time never runs backwards. With a step of 1/60, a dt of
    // 0.04 runs two sub-steps and leaves about 0.0067 for the next call.
    impl->accumulator += std::max(dt, 0.f);
    int steps = 0;
    // The small allowance stops a frame of exactly one step from being lost to rounding.
    while (impl->accumulator >= step * (1.f - 1e-4f)) {
        // Reached only when another step is due after the limit. With a step of 1/60 and a limit
        // of 8, a dt of 0.5 owes 30 steps, runs 8 and drops the rest, so one slow frame does not
        // burden the following ones.
        if (steps == impl->settings.maxSubSteps) {
            impl->accumulator = 0.f;
            break;
        }
        // Zero sub-steps tells Bullet to advance once by exactly this time and keep no remainder
        // of its own, leaving the accumulator here as the only one.
        impl->world.stepSimulation(step, 0, step);
        // The allowance above can start a step slightly early, and the clamp keeps the difference
        // from turning into negative time.
        impl->accumulator = std::max(impl->accumulator - step, 0.f);
        ++steps;
    }
    return steps;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask) const {
    float directionLength = glm::length(direction);
    float length = std::min(maxDistance, kFarDistance);
    // Written as negated comparisons so that NaN is rejected along with zero and negative lengths.
    if (!(directionLength > 0.f) || !(length > 0.f)) {
        return std::nullopt;
    }
    Vec3 unit = direction / directionLength;
    btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    ClosestOnLayers callback(from, to, layerMask);
    impl->world.rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    return impl->MakeHit(callback.m_collisionObject, callback.m_hitNormalWorld, callback.m_closestHitFraction,
                         origin, unit, length);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask) const {
    std::vector<RaycastHit> hits;
    float directionLength = glm::length(direction);
    float length = std::min(maxDistance, kFarDistance);
    if (!(directionLength > 0.f) || !(length > 0.f)) {
        return hits;
    }
    Vec3 unit = direction / directionLength;
    btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    NearestPerBody callback(layerMask);
    impl->world.rayTest(from, to, callback);
    for (const auto& entry : callback.entries) {
        hits.push_back(impl->MakeHit(entry.object, entry.normal, entry.fraction, origin, unit, length));
    }
    // Bodies at equal distance keep the order in which Bullet reported them, which keeps results
    // repeatable.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace engine
