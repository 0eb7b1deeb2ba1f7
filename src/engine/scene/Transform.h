// Where an object is: its pose relative to its parent, and the hierarchy itself.
//
// Euler angles are degrees, applied z, then x, then y, and read back in [0, 360). Angles that were set
// read back exactly as set (rounded into range): steps and handles read the angle they wrote, and a
// round trip through a float quaternion would lose a degree on some whole angles.
#pragma once

#include "engine/math/Types.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return owner_; }

    // Local pose.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);

    // World pose.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    Vec3 lossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const;
    Vec3 InverseTransformDirection(Vec3 d) const;
    Vec3 TransformVector(Vec3 v) const;
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

    /// Turns the object so that its forward axis points at `target`.
    void LookAt(Vec3 target, Vec3 worldUp = {0, 1, 0});
    /// Rotates by Euler degrees, about the local axes or the world's.
    void Rotate(Vec3 degrees, bool worldSpace = false);
    void Rotate(Vec3 axis, float degrees, bool worldSpace = false);
    void Translate(Vec3 delta, bool worldSpace = false);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept. nullptr makes it a root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// The descendant at a "/"-separated path of names, or nullptr.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;

    /// Bumped on every change of this transform or an ancestor; caches compare it.
    uint64_t version() const;

private:
    friend class Object;
    friend class World;
    void MarkDirty();
    void Detach();

    Object& owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    std::optional<Vec3> setEuler_;  // the Euler angles as last set, while the rotation is unchanged
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1};
    mutable bool dirty_ = true;
    mutable uint64_t version_ = 1;
};

/// Euler degrees (z, then x, then y) to a quaternion, and back into [0, 360).
Quat EulerToQuat(Vec3 degrees);
Vec3 QuatToEuler(Quat q);
/// An angle brought into [0, 360).
float WrapDegrees(float degrees);

}  // namespace engine
