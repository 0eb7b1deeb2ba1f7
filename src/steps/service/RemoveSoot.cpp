/*
 * Builds four rubbable plugs in front of the camera, measures how much soot is wiped off them, and
 * flies them to their seat markers. MakeSooty splits each sub-mesh into counted and uncounted
 * sides and gives the counted ones a generated soot texture. Update sums the channel counters of
 * the whole world, so OnEnable first strips the counters from other paintable objects. When the
 * measure reaches 100, Update stops the painter and starts MoveSparks, which restores the clean
 * materials, moves the plugs and hands over at the end.
 */
#include "steps/service/RemoveSoot.h"

#include "engine/assets/Texture.h"
#include "engine/paint/PaintComponents.h"
#include "engine/paint/TexelMap.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"
#include "repair/RepairController.h"
#include "repair/RepairHints.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace steps::service {

namespace {

// Triangles whose middle lies within this angle of the plug's front are counted.
const float kCountedCos = std::cos(glm::radians(166.f));
// Side of the square soot layer in texels. The texel map and the texture must share it, because a
// texel's index in one is used as its index in the other.
constexpr int kLayerSize = 128;

// Cosine of the angle round the z axis between `p` and local -y: (0, -2) gives 1, (3, 0) gives 0
// and (0, 2) gives -1. Height along z plays no part.
float Facing(Vec3 p) {
    const Vec2 radial(p.x, p.y);
    const float length = glm::length(radial);
    // On the axis (the end faces): counted.
    return length < 1e-5f ? 1.f : -radial.y / length;
}

// The sub-mesh `slot` of `mesh` as a mesh of two sub-meshes: the counted sides, then the far ones.
MeshData SplitByFacing(const MeshData& mesh, size_t slot) {
    const SubMesh sub = mesh.GetSubMesh(slot);
    MeshData out;
    // The vertices are copied whole, including those this slot does not use, so that the old
    // indices stay valid without renumbering.
    out.positions = mesh.positions;
    out.normals = mesh.normals;
    out.tangents = mesh.tangents;
    out.uv0 = mesh.uv0;
    out.uv1 = mesh.uv1;
    std::vector<uint32_t> front, far;
    // The bound skips an incomplete triangle at the end: 7 indices give two triangles.
    for (uint32_t i = sub.indexStart; i + 2 < sub.indexStart + sub.indexCount; i += 3) {
        // The middle decides for the whole triangle, so triangles are never cut at the border.
        const Vec3 middle = (mesh.positions[mesh.indices[i]] + mesh.positions[mesh.indices[i + 1]] +
                             mesh.positions[mesh.indices[i + 2]]) /
                            3.f;
        auto& into = Facing(middle) >= kCountedCos ? front : far;
        into.insert(into.end(), mesh.indices.begin() + i, mesh.indices.begin() + i + 3);
    }
    out.indices = front;
    out.indices.insert(out.indices.end(), far.begin(), far.end());
    // Each pair is start and count: 30 front and 6 far indices give {0, 30} and {30, 6}. The order
    // matters, as MakeSooty paints slot 0 and puts the `back` material in slot 1.
    out.subMeshes = {{0, uint32_t(front.size())}, {uint32_t(front.size()), uint32_t(far.size())}};
    return out;
}

// Soot on every counted texel, and on the ones furthest round from the camera a blue that counts from
// the start: as many as make the plugs' ratios sum to the measure's zero.
TexturePtr SootLayer(const MeshData& split) {
    const auto& uvs = split.uv1.empty() ? split.uv0 : split.uv1;
    const SubMesh front = split.GetSubMesh(0);
    // Only the front triangles are mapped, so texels used by the far sides alone are not covered
    // and get no preset.
    const TexelMap map = TexelMap::Build(
        {split.positions, uvs,
         std::span<const uint32_t>(split.indices).subspan(front.indexStart, front.indexCount)},
        kLayerSize, kLayerSize);
    auto texture = std::make_shared<Texture>();
    texture->name = "Soot";
    texture->width = kLayerSize;
    texture->height = kLayerSize;
    texture->format = TextureFormat::RGBA8;
    texture->pixels.resize(size_t(kLayerSize) * kLayerSize * 4);
    std::vector<std::pair<float, size_t>> covered;
    for (size_t t = 0; t < size_t(kLayerSize) * kLayerSize; ++t) {
        std::copy(kSoot.begin(), kSoot.end(), texture->pixels.begin() + long(t * 4));
        if (map.IsCovered(t)) {
            covered.emplace_back(Facing(map.Position(t)), t);
        }
    }
    // Ascending order puts the lowest cosine first, which is the texel furthest from the front.
    // Equal values fall back to the texel index, so the result is the same each time.
    std::sort(covered.begin(), covered.end());
    const size_t preset = size_t(std::lround(double(kSootStart) * double(covered.size())));
    for (size_t k = 0; k < preset && k < covered.size(); ++k) {
        // Only blue changes, from 22 to 255, which lifts it over the threshold of 128 set in
        // MakeSooty. Red, green and alpha keep the soot values.
        texture->pixels[covered[k].second * 4 + 2] = 255;
    }
    return texture;
}

}  // namespace

