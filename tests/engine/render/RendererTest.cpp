/*
 * Draws small scenes with the real renderer and judges them by the pixels read back. Most tests
 * render into a small texture, so the picture size is known and independent of the window, then
 * look up the pixel where a known world point lands. Frames only refer to their meshes, materials,
 * items and UI lists, so a test may change one of these and draw the same frame again. The
 * expectations cover lighting, culling, outlines, render targets, UI masks, texture uploads, floor
 * shadows and shader variants.
 */
#include "GlTestWindow.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiDrawList.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

using testing::GlTest;
using testing::Near;
using testing::PixelAt;
using testing::Rgba;

constexpr Rgba kMagenta{255, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// Scales first and moves second, so the position is where the mesh's own origin ends up whatever
// the scale is.
Mat4 At(Vec3 position, Vec3 scale = Vec3(1)) {
    return glm::scale(glm::translate(Mat4(1), position), scale);
}

// The two points must differ, as the rotation comes from the direction between them. The clear
// colour is opaque black, so a pixel nothing was drawn on reads as 0, 0, 0, 255.
CameraDesc LookingAt(Vec3 position, Vec3 target, const TexturePtr& rt) {
    CameraDesc camera;
    camera.position = position;
    camera.rotation = LookRotation(target - position);
    camera.target = rt;
    camera.clearColor = Color(0, 0, 0, 1);
    return camera;
}

// Projects with the size of the picture that was read back, so the camera's target and the image
// must belong together. The offset is in pixels, added after projecting and before the fraction is
// cut off. Nothing here checks that the result lies inside the picture.
Rgba ProjectedPixel(const Bitmap& image, const CameraDesc& camera, Vec3 world, Vec2 offset = Vec2(0)) {
    Vec3 p = WorldToScreenPoint(camera, Vec2(image.width, image.height), world);
    return PixelAt(image, int(p.x + offset.x), int(p.y + offset.y));
}

// Takes no light, so the drawn pixel is the material's colour and can be compared directly.
Material Unlit(Color color) {
    Material m("unlit", ShaderKind::Unlit);
    m.color = color;
    return m;
}

/// Appends an axis-aligned quad to a hand-made UI list as a batch of its own.
UiBatch& AddQuad(UiDrawList& list, Rect r, Color color, TexturePtr texture = nullptr) {
    // Indices count from the start of the whole list, so the four new vertices are addressed from
    // here.
    auto base = uint32_t(list.vertices.size());
    list.vertices.push_back({{r.x, r.y}, {0, 0}, color});
    list.vertices.push_back({{r.x, r.yMax()}, {0, 1}, color});
    list.vertices.push_back({{r.xMax(), r.yMax()}, {1, 1}, color});
    list.vertices.push_back({{r.xMax(), r.y}, {1, 0}, color});
    UiBatch& b = list.batches.emplace_back();
    b.firstIndex = uint32_t(list.indices.size());
    b.indexCount = 6;
    // Has to be read before the next line moves the texture away.
    b.singleChannel = texture && texture->format == TextureFormat::R8;
    b.texture = std::move(texture);
    // Two triangles share the diagonal from corner 0 to corner 2.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        list.indices.push_back(base + i);
    }
    return b;
}

TEST(WindowNames, SoftwareRasterisersAreRecognised) {
    // The last name has a driver in brackets, as the first one has its details, but belongs to
    // real hardware. Bracketed extra text alone must not count as software.
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Mali-G78", false},
        {"Adreno (TM) 640", false},
        {"AMD Radeon RX 6600 (radeonsi)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Window::IsSoftwareRendererName(c.renderer), c.software) << c.renderer;
    }
}

TEST_F(GlTest, WindowIsPortraitAndClearsToTheCameraColour) {
    EXPECT_EQ(window().DrawableSize(), glm::ivec2(540, 960));
    // Multisampling is expected to be off when the CPU does the drawing.
    if (window().IsSoftwareRenderer()) {
        EXPECT_EQ(window().Samples(), 0) << window().RendererName();
    }
    FrameDesc frame;
    // No target is set, so this goes to the window itself.
    frame.camera.clearColor = Color(0.2f, 0.4f, 0.6f, 1);
    Draw(frame);
    Bitmap shot = renderer().ReadPixels();
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    // Both extreme corners and the middle are read, so a viewport that is too small or shifted
    // shows. The colour is the clear colour times 255: 0.2 gives 51, 0.4 gives 102, 0.6 gives 153.
    for (auto [x, y] : {std::pair{0, 0}, {539, 959}, {270, 480}}) {
        EXPECT_TRUE(Near(PixelAt(shot, x, y), {51, 102, 153, 255}));
    }
}

