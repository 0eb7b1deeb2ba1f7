#include "engine/render/Renderer.h"

#include "engine/render/GlCommon.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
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
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

enum VariantBit : uint32_t {
    kNormalMap = 1u << 0,
    kLayer = 1u << 1,
    kEnvCube = 1u << 2,
    kReceiveShadowBit = 1u << 3,
    kTransparent = 1u << 4,
    kSkyCube = 1u << 5,
    kAdditive = 1u << 6,
};

enum class ProgramKind : uint32_t { Lit, Unlit, Sky, Outline, ShadowCaster, Blur, Particle, Ui };

struct Plane {
    Vec3 normal;
    float d;
};

std::array<Plane, 6> FrustumPlanes(const Mat4& m) {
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

bool Outside(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        float r = glm::dot(b.extents, glm::abs(p.normal));
        if (glm::dot(p.normal, b.center) + p.d < -r) {
            return true;
        }
    }
    return false;
}

Vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

uint32_t PackColor(Color c) {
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

}  // namespace

struct Renderer::Impl {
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

    GLuint shadowTexture[2] = {0, 0};
    GLuint shadowFramebuffer[2] = {0, 0};
    int shadowResolution = 0;
    bool shadowValid = false;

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

    explicit Impl(platform::Window& w) : window(w) {
        Bitmap pixel(1, 1, 4);
        pixel.pixels = {255, 255, 255, 255};
        white = MakeTexture(pixel, "white", TextureFilter::Nearest, TextureWrap::Repeat);
        pixel.pixels = {128, 128, 255, 255};
        flatNormal = MakeTexture(pixel, "flat normal", TextureFilter::Nearest, TextureWrap::Repeat);
        glGenVertexArrays(1, &emptyVao);

        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleBuffer);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                              reinterpret_cast<const void*>(offsetof(ParticleVertex, center)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                              reinterpret_cast<const void*>(offsetof(ParticleVertex, corner)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                              reinterpret_cast<const void*>(offsetof(ParticleVertex, sizeRotation)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex),
                              reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiBuffer);
        glGenBuffers(1, &uiIndexBuffer);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offsetof(UiVertex, color)));
        // The vertex array keeps its index buffer bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer);
        glBindVertexArray(0);
        glGenBuffers(1, &quadIndices);
    }

    ~Impl() {
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleBuffer);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiBuffer);
        glDeleteBuffers(1, &uiIndexBuffer);
        glDeleteTextures(1, &atlasTexture);
        glDeleteBuffers(1, &quadIndices);
        DeleteShadowMaps();
    }

    // Programs --------------------------------------------------------------------------------------

    ShaderProgram& Program(ProgramKind kind, uint32_t variant = 0) {
        uint32_t key = (uint32_t(kind) << 16) | variant;
        std::unique_ptr<ShaderProgram>& slot = programs[key];
        if (!slot) {
            std::string defines;
            auto define = [&](uint32_t bit, const char* name) {
                if (variant & bit) {
                    defines += std::string("#define ") + name + "\n";
                }
            };
            define(kNormalMap, "NORMALMAP");
            define(kLayer, "LAYER");
            define(kEnvCube, "ENV_CUBE");
            define(kReceiveShadowBit, "RECEIVE_SHADOW");
            define(kTransparent, "TRANSPARENT");
            define(kSkyCube, "SKY_CUBE");
            define(kAdditive, "ADDITIVE");
            const char* vs = shaders::kSurfaceVertex;
            const char* fs = shaders::kLitFragment;
            switch (kind) {
                case ProgramKind::Lit:
                    break;
                case ProgramKind::Unlit:
                    fs = shaders::kUnlitFragment;
                    break;
                case ProgramKind::Sky:
                    vs = shaders::kSkyVertex;
                    fs = shaders::kSkyFragment;
                    break;
                case ProgramKind::Outline:
                    vs = shaders::kOutlineVertex;
                    fs = shaders::kFlatFragment;
                    break;
                case ProgramKind::ShadowCaster:
                    vs = shaders::kShadowCasterVertex;
                    fs = shaders::kShadowCasterFragment;
                    break;
                case ProgramKind::Blur:
                    vs = shaders::kBlurVertex;
                    fs = shaders::kBlurFragment;
                    break;
                case ProgramKind::Particle:
                    vs = shaders::kParticleVertex;
                    fs = shaders::kParticleFragment;
                    break;
                case ProgramKind::Ui:
                    vs = shaders::kUiVertex;
                    fs = shaders::kUiFragment;
                    break;
            }
            slot = std::make_unique<ShaderProgram>(vs, fs, defines);
            slot->Use();
            SetSampler(*slot, "uMainTex", gl::kUnitMain);
            SetSampler(*slot, "uNormalMap", gl::kUnitNormal);
            SetSampler(*slot, "uLayerTex", gl::kUnitLayer);
            SetSampler(*slot, "uEnvCube", gl::kUnitEnvironment);
            SetSampler(*slot, "uSkyCube", gl::kUnitEnvironment);
            SetSampler(*slot, "uShadowMap", gl::kUnitShadow);
            SetSampler(*slot, "uSource", gl::kUnitMain);
            SetSampler(*slot, "uTexture", gl::kUnitMain);
            // The new program is now in use behind the tracker's back; the next Use re-binds properly.
            currentProgram = nullptr;
        }
        return *slot;
    }

    static void SetSampler(ShaderProgram& p, const char* name, int unit) {
        int location = p.Uniform(name);
        if (location >= 0) {
            glUniform1i(location, unit);
        }
    }

    bool Use(ShaderProgram& program) {
        if (currentProgram == &program) {
            return false;
        }
        program.Use();
        currentProgram = &program;
        currentMaterial = nullptr;
        ++stats.programChanges;
        return true;
    }

    void BindTexture(int unit, const TexturePtr& texture) {
        GLuint id = textures.Flat(texture ? texture : white);
        if (boundTextures[unit] == id) {
            return;
        }
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, id);
        boundTextures[unit] = id;
    }

    void BindCube(const TexturePtr& texture) {
        GLuint id = textures.Cube(texture);
        glActiveTexture(GL_TEXTURE0 + gl::kUnitEnvironment);
        glBindTexture(GL_TEXTURE_CUBE_MAP, id);
    }

    void BindRawTexture(int unit, GLuint id) {
        if (boundTextures[unit] == id) {
            return;
        }
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, id);
        boundTextures[unit] = id;
    }

    // Uniform setters; a name the program lacks (compiled out) is skipped.
    static void Set(ShaderProgram& p, const char* name, float v) {
        int l = p.Uniform(name);
        if (l >= 0) {
            glUniform1f(l, v);
        }
    }
    static void Set(ShaderProgram& p, const char* name, Vec2 v) {
        int l = p.Uniform(name);
        if (l >= 0) {
            glUniform2f(l, v.x, v.y);
        }
    }
    static void Set(ShaderProgram& p, const char* name, Vec3 v) {
        int l = p.Uniform(name);
        if (l >= 0) {
            glUniform3f(l, v.x, v.y, v.z);
        }
    }
    static void Set(ShaderProgram& p, const char* name, Vec4 v) {
        int l = p.Uniform(name);
        if (l >= 0) {
            glUniform4f(l, v.x, v.y, v.z, v.w);
        }
    }
    static void Set(ShaderProgram& p, const char* name, const Mat4& m) {
        int l = p.Uniform(name);
        if (l >= 0) {
            glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
        }
    }
    static void Set(ShaderProgram& p, const char* name, const glm::mat3& m) {
        int l = p.Uniform(name);
        if (l >= 0) {
            glUniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(m));
        }
    }

    void SetFrameUniforms(ShaderProgram& p) {
        uint64_t& stamp = programFrames[&p];
        if (stamp == frameNumber) {
            return;
        }
        stamp = frameNumber;
        const FrameDesc& f = *frame;
        Set(p, "uViewProj", viewProj);
        Set(p, "uCameraPos", f.camera.position);
        Set(p, "uLightDir", glm::normalize(f.light.direction));
        Set(p, "uLightColor", Rgb(f.light.color) * f.light.intensity);
        Set(p, "uAmbientSky", Rgb(f.ambientSky));
        Set(p, "uAmbientGround", Rgb(f.ambientGround));
        Set(p, "uEnvTop", Rgb(f.environment.top));
        Set(p, "uEnvHorizon", Rgb(f.environment.horizon));
        Set(p, "uEnvBottom", Rgb(f.environment.bottom));
        Set(p, "uEnvLamps", f.environment.lamps);
        Set(p, "uEnvIntensity", f.environment.intensity);
        Set(p, "uShadowRect", shadowRect);
        Set(p, "uShadowStrength", f.shadow.strength);
        Set(p, "uPixelToNdc", Vec2(2.f / float(targetSize.x), 2.f / float(targetSize.y)));
    }

    // Surfaces --------------------------------------------------------------------------------------

    uint32_t VariantOf(const DrawItem& item) const {
        const Material& m = *item.material;
        uint32_t v = 0;
        if (m.shader == ShaderKind::Lit) {
            if (m.normalMap && m.IsKeywordEnabled("_NORMALMAP")) {
                v |= kNormalMap;
            }
            if (m.GetTexture("_AlbedoTex")) {
                v |= kLayer;
            }
            if (environmentCube) {
                v |= kEnvCube;
            }
            if ((item.flags & kReceiveShadow) && shadowValid) {
                v |= kReceiveShadowBit;
            }
        }
        if (m.transparent) {
            v |= kTransparent;
        }
        return v;
    }

    void SetMaterial(ShaderProgram& p, const Material& m) {
        if (currentMaterial == &m) {
            return;
        }
        currentMaterial = &m;
        Set(p, "uColor", m.color.ToVec4());
        BindTexture(gl::kUnitMain, m.mainTexture);
        if (m.shader == ShaderKind::Lit) {
            BindTexture(gl::kUnitNormal, m.normalMap ? m.normalMap : flatNormal);
            if (const TexturePtr& layer = m.GetTexture("_AlbedoTex")) {
                BindTexture(gl::kUnitLayer, layer);
            }
            Set(p, "uMetallic", m.GetFloat("_Metallic", 0));
            Set(p, "uSmoothness", m.GetFloat("_Glossiness", 0.5f));
            Set(p, "uBumpScale", m.GetFloat("_BumpScale", 1));
            Set(p, "uEmission", Rgb(m.GetColor("_EmissionColor", Color(0, 0, 0))));
        }
    }

    void SetFrontFace(bool clockwise) {
        if (frontClockwise != clockwise) {
            glFrontFace(clockwise ? GL_CW : GL_CCW);
            frontClockwise = clockwise;
        }
    }

    void DrawSurface(const Entry& e) {
        const DrawItem& item = *e.item;
        const Material& m = *item.material;
        // Only lit surfaces take light; every other kind drawn as a mesh shows its colour as it is.
        ProgramKind kind = m.shader == ShaderKind::Lit ? ProgramKind::Lit : ProgramKind::Unlit;
        ShaderProgram& p = Program(kind, e.variant);
        Use(p);
        SetFrameUniforms(p);
        SetMaterial(p, m);
        glm::mat3 linear(item.world);
        float det = glm::determinant(linear);
        Set(p, "uWorld", item.world);
        Set(p, "uNormalMatrix", glm::transpose(glm::inverse(linear)));
        Set(p, "uHandedness", det < 0 ? -1.f : 1.f);
        // A mirrored matrix turns the winding around with it.
        SetFrontFace(det >= 0);
        if (culling == m.twoSided) {
            culling = !m.twoSided;
            culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        BindMesh(*item.mesh);
        item.mesh->DrawSubMesh(item.subMesh);
        ++stats.drawCalls;
        stats.triangles += item.mesh->GetSubMesh(item.subMesh).indexCount / 3;
    }

    void BindMesh(const Mesh& mesh) {
        if (currentMesh != &mesh) {
            mesh.Bind();
            currentMesh = &mesh;
        }
    }

    void ResetBindings() {
        currentProgram = nullptr;
        currentMaterial = nullptr;
        currentMesh = nullptr;
        boundTextures.fill(0);
        glBindVertexArray(0);
    }

    // Floor shadow ----------------------------------------------------------------------------------

    void DeleteShadowMaps() {
        if (shadowResolution) {
            glDeleteFramebuffers(2, shadowFramebuffer);
            glDeleteTextures(2, shadowTexture);
            shadowResolution = 0;
        }
    }

    void EnsureShadowMaps(int resolution) {
        if (shadowResolution == resolution) {
            return;
        }
        DeleteShadowMaps();
        glGenTextures(2, shadowTexture);
        glGenFramebuffers(2, shadowFramebuffer);
        for (int i = 0; i < 2; ++i) {
            glBindTexture(GL_TEXTURE_2D, shadowTexture[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, resolution, resolution, 0, GL_RED, GL_UNSIGNED_BYTE,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer[i]);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shadowTexture[i], 0);
        }
        shadowResolution = resolution;
        boundTextures.fill(0);
    }

    void RenderShadow(const FrameDesc& f) {
        shadowValid = false;
        const GroundShadow& s = f.shadow;
        if (!s.enabled || s.extent <= 0) {
            return;
        }
        float size = s.extent * 2;
        shadowRect = Vec4(s.center.x - s.extent, s.center.z - s.extent, 1.f / size, 1.f / size);
        Bounds square{Vec3(s.center.x, s.floorHeight + s.fadeHeight * 0.5f, s.center.z),
                      Vec3(s.extent, s.fadeHeight * 0.5f, s.extent)};
        // Lean the shadow with the light, but keep it under its caster.
        Vec3 d = glm::normalize(f.light.direction);
        Vec2 lean = Vec2(d.x, d.z) / std::max(-d.y, 0.2f);
        float leanLength = glm::length(lean);
        if (leanLength > 0.4f) {
            lean *= 0.4f / leanLength;
        }
        Vec3 projectDir(lean.x, -1, lean.y);

        int resolution = std::clamp(s.resolution, 32, 1024);
        EnsureShadowMaps(resolution);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer[0]);
        glViewport(0, 0, resolution, resolution);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendEquation(GL_MAX);
        glBlendFunc(GL_ONE, GL_ONE);
        ShaderProgram& caster = Program(ProgramKind::ShadowCaster);
        Use(caster);
        Set(caster, "uProjectDir", projectDir);
        Set(caster, "uFloor", s.floorHeight);
        Set(caster, "uFadeHeight", std::max(s.fadeHeight, 0.01f));
        Set(caster, "uShadowRect", shadowRect);
        int drawn = 0;
        for (const DrawItem& item : f.items) {
            if (!(item.flags & kCastShadow) || !(item.flags & kDrawMesh) || !item.mesh || !item.material ||
                item.subMesh >= item.mesh->SubMeshCount() || item.material->transparent) {
                continue;
            }
            Bounds b = TransformBounds(item.mesh->LocalBounds(), item.world);
            Vec3 gap = glm::abs(b.center - square.center) - (b.extents + square.extents);
            if (gap.x > 0 || gap.y > 0 || gap.z > 0) {
                continue;
            }
            Set(caster, "uWorld", item.world);
            BindMesh(*item.mesh);
            item.mesh->DrawSubMesh(item.subMesh);
            ++stats.drawCalls;
            ++drawn;
        }
        glBlendEquation(GL_FUNC_ADD);
        if (!drawn) {
            return;
        }
        ShaderProgram& blur = Program(ProgramKind::Blur);
        Use(blur);
        glBindVertexArray(emptyVao);
        currentMesh = nullptr;
        glDisable(GL_BLEND);
        float radiusTexels = s.softness / size * float(resolution);
        float step = std::max(radiusTexels / 3.2f, 0.5f) / float(resolution);
        for (int pass = 0; pass < 2; ++pass) {
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer[1 - pass]);
            BindRawTexture(gl::kUnitMain, shadowTexture[pass]);
            Set(blur, "uStep", pass == 0 ? Vec2(step, 0) : Vec2(0, step));
            glDrawArrays(GL_TRIANGLES, 0, 3);
            stats.drawCalls++;
        }
        shadowValid = true;
    }

    // Sky -------------------------------------------------------------------------------------------

    void DrawSky(const Material& sky, const Mat4& inverseViewProj) {
        const TexturePtr& cube = sky.GetTexture("_Tex");
        bool useCube = bool(cube);
        ShaderProgram& p = Program(ProgramKind::Sky, useCube ? uint32_t(kSkyCube) : 0u);
        Use(p);
        Set(p, "uInverseViewProj", inverseViewProj);
        Set(p, "uTop", Rgb(sky.GetColor("_TopColor", Color::Hex(0x3A4150))));
        Set(p, "uHorizon", Rgb(sky.GetColor("_HorizonColor", Color::Hex(0x8C7A66))));
        Set(p, "uBottom", Rgb(sky.GetColor("_BottomColor", Color::Hex(0x241E1A))));
        if (useCube) {
            BindCube(cube);
        }
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao);
        currentMesh = nullptr;
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }

    // Particles -------------------------------------------------------------------------------------

    void EnsureQuadIndices(size_t quads) {
        if (quads <= quadIndexCapacity) {
            return;
        }
        size_t capacity = std::max<size_t>(1024, quadIndexCapacity * 2);
        while (capacity < quads) {
            capacity *= 2;
        }
        std::vector<uint32_t> indices(capacity * 6);
        for (size_t q = 0; q < capacity; ++q) {
            uint32_t b = uint32_t(q * 4);
            const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(quad, quad + 6, indices.begin() + q * 6);
        }
        glBindVertexArray(0);
        currentMesh = nullptr;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
        quadIndexCapacity = capacity;
    }

    void DrawParticles(const FrameDesc& f) {
        size_t total = 0;
        for (const ParticleBatch& batch : f.particles) {
            total += batch.material ? batch.particles.size() : 0;
        }
        if (!total) {
            return;
        }
        EnsureQuadIndices(total);
        particleScratch.clear();
        particleScratch.reserve(total * 4);
        const Vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const ParticleBatch& batch : f.particles) {
            if (!batch.material) {
                continue;
            }
            for (const Particle& particle : batch.particles) {
                uint32_t color = PackColor(particle.color);
                Vec2 sizeRotation(particle.size, glm::radians(particle.rotation));
                for (const Vec2& corner : corners) {
                    particleScratch.push_back({particle.position, corner, sizeRotation, color});
                }
            }
        }
        glBindVertexArray(particleVao);
        currentMesh = nullptr;
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleScratch.size() * sizeof(ParticleVertex)),
                     particleScratch.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        Vec3 right = f.camera.rotation * Vec3(1, 0, 0);
        Vec3 up = f.camera.rotation * Vec3(0, 1, 0);
        size_t first = 0;
        for (const ParticleBatch& batch : f.particles) {
            if (!batch.material) {
                continue;
            }
            size_t count = batch.particles.size();
            if (count) {
                bool additive = batch.material->IsKeywordEnabled("_ADDITIVE");
                ShaderProgram& p = Program(ProgramKind::Particle, additive ? uint32_t(kAdditive) : 0u);
                Use(p);
                Set(p, "uViewProj", viewProj);
                Set(p, "uCameraRight", right);
                Set(p, "uCameraUp", up);
                Set(p, "uColor", batch.material->color.ToVec4());
                BindTexture(gl::kUnitMain, batch.material->mainTexture);
                glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(first * 6 * 4));
                ++stats.drawCalls;
                stats.triangles += count * 2;
            }
            first += count;
        }
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
    }

    // Outlines --------------------------------------------------------------------------------------

    void DrawOutlines(const std::vector<const DrawItem*>& outlined) {
        if (outlined.empty()) {
            return;
        }
        ShaderProgram& p = Program(ProgramKind::Outline);
        Use(p);
        SetFrameUniforms(p);
        auto drawShape = [&](const DrawItem& item, float width) {
            glm::mat3 linear(item.world);
            Set(p, "uWorld", item.world);
            Set(p, "uNormalMatrix", glm::transpose(glm::inverse(linear)));
            Set(p, "uWidth", width);
            BindMesh(*item.mesh);
            item.mesh->DrawSubMesh(item.subMesh);
            ++stats.drawCalls;
        };
        // Outlines ignore depth: the part to act on shows through whatever hides it. The shapes
        // themselves mark the stencil first so that a ring never paints over an outlined surface.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0x80);
        // A camera that keeps the last picture keeps its stencil too; only this frame's shapes count.
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glStencilFunc(GL_ALWAYS, 0x80, 0x80);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        for (const DrawItem* item : outlined) {
            drawShape(*item, 0);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_NOTEQUAL, 0x80, 0x80);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (const DrawItem* item : outlined) {
            Set(p, "uColor", item->outline.color.ToVec4());
            drawShape(*item, item->outline.width);
        }
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    // UI --------------------------------------------------------------------------------------------

    /// Uploads what changed in the atlas since the last upload: the dirty rows and columns only, or
    /// everything when the atlas is new to this renderer.
    void UploadAtlas(GlyphAtlas& atlas) {
        bool fresh = !atlasTexture || atlasSource != &atlas;
        if (!fresh && atlas.Generation() == atlasGeneration) {
            return;
        }
        if (!atlasTexture) {
            glGenTextures(1, &atlasTexture);
        }
        glActiveTexture(GL_TEXTURE0 + gl::kUnitUpload);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        boundTextures[gl::kUnitUpload] = atlasTexture;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const uint8_t* pixels = atlas.Pixels().data();
        std::optional<AtlasRegion> dirty = atlas.DirtyRegion();
        if (fresh) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         pixels);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else {
            AtlasRegion r = dirty.value_or(AtlasRegion{0, 0, atlas.Width(), atlas.Height()});
            glPixelStorei(GL_UNPACK_ROW_LENGTH, atlas.Width());
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RED, GL_UNSIGNED_BYTE,
                            pixels + size_t(r.y) * atlas.Width() + r.x);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }
        atlas.MarkUploaded();
        atlasSource = &atlas;
        atlasGeneration = atlas.Generation();
    }

    void DrawUi(const UiDrawList& ui) {
        if (ui.batches.empty() || ui.indices.empty()) {
            return;
        }
        bool needsAtlas =
            std::any_of(ui.batches.begin(), ui.batches.end(), [](const UiBatch& b) { return b.glyphAtlas; });
        if (needsAtlas && ui.atlas) {
            UploadAtlas(*ui.atlas);
        }
        glBindVertexArray(uiVao);
        currentMesh = nullptr;
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui.vertices.size() * sizeof(UiVertex)), ui.vertices.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ui.indices.size() * sizeof(uint32_t)),
                     ui.indices.data(), GL_STREAM_DRAW);

        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);

        // The UI's screen may be smaller or larger than the target: it is stretched over all of it.
        Vec2 screen = ui.screenSize.x > 0 && ui.screenSize.y > 0 ? ui.screenSize : Vec2(targetSize);
        Vec2 toTarget = Vec2(targetSize) / screen;
        ShaderProgram& p = Program(ProgramKind::Ui);
        Use(p);
        Set(p, "uPixelToNdc", Vec2(2.f) / screen);
        int glyphLocation = p.Uniform("uGlyphs");
        int cutoffLocation = p.Uniform("uAlphaCutoff");
        int glyphs = -1;
        float cutoff = -2;
        bool scissor = false;
        bool stencil = false;
        bool colourWrites = true;
        auto pass = [&](const UiBatch& b, GLenum stencilOp, bool colour, float wantCutoff) {
            if (wantCutoff != cutoff) {
                cutoff = wantCutoff;
                glUniform1f(cutoffLocation, cutoff);
            }
            bool needStencil = b.stencilRef > 0 || stencilOp != GL_KEEP;
            if (needStencil != stencil) {
                needStencil ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
                stencil = needStencil;
            }
            if (stencil) {
                glStencilFunc(GL_EQUAL, b.stencilRef, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, stencilOp);
            }
            if (colour != colourWrites) {
                colourWrites = colour;
                glColorMask(colour, colour, colour, colour);
            }
            glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(size_t(b.firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
            stats.triangles += b.indexCount / 3;
        };
        for (const UiBatch& b : ui.batches) {
            if (!b.indexCount) {
                continue;
            }
            if (b.glyphAtlas && atlasTexture) {
                BindRawTexture(gl::kUnitMain, atlasTexture);
            } else {
                BindTexture(gl::kUnitMain, b.glyphAtlas ? nullptr : b.texture);
            }
            if (int(b.singleChannel) != glyphs) {
                glyphs = b.singleChannel;
                glUniform1i(glyphLocation, glyphs);
            }
            if (b.clip) {
                if (!scissor) {
                    glEnable(GL_SCISSOR_TEST);
                    scissor = true;
                }
                int x0 = int(std::floor(b.clip->x * toTarget.x)),
                    y0 = int(std::floor(b.clip->y * toTarget.y));
                int x1 = int(std::ceil(b.clip->xMax() * toTarget.x));
                int y1 = int(std::ceil(b.clip->yMax() * toTarget.y));
                glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
            } else if (scissor) {
                glDisable(GL_SCISSOR_TEST);
                scissor = false;
            }
            switch (b.stencilOp) {
                case UiStencilOp::Keep:
                    pass(b, GL_KEEP, b.colorWrite, -1);
                    break;
                case UiStencilOp::Increment:
                    // A shown mask keeps its soft edges; only its more-than-half opaque part cuts.
                    if (b.colorWrite) {
                        pass(b, GL_KEEP, true, -1);
                    }
                    pass(b, GL_INCR, false, 0.5f);
                    break;
                case UiStencilOp::Decrement:
                    pass(b, GL_DECR, false, 0.5f);
                    break;
            }
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    // Frame -----------------------------------------------------------------------------------------

    void Render(const FrameDesc& f) {
        stats = {};
        ++frameNumber;
        frame = &f;
        ResetBindings();
        const CameraDesc& cam = f.camera;
        textures.Sweep();
        GLuint framebuffer = 0;
        const gl::GpuTarget* target = cam.target ? &textures.Target(cam.target) : nullptr;
        if (target) {
            framebuffer = target->DrawFramebuffer();
            targetSize = {target->width, target->height};
        } else {
            targetSize = glm::max(window.DrawableSize(), glm::ivec2(1));
        }
        float aspect = cam.aspect > 0 ? cam.aspect : float(targetSize.x) / float(targetSize.y);
        viewProj = ProjectionMatrix(cam, aspect) * ViewMatrix(cam);
        environmentCube = f.environment.cube;
        if (!environmentCube && cam.skybox) {
            environmentCube = cam.skybox->GetTexture("_Tex");
        }
        if (environmentCube) {
            BindCube(environmentCube);
        }

        RenderShadow(f);
        if (shadowValid) {
            BindRawTexture(gl::kUnitShadow, shadowTexture[0]);
        }

        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, targetSize.x, targetSize.y);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        frontClockwise = true;

        const Material* sky = cam.clear == ClearMode::Skybox ? cam.skybox : nullptr;
        GLbitfield clearBits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        if (cam.clear == ClearMode::Color || (cam.clear == ClearMode::Skybox && !sky)) {
            clearBits |= GL_COLOR_BUFFER_BIT;
            glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
        }
        glClearDepthf(1);
        glClearStencil(0);
        if (cam.clear != ClearMode::Nothing) {
            glClear(clearBits);
        }

        auto planes = FrustumPlanes(viewProj);
        std::vector<Entry> opaque, transparent;
        std::vector<const DrawItem*> outlined;
        for (const DrawItem& item : f.items) {
            if (!item.mesh || !item.material || item.subMesh >= item.mesh->SubMeshCount()) {
                continue;
            }
            Bounds b = TransformBounds(item.mesh->LocalBounds(), item.world);
            if (Outside(planes, b)) {
                ++stats.culledItems;
                continue;
            }
            if (item.outline.width > 0) {
                outlined.push_back(&item);
            }
            if (!(item.flags & kDrawMesh)) {
                continue;
            }
            Entry e{&item, VariantOf(item), glm::distance(b.center, cam.position)};
            (item.material->transparent ? transparent : opaque).push_back(e);
        }
        std::sort(opaque.begin(), opaque.end(), [](const Entry& a, const Entry& b) {
            const Material& ma = *a.item->material;
            const Material& mb = *b.item->material;
            if (ma.renderOrder != mb.renderOrder) {
                return ma.renderOrder < mb.renderOrder;
            }
            if (ma.shader != mb.shader || a.variant != b.variant) {
                return std::pair(ma.shader, a.variant) < std::pair(mb.shader, b.variant);
            }
            if (&ma != &mb) {
                return &ma < &mb;
            }
            // Near first: a software rasteriser then skips shading most hidden pixels.
            return a.distance < b.distance;
        });
        std::stable_sort(transparent.begin(), transparent.end(), [](const Entry& a, const Entry& b) {
            int ra = a.item->material->renderOrder, rb = b.item->material->renderOrder;
            return ra != rb ? ra < rb : a.distance > b.distance;
        });

        culling = true;
        for (const Entry& e : opaque) {
            DrawSurface(e);
        }
        SetFrontFace(true);
        glEnable(GL_CULL_FACE);
        culling = true;
        if (sky) {
            DrawSky(*sky, glm::inverse(viewProj));
        }
        if (!transparent.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            for (const Entry& e : transparent) {
                DrawSurface(e);
            }
            SetFrontFace(true);
            glEnable(GL_CULL_FACE);
            culling = true;
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        DrawParticles(f);
        DrawOutlines(outlined);
        if (f.ui) {
            DrawUi(*f.ui);
        }
        if (target) {
            target->Resolve();
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(0);
        frame = nullptr;
        environmentCube.reset();
        stats.glError = glGetError();
        while (glGetError() != GL_NO_ERROR) {
        }
    }
};

Renderer::Renderer(platform::Window& window) : impl(std::make_unique<Impl>(window)) {}

Renderer::~Renderer() = default;

void Renderer::Render(const FrameDesc& frame) {
    impl->Render(frame);
}

Bitmap Renderer::ReadPixels(const TexturePtr& target) {
    if (target) {
        const gl::GpuTarget& g = impl->textures.Target(target);
        return gl::ReadFramebuffer(g.framebuffer, 0, 0, g.width, g.height);
    }
    glm::ivec2 size = impl->window.DrawableSize();
    if (impl->window.Samples() > 0) {
        // A multisampled window cannot be read directly; resolve it into a plain target first.
        TexturePtr resolved = Texture::RenderTarget("screenshot", size.x, size.y);
        const gl::GpuTarget& g = impl->textures.Target(resolved);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.framebuffer);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return gl::ReadFramebuffer(g.framebuffer, 0, 0, g.width, g.height);
    }
    return gl::ReadFramebuffer(0, 0, 0, size.x, size.y);
}

void Renderer::SaveScreenshot(const std::filesystem::path& path, const TexturePtr& target) {
    SavePng(ReadPixels(target), path);
}

const RenderStats& Renderer::LastFrameStats() const {
    return impl->stats;
}

uint64_t Renderer::FrameCount() const {
    return impl->frameNumber;
}

glm::ivec2 Renderer::WindowSize() const {
    return impl->window.DrawableSize();
}

}  // namespace engine
