// The renderer's passes after the surfaces: the floor shadow, the sky, particles, outlines and the UI.
#include "engine/render/Renderer.h"

#include "engine/render/RendererImpl.h"

#include <iterator>

namespace engine {

using namespace renderer_detail;

// Draws the floor shadow, sky, particles, outlines and UI by changing GL state directly, while
// keeping Impl's record of bound meshes and textures in step by hand. The shadow passes through
// three maps of equal size: still casters are kept in map 2, copied into map 0, joined there by
// the moving ones, then blurred through map 1 and back. Particles share one growing quad index
// buffer; outlines and UI masks both use the stencil, and each clears the bits it needs first. The
// sky, particle and outline passes end by setting fixed state rather than restoring what they
// found.
void Renderer::Impl::DeleteShadowMaps() {
    if (shadowResolution) {
        glDeleteFramebuffers(3, shadowFramebuffer);
        glDeleteTextures(3, shadowTexture);
        shadowResolution = 0;
    }
}

// Makes the three maps match the wanted size, and does nothing when they already do. New maps
// start with undefined contents, so a change of size must also force the still map to be redrawn;
// RenderShadow gets that from its sameInputs test.
void Renderer::Impl::EnsureShadowMaps(int resolution) {
    if (shadowResolution == resolution) {
        return;
    }
    DeleteShadowMaps();
    glGenTextures(3, shadowTexture);
    glGenFramebuffers(3, shadowFramebuffer);
    for (int i = 0; i < 3; ++i) {
        glBindTexture(GL_TEXTURE_2D, shadowTexture[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, resolution, resolution, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shadowTexture[i], 0);
    }
    shadowResolution = resolution;
    // The loop bound textures behind the cache's back, and GL may hand out the deleted names
    // again. Forgetting every binding stops a later bind from being skipped by mistake.
    boundTextures.fill(0);
}

// Collects the casters near the floor square, compares them with those already in the maps, and
// redraws as little as it can. The result is left in map 0, and shadowValid tells whether there is
// a shadow to use.
void Renderer::Impl::RenderShadow(const FrameDesc& f) {
    // Cleared first, so that each early return below means no shadow unless it says otherwise.
    shadowValid = false;
    const GroundShadow& s = f.shadow;
    if (!s.enabled || s.extent <= 0) {
        return;
    }
    float size = s.extent * 2;
    // Holds the square's low corner and one over its size, so (x - rect.x) * rect.z runs from 0 to
    // 1 across it. With center 0 and extent 5 the rect is (-5, -5, 0.1, 0.1), and x = 0 maps to
    // 0.5.
    shadowRect = Vec4(s.center.x - s.extent, s.center.z - s.extent, 1.f / size, 1.f / size);
    Bounds square{Vec3(s.center.x, s.floorHeight + s.fadeHeight * 0.5f, s.center.z),
                  Vec3(s.extent, s.fadeHeight * 0.5f, s.extent)};
    // Lean the shadow with the light, but keep it under its caster.
    Vec3 d = glm::normalize(f.light.direction);
    // Sideways drift per unit of height. The floor of 0.2 keeps the divisor positive for a light
    // that is level or points upward. A direction of (0.6, -0.8, 0) gives 0.75, which the cap
    // below shortens to 0.4.
    Vec2 lean = Vec2(d.x, d.z) / std::max(-d.y, 0.2f);
    float leanLength = glm::length(lean);
    if (leanLength > 0.4f) {
        lean *= 0.4f / leanLength;
    }
    Vec3 projectDir(lean.x, -1, lean.y);

    int resolution = std::clamp(s.resolution, 32, 1024);
    shadowScratch.clear();
    for (const DrawItem& item : f.items) {
        if (!(item.flags & kCastShadow) || !(item.flags & kDrawMesh) || !item.mesh || !item.material ||
            item.subMesh >= item.mesh->SubMeshCount() || item.material->transparent) {
            continue;
        }
        Bounds b = TransformBounds(item.mesh->LocalBounds(), item.world);
        // A positive gap on one axis means the boxes are apart. Centers 5 apart with half sizes 1
        // and 3 leave a gap of 1, so the item is skipped.
        Vec3 gap = glm::abs(b.center - square.center) - (b.extents + square.extents);
        if (gap.x > 0 || gap.y > 0 || gap.z > 0) {
            continue;
        }
        shadowScratch.push_back({item.mesh, item.mesh->Serial(), item.subMesh, item.world});
    }
    ShadowInputs inputs{.projectDir = projectDir,
                        .rect = shadowRect,
                        .floorHeight = s.floorHeight,
                        .fadeHeight = std::max(s.fadeHeight, 0.01f),
                        .softness = s.softness,
                        .resolution = resolution};
    // Most frames move nothing that casts: the maps from the last frame still hold.
    const bool sameInputs = shadowResolution == resolution && shadowInputs == inputs;
    // This compares lists in draw order, so the same casters in another order fall through; the
    // sorted sets below still find the still map usable. An unchanged but empty list stays without
    // a shadow through shadowHasCasters.
    if (sameInputs && shadowScratch == shadowCasters) {
        shadowValid = shadowHasCasters;
        return;
    }
    // Swapping keeps both vectors' storage for reuse. The old list ends up in the scratch vector,
    // which the next call clears.
    std::swap(shadowScratch, shadowCasters);
    shadowInputs = inputs;
    shadowHasCasters = false;
    // The previous set must be moved aside before shadowSorted is overwritten, because the test
    // for resting casters needs both.
    std::swap(shadowSorted, shadowLastSorted);
    shadowSorted = shadowCasters;
    std::sort(shadowSorted.begin(), shadowSorted.end(), CasterLess);
    // What moves is drawn over a copy of what stands still. The still map is drawn again only when
    // one of its casters moves, or when casters that moved last frame have come to rest.
    auto difference = [](const std::vector<ShadowCaster>& a, const std::vector<ShadowCaster>& b,
                         std::vector<ShadowCaster>& out) {
        out.clear();
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out), CasterLess);
    };
    // Moving here means not in the still map. The set functions need both inputs sorted by
    // CasterLess, which holds for shadowStill because it is itself cut from sorted lists.
    difference(shadowSorted, shadowStill, shadowMoving);
    bool resting = false;
    for (const ShadowCaster& c : shadowMoving) {
        // A caster outside the still map that had this very pose last time has stopped. If a door
        // goes from P to Q it counts as moving; if it is still at Q at the next redraw, it is
        // resting and joins the still map.
        resting =
            resting || std::binary_search(shadowLastSorted.begin(), shadowLastSorted.end(), c, CasterLess);
    }
    // The includes test fails when a caster in the still map has moved or gone, since its old pose
    // is no longer in this frame's set.
    bool redrawStill = !sameInputs || resting ||
                       !std::includes(shadowSorted.begin(), shadowSorted.end(), shadowStill.begin(),
                                      shadowStill.end(), CasterLess);