// The cube is seen from its +x, +y and -z side; the light travels towards -x.
TEST_F(GlTest, LitCubeIsBrighterOnItsLitFaceAlsoWhenMirrored) {
    auto rt = Texture::RenderTarget("rt", 160, 160);
    auto cube = Mesh::Create(MakeBox(Vec3(1)));
    Material grey("grey");
    grey.color = Color(0.7f, 0.7f, 0.7f);
    grey.SetFloat("_Glossiness", 0.2f);
    // A scale of -1 on x reverses the winding of every triangle. If culling did not allow for
    // that, the mirrored cube would show its inside, and normals transformed wrongly would swap
    // the lit side.
    for (Vec3 scale : {Vec3(1), Vec3(-1, 1, 1)}) {
        SCOPED_TRACE(scale.x);
        FrameDesc frame;
        frame.camera = LookingAt(Vec3(2.2f, 1.6f, -3), Vec3(0), rt);
        // The +x face meets the light almost head on. The -z face gets only the small z part, 0.1
        // against 1, so it is clearly darker.
        frame.light.direction = glm::normalize(Vec3(-1, -0.15f, 0.1f));
        DrawItem item{.mesh = cube.get(), .material = &grey, .world = At(Vec3(0), scale)};
        frame.items = {&item, 1};
        Draw(frame);
        Bitmap image = renderer().ReadPixels(rt);
        // The centres of the two visible faces. The cube is symmetric, so the same points serve
        // for the mirrored one.
        Rgba lit = ProjectedPixel(image, frame.camera, Vec3(0.5f, 0, 0));
        Rgba away = ProjectedPixel(image, frame.camera, Vec3(0, 0, -0.5f));
        EXPECT_GT(away.Luma(), 20) << "the face towards the camera is drawn";
        EXPECT_GT(lit.Luma(), away.Luma() + 40);
    }
}

