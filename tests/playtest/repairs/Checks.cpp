/*
 * Tests whether a screen point can be used for a touch, and throws Failure with the point and the
 * blocking object's path when it can't. One check works on the UI, taking the front entry of a
 * raycast as the topmost element; the other casts a ray from the main camera and tests it against
 * mesh triangles. Both accept an object that is a descendant of the expected one, which they find
 * by walking up the transform parents. Nothing is kept between calls: camera, UI hits and
 * renderers are looked up afresh each time.
 */
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "playtest/Commands.h"
#include "playtest/repairs/Players.h"

#include <fmt/format.h>

#include <limits>
#include <optional>

namespace playtest::repairs {

using engine::Vec2;
using engine::Vec3;

namespace {

engine::Camera& MainCamera(Driver& driver) {
    engine::Camera* camera = engine::Camera::Main(driver.world());
    if (!camera) {
        throw Failure("the workshop has no main camera");
    }
    return *camera;
}

// Distance along the ray to the nearest triangle of `renderer`'s mesh, if it is met.
std::optional<float> Hit(const engine::MeshRenderer& renderer, const engine::Ray& ray) {
    const auto* filter = renderer.object().GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh) {
        return std::nullopt;
    }
    const engine::Mat4 toLocal = renderer.object().transform.worldToLocalMatrix();
    const engine::Mat4 toWorld = renderer.object().transform.localToWorldMatrix();
    // The ray goes into mesh space, so only one ray is transformed and not each vertex. The w of 1
    // lets the origin take the object's translation; the w of 0 keeps it out of the direction. The
    // direction isn't normalised again, so under a scaled object t below is no world distance.
    const Vec3 origin = Vec3(toLocal * engine::Vec4(ray.origin, 1));
    const Vec3 direction = Vec3(toLocal * engine::Vec4(ray.direction, 0));
    const auto& mesh = *filter->mesh;
    std::optional<float> best;
    // Testing i + 2 keeps an incomplete triple at the end from being read: with 7 indices, only
    // those at 0 and 3 start a triangle.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        const Vec3 e1 = b - a, e2 = c - a, p = glm::cross(direction, e2);
        const float det = glm::dot(e1, p);
        // A determinant near zero means the ray runs parallel to the triangle or the triangle has
        // no area; the divisions below would blow up. Only its size is tested, so triangles facing
        // away from the camera count too.
        if (std::abs(det) < 1e-12f) {
            continue;
        }
        const Vec3 s = origin - a;
        const float u = glm::dot(s, p) / det;
        const Vec3 q = glm::cross(s, e1);
        const float v = glm::dot(direction, q) / det;
        const float t = glm::dot(e2, q) / det;
        // u and v are barycentric coordinates: 0.7 and 0.5 add up to 1.2, which is outside the
        // triangle. A t of zero or less lies at or behind the ray's origin.
        if (u < 0 || v < 0 || u + v > 1 || t <= 0) {
            continue;
        }
        // The hit is taken back to world space before measuring, so distances from objects of
        // different scale can be compared in RequireVisible.
        const float distance =
            glm::length(Vec3(toWorld * engine::Vec4(origin + direction * t, 1)) - ray.origin);
        if (!best || distance < *best) {
            best = distance;
        }
    }
    return best;
}

// Starts at `o` itself, so an object counts as within itself.
bool Within(const engine::Object& o, const engine::Object& ancestor) {
    for (const engine::Transform* t = &o.transform; t; t = t->parent()) {
        if (&t->object() == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

Vec2 ScreenPoint(Driver& driver, Vec3 world) {
    const Vec3 p = MainCamera(driver).WorldToScreenPoint(world);
    return {p.x, p.y};
}

void RequireReachable(Driver& driver, Vec2 point, const engine::Object* element) {
    const Vec2 screen = driver.screenSize();
    // The far edges are excluded: on a screen 1080 wide, x = 1079 passes and x = 1080 fails.
    if (point.x < 0 || point.y < 0 || point.x >= screen.x || point.y >= screen.y) {
        throw Failure(fmt::format("({:.0f}, {:.0f}) is off screen", point.x, point.y));
    }
    const auto hits = engine::UiSystem::Of(driver.world()).RaycastAll(point);
    if (hits.empty()) {
        if (element) {
            throw Failure(
                fmt::format("'{}' is not under ({:.0f}, {:.0f})", element->Path(), point.x, point.y));
        }
        return;
    }
    if (!element || !Within(*hits.front().object, *element)) {
        throw Failure(fmt::format("'{}' covers ({:.0f}, {:.0f}){}", hits.front().object->Path(), point.x,
                                  point.y, element ? " where '" + element->Path() + "' is" : ""));
    }
}

// Only reachesPart decides the outcome: a nearer mesh in front of the part doesn't fail the check.
// The nearest hit is tracked just to name it in the message.
void RequireVisible(Driver& driver, Vec2 point, const engine::Object& part) {
    const engine::Ray ray = MainCamera(driver).ScreenPointToRay(point);
    float nearest = std::numeric_limits<float>::max();
    const engine::Object* first = nullptr;
    bool reachesPart = false;
    for (auto* renderer : driver.world().FindObjectsOfType<engine::MeshRenderer>()) {
        if (!renderer->enabled()) {
            continue;
        }
        if (auto distance = Hit(*renderer, ray)) {
            reachesPart = reachesPart || Within(renderer->object(), part);
            if (*distance < nearest) {
                nearest = *distance;
                first = &renderer->object();
            }
        }
    }
    if (!reachesPart) {
        throw Failure(fmt::format("a ray through ({:.0f}, {:.0f}) meets none of '{}'{}", point.x, point.y,
                                  part.Path(), first ? "; it meets '" + first->Path() + "'" : ""));
    }
}

}  // namespace playtest::repairs
