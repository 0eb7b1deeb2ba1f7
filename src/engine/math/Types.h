// The engine's value types. Space is left-handed: x right, y up, z forward, in metres.
// Vectors and quaternions are glm's; colours, rectangles and bounds are small structs of our own.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A colour with straight (not premultiplied) alpha, components in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    /// 0xRRGGBB or 0xRRGGBBAA when `hasAlpha`.
    static constexpr Color Hex(uint32_t rgb, bool hasAlpha = false) {
        if (!hasAlpha) {
            rgb = (rgb << 8) | 0xFF;
        }
        return {float((rgb >> 24) & 0xFF) / 255.f, float((rgb >> 16) & 0xFF) / 255.f,
                float((rgb >> 8) & 0xFF) / 255.f, float(rgb & 0xFF) / 255.f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Vec4 ToVec4() const { return {r, g, b, a}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

/// The value of one hexadecimal digit of either case, or -1 for any other character.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

/// Equality within the tolerance used for colours and vectors: squared distance below 1e-10.
inline bool ApproximatelyEqual(const Color& x, const Color& y) {
    float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
inline bool ApproximatelyEqual(const Vec3& x, const Vec3& y) {
    Vec3 d = x - y;
    return glm::dot(d, d) < 1e-10f;
}
/// Equality of two floats relative to their size, with a floor near the smallest float.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1.17549435e-38f * 8);
}

/// An axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};
    Vec3 size() const { return extents * 2.f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
};

}  // namespace engine