std::vector<SootyPart> MakeSooty(Object& plug, const std::shared_ptr<Material>& back) {
    std::vector<SootyPart> parts;
    std::vector<Object*> shown;
    for (auto* renderer : plug.GetComponentsInChildren<MeshRenderer>(true)) {
        // The list is finished before any part is made. Parts are children with renderers of their
        // own and would otherwise risk being split again.
        shown.push_back(&renderer->object());
    }
    for (Object* holder : shown) {
        auto* filter = holder->GetComponent<MeshFilter>();
        auto* renderer = holder->GetComponent<MeshRenderer>();
        if (!filter || !filter->mesh) {
            continue;
        }
        const MeshData& mesh = *filter->mesh;
        for (size_t slot = 0; slot < mesh.SubMeshCount(); ++slot) {
            Object& part = holder->World().CreateObject(fmt::format("{} {}", holder->name, slot), holder);
            MeshData split = SplitByFacing(mesh, slot);
            // Null when the renderer has fewer materials than the mesh has sub-meshes.
            const auto clean = slot < renderer->materials.size() ? renderer->materials[slot] : nullptr;
            auto& collider = part.AddComponent<MeshCollider>();
            collider.positions = split.positions;
            collider.indices = split.indices;
            // The layer and the collider are made from `split` before the next line moves it away.
            const TexturePtr layer = SootLayer(split);
            part.AddComponent<MeshFilter>().SetMesh(std::move(split));
            auto& look = part.AddComponent<MeshRenderer>();
            look.materials = {clean, back};
            auto& cloner = part.AddComponent<PaintMaterialCloner>();
            cloner.slot = 0;
            auto& paintable = part.AddComponent<PaintableTexture>();
            paintable.slot = 0;
            paintable.startTexture = layer;
            paintable.uvSet = 1;
            paintable.threshold = 128;
            part.AddComponent<ChannelCounter>();
            cloner.Activate();
            paintable.Activate();
            // The clean material is stored twice, once for each sub-mesh, so that the far sides
            // lose the `back` look too when MoveSparks restores the part.
            parts.push_back({part.handle(), {clean, clean}});
        }
        // The parts now draw this mesh, so the original must not show in the same place.
        renderer->SetEnabled(false);
    }
    return parts;
}

void RemoveSoot::OnEnable() {
    BeginStep();
    StopAllRoutines();
    isCompleted = false;
    percVal = 0;
    prevPercent_ = 0;
    ShowPercent(0);
    hint_.Reset(hand.Get());
    RepairController& sequencer = Sequencer();
    if (!HintShownBefore(sequencer)) {
        hint_.Show(hand.Get());
    }
    // Only the plugs count from now on, and only they catch the painter.
    for (auto* marked : World().FindObjectsOfType<PaintMaterialCloner>()) {
        // Parts of an earlier run are passed over here because their plugs are destroyed whole
        // just below. This loop has to come before InstantiateSparkPlug, or the new plugs would
        // lose their counters and colliders as well.
        if (std::any_of(parts_.begin(), parts_.end(),
                        [&](const SootyPart& p) { return p.part.Get() == &marked->object(); })) {
            continue;
        }
        if (auto* counter = marked->object().GetComponent<ChannelCounter>()) {
            World().Destroy(*counter);
        }
        if (auto* collider = marked->object().GetComponent<MeshCollider>()) {
            World().Destroy(*collider);
        }
    }
    for (auto& plug : sparkPlugs) {
        if (plug) {
            World().Destroy(*plug);
        }
    }
    sparkPlugs.clear();
    parts_.clear();
    InstantiateSparkPlug();
    if (painter) {
        painter->SetActive(true);
    }
}

