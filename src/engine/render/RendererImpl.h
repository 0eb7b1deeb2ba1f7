// The inside of the renderer, shared by the files that draw it: the GL objects and programs it owns,
// and the state of the frame being drawn. Only the renderer's own files include it.
#pragma once

#include "engine/render/GlCommon.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "platform/window/Window.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {
namespace renderer_detail {

enum VariantBit : uint32_t {
    kNormalMap = 1u << 0,
    kLayer = 1u << 1,
    kEnvCube = 1u << 2,
    kReceiveShadowBit = 1u << 3,
    kTransparent = 1u << 4,
    kSkyCube = 1u << 5,
    kAdditive = 1u << 6,
    kMainTexture = 1u << 7,
};

enum class ProgramKind : uint32_t { Lit, Unlit, Sky, Outline, ShadowCaster, Blur, Particle, Ui };

struct Plane {
    Vec3 normal;
    float d;
};

inline std::array<Plane, 6> FrustumPlanes(const Mat4& m) {
    // Rows of the view-projection matrix combine into the six clip planes.
    auto row = [&m](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vec4 planes[6] = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                      row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    std::array<Plane, 6> out{};
    for (int i = 0; i < 6; ++i) {
        float length = glm::length(Vec3(planes[i]));
        out[i] = {Vec3(planes[i]) / length, planes[i].w / length};
    }
    return out;
}

inline bool Outside(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        float r = glm::dot(b.extents, glm::abs(p.normal));
        if (glm::dot(p.normal, b.center) + p.d < -r) {
            return true;
        }
    }
    return false;
}

inline Vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

inline uint32_t PackColor(Color c) {
    auto channel = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return channel(c.r) | channel(c.g) << 8 | channel(c.b) << 16 | channel(c.a) << 24;
}

struct ParticleVertex {
    Vec3 center;
    Vec2 corner;
    Vec2 sizeRotation;
    uint32_t color;
};

struct Entry {
    const DrawItem* item;
    uint32_t variant;
    float distance;
};

/// One surface drawn into the floor shadow, as far as the shadow depends on it.
struct ShadowCaster {
    const Mesh* mesh;
    uint64_t meshSerial;
    size_t subMesh;
    Mat4 world;
    bool operator==(const ShadowCaster& o) const {
        return meshSerial == o.meshSerial && subMesh == o.subMesh && world == o.world;
    }
};

/// An order on casters for set arithmetic, with the pose compared bit for bit.
inline bool CasterLess(const ShadowCaster& a, const ShadowCaster& b) {
    if (a.meshSerial != b.meshSerial) {
        return a.meshSerial < b.meshSerial;
    }
    if (a.subMesh != b.subMesh) {
        return a.subMesh < b.subMesh;
    }
    // Sixteen floats with no padding, and bits are what is meant: -0 and 0 differ, a NaN matches itself.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    return std::memcmp(&a.world, &b.world, sizeof(Mat4)) < 0;
}

/// Everything else the floor shadow's picture depends on.
struct ShadowInputs {
    Vec3 projectDir{0};
    Vec4 rect{0};
    float floorHeight = 0, fadeHeight = 0, softness = 0;
    int resolution = 0;
    bool operator==(const ShadowInputs&) const = default;
};

}  // namespace renderer_detail

struct Renderer::Impl {
    using ProgramKind = renderer_detail::ProgramKind;
    using ParticleVertex = renderer_detail::ParticleVertex;
    using Entry = renderer_detail::Entry;

    platform::Window& window;
    std::unordered_map<uint32_t, std::unique_ptr<ShaderProgram>> programs;
    /// The frame whose camera, light and environment uniforms each program holds.
    std::unordered_map<const ShaderProgram*, uint64_t> programFrames;
    uint64_t frameNumber = 0;
    RenderStats stats;

    gl::TextureCache textures;
    TexturePtr white, flatNormal;
    GLuint emptyVao = 0;
    GLuint quadIndices = 0;
    size_t quadIndexCapacity = 0;
    GLuint particleVao = 0, particleBuffer = 0;
    GLuint uiVao = 0, uiBuffer = 0, uiIndexBuffer = 0;
    /// The glyph atlas's GPU copy, and which atlas and generation it holds.
    GLuint atlasTexture = 0;
    const GlyphAtlas* atlasSource = nullptr;
    uint64_t atlasGeneration = 0;
    std::vector<ParticleVertex> particleScratch;

    /// The shadow is drawn into 0, blurred into 1 and back into 0; 2 holds the casters that stand still.
    GLuint shadowTexture[3] = {0, 0, 0};
    GLuint shadowFramebuffer[3] = {0, 0, 0};
    int shadowResolution = 0;
    bool shadowValid = false;
    /// What the shadow maps show: they are drawn again only when this changes.
    std::vector<renderer_detail::ShadowCaster> shadowCasters, shadowScratch;
    /// This frame's and the last frame's casters, sorted; the casters in the still map, and the rest.
    std::vector<renderer_detail::ShadowCaster> shadowSorted, shadowLastSorted, shadowStill, shadowMoving;
    std::optional<renderer_detail::ShadowInputs> shadowInputs;
    bool shadowHasCasters = false;

    // Per-frame state.
    const FrameDesc* frame = nullptr;
    Mat4 viewProj{1};
    glm::ivec2 targetSize{1};
    Vec4 shadowRect{0};
    TexturePtr environmentCube;
    ShaderProgram* currentProgram = nullptr;
    const Material* currentMaterial = nullptr;
    const Mesh* currentMesh = nullptr;
    bool frontClockwise = true;
    bool culling = true;
    std::array<GLuint, 8> boundTextures{};

    explicit Impl(platform::Window& w);
    ~Impl();

    ShaderProgram& Program(ProgramKind kind, uint32_t variant = 0);
    static void SetSampler(ShaderProgram& p, const char* name, int unit);
    bool Use(ShaderProgram& program);
    void BindTexture(int unit, const TexturePtr& texture);
    void BindCube(const TexturePtr& texture);
    void BindRawTexture(int unit, GLuint id);
    // Uniform setters; a name the program lacks (compiled out) is skipped.
    static void Set(ShaderProgram& p, const char* name, float v);
    static void Set(ShaderProgram& p, const char* name, Vec2 v);
    static void Set(ShaderProgram& p, const char* name, Vec3 v);
    static void Set(ShaderProgram& p, const char* name, Vec4 v);
    static void Set(ShaderProgram& p, const char* name, const Mat4& m);
    static void Set(ShaderProgram& p, const char* name, const glm::mat3& m);
    void SetFrameUniforms(ShaderProgram& p);

    uint32_t VariantOf(const DrawItem& item) const;
    void SetMaterial(ShaderProgram& p, const Material& m);
    void SetFrontFace(bool clockwise);
    void DrawSurface(const Entry& e);
    void BindMesh(const Mesh& mesh);
    void ResetBindings();

    void DeleteShadowMaps();
    void EnsureShadowMaps(int resolution);
    void RenderShadow(const FrameDesc& f);

    void DrawSky(const Material& sky, const Mat4& inverseViewProj);

    void EnsureQuadIndices(size_t quads);
    void DrawParticles(const FrameDesc& f);

    void DrawOutlines(const std::vector<const DrawItem*>& outlined);

    /// Uploads what changed in the atlas since the last upload: the dirty rows and columns only, or
    /// everything when the atlas is new to this renderer.
    void UploadAtlas(GlyphAtlas& atlas);
    void DrawUi(const UiDrawList& ui);

    void Render(const FrameDesc& f);
};

}  // namespace engine