    // Must follow the sameInputs test, which compares the old shadowResolution with the new one.
    EnsureShadowMaps(resolution);
    // From here on the viewport, the framebuffer and the depth, culling and stencil switches are
    // changed and not put back, so whatever draws next has to set its own.
    glViewport(0, 0, resolution, resolution);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0, 0, 0, 0);
    ShaderProgram& caster = Program(ProgramKind::ShadowCaster);
    auto drawCasters = [&](const std::vector<ShadowCaster>& casters) {
        if (casters.empty()) {
            return;
        }
        glEnable(GL_BLEND);
        // Overlapping casters keep the stronger value instead of adding up: 0.6 over 0.5 stays
        // 0.6. The result does not depend on draw order, which is what allows still and moving
        // casters to be drawn separately. GL_MAX ignores the blend factors.
        glBlendEquation(GL_MAX);
        glBlendFunc(GL_ONE, GL_ONE);
        Use(caster);
        Set(caster, "uProjectDir", projectDir);
        Set(caster, "uFloor", inputs.floorHeight);
        Set(caster, "uFadeHeight", inputs.fadeHeight);
        Set(caster, "uShadowRect", shadowRect);
        for (const ShadowCaster& c : casters) {
            Set(caster, "uWorld", c.world);
            BindMesh(*c.mesh);
            c.mesh->DrawSubMesh(c.subMesh);
            ++stats.drawCalls;
        }
        // The other passes set blend factors but not the equation, so GL_MAX left on here would
        // spoil their blending.
        glBlendEquation(GL_FUNC_ADD);
        glDisable(GL_BLEND);
    };
    if (redrawStill) {
        shadowStill.clear();
        // Still casters are those present with the same pose in both sets; on the first draw there
        // are none and all count as moving. The intersection copies from its first range, so the
        // mesh pointers drawn are this frame's. Older lists are only compared, by serial, and
        // their pointers are not followed.
        std::set_intersection(shadowSorted.begin(), shadowSorted.end(), shadowLastSorted.begin(),
                              shadowLastSorted.end(), std::back_inserter(shadowStill), CasterLess);
        // The still set has just changed, so the earlier split no longer holds; without this a
        // caster that came to rest would be drawn into both maps.
        difference(shadowSorted, shadowStill, shadowMoving);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer[2]);
        glClear(GL_COLOR_BUFFER_BIT);
        drawCasters(shadowStill);
    }
    // Working on a copy leaves map 2 unblurred and free of moving casters, ready for later frames.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shadowFramebuffer[2]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFramebuffer[0]);
    glBlitFramebuffer(0, 0, resolution, resolution, 0, 0, resolution, resolution, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer[0]);
    drawCasters(shadowMoving);
    // With no casters there is nothing to blur, and both flags stay false, so an unchanged next
    // frame also reports no shadow.
    if (shadowCasters.empty()) {
        return;
    }
    ShaderProgram& blur = Program(ProgramKind::Blur);
    Use(blur);
    glBindVertexArray(emptyVao);
    currentMesh = nullptr;
    glDisable(GL_BLEND);
    // Turns softness from world units into texels, then into a step in texture coordinates of at
    // least half a texel. Softness 0.2 on a square of size 10 at 512 texels gives 10.24 texels, a
    // step of 3.2 texels, or 0.00625.
    float radiusTexels = s.softness / size * float(resolution);
    float step = std::max(radiusTexels / 3.2f, 0.5f) / float(resolution);
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 reads map 0 and writes map 1 along x; pass 1 reads map 1 and writes map 0 along
        // y. A map is not read while it is being written, and the result ends in map 0.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer[1 - pass]);
        BindRawTexture(gl::kUnitMain, shadowTexture[pass]);
        Set(blur, "uStep", pass == 0 ? Vec2(step, 0) : Vec2(0, step));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.drawCalls++;
    }
    shadowHasCasters = true;
    shadowValid = true;
}

