/*
 * Draws one camera's frame with OpenGL: shadow, opaque surfaces, sky, transparent surfaces,
 * particles, outlines, UI, and then the resolve of an off-screen target. Renderer forwards to
 * Impl, which builds shader programs on demand and remembers the bound program, material, mesh and
 * textures to skip repeated GL calls. Those records hold only while binds go through Impl, so
 * Render resets them first. Use has to precede SetFrameUniforms and SetMaterial, because uniforms
 * go to the program in use. A GL context must be current for all drawing and reading.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RendererImpl.h"

namespace engine {

using namespace renderer_detail;

Renderer::Impl::Impl(platform::Window& w) : window(w) {
    Bitmap pixel(1, 1, 4);
    pixel.pixels = {255, 255, 255, 255};
    white = MakeTexture(pixel, "white", TextureFilter::Nearest, TextureWrap::Repeat);
    // In the usual normal-map encoding, v / 255 * 2 - 1, this is about (0, 0, 1): a normal that
    // leaves the surface direction as it is.
    pixel.pixels = {128, 128, 255, 255};
    flatNormal = MakeTexture(pixel, "flat normal", TextureFilter::Nearest, TextureWrap::Repeat);
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleBuffer);
    glBindVertexArray(particleVao);
    // Has to be bound before the attribute pointers are set, since each pointer records the array
    // buffer bound at that moment.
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
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0. The UI vertices below carry
    // float colours and need no such scaling.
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
    // Unbound before anything else touches GL_ELEMENT_ARRAY_BUFFER, because such a bind would
    // replace the index buffer stored in uiVao.
    glBindVertexArray(0);
    glGenBuffers(1, &quadIndices);
}

Renderer::Impl::~Impl() {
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

// Returns the program for a kind and a set of feature bits, building it on first request and
// keeping it. Each set bit becomes a #define, so every combination in use is a program of its own.
ShaderProgram& Renderer::Impl::Program(ProgramKind kind, uint32_t variant) {
    // The kind fills the upper 16 bits and the variant the lower 16, so feature bits must stay
    // below 1 << 16. Kind 2 with variant 5 gives 0x20005.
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
        define(kMainTexture, "MAIN_TEXTURE");
        // The defaults suit Lit, which changes nothing below; Unlit replaces just the fragment
        // shader, and the other kinds replace both.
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
        // Sampler units are part of a program's state, so setting them once is enough, but the
        // program must be in use for it. The list serves all kinds, as SetSampler skips names a
        // program lacks; names that share a unit are alternatives.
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

void Renderer::Impl::SetSampler(ShaderProgram& p, const char* name, int unit) {
    int location = p.Uniform(name);
    // A negative location means that this program has no such uniform, which is normal when a
    // variant leaves a feature out.
    if (location >= 0) {
        glUniform1i(location, unit);
    }
}

// Makes a program current and tells whether that took a switch.
bool Renderer::Impl::Use(ShaderProgram& program) {
    if (currentProgram == &program) {
        return false;
    }
    program.Use();
    currentProgram = &program;
    // Uniform values belong to a program, so the material has to be uploaded again for the new one
    // even if it is the same material.
    currentMaterial = nullptr;
    ++stats.programChanges;
    return true;
}

void Renderer::Impl::BindTexture(int unit, const TexturePtr& texture) {
    // A null texture becomes the white pixel, so the unit never keeps the picture of an earlier
    // draw.
    GLuint id = textures.Flat(texture ? texture : white);
    if (boundTextures[unit] == id) {
        return;
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, id);
    boundTextures[unit] = id;
}

// Leaves boundTextures alone: that array tracks 2D bindings, and a texture unit holds its cube
// binding separately.
void Renderer::Impl::BindCube(const TexturePtr& texture) {
    GLuint id = textures.Cube(texture);
    glActiveTexture(GL_TEXTURE0 + gl::kUnitEnvironment);
    glBindTexture(GL_TEXTURE_CUBE_MAP, id);
}

// Takes a GL name instead of a TexturePtr, as for the shadow map, and shares the record with
// BindTexture so that the two cannot disagree about a unit.
void Renderer::Impl::BindRawTexture(int unit, GLuint id) {
    if (boundTextures[unit] == id) {
        return;
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, id);
    boundTextures[unit] = id;
}

// The glUniform calls write to the program in use, so p must already be current; it is passed to
// find the location.
void Renderer::Impl::Set(ShaderProgram& p, const char* name, float v) {
    int l = p.Uniform(name);
    if (l >= 0) {
        glUniform1f(l, v);
    }
}

void Renderer::Impl::Set(ShaderProgram& p, const char* name, Vec2 v) {
    int l = p.Uniform(name);
    if (l >= 0) {
        glUniform2f(l, v.x, v.y);
    }
}

void Renderer::Impl::Set(ShaderProgram& p, const char* name, Vec3 v) {
    int l = p.Uniform(name);
    if (l >= 0) {
        glUniform3f(l, v.x, v.y, v.z);
    }
}

void Renderer::Impl::Set(ShaderProgram& p, const char* name, Vec4 v) {
    int l = p.Uniform(name);
    if (l >= 0) {
        glUniform4f(l, v.x, v.y, v.z, v.w);
    }
}

void Renderer::Impl::Set(ShaderProgram& p, const char* name, const Mat4& m) {
    int l = p.Uniform(name);
    if (l >= 0) {
        // No transpose is asked for, because glm stores matrices by column, as GL expects.
        glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
    }
}

void Renderer::Impl::Set(ShaderProgram& p, const char* name, const glm::mat3& m) {
    int l = p.Uniform(name);
    if (l >= 0) {
        glUniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(m));
    }
}

// Uploads the values that hold for a whole frame, once per program and frame. They stay in the
// program between draws, so later calls in the same frame return at once.
void Renderer::Impl::SetFrameUniforms(ShaderProgram& p) {
    // A program seen for the first time gets stamp 0, so this relies on frameNumber being above 0
    // by the time anything is drawn.
    uint64_t& stamp = programFrames[&p];
    if (stamp == frameNumber) {
        return;
    }
    stamp = frameNumber;
    const FrameDesc& f = *frame;
    Set(p, "uViewProj", viewProj);
    Set(p, "uCameraPos", f.camera.position);
    // The direction must not be zero, as a zero vector cannot be normalised.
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
    // The size of one pixel in the -1 to 1 range of the screen: at 800 pixels wide, 2 / 800 =
    // 0.0025.
    Set(p, "uPixelToNdc", Vec2(2.f / float(targetSize.x), 2.f / float(targetSize.y)));
}

// Chooses the shader features an item needs. It reads environmentCube and shadowValid, so Render
// settles both before it builds its lists.
uint32_t Renderer::Impl::VariantOf(const DrawItem& item) const {
    const Material& m = *item.material;
    // Without a picture the colour is the colour: the texture fetch is left out, not fed white.
    uint32_t v = m.mainTexture ? uint32_t(kMainTexture) : 0u;
    if (m.shader == ShaderKind::Lit) {
        // Both are needed: a normal map without the keyword is not sampled, and the keyword alone
        // has nothing to sample.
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

// Uploads a material unless it was the last one set. The comparison is by address, so a change to
// a material between two draws that share it would go unnoticed.
void Renderer::Impl::SetMaterial(ShaderProgram& p, const Material& m) {
    if (currentMaterial == &m) {
        return;
    }
    currentMaterial = &m;
    Set(p, "uColor", m.color.ToVec4());
    // Without a picture the unit keeps its old texture, which does no harm because VariantOf then
    // leaves kMainTexture out.
    if (m.mainTexture) {
        BindTexture(gl::kUnitMain, m.mainTexture);
    }
    if (m.shader == ShaderKind::Lit) {
        BindTexture(gl::kUnitNormal, m.normalMap ? m.normalMap : flatNormal);
        if (const TexturePtr& layer = m.GetTexture("_AlbedoTex")) {
            BindTexture(gl::kUnitLayer, layer);
        }
        Set(p, "uMetallic", m.GetFloat("_Metallic", 0));
        const float smoothness = m.GetFloat("_Glossiness", 0.5f);
        // Spreads smoothness exponentially: 0 gives 2, the default 0.5 gives 64, and 1 gives 2048.
        const float shininess = std::exp2(10.f * smoothness + 1.f);
        Set(p, "uSmoothness", smoothness);
        Set(p, "uSpecularPower", shininess * 1.4427f);
        // Grows along with the exponent: 64 gives 72 / 25 = 2.88.
        Set(p, "uSpecularScale", (shininess + 8.f) / 25.f);
        Set(p, "uBumpScale", m.GetFloat("_BumpScale", 1));
        Set(p, "uEmission", Rgb(m.GetColor("_EmissionColor", Color(0, 0, 0))));
    }
}

void Renderer::Impl::SetFrontFace(bool clockwise) {
    if (frontClockwise != clockwise) {
        glFrontFace(clockwise ? GL_CW : GL_CCW);
        frontClockwise = clockwise;
    }
}

// Draws one sub-mesh, touching only the state that differs from the previous draw. The program
// comes first, then the uniforms written to it, then the mesh.
void Renderer::Impl::DrawSurface(const Entry& e) {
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
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // multiplies a normal's x by 0.5.
    Set(p, "uNormalMatrix", glm::transpose(glm::inverse(linear)));
    Set(p, "uHandedness", det < 0 ? -1.f : 1.f);
    // A mirrored matrix turns the winding around with it.
    SetFrontFace(det >= 0);
    // culling should be the opposite of twoSided, so equal values mean the GL state is out of
    // date. With both true, culling turns false and is disabled.
    if (culling == m.twoSided) {
        culling = !m.twoSided;
        culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }
    BindMesh(*item.mesh);
    item.mesh->DrawSubMesh(item.subMesh);
    ++stats.drawCalls;
    stats.triangles += item.mesh->GetSubMesh(item.subMesh).indexCount / 3;
}

void Renderer::Impl::BindMesh(const Mesh& mesh) {
    if (currentMesh != &mesh) {
        mesh.Bind();
        currentMesh = &mesh;
    }
}

// Forgets what was bound, so the next use of each object really reaches GL. Texture names in use
// are never 0, so a cleared entry matches none of them.
void Renderer::Impl::ResetBindings() {
    currentProgram = nullptr;
    currentMaterial = nullptr;
    currentMesh = nullptr;
    boundTextures.fill(0);
    glBindVertexArray(0);
}

// Draws one frame description from start to finish. The frame member points at f during the call,
// so f must stay alive and unchanged until it returns.
void Renderer::Impl::Render(const FrameDesc& f) {
    stats = {};
    // Raised before any drawing so that SetFrameUniforms sees each program's stamp as old.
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
        // At least 1 x 1, so a window without area cannot cause a division by zero in the aspect
        // or in uPixelToNdc.
        targetSize = glm::max(window.DrawableSize(), glm::ivec2(1));
    }
    float aspect = cam.aspect > 0 ? cam.aspect : float(targetSize.x) / float(targetSize.y);
    viewProj = ProjectionMatrix(cam, aspect) * ViewMatrix(cam);
    environmentCube = f.environment.cube;
    // The environment's own cube comes first; the camera's sky supplies reflections only when
    // there is none.
    if (!environmentCube && cam.skybox) {
        environmentCube = cam.skybox->GetTexture("_Tex");
    }
    if (environmentCube) {
        BindCube(environmentCube);
    }

    // Runs before the framebuffer, viewport and state below are set, so those settings are the
    // ones in force for the main pass.
    RenderShadow(f);
    if (shadowValid) {
        BindRawTexture(gl::kUnitShadow, shadowTexture[0]);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, targetSize.x, targetSize.y);
    // glClear obeys the scissor test and the write masks, so these lines must come before it, or
    // part of the picture could keep old contents.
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
    // Set directly, together with its record, because SetFrontFace would trust a record left from
    // earlier.
    glFrontFace(GL_CW);
    frontClockwise = true;

    const Material* sky = cam.clear == ClearMode::Skybox ? cam.skybox : nullptr;
    GLbitfield clearBits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    // Skybox mode without a sky falls back to the clear colour. With a sky the colour clear is
    // left out, as DrawSky paints the background later.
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
        // Tested before kDrawMesh, so an item whose mesh is not drawn can still get its outline.
        if (item.outline.width > 0) {
            outlined.push_back(&item);
        }
        if (!(item.flags & kDrawMesh)) {
            continue;
        }
        // One distance per item, from the camera to the centre of its world box; both sorts below
        // use it.
        Entry e{&item, VariantOf(item), glm::distance(b.center, cam.position)};
        (item.material->transparent ? transparent : opaque).push_back(e);
    }
    std::sort(opaque.begin(), opaque.end(), [](const Entry& a, const Entry& b) {
        const Material& ma = *a.item->material;
        const Material& mb = *b.item->material;
        if (ma.renderOrder != mb.renderOrder) {
            return ma.renderOrder < mb.renderOrder;
        }
        // Near first, across programs and materials: a software rasteriser then skips shading
        // most hidden pixels, which costs far more than switching programs does.
        if (a.distance != b.distance) {
            return a.distance < b.distance;
        }
        // Sub-meshes of one object share a box and so tie on distance. Grouping ties by program
        // and then by material address lets neighbours reuse state.
        if (ma.shader != mb.shader || a.variant != b.variant) {
            return std::pair(ma.shader, a.variant) < std::pair(mb.shader, b.variant);
        }
        return &ma < &mb;
    });
    // Far first, because each surface blends over what is already there. The stable sort keeps the
    // given order on ties, so equally distant items do not swap places from frame to frame.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Entry& a, const Entry& b) {
        int ra = a.item->material->renderOrder, rb = b.item->material->renderOrder;
        return ra != rb ? ra < rb : a.distance > b.distance;
    });

    // Matches the glEnable(GL_CULL_FACE) above; DrawSurface compares against this record.
    culling = true;
    for (const Entry& e : opaque) {
        DrawSurface(e);
    }
    // The last surface may have left mirrored winding or culling off, so both are put back before
    // the next pass.
    SetFrontFace(true);
    glEnable(GL_CULL_FACE);
    culling = true;
    // Has to come before the transparent surfaces, which blend with the background and write no
    // depth to protect themselves.
    if (sky) {
        DrawSky(*sky, glm::inverse(viewProj));
    }
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        // Expects colours already multiplied by alpha: a half-transparent red adds 0.5 red to half
        // of what was there.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still hidden by opaque ones but leave no depth, so they do not
        // cut holes in each other.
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
        // Comes after the last pass so that particles, outlines and UI end up in the texture. The
        // multisampled storage may be released only once its contents are copied.
        target->Resolve();
        if (cam.target->drawnOnce) {
            textures.ReleaseMultisample(cam.target);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    frame = nullptr;
    environmentCube.reset();
    // Keeps the first error for the statistics and drains the rest, so that they are not blamed on
    // a later frame.
    stats.glError = glGetError();
    while (glGetError() != GL_NO_ERROR) {
    }
}

Renderer::Renderer(platform::Window& window) : impl(std::make_unique<Impl>(window)) {}

Renderer::~Renderer() = default;

void Renderer::Render(const FrameDesc& frame) {
    impl->Render(frame);
}

// Reads a target's pixels, or the window's when target is null.
Bitmap Renderer::ReadPixels(const TexturePtr& target) {
    if (target) {
        // Uses the plain framebuffer rather than DrawFramebuffer(), since glReadPixels cannot read
        // multisampled storage.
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
        // The rectangles must match, as a multisampled source cannot be scaled while it is
        // resolved.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return gl::ReadFramebuffer(g.framebuffer, 0, 0, g.width, g.height);
    }
    return gl::ReadFramebuffer(0, 0, 0, size.x, size.y);
}

void Renderer::SaveScreenshot(const std::filesystem::path& path, const TexturePtr& target) {
    SavePng(ReadPixels(target), path);
}

const RenderStats& Renderer::LastFrameStats() const {
    // Render clears these at its start, so they cover only the latest call, which is one camera's
    // picture.
    return impl->stats;
}

uint64_t Renderer::FrameCount() const {
    // Counts Render calls, so two cameras drawn for one window picture add 2.
    return impl->frameNumber;
}

glm::ivec2 Renderer::WindowSize() const {
    return impl->window.DrawableSize();
}

}  // namespace engine
