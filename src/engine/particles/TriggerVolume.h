// A box or a sphere in world space that particle emitters test their particles against: a filler
// neck that counts the drops of a stream, a zone that swallows them.
#pragma once

#include "engine/math/Types.h"

namespace engine {

struct TriggerVolume {
    enum class Shape { Box, Sphere };
    Shape shape = Shape::Box;
    Vec3 center{0.f};
    Vec3 halfExtents{0.5f};             // box
    Quat rotation{1.f, 0.f, 0.f, 0.f};  // box
    float radius = 0.5f;                // sphere

    static TriggerVolume Box(Vec3 center, Vec3 halfExtents, Quat rotation = {1.f, 0.f, 0.f, 0.f}) {
        return {.shape = Shape::Box, .center = center, .halfExtents = halfExtents, .rotation = rotation};
    }
    static TriggerVolume Sphere(Vec3 center, float radius) {
        return {.shape = Shape::Sphere, .center = center, .radius = radius};
    }

    /// Points on the surface count as inside.
    bool Contains(Vec3 point) const;
    /// Whether the segment from `a` to `b` touches the volume anywhere, so that a particle fast enough
    /// to cross it within one step is still seen.
    bool Intersects(Vec3 a, Vec3 b) const;
};

}  // namespace engine