// Uses the material's cube texture when it has one and otherwise the program variant without a
// cube; the three colours are set in both cases.
void Renderer::Impl::DrawSky(const Material& sky, const Mat4& inverseViewProj) {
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
    // A fragment at depth 1 passes against a buffer cleared to 1, which GL_LESS would reject,
    // while nearer surfaces still hide it.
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

// Grows by doubling and does not shrink, so the buffer is seldom rebuilt. A first request for 1500
// quads goes from 1024 to 2048, which is 12288 indices.
void Renderer::Impl::EnsureQuadIndices(size_t quads) {
    if (quads <= quadIndexCapacity) {
        return;
    }
    size_t capacity = std::max<size_t>(1024, quadIndexCapacity * 2);
    while (capacity < quads) {
        capacity *= 2;
    }
    std::vector<uint32_t> indices(capacity * 6);
    for (size_t q = 0; q < capacity; ++q) {
        // Quad q owns vertices 4q to 4q + 3 and becomes two triangles sharing a diagonal. Quad 2
        // gives 8, 9, 10 and 8, 10, 11.
        uint32_t b = uint32_t(q * 4);
        const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    // The index buffer binding belongs to the bound vertex array. Binding ours while a mesh's
    // array was active would replace that mesh's indices.
    glBindVertexArray(0);
    currentMesh = nullptr;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    quadIndexCapacity = capacity;
}

// Expands all particles into one vertex buffer, four vertices each, then draws one range per
// batch. Batches and particles keep the order of the frame's lists; nothing is sorted here.
void Renderer::Impl::DrawParticles(const FrameDesc& f) {
    size_t total = 0;
    for (const ParticleBatch& batch : f.particles) {
        // Batches without a material are skipped in this count, in the fill and in the draw loop
        // alike; the three must agree or the ranges would shift.
        total += batch.material ? batch.particles.size() : 0;
    }
    if (!total) {
        return;
    }
    EnsureQuadIndices(total);
    particleScratch.clear();
    particleScratch.reserve(total * 4);
    // The corners go round the square in order, as the shared index pattern expects; another order
    // would leave a gap or an overlap.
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
    // The source colour is added without being scaled by its alpha, and an output alpha of 0 makes
    // the blend purely additive. One blend state therefore serves both program variants.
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
            // The offset is in bytes: six indices of four bytes for each particle before this
            // batch. After 10 particles the batch starts at byte 240.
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

// Draws every shape twice: first unwidened into the stencil only, then widened in colour where the
// stencil is unmarked. Items must have a mesh, as it is not checked here.
void Renderer::Impl::DrawOutlines(const std::vector<const DrawItem*>& outlined) {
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
    // Limits both the clear and the marks to the top bit, so it has to be set before glClear.
    glStencilMask(0x80);
    // A camera that keeps the last picture keeps its stencil too; only this frame's shapes count.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 0x80, 0x80);
    // With the depth test off, each covered pixel takes the third operation and gets the mark.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (const DrawItem* item : outlined) {
        drawShape(*item, 0);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Since all shapes were marked before the first ring, a ring stays off its own surface and off
    // every other outlined one.
    glStencilFunc(GL_NOTEQUAL, 0x80, 0x80);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that it accumulates as coverage: 0.5 over 0 gives 0.5, where
    // the colour factors would give 0.25.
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

void Renderer::Impl::UploadAtlas(GlyphAtlas& atlas) {
    bool fresh = !atlasTexture || atlasSource != &atlas;
    if (!fresh && atlas.Generation() == atlasGeneration) {
        return;
    }
    if (!atlasTexture) {
        glGenTextures(1, &atlasTexture);
    }
    glActiveTexture(GL_TEXTURE0 + gl::kUnitUpload);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // Records the direct bind, so that the cached state matches GL.
    boundTextures[gl::kUnitUpload] = atlasTexture;
    // Rows of one-byte texels are tightly packed; the default alignment of 4 would misread widths
    // that are not a multiple of 4.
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
        // A new generation without a dirty region uploads the whole atlas.
        AtlasRegion r = dirty.value_or(AtlasRegion{0, 0, atlas.Width(), atlas.Height()});
        glPixelStorei(GL_UNPACK_ROW_LENGTH, atlas.Width());
        // The row length set above lets GL step over the rest of each atlas row. In an atlas 512
        // wide, a region at (16, 3) starts at byte 3 * 512 + 16 = 1552.
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RED, GL_UNSIGNED_BYTE,
                        pixels + size_t(r.y) * atlas.Width() + r.x);
        // Pixel store state is global; a leftover row length would skew later uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    atlas.MarkUploaded();
    atlasSource = &atlas;
    atlasGeneration = atlas.Generation();
}

void Renderer::Impl::DrawUi(const UiDrawList& ui) {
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
    // Goes into the index buffer recorded in uiVao, so that array must be bound first.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ui.indices.size() * sizeof(uint32_t)), ui.indices.data(),
                 GL_STREAM_DRAW);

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
    // A 1920 by 1080 UI on a 960 by 540 target gives 0.5 on both axes. Only the scissor needs this
    // factor; vertices are scaled through uPixelToNdc.
    Vec2 toTarget = Vec2(targetSize) / screen;
    ShaderProgram& p = Program(ProgramKind::Ui);
    Use(p);
    Set(p, "uPixelToNdc", Vec2(2.f) / screen);
    int glyphLocation = p.Uniform("uGlyphs");
    int cutoffLocation = p.Uniform("uAlphaCutoff");
    // Neither start value is one a batch can ask for, so the first batch always sets both
    // uniforms.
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
            // The stencil counts enclosing masks. A mask drawn with ref 0 raises its pixels to 1,
            // content with ref 1 then passes only there, and a Decrement with ref 1 takes them
            // back to 0.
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
            // Rounds outward so that partly covered pixels stay visible: a clip from 10 to 21 at
            // scale 0.5 becomes 5 to 11. The y value goes to glScissor unflipped, so it counts
            // from the bottom. An inverted clip gets size 0, as GL rejects negative sizes.
            int x0 = int(std::floor(b.clip->x * toTarget.x)), y0 = int(std::floor(b.clip->y * toTarget.y));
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
                    // The visible draw must come first: once the pixels are incremented they no
                    // longer equal the ref, and the mask's own picture would fail the test.
                    pass(b, GL_KEEP, true, -1);
                }
                pass(b, GL_INCR, false, 0.5f);
                break;
            case UiStencilOp::Decrement:
                // Uses the same cutoff as the increment, so drawing the same shape undoes exactly
                // the pixels it raised.
                pass(b, GL_DECR, false, 0.5f);
                break;
        }
    }
    // The last batch may have left colour writes off, and that would also block later clears. The
    // depth test and culling stay off after this pass.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