void RemoveSoot::InstantiateSparkPlug() {
    Camera* camera = Camera::Main(World());
    if (!camera) {
        throw std::runtime_error("the workshop has no main camera to show the plugs to");
    }
    const Transform& eye = camera->transform();
    // Upright on the screen, each showing the camera its front (its local -y).
    const Quat facing = glm::quatLookAtLH(eye.up(), eye.forward());
    for (int n = 1; n <= 4; ++n) {
        Object& plug = World().Instantiate(sparkPlug);
        plug.name = kCleanedPlug + std::to_string(n);
        // The row is centred on the camera's axis: the four plugs stand at -0.075, -0.025, 0.025
        // and 0.075 along its right.
        const Vec3 at = eye.position() + eye.forward() * kRowAhead +
                        eye.right() * (float(n - 1) * kRowSpacing - 1.5f * kRowSpacing) - eye.up() * kRowRise;
        // The rotation sends local z to the camera's up and local y to its forward, which leaves
        // -y pointing back at the camera.
        plug.transform.SetPositionAndRotation(at, facing);
        for (SootyPart& part : MakeSooty(plug, rust)) {
            parts_.push_back(std::move(part));
        }
        sparkPlugs.push_back(plug.handle());
    }
}

void RemoveSoot::Update() {
    const float dt = World().time().deltaTime;
    // Keeps the flight from being started a second time while the plugs are on their way.
    if (isCompleted) {
        return;
    }
    const auto totals = ChannelCounter::Sum(World());
    const float m = SootMeasure(totals.r, totals.g, totals.b);
    hint_.Tick(dt, m != prevPercent_, hand.Get());
    prevPercent_ = m;
    percVal = std::min(m, 100.f);
    ShowPercent(percVal);
    if (percVal >= 100) {
        isCompleted = true;
        if (painter) {
            // Switched off before the flight, so a finger still down cannot go on painting the
            // moving plugs.
            painter->SetActive(false);
        }
        hint_.Reset(hand.Get());
        StartRoutine(MoveSparks());
    }
}

// All four markers are looked up before anything is changed, so a missing one throws with the
// plugs still untouched.
Routine RemoveSoot::MoveSparks() {
    std::array<Handle<Object>, 4> markers;
    for (int n = 1; n <= 4; ++n) {
        markers[size_t(n - 1)] = LatestNamed(World(), kPlugSeatMarker + std::to_string(n));
        if (!markers[size_t(n - 1)]) {
            throw std::runtime_error(fmt::format("no '{}{}': the plugs never came out", kPlugSeatMarker, n));
        }
    }
    for (SootyPart& part : parts_) {
        if (part.part) {
            part.part->GetComponent<MeshRenderer>()->materials = part.clean;
        }
    }
    for (float elapsed = 0; elapsed < interpolateTime;) {
        // The share applies to the distance still left, not to the whole path, so the plugs start
        // slowly. With 2 seconds and half-second frames, t runs 0, 0.25, 0.5, 0.75 and the
        // distance left is 1, 0.75, 0.375, 0.094. An interpolateTime of 0 skips the loop and so
        // the division.
        const float t = std::clamp(elapsed / interpolateTime, 0.f, 1.f);
        for (size_t k = 0; k < sparkPlugs.size() && k < markers.size(); ++k) {
            Transform& plug = sparkPlugs[k]->transform;
            const Transform& to = markers[k]->transform;
            plug.SetPositionAndRotation(plug.position() + (to.position() - plug.position()) * t,
                                        glm::slerp(plug.rotation(), to.rotation(), t));
            plug.SetLocalScale(plug.localScale() + (to.localScale() - plug.localScale()) * t);
        }
        co_await NextFrame();
        elapsed += World().time().deltaTime;
    }
    // The loop ends with t below 1 and a little distance left, so the plugs are set exactly onto
    // their markers here.
    for (size_t k = 0; k < sparkPlugs.size() && k < markers.size(); ++k) {
        Transform& plug = sparkPlugs[k]->transform;
        plug.SetPositionAndRotation(markers[k]->transform.position(), markers[k]->transform.rotation());
        plug.SetLocalScale(markers[k]->transform.localScale());
    }
    gotoNextStep();
}

// Only hands over. Called directly, it skips both the clean look and the flight, which belong to
// MoveSparks.
void RemoveSoot::gotoNextStep() {
    HandOver();
}

}  // namespace steps::service
