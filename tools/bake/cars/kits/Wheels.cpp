#include "bake/cars/kits/Wheels.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "bake/cars/kits/Shapes.h"

namespace bake::cars::kits {
namespace {

constexpr float kPi = glm::pi<float>();
constexpr int kAround = 22;  // facets around a wheel: smooth normals hide the rest

// Profiles are (radius, position along the axle), the axle being the wheel's x.

Mesh Tyre(float outer, float bead, float halfWidth) {
    // A superellipse section: round shoulders and bulging walls outside, boxy at the bead so it fills the
    // rim's flanges. The tread is flat-topped with two grooves.
    const float a = (outer - bead) / 2, b = halfWidth, centre = bead + a;
    auto radiusAt = [&](float h, float power) {
        return centre + a * std::pow(std::max(0.f, 1 - std::pow(std::fabs(h) / b, power)), 1 / power);
    };
    const float tread = 0.7f * b, grooveHalf = 0.005f, grooveDepth = 0.007f;
    std::vector<Vec2> profile;
    constexpr int kSamples = 10;
    bool treadDone = false;
    for (int i = 0; i < kSamples; ++i) {
        const float t = kPi + 2 * kPi * i / kSamples;
        const float c = std::cos(t), s = std::sin(t);
        const float power = c < 0 ? 6.f : 3.2f;
        const Vec2 p(centre + a * std::copysign(std::pow(std::fabs(c), 2 / power), c),
                     b * std::copysign(std::pow(std::fabs(s), 2 / power), s));
        if (c > 0 && std::fabs(p.y) < tread) {
            if (!treadDone) {
                profile.push_back({radiusAt(-tread, 3.2f), -tread});
                for (float g : {-0.3f * b, 0.3f * b}) {
                    const float r = radiusAt(g, 3.2f);
                    profile.push_back({r, g - grooveHalf});
                    profile.push_back({r - grooveDepth, g});
                    profile.push_back({r, g + grooveHalf});
                }
                profile.push_back({radiusAt(tread, 3.2f), tread});
                treadDone = true;
            }
            continue;
        }
        profile.push_back(p);
    }
    profile.push_back(profile.front());
    return OnAxle(profile, kAround, 55);
}

Mesh Barrel(float bead, float edge) {
    // The barrel with a flange at each side that the tyre's beads sit against.
    const std::vector<Vec2> profile{{bead - 0.012f, -edge + 0.004f}, {bead + 0.013f, -edge},
                                    {bead, -edge + 0.012f},          {bead, edge - 0.012f},
                                    {bead + 0.013f, edge},           {bead - 0.012f, edge - 0.004f},
                                    {bead - 0.012f, -edge + 0.004f}};
    return OnAxle(profile, kAround, 50);
}

Mesh CentrePad(float radius, float back, float face, float capRadius, float capHeight) {
    std::vector<Vec2> profile{{0, back},
                              {radius, back},
                              {radius, face - 0.002f},
                              {radius - 0.003f, face},
                              {capRadius + 0.004f, face}};
    for (int i = 0; i <= 2; ++i) {
        const float t = kPi / 2 * i / 2;
        profile.push_back({capRadius * std::cos(t), face + capHeight * std::sin(t)});
    }
    return OnAxle(profile, 14, 50);
}

}  // namespace

float BoltAngle(int k, int count) {
    return kPi / 2 + 2 * kPi * static_cast<float>(k) / static_cast<float>(count);
}

WheelParts BuildWheelParts(KitBuilder& builder, const CarFrame& frame, const KitMaterials& materials) {
    WheelParts parts;
    const float outer = frame.wheelRadius, rimRadius = frame.rimRadius;
    const float halfWidth = frame.tyreWidth / 2;
    const float bead = rimRadius - 0.006f;
    const float edge = halfWidth + 0.004f;
    parts.halfWidth = edge;
    parts.barrelRadius = bead - 0.012f;
    parts.hubFace = 0.02f;
    parts.seatX = parts.hubFace + 0.012f;
    // Four bolts on small rims, five on larger ones; either way a fingertip apart at the close-up.
    parts.bolts = rimRadius >= 0.21f ? 5 : 4;
    parts.boltCircle = parts.bolts == 5 ? 0.079f : 0.067f;

    const float padRadius = parts.boltCircle + 0.03f;
    Mesh rim = Barrel(bead, edge);
    Append(rim, CentrePad(padRadius, parts.hubFace, parts.seatX, 0.034f, 0.014f));

    // Old cars ride on wide-spoked steel wheels, newer ones on slender alloy spokes.
    const bool steel = frame.age > 0.6f;
    const int spokes = steel ? 4 : (rimRadius >= 0.215f ? 6 : 5);
    const float innerWidth = steel ? 0.09f : 0.05f, outerWidth = steel ? 0.16f : 0.04f;
    for (int k = 0; k < spokes; ++k) {
        const float angle = BoltAngle(k, spokes) + kPi / static_cast<float>(spokes);
        const Vec3 radial(0, std::cos(angle), std::sin(angle)), tangent(0, -std::sin(angle), std::cos(angle));
        const Vec3 from = Vec3(parts.hubFace + 0.008f, 0, 0) + radial * (padRadius - 0.01f);
        const Vec3 to = Vec3(edge - 0.012f, 0, 0) + radial * (bead - 0.004f);
        Append(rim, Bar(from, to, tangent, innerWidth, outerWidth, steel ? 0.008f : 0.02f));
    }
    std::vector<Primitive> primitives;
    primitives.push_back({Tyre(outer, bead, halfWidth), materials.tire});
    primitives.push_back({std::move(rim), materials.rim});
    if (steel) {
        // A small chrome cap over the centre, as steel wheels wore.
        const std::vector<Vec2> cap{{0, parts.seatX + 0.012f},
                                    {0.03f, parts.seatX + 0.012f},
                                    {0.034f, parts.seatX + 0.02f},
                                    {0.026f, parts.seatX + 0.03f},
                                    {0, parts.seatX + 0.033f}};
        primitives.push_back({OnAxle(cap, 16, 50), materials.chrome});
    }
    parts.wheelMesh = builder.AddMesh("Wheel", std::move(primitives));
    parts.boltMesh = builder.AddMesh("Wheel Bolt", HexBolt(0.017f, 0.011f, 0.03f), materials.steel);
    parts.seatedBoltMesh = builder.AddMesh("Wheel Bolt Head", HexBolt(0.017f, 0.011f, 0), materials.steel);
    return parts;
}

}  // namespace bake::cars::kits