TEST_F(GlTest, SubMeshesTakeTheirOwnMaterials) {
    auto rt = Texture::RenderTarget("rt", 64, 64);
    MeshData left = MakeQuad(Vec2(1));
    // A unit quad about the origin moves to x from -1 to 0, and its counterpart below to 0 to 1.
    // They touch without overlapping, and the points at -0.5 and 0.5 are their centres.
    for (Vec3& p : left.positions) {
        p.x -= 0.5f;
    }
    MeshData both = left;
    MeshData right = MakeQuad(Vec2(1));
    for (Vec3& p : right.positions) {
        p.x += 0.5f;
    }
    // Appending keeps the added part as a sub-mesh with its own index range, which is what lets
    // each draw item pick one.
    both.Append(right);
    auto mesh = Mesh::Create(both);
    ASSERT_EQ(mesh->SubMeshCount(), 2u);
    Material red = Unlit(Color(1, 0, 0)), green = Unlit(Color(0, 1, 0));
    DrawItem items[] = {{.mesh = mesh.get(), .subMesh = 0, .material = &red},
                        {.mesh = mesh.get(), .subMesh = 1, .material = &green}};
    FrameDesc frame;
    frame.camera = LookingAt(Vec3(0, 0, -2), Vec3(0), rt);
    frame.items = items;
    Draw(frame);
    Bitmap image = renderer().ReadPixels(rt);
    EXPECT_TRUE(Near(ProjectedPixel(image, frame.camera, Vec3(-0.5f, 0, 0)), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(ProjectedPixel(image, frame.camera, Vec3(0.5f, 0, 0)), {0, 255, 0, 255}));
}

// Seen from behind, a one-sided quad is culled; a two-sided one shows and is lit from the side that
// faces the camera.
TEST_F(GlTest, TwoSidedMaterialsShowTheirBackLit) {
    auto rt = Texture::RenderTarget("rt", 32, 32);
    auto quad = Mesh::Create(MakeQuad(Vec2(4)));
    Material paper("paper");
    paper.color = Color(0.8f, 0.8f, 0.8f);
    paper.SetFloat("_Glossiness", 0);
    DrawItem item{.mesh = quad.get(), .material = &paper};
    FrameDesc frame;
    // The other tests see a quad's front from negative z; from positive z the camera sees its
    // back.
    frame.camera = LookingAt(Vec3(0, 0, 2), Vec3(0), rt);
    // Light travelling towards -z comes from the camera's side and strikes the back.
    frame.light.direction = Vec3(0, 0, -1);
    frame.items = {&item, 1};
    Draw(frame);
    EXPECT_TRUE(Near(PixelAt(renderer().ReadPixels(rt), 16, 16), {0, 0, 0, 255}));
    // The item holds a pointer to the material, so this change reaches the next draw without
    // rebuilding the frame.
    paper.twoSided = true;
    Draw(frame);
    // A quad shown with its front normal would face away from the light and stay dark, so the
    // brightness proves that the normal is turned as well.
    EXPECT_GT(PixelAt(renderer().ReadPixels(rt), 16, 16).Luma(), 180);
}

// A photo's multisampled storage goes once the draw is resolved: the picture stays, and a second
// draw (here of something else, depth test and all) makes the storage again.
TEST_F(GlTest, ADrawnOnceTargetKeepsItsPictureAndCanBeDrawnAgain) {
    // The helper answers with the reason why the target cannot be made here; a non-empty answer
    // becomes the skip message.
    if (const std::string why = testing::MultisampledDepthUnavailable(window()); !why.empty()) {
        GTEST_SKIP() << why;
    }
    auto rt = Texture::RenderTarget("photo", 64, 64, 2);
    // Set before the first draw, because it decides whether the multisampled storage is dropped
    // after resolving.
    rt->drawnOnce = true;
    auto quad = Mesh::Create(MakeQuad(Vec2(1)));
    Material red = Unlit(Color(1, 0, 0)), green = Unlit(Color(0, 1, 0));
    // Seen from z = -2 the red quad is 1 wide at a distance of 1.5, and the green one 3 wide at a
    // distance of 2. Their apparent widths of 0.67 and 1.5 leave a green border around the red.
    DrawItem near{.mesh = quad.get(), .material = &red, .world = At(Vec3(0, 0, -0.5f))};
    DrawItem far{.mesh = quad.get(), .material = &green, .world = At(Vec3(0), Vec3(3))};
    FrameDesc frame;
    frame.camera = LookingAt(Vec3(0, 0, -2), Vec3(0), rt);
    frame.items = {&near, 1};
    Draw(frame);
    // An unrelated frame goes to the window in between, so the picture has to survive on its own
    // rather than linger from the last draw.
    Draw(FrameDesc{});
    EXPECT_TRUE(Near(PixelAt(renderer().ReadPixels(rt), 32, 32), {255, 0, 0, 255}));
    // The nearer quad is listed first. Painting in list order without a working depth buffer would
    // let the green one cover the middle.
    DrawItem both[] = {near, far};
    frame.items = both;
    Draw(frame);
    Bitmap image = renderer().ReadPixels(rt);
    EXPECT_TRUE(Near(PixelAt(image, 32, 32), {255, 0, 0, 255})) << "the nearer quad wins the depth test";
    EXPECT_TRUE(Near(PixelAt(image, 4, 4), {0, 255, 0, 255}));
}

// A small box stands behind a white wall; its outline must show through the wall, as a ring only.
TEST_F(GlTest, OutlinesShowThroughWhatHidesThemAndWithoutTheirMesh) {
    auto rt = Texture::RenderTarget("rt", 128, 128);
    auto box = Mesh::Create(MakeBox(Vec3(0.5f)));
    auto wall = Mesh::Create(MakeBox(Vec3(2, 2, 0.2f)));
    Material white = Unlit(Color(1, 1, 1)), blue = Unlit(Color(0, 0, 1));
    OutlineStyle style{.color = Color(1, 0, 1), .width = 6};
    // Each case names what belongs in the middle of the box: white from the wall in front, or the
    // black background when the box itself is not drawn. In both the outline must leave the middle
    // free.
    struct Case {
        const char* name;
        bool wallInFront;
        uint32_t flags;
        Rgba inside;
    } cases[] = {
        {"hidden behind a wall", true, kDrawMesh, kWhite},
        {"own drawing off", false, 0, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DrawItem> items = {{.mesh = box.get(),
                                        .material = &blue,
                                        .world = At(Vec3(0, 0, 2)),
                                        .flags = c.flags,
                                        .outline = style}};
        // The wall spans z from -0.1 to 0.1, between the camera at -5 and the box at 2. It is
        // added after the box in the list.
        if (c.wallInFront) {
            items.push_back({.mesh = wall.get(), .material = &white, .world = At(Vec3(0))});
        }
        FrameDesc frame;
        frame.camera = LookingAt(Vec3(0, 0, -5), Vec3(0, 0, 1), rt);
        frame.items = items;
        Draw(frame);
        Bitmap image = renderer().ReadPixels(rt);
        // The box is 0.5 wide around z = 2, so its front right edge is at x = 0.25, z = 1.75. Two
        // pixels further out falls inside the ring, which is 6 wide.
        Vec3 rightEdge(0.25f, 0, 1.75f);
        EXPECT_TRUE(Near(ProjectedPixel(image, frame.camera, rightEdge, Vec2(2, 0)), kMagenta));
        EXPECT_TRUE(Near(ProjectedPixel(image, frame.camera, Vec3(-0.25f, 0, 1.75f), Vec2(-2, 0)), kMagenta));
        EXPECT_TRUE(Near(ProjectedPixel(image, frame.camera, Vec3(0, 0, 2)), c.inside));
        // Well away from the box there must be no outline. The tolerance of 60 makes this check
        // stricter, since it also rejects a faint magenta.
        EXPECT_FALSE(Near(ProjectedPixel(image, frame.camera, Vec3(0.7f, 0, 1.75f)), kMagenta, 60));
    }
}

// The target's top half is red and its bottom blue; shown on a quad it must keep that way up, also
// when the target is multisampled and resolved.
TEST_F(GlTest, RenderTargetTextureShowsOnAQuadTheRightWayUp) {
    // Without multisampling the picture is drawn straight into the texture; with 4 samples it is
    // resolved first, a separate path that could flip it on its own.
    for (int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        auto picture = Texture::RenderTarget("picture", 64, 32, samples);
        UiDrawList ui;
        // UI rows count from the bottom, so y from 16 to 32 is the upper half of the 32 rows. The
        // blue clear colour is left below.
        AddQuad(ui, Rect{0, 16, 64, 16}, Color(1, 0, 0));
        FrameDesc first;
        first.camera.target = picture;
        first.camera.clearColor = Color(0, 0, 1, 1);
        first.ui = &ui;
        Draw(first);

        auto screen = Texture::RenderTarget("screen", 96, 96);
        auto quad = Mesh::Create(MakeQuad(Vec2(2, 2)));
        Material shown = Unlit(Color(1, 1, 1));
        shown.mainTexture = picture;
        DrawItem item{.mesh = quad.get(), .material = &shown};
        FrameDesc second;
        // The quad is seen from its front, so world y = 0.5 lies in its upper half and must show
        // red.
        second.camera = LookingAt(Vec3(0, 0, -2), Vec3(0), screen);
        second.items = {&item, 1};
        Draw(second);
        Bitmap image = renderer().ReadPixels(screen);
        EXPECT_TRUE(Near(ProjectedPixel(image, second.camera, Vec3(0, 0.5f, 0)), {255, 0, 0, 255}));
        EXPECT_TRUE(Near(ProjectedPixel(image, second.camera, Vec3(0, -0.5f, 0)), {0, 0, 255, 255}));

        auto path = std::filesystem::temp_directory_path() / "torvane-render-shot.png";
        // Saving and loading again has to give the same bytes as reading the target directly,
        // which would catch an image file written upside down. The file is removed before the
        // comparison, so a mismatch leaves nothing behind.
        renderer().SaveScreenshot(path, picture);
        Bitmap loaded = LoadImageFile(path);
        std::filesystem::remove(path);
        EXPECT_EQ(loaded.pixels, renderer().ReadPixels(picture).pixels);
    }
}

TEST_F(GlTest, UiBlendsClipsMasksAndDrawsGlyphs) {
    auto rt = Texture::RenderTarget("rt", 64, 64);
    Bitmap halfOpaque(2, 1, 4);
    // Left texel opaque, right texel clear. Nearest filtering keeps the change sharp at the middle
    // of any quad that shows it.
    halfOpaque.pixels = {255, 255, 255, 255, 255, 255, 255, 0};
    auto maskShape = MakeTexture(halfOpaque, "mask", TextureFilter::Nearest);
    Bitmap halfCovered(2, 1, 1);
    halfCovered.pixels = {255, 0};
    auto glyph = MakeTexture(halfCovered, "glyph", TextureFilter::Nearest);

    // The list's screen is the target's size at first; masks open with Increment and close with
    // Decrement over the same shape, and what lies between tests against the raised level.
    UiDrawList ui;
    ui.screenSize = Vec2(64);
    // The backdrop of all later checks: half-transparent black over white gives 255 * 0.5, about
    // 128.
    AddQuad(ui, Rect{0, 0, 64, 64}, Color(0, 0, 0, 0.5f));
    // The quad reaches across the whole width, but the clip ends at x = 32, so red covers only the
    // left half up to y = 40.
    AddQuad(ui, Rect{0, 0, 64, 40}, Color(1, 0, 0)).clip = Rect{0, 0, 32, 64};
    // Remembers the index and not a reference, because the batches added below may move the
    // vector.
    size_t open = ui.batches.size();
    // Raises the stencil only where the mask texture is opaque: x from 0 to 32, y from 48 to 64.
    // Where it is clear the level stays 0.
    AddQuad(ui, Rect{0, 48, 64, 16}, Color(1, 1, 1), maskShape).stencilOp = UiStencilOp::Increment;
    ui.batches[open].colorWrite = false;
    // Drawn only where the level is 1. Its own height ends at 56, so green remains in y 48 to 56
    // of the left half, and the rest of the mask above it shows whether the hidden shape itself
    // drew anything.
    AddQuad(ui, Rect{0, 0, 64, 56}, Color(0, 1, 0)).stencilRef = 1;
    // Takes the level back to 0 by drawing the same shape again at level 1. The blue quad after it
    // has no stencilRef of its own and appears only if this worked. The reference is used up
    // before the next AddQuad.
    UiBatch& close = AddQuad(ui, Rect{0, 48, 64, 16}, Color(1, 1, 1), maskShape);
    close.stencilOp = UiStencilOp::Decrement;
    close.stencilRef = 1;
    close.colorWrite = false;
    AddQuad(ui, Rect{56, 0, 8, 8}, Color(0, 0, 1));
    // The quad spans x from 8 to 24 and its texture is covered in the left half only. So x = 12 is
    // yellow, while x = 20 keeps the red beneath.
    AddQuad(ui, Rect{8, 24, 16, 8}, Color(1, 1, 0), glyph);

    FrameDesc frame;
    frame.camera.target = rt;
    frame.camera.clearColor = Color(1, 1, 1, 1);
    frame.ui = &ui;
    Draw(frame);
    Bitmap image = renderer().ReadPixels(rt);
    Rgba grey{128, 128, 128, 255};
    EXPECT_TRUE(Near(PixelAt(image, 50, 20), grey)) << "half-transparent black over white";
    EXPECT_TRUE(Near(PixelAt(image, 10, 10), {255, 0, 0, 255})) << "inside the clip";
    EXPECT_TRUE(Near(PixelAt(image, 40, 10), grey)) << "outside the clip";
    EXPECT_TRUE(Near(PixelAt(image, 10, 52), {0, 255, 0, 255})) << "where the mask is opaque";
    EXPECT_TRUE(Near(PixelAt(image, 50, 52), grey)) << "where the mask is clear";
    EXPECT_TRUE(Near(PixelAt(image, 10, 60), grey)) << "a hidden mask shape draws nothing";
    EXPECT_TRUE(Near(PixelAt(image, 10, 44), grey)) << "outside the mask shape";
    EXPECT_TRUE(Near(PixelAt(image, 60, 4), {0, 0, 255, 255})) << "after the mask";
    EXPECT_TRUE(Near(PixelAt(image, 12, 28), {255, 255, 0, 255})) << "covered half of the glyph";
    EXPECT_TRUE(Near(PixelAt(image, 20, 28), {255, 0, 0, 255})) << "uncovered half of the glyph";

    // A shown mask draws its own graphic. A screen twice the target's size is drawn at half scale,
    // and its clips with it.
    ui.batches[open].colorWrite = true;
    // Doubling the list's screen halves everything on the target, so pixel p shows list position
    // 2p. Pixel 10, 30 is 20, 60, inside the mask and above the green; pixel 10, 26 is 20, 52,
    // where the green covers it. Pixel 20, 10 is 40, 20, past the clip's edge at 32.
    ui.screenSize = Vec2(128);
    Draw(frame);
    image = renderer().ReadPixels(rt);
    EXPECT_TRUE(Near(PixelAt(image, 10, 30), kWhite)) << "the shown mask's opaque half";
    EXPECT_TRUE(Near(PixelAt(image, 10, 26), {0, 255, 0, 255})) << "inside the mask";
    EXPECT_TRUE(Near(PixelAt(image, 10, 10), {255, 0, 0, 255})) << "inside the scaled clip";
    EXPECT_TRUE(Near(PixelAt(image, 20, 10), grey)) << "beyond the scaled clip";
    EXPECT_TRUE(Near(PixelAt(image, 30, 2), {0, 0, 255, 255})) << "56..64 of 128 lands at 28..32";
}

// Shrunk far below their size, pictures show the mean of their texels, odd sizes and single
// channels too: every smaller level is there and each is the one above it halved.
TEST_F(GlTest, ShrunkPicturesShowTheMeanOfTheirTexels) {
    auto rt = Texture::RenderTarget("rt", 64, 64);
    // Odd sizes do not halve evenly: 33 by 17 goes to 16 by 8, then 8 by 4, then 4 by 2, the size
    // drawn here. The single-channel picture also has rows of 33 bytes, which are not a multiple
    // of four.
    Bitmap stripes(33, 17, 4), coverage(33, 17, 1);
    for (int y = 0; y < stripes.height; ++y) {
        for (int x = 0; x < stripes.width; ++x) {
            // Columns 0, 2, ... 32 are the bright ones, 17 of 33, so the true mean is about 131
            // for red and 124 for blue. Both are within 6 of the expected 128.
            const bool odd = x % 2 == 1;
            uint8_t* p = stripes.Texel(x, y);
            p[0] = odd ? 0 : 255;
            p[2] = odd ? 255 : 0;
            p[3] = 255;
            *coverage.Texel(x, y) = odd ? 0 : 255;
        }
    }
    UiDrawList ui;
    ui.screenSize = Vec2(64);
    // Eight texels across share one pixel. Without the smaller levels a pixel would sample only a
    // few of them and could come out red or blue by chance.
    AddQuad(ui, Rect{8, 8, 4, 2}, Color(1, 1, 1), MakeTexture(stripes, "stripes"));
    AddQuad(ui, Rect{8, 16, 4, 2}, Color(1, 1, 1), MakeTexture(coverage, "coverage"));
    FrameDesc frame;
    frame.camera.target = rt;
    frame.camera.clearColor = Color(0, 0, 0, 1);
    frame.ui = &ui;
    Draw(frame);
    Bitmap image = renderer().ReadPixels(rt);
    EXPECT_TRUE(Near(PixelAt(image, 9, 8), {128, 0, 128, 255}, 6)) << "red and blue stripes";
    EXPECT_TRUE(Near(PixelAt(image, 9, 16), {128, 128, 128, 255}, 6)) << "half-covered glyph texels";
}

TEST_F(GlTest, FloorDarkensUnderARaisedCaster) {
    auto rt = Texture::RenderTarget("rt", 128, 128);
    auto floor = Mesh::Create(MakePlane(Vec2(8, 8)));
    auto box = Mesh::Create(MakeBox(Vec3(1.2f, 0.6f, 1.2f)));
    Material matte("matte");
    matte.color = Color(0.8f, 0.8f, 0.8f);
    matte.SetFloat("_Glossiness", 0);
    // Only the floor is marked as receiving. The box hangs from y = 1.0 to 1.6, so the camera at
    // 0.6 sees the floor beneath it unobstructed.
    DrawItem items[] = {
        {.mesh = floor.get(), .material = &matte, .flags = kDrawMesh | kReceiveShadow},
        {.mesh = box.get(), .material = &matte, .world = At(Vec3(0, 1.3f, 0))},
    };
    // Brightness at an open spot minus brightness under the box. The two spots can differ even
    // without a shadow, because they are seen at different angles. Comparing the shadow on with
    // the shadow off takes that difference out.
    auto contrast = [&](bool shadow) {
        FrameDesc frame;
        frame.camera = LookingAt(Vec3(0, 0.6f, -4), Vec3(0, 0.2f, 0), rt);
        // Light straight down puts the shadow directly below the box, within 0.6 of the centre, so
        // the spot at x = 1.6 is clear of it.
        frame.light.direction = Vec3(0, -1, 0);
        frame.items = items;
        frame.shadow = {.enabled = shadow, .floorHeight = 0, .center = Vec3(0), .extent = 4};
        Draw(frame);
        Bitmap image = renderer().ReadPixels(rt);
        return ProjectedPixel(image, frame.camera, Vec3(1.6f, 0, 0)).Luma() -
               ProjectedPixel(image, frame.camera, Vec3(0, 0, 0)).Luma();
    };
    EXPECT_GT(contrast(true), contrast(false) + 15);
}

// The shadow is kept from frame to frame and drawn again only where casters move: every frame
// must still show each caster's shadow where it is now, and none where it was.
TEST_F(GlTest, FloorShadowsFollowWhatMovesAndKeepWhatStands) {
    auto rt = Texture::RenderTarget("rt", 128, 128);
    auto floor = Mesh::Create(MakePlane(Vec2(8, 8)));
    auto box = Mesh::Create(MakeBox(Vec3(0.5f)));
    Material matte("matte");
    matte.color = Color(0.8f, 0.8f, 0.8f);
    matte.SetFloat("_Glossiness", 0);
    DrawItem items[] = {
        {.mesh = floor.get(), .material = &matte, .flags = kDrawMesh | kReceiveShadow},
        {.mesh = box.get(), .material = &matte},
        {.mesh = box.get(), .material = &matte},
    };
    // Places where a box can stand. They are 0.75 apart and a box reaches 0.25 to each side, so a
    // shadow on one spot does not touch the next.
    const std::array<float, 5> spots = {-1.5f, -0.75f, 0, 0.75f, 1.5f};
    // Moves the two boxes, draws one frame and returns the floor's brightness at each spot. The
    // items are changed in place, and the renderer carries its shadow over from one call to the
    // next, so the order of the calls matters.
    auto lumas = [&](bool shadow, float a, float b) {
        items[1].world = At(Vec3(a, 0.8f, 0));
        items[2].world = At(Vec3(b, 0.8f, 0));
        FrameDesc frame;
        frame.camera = LookingAt(Vec3(0, 0.6f, -4), Vec3(0, 0.2f, 0), rt);
        frame.light.direction = Vec3(0, -1, 0);
        frame.items = items;
        frame.shadow = {.enabled = shadow, .floorHeight = 0, .center = Vec3(0), .extent = 4};
        Draw(frame);
        Bitmap image = renderer().ReadPixels(rt);
        std::array<int, 5> out{};
        for (size_t i = 0; i < spots.size(); ++i) {
            out[i] = ProjectedPixel(image, frame.camera, Vec3(spots[i], 0, 0)).Luma();
        }
        return out;
    };
    // The unshadowed brightness of each spot, measured per spot because it varies with the viewing
    // angle.
    const auto open = lumas(false, 0, 1.5f);
    // Where the two boxes stand, frame after frame: first both still, then one moving, then the other.
    const std::vector<std::pair<float, float>> poses = {{0, 1.5f},      {0, 1.5f},      {-1.5f, 1.5f},
                                                        {-0.75f, 1.5f}, {-0.75f, 1.5f}, {-0.75f, 0.75f},
                                                        {-0.75f, 0},    {-1.5f, 0.75f}};
    for (size_t f = 0; f < poses.size(); ++f) {
        auto [a, b] = poses[f];
        const auto seen = lumas(true, a, b);
        for (size_t i = 0; i < spots.size(); ++i) {
            // Comparing floats for equality is sound here: the poses use the same literals as the
            // spots, and all of them are exact in binary.
            const bool under = spots[i] == a || spots[i] == b;
            // Tests both ways at once: a missing shadow and a leftover one both fail. In frame 2
            // the first box goes from 0 to -1.5, so the spot at -1.5 has to darken and the spot at
            // 0 has to be bright again.
            EXPECT_EQ(seen[i] < open[i] - 15, under) << "frame " << f << " at x = " << spots[i];
        }
    }
}

TEST_F(GlTest, ParticlesFaceTheCameraAndGlassTints) {
    auto rt = Texture::RenderTarget("rt", 96, 96);
    Material spark("spark", ShaderKind::Particle);
    Particle particle{
        .position = Vec3(0.3f, 0.2f, 0.1f), .size = 0.4f, .rotation = 30, .color = Color(1, 0, 0)};
    ParticleBatch batch{.material = &spark, .particles = {&particle, 1}};
    FrameDesc frame;
    // Looks at the particle from an angle on all three axes, so a sprite fixed to a world plane
    // would appear slanted. The unscaled centre must be red and a pixel 12 to the side already
    // background.
    frame.camera = LookingAt(Vec3(3, 2, -3), Vec3(0), rt);
    frame.particles = {&batch, 1};
    Draw(frame);
    Bitmap image = renderer().ReadPixels(rt);
    EXPECT_TRUE(Near(ProjectedPixel(image, frame.camera, particle.position), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(ProjectedPixel(image, frame.camera, particle.position, Vec2(12, 0)), {0, 0, 0, 255}));

    auto pane = Mesh::Create(MakeQuad(Vec2(1)));
    auto wall = Mesh::Create(MakeQuad(Vec2(4)));
    Material white = Unlit(Color(1, 1, 1));
    Material glass("glass");
    glass.color = Color(0.1f, 0.2f, 0.6f, 0.5f);
    glass.transparent = true;
    // The glass is listed before the wall behind it. If it were drawn first it could not blend
    // with the wall, so the expected tint depends on transparent items coming after opaque ones.
    DrawItem items[] = {{.mesh = pane.get(), .material = &glass},
                        {.mesh = wall.get(), .material = &white, .world = At(Vec3(0, 0, 1))}};
    FrameDesc glassFrame;
    glassFrame.camera = LookingAt(Vec3(0, 0, -2), Vec3(0), rt);
    glassFrame.items = items;
    Draw(glassFrame);
    Rgba tinted = ProjectedPixel(renderer().ReadPixels(rt), glassFrame.camera, Vec3(0));
    // Mixing half of the bluish glass with the white wall leaves blue strongest and still some
    // red. Opaque glass would fail the second check, and glass that was not drawn would fail this
    // one.
    EXPECT_GT(tinted.b, tinted.r + 25) << "the wall is seen through a blue tint";
    EXPECT_GT(tinted.r, 60) << "and the glass lets it through";
}

// Scraping and spraying change a layer texture on the CPU and bump its version; the lit
// shader mixes that layer over the base colour by its alpha, in the second uv set.
TEST_F(GlTest, PaintedLayerShowsWhereItsAlphaIsAndFollowsUpdates) {
    auto rt = Texture::RenderTarget("rt", 64, 64);
    Bitmap texels(2, 1, 4);
    // Left texel solid red, right texel fully clear, so the base colour should show only on the
    // right.
    texels.pixels = {255, 0, 0, 255, 0, 0, 0, 0};
    auto layer = MakeTexture(texels, "layer", TextureFilter::Nearest);
    MeshData quadData = MakeQuad(Vec2(2));
    // Collapses the first uv set to one point. A shader that sampled the layer with it would paint
    // the whole quad in one colour, so the split into halves proves that the second set is used.
    for (Vec2& uv : quadData.uv0) {
        uv = Vec2(0.5f);
    }
    auto quad = Mesh::Create(quadData);
    Material panel("panel");
    panel.color = Color(0, 0, 1);
    panel.SetFloat("_Glossiness", 0);
    panel.SetTexture("_AlbedoTex", layer);
    DrawItem item{.mesh = quad.get(), .material = &panel};
    FrameDesc frame;
    frame.camera.target = rt;
    frame.camera.position = Vec3(0, 0, -2);
    frame.light.direction = Vec3(0, 0, 1);
    frame.items = {&item, 1};
    // Draws and returns one pixel from the left half and one from the right. The panel is read
    // anew at each call, so changes to its layer take effect without touching the frame.
    auto render = [&] {
        Draw(frame);
        Bitmap image = renderer().ReadPixels(rt);
        return std::pair(PixelAt(image, 16, 32), PixelAt(image, 48, 32));
    };
    auto [left, right] = render();
    EXPECT_GT(left.r, left.b + 100) << "the layer covers the left half";
    EXPECT_GT(right.b, right.r + 100) << "the base shows where the layer is clear";
    // Overwrites bytes 4 to 7, the right texel, with solid green. Writing to pixels alone tells
    // the renderer nothing; the version that follows does.
    std::copy_n(std::array<uint8_t, 4>{0, 255, 0, 255}.begin(), 4, layer->pixels.begin() + 4);
    ++layer->version;
    std::tie(left, right) = render();
    EXPECT_GT(right.g, right.b + 100) << "an updated texel shows at once";
    EXPECT_GT(left.r, left.g + 100);

    // A texture made where a freed one lived must not show the freed one's pixels. Both are placed
    // in the same storage so that the address really is reused.
    alignas(Texture) unsigned char storage[sizeof(Texture)];
    // Constructs a texture in the shared storage and returns a pointer whose deleter runs the
    // destructor but frees no memory, as the storage is a local array. Only one may exist at a
    // time: the previous one has to be destroyed before this is called again.
    auto placed = [&](std::vector<uint8_t> pixels) {
        auto* t = new (storage) Texture();
        t->width = 2;
        t->height = 1;
        t->filter = TextureFilter::Nearest;
        t->pixels = std::move(pixels);
        return TexturePtr(t, [](Texture* p) { p->~Texture(); });
    };
    layer = placed({255, 0, 0, 255, 0, 0, 255, 255});
    panel.SetTexture("_AlbedoTex", layer);
    std::tie(left, right) = render();
    EXPECT_GT(right.b, 200);
    // Both owners have to let go, the material here and the local pointer next. Otherwise the old
    // texture would still be alive when the new one is built on top of it.
    panel.SetTexture("_AlbedoTex", nullptr);
    layer.reset();
    layer = placed({255, 0, 0, 255, 255, 255, 0, 255});
    panel.SetTexture("_AlbedoTex", layer);
    std::tie(left, right) = render();
    // The new right texel is yellow and the old one was blue. If the renderer knew textures by
    // address alone, it would show the old blue and fail both checks.
    EXPECT_GT(right.g, 200);
    EXPECT_GT(right.r, 200);
}

// A marked change uploads only its rectangle: it must land on the same texels it was painted on,
// also when marks add up between frames, and a version bumped by hand still sends everything.
TEST_F(GlTest, MarkedTexelsUploadInPlace) {
    // Eight by four texels are drawn at eight pixels each, filling a 64 by 32 target. Reading at x
    // * 8 + 4 hits the middle of a texel, away from its borders.
    constexpr int kW = 8, kH = 4, kScale = 8;
    auto rt = Texture::RenderTarget("rt", kW * kScale, kH * kScale);
    Bitmap start(kW, kH, 4);
    for (size_t i = 0; i < start.pixels.size(); ++i) {
        // Every fourth byte is alpha and must be 255, or the grey would blend with the background.
        start.pixels[i] = i % 4 == 3 ? 255 : 128;
    }
    auto layer = MakeTexture(start, "layer", TextureFilter::Nearest);
    UiDrawList ui;
    ui.screenSize = Vec2(kW * kScale, kH * kScale);
    AddQuad(ui, Rect{0, 0, kW * kScale, kH * kScale}, Color(1, 1, 1), layer);
    FrameDesc frame;
    frame.camera.target = rt;
    frame.ui = &ui;
    // What the GPU should be showing, indexed by row and then column. It differs from the
    // texture's own bytes wherever a change was painted but not marked.
    std::array<std::array<Rgba, kW>, kH> expected{};
    for (auto& row : expected) {
        row.fill({128, 128, 128, 255});
    }
    // Writes a texel on the CPU side only; marking or bumping is left to the caller. With shown
    // false the expectation stays as it was. Texel 7, 3 starts at (3 * 8 + 7) * 4 = 124, the last
    // four of the 128 bytes.
    auto paint = [&](int x, int y, Rgba c, bool shown) {
        uint8_t* p = layer->pixels.data() + (size_t(y) * kW + x) * 4;
        p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = 255;
        if (shown) {
            expected[size_t(y)][size_t(x)] = c;
        }
    };
    auto check = [&](const std::string& when) {
        Draw(frame);
        Bitmap image = renderer().ReadPixels(rt);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                Rgba got = PixelAt(image, x * kScale + kScale / 2, y * kScale + kScale / 2);
                EXPECT_TRUE(Near(got, expected[size_t(y)][size_t(x)]))
                    << when << ", texel " << x << ", " << y;
            }
        }
    };
    check("first upload");

    // Inside the mark shows; a change outside it was not marked, so the upload leaves it out.
    for (int y = 1; y < 3; ++y) {
        for (int x = 2; x < 5; ++x) {
            paint(x, y, {255, 0, 0, 255}, true);
        }
    }
    // Stays on the CPU for now. It is painted where no later mark reaches, so it can only arrive
    // when the whole texture is sent.
    paint(7, 3, {0, 255, 0, 255}, false);
    // Position and size: columns 2 to 4 and rows 1 to 2, exactly the texels painted in the loop
    // above.
    layer->MarkChanged({2, 1, 3, 2});
    check("one mark");

    // Two marks before a frame: both rectangles arrive.
    paint(0, 0, {0, 0, 255, 255}, true);
    layer->MarkChanged({0, 0, 1, 1});
    paint(6, 2, {255, 255, 0, 255}, true);
    // Even one rectangle around both marks would span only columns 0 to 6 and rows 0 to 2. The
    // unmarked green texel at 7, 3 is outside it and must still be missing.
    layer->MarkChanged({6, 2, 1, 1});
    check("two marks");

    // A mark after a bump by hand cannot know what the bump changed.
    paint(1, 3, {0, 255, 255, 255}, true);
    ++layer->version;
    paint(3, 0, {255, 0, 255, 255}, true);
    layer->MarkChanged({3, 0, 1, 1});
    // The bump forces a full upload, and with it the green texel painted long before finally
    // appears, as does the one at 1, 3 that was never marked.
    expected[3][7] = {0, 255, 0, 255};
    check("a bump by hand");
}

// Every combination the materials can ask for must compile: a broken variant would only show on
// the first frame that needs it.
TEST_F(GlTest, EveryShaderVariantCompilesAndDraws) {
    // The picture is not examined. What counts is that drawing throws nothing and that enough draw
    // calls were made.
    auto rt = Texture::RenderTarget("rt", 32, 32);
    std::array<Bitmap, 6> faces;
    for (Bitmap& face : faces) {
        face = Bitmap(4, 4);
        std::fill(face.pixels.begin(), face.pixels.end(), uint8_t(200));
    }
    auto cube = MakeCubeTexture(faces);
    Bitmap bump(1, 1, 4);
    // One texel is enough, since only the presence of a texture selects the variant. It doubles as
    // normal map, layer and main texture.
    bump.pixels = {200, 128, 230, 255};
    auto normalMap = MakeTexture(bump);
    auto box = Mesh::Create(MakeBox(Vec3(0.3f)));
    auto floor = Mesh::Create(MakePlane(Vec2(4)));

    Material sky("sky", ShaderKind::Skybox);
    sky.SetTexture("_Tex", cube);
    // Has no cube texture, so the loop below goes through the skybox both with and without one.
    Material gradientSky("gradient", ShaderKind::Skybox);
    // Five materials start out lit, and the last two are replaced by unlit ones. Items keep
    // pointers to the elements, so the vector must not grow once the items are made.
    std::vector<Material> materials(5, Material("m"));
    materials[0].normalMap = normalMap;
    // Giving the material a normal map does not stand in for the keyword, so the test sets both.
    materials[0].EnableKeyword("_NORMALMAP");
    materials[1].SetTexture("_AlbedoTex", normalMap);
    materials[1].mainTexture = normalMap;
    materials[2].transparent = true;
    materials[2].normalMap = normalMap;
    materials[2].EnableKeyword("_NORMALMAP");
    materials[3] = Unlit(Color(1, 1, 0, 0.5f));
    materials[3].transparent = true;
    materials[4] = Unlit(Color(0, 1, 1));
    materials[4].mainTexture = normalMap;
    std::vector<DrawItem> items = {
        {.mesh = floor.get(), .material = &materials[1], .flags = kDrawMesh | kReceiveShadow}};
    // One box per material in a row from x = -0.8 to 0.8, so that none hides another completely.
    // Only the first carries an outline; a width of 0 leaves it off.
    for (size_t i = 0; i < materials.size(); ++i) {
        items.push_back({.mesh = box.get(),
                         .material = &materials[i],
                         .world = At(Vec3(float(i) * 0.4f - 0.8f, 0.3f, 0)),
                         .outline = {.width = i == 0 ? 2.f : 0.f}});
    }
    Material additive("spark", ShaderKind::Particle);
    additive.EnableKeyword("_ADDITIVE");
    Material blended("smoke", ShaderKind::Particle);
    Particle particle{.position = Vec3(0, 1, 0)};
    // The two blend modes draw the same single particle, each in a batch of its own.
    ParticleBatch batches[] = {{.material = &additive, .particles = {&particle, 1}},
                               {.material = &blended, .particles = {&particle, 1}}};
    for (const Material* background : {&sky, &gradientSky}) {
        FrameDesc frame;
        frame.camera = LookingAt(Vec3(0, 2, -3), Vec3(0), rt);
        frame.camera.clear = ClearMode::Skybox;
        frame.camera.skybox = background;
        frame.items = items;
        frame.particles = batches;
        frame.shadow = {.enabled = true, .extent = 3};
        ASSERT_NO_THROW(Draw(frame));
        // Six items plus three: one for the sky and one for each particle batch. It is a lower
        // bound, as outline and shadow may add calls of their own. A material silently skipped
        // would lower the count.
        EXPECT_GE(renderer().LastFrameStats().drawCalls, int(items.size()) + 3);
    }
}

}  // namespace
}  // namespace engine
