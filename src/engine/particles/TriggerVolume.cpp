/*
 * Answers whether a point lies in a volume and whether a segment touches it. Both tests turn box
 * queries into the box's own frame, where its faces line up with the axes.
 */
#include "engine/particles/TriggerVolume.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool TriggerVolume::Contains(Vec3 point) const {
    if (shape == Shape::Sphere) {
        Vec3 d = point - center;
        return glm::dot(d, d) <= radius * radius;
    }
    Vec3 local = glm::inverse(rotation) * (point - center);
    return std::fabs(local.x) <= halfExtents.x && std::fabs(local.y) <= halfExtents.y &&
           std::fabs(local.z) <= halfExtents.z;
}

bool TriggerVolume::Intersects(Vec3 a, Vec3 b) const {
    if (shape == Shape::Sphere) {
        Vec3 ab = b - a;
        float lengthSquared = glm::dot(ab, ab);
        // Picks the segment's point nearest the centre; a zero-length segment uses a itself and
        // avoids dividing by zero.
        float t = lengthSquared > 0.f ? std::clamp(glm::dot(center - a, ab) / lengthSquared, 0.f, 1.f) : 0.f;
        Vec3 d = a + ab * t - center;
        return glm::dot(d, d) <= radius * radius;
    }
    // Slab test in the box's own frame.
    Quat toLocal = glm::inverse(rotation);
    Vec3 start = toLocal * (a - center);
    Vec3 delta = toLocal * (b - a);
    float enter = 0.f, leave = 1.f;
    for (int axis = 0; axis < 3; ++axis) {
        float h = halfExtents[axis];
        // A segment parallel to this pair of faces never crosses them, so it either misses
        // outright or leaves the range unchanged.
        if (std::fabs(delta[axis]) < 1e-12f) {
            if (std::fabs(start[axis]) > h) {
                return false;
            }
            continue;
        }
        // With h = 0.5, start -2 and delta 4, the segment is between the faces from t = 0.375 to
        // 0.625.
        float t0 = (-h - start[axis]) / delta[axis];
        float t1 = (h - start[axis]) / delta[axis];
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
