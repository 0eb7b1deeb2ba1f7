// The tunables of one particle emitter, as plain data that a designer or a scene file fills in.
// ParticleSim reads them on every step, so changing a field takes effect at once.
#pragma once

#include "engine/math/Types.h"

#include <vector>

namespace engine {

/// A value drawn uniformly from [min, max] for each new particle.
struct FloatRange {
    float min = 0.f;
    float max = 0.f;
};

/// A multiplier over a particle's life (0 at birth, 1 at death), linear between keys. No keys means 1.
struct Curve {
    struct Key {
        float time = 0;
        float value = 1;
    };
    std::vector<Key> keys{};  // in increasing time

    float Evaluate(float t) const;
};

/// A colour multiplier over a particle's life, linear between keys. No keys means white.
struct ColorGradient {
    struct Key {
        float time = 0.f;
        Color color;
    };
    std::vector<Key> keys{};  // in increasing time

    Color Evaluate(float t) const;
};

/// Where particles are born and which way they first move, in the emitter's local space (+z forward).
struct EmitterShape {
    enum class Kind {
        Point,  // from the origin, in every direction
        Cone,   // from a disc of `radius` across +z, within `angle` of +z
        Box,    // from anywhere inside a box of `boxSize` centred on the origin, along +z
    };
    Kind kind = Kind::Cone;
    float angle = 25.f;  // degrees between +z and the widest direction
    float radius = 0.f;
    Vec3 boxSize{1.f};
};

/// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart.
struct Burst {
    float time = 0.f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

/// An infinite plane that particles meet when they pass from its front (where the normal points)
/// to its back.
struct ParticlePlane {
    enum class Response {
        Bounce,  // reflect, keeping `bounce` of the speed across the plane
        Kill,    // die on the plane; particles already behind it die too
    };
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    Response response = Response::Bounce;
    float bounce = 0.5f;
    float dampen = 0.f;        // share of the speed lost at each bounce
    float lifetimeLoss = 0.f;  // share of its lifetime a particle loses at each bounce; 1 kills
};

struct ParticleSettings {
    float duration = 5.f;  // length of one emission cycle in seconds
    bool looping = true;   // otherwise emission stops after one cycle
    int maxParticles = 1000;

    EmitterShape shape{};
    float rateOverTime = 10.f;  // particles per second
    std::vector<Burst> bursts{};

    FloatRange startSpeed{5.f, 5.f};
    FloatRange startSize{1.f, 1.f};
    FloatRange startLifetime{5.f, 5.f};
    Color startColor{};
    ColorGradient colorOverLifetime{};
    Curve sizeOverLifetime{};

    Vec3 gravity{0.f, -9.81f, 0.f};
    float gravityModifier = 0.f;
    /// World-space particles stay where they were born when the emitter moves; local ones move with it.
    bool worldSpace = true;

    std::vector<ParticlePlane> planes{};  // world space
};

}  // namespace engine
