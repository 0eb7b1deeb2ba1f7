/*
 * Keeps a tree of local positions, rotations and scales and derives world values from it. Local
 * setters call `MarkDirty`, which reaches the whole subtree; `localToWorldMatrix` rebuilds a
 * matrix when next asked. World setters convert through the parent and end in the local ones.
 * `SetParent` also keeps the world's root list and the active state in step with the tree.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// Maps an angle into [0, 360): 725 gives 5 and -90 gives 270. A tiny negative such as -1e-8 rounds
// to exactly 360 when 360 is added, hence the last test.
float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0) {
        d += 360.f;
    }
    return d >= 360.f ? 0.f : d;
}

Quat EulerToQuat(Vec3 degrees) {
    Vec3 r = glm::radians(degrees);
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    // Applied to a vector, this turns about z first, then x, then y; `QuatToEuler` relies on the
    // same order.
    return qy * qx * qz;
}

Vec3 QuatToEuler(Quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine just past 1, where `asin` would give NaN.
    float sx = std::clamp(-at(1, 2), -1.f, 1.f);
    float x = std::asin(sx);
    float y = 0;
    float z = 0;
    if (std::fabs(sx) < 0.9999999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same axis, so z is fixed at 0 and y
        // takes the whole turn.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    Vec3 d = glm::degrees(Vec3(x, y, z));
    return {WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z)};
}

void Transform::MarkDirty() {
    dirty_ = true;
    ++version_;
    // Does not stop at children already dirty: their versions must rise with each change too.
    for (auto* c : children_) {
        c->MarkDirty();
    }
}

uint64_t Transform::version() const {
    return version_;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = q;
    setEuler_.reset();
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

Vec3 Transform::localEulerAngles() const {
    return setEuler_ ? *setEuler_ : QuatToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(Vec3 degrees) {
    localRotation_ = EulerToQuat(degrees);
    // Remembered because the quaternion loses the chosen form: (120, 0, 0) would read back as (60,
    // 180, 180).
    setEuler_ = Vec3(WrapDegrees(degrees.x), WrapDegrees(degrees.y), WrapDegrees(degrees.z));
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1), localScale_);
        // Asking the parent first refreshes any dirty ancestors before this matrix is cached.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1)) : p);
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

Vec3 Transform::eulerAngles() const {
    // Under an unrotated parent, world and local angles agree, so remembered angles can be used
    // instead of derived ones.
    if (!parent_ || parent_->rotation() == Quat(1, 0, 0, 0)) {
        return localEulerAngles();
    }
    return QuatToEuler(rotation());
}

void Transform::SetEulerAngles(Vec3 degrees) {
    if (!parent_ || parent_->rotation() == Quat(1, 0, 0, 0)) {
        SetLocalEulerAngles(degrees);
    } else {
        SetRotation(EulerToQuat(degrees));
    }
}

// Multiplies per axis and ignores rotations between levels, so it can differ from the matrix when
// a non-uniformly scaled parent has a rotated child.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) {
        s *= p->localScale_;
    }
    return s;
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1));
}
Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1));
}
// Rotation only, so length is kept. `TransformVector` scales as well: at scale 3, (1, 0, 0) has
// length 3 there and 1 here.
Vec3 Transform::TransformDirection(Vec3 d) const {
    return rotation() * d;
}
Vec3 Transform::InverseTransformDirection(Vec3 d) const {
    return glm::inverse(rotation()) * d;
}
Vec3 Transform::TransformVector(Vec3 v) const {
    return Vec3(localToWorldMatrix() * Vec4(v, 0));
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) {
        return;
    }
    dir = glm::normalize(dir);
    // Left-handed: right = up x forward.
    Vec3 right = glm::cross(worldUp, dir);
    // Looking along `worldUp` makes the cross product vanish. For up and forward both (0, 1, 0),
    // the z axis gives right (-1, 0, 0) and up (0, 0, 1).
    if (glm::dot(right, right) < 1e-12f) {
        right = glm::cross(Vec3(0, 0, 1), dir);
    }
    right = glm::normalize(right);
    Vec3 up = glm::cross(dir, right);
    glm::mat3 basis(right, up, dir);
    SetRotation(glm::normalize(glm::quat_cast(basis)));
}

void Transform::Rotate(Vec3 degrees, bool worldSpace) {
    Quat q = EulerToQuat(degrees);
    if (worldSpace) {
        // Multiplying on the left turns about world axes, on the right about the object's own.
        SetRotation(q * rotation());
    } else {
        SetLocalRotation(localRotation_ * q);
    }
}

void Transform::Rotate(Vec3 axis, float degrees, bool worldSpace) {
    Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (worldSpace) {
        SetRotation(q * rotation());
    } else {
        SetLocalRotation(localRotation_ * q);
    }
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
    if (worldSpace) {
        SetPosition(position() + delta);
    } else {
        SetPosition(position() + TransformDirection(delta));
    }
}

void Transform::Detach() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
        ++owner_.World().hierarchyVersion_;
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // Walks up from the new parent, so passing this transform itself is refused too, before
    // anything has changed.
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) {
            throw std::logic_error("cannot parent '" + owner_.name + "' under its own descendant");
        }
    }
    // Read before relinking, as these go through the current `parent_`.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    std::optional<Vec3> euler = setEuler_;
    bool wasActive = owner_.activeInHierarchy();
    World& world = owner_.World();

    if (!parent_) {
        world.RemoveRoot(owner_);
    }
    Detach();
    parent_ = parent;
    // Needed besides the one in `Detach`, which does nothing for a former root.
    ++world.hierarchyVersion_;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        world.AddRoot(owner_, nullptr);
    }
    if (worldPositionStays) {
        localPosition_ = parent ? Vec3(parent->worldToLocalMatrix() * Vec4(worldPos, 1)) : worldPos;
        localRotation_ = parent ? glm::normalize(glm::inverse(parent->rotation()) * worldRot) : worldRot;
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
        // World scale 6 under a parent of scale 2 gives local 3; a zero parent axis keeps the
        // world value to avoid dividing by zero.
        localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                           ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                           ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
        setEuler_.reset();
    } else {
        setEuler_ = euler;
    }
    MarkDirty();

    // Activation comes last, so that callbacks find links and matrices up to date. Moving an
    // active object under an inactive parent deactivates its tree.
    bool nowActive = owner_.activeInHierarchy();
    if (wasActive != nowActive) {
        if (nowActive) {
            world.ActivateTree(owner_);
        } else {
            world.DeactivateTree(owner_);
        }
    }
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw std::out_of_range("child index " + std::to_string(index) + " out of range on '" + owner_.name +
                                "'");
    }
    return *children_[index];
}

// Matches one direct child per segment, taking the first of equal names without trying the others.
// An empty path returns this transform, and "A/" finds the same as "A".
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : at->children_) {
            if (c->owner_.name == part) {
                next = c;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        return 0;
    }
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        return;
    }
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions after removal: in [A, B, C], moving A to 1 gives [B, A, C].
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
    // Sibling order does not enter the matrices, so the subtree is not marked dirty.
    ++version_;
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return *t;
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
