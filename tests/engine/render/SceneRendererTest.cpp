// The object tree drawn through the scene renderer into the shared test window.
#include "GlTestWindow.h"
#include "SceneFixture.h"

#include "engine/assets/Assets.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

using testing::AssetFolder;
using testing::Near;
using testing::PixelAt;
using testing::Rgba;

// Equals the clear colour set by AddCamera(), so it stands for "nothing drawn here".
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kMagenta{255, 0, 255, 255};

class SceneRendererTest : public testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip raised in the base SetUp() returns from that function only, so it has to be
        // checked here before the window and renderer are used.
        if (IsSkipped()) {
            return;
        }
        // The input's screen size is set to the drawable size in pixels, and MakeCanvas() passes
        // the same value on to the UI, so screen points can be used as pixel coordinates in the
        // picture.
        scene.world.input().SetScreenSize(Vec2(window().DrawableSize()));
        sceneRenderer = &scene.world.AddSystem<SceneRenderer>(&renderer());
    }
    /// One frame, then the window's picture.
    Bitmap Frame() {
        // Stepping the world is what draws, through the SceneRenderer system added in SetUp(). The
        // error check is non-fatal, so a picture is still returned after a GL error.
        scene.Step();
        EXPECT_EQ(renderer().LastFrameStats().glError, 0u) << "GL error during the frame";
        return renderer().ReadPixels();
    }
    // Takes the result of WorldToScreenPoint() as it is: z is ignored, the offset is in pixels,
    // and fractions are cut off.
    static Rgba At(const Bitmap& image, Vec3 screen, Vec2 offset = Vec2(0)) {
        return PixelAt(image, int(screen.x + offset.x), int(screen.y + offset.y));
    }
    /// A UI element placed by its lower-left corner and size in screen pixels, whatever its parent.
    Object& Element(const std::string& name, Object& parent, Rect screen) {
        // Needs MakeCanvas() first and a parent with a RectTransform. With anchors and pivot at
        // zero, the position is an offset from the parent's lower-left corner, in canvas units. A
        // label at x 150 in a card at x 100 gets 50 at scale 1, or 25 at scale 2.
        float scale = canvas->GetComponent<Canvas>()->scaleFactor();
        Rect within = parent.GetComponent<RectTransform>()->WorldRect();
        Object& o = scene.world.CreateObject(name, &parent);
        RectTransform::Of(o).Set({.anchorMin = {0, 0},
                                  .anchorMax = {0, 0},
                                  .pivot = {0, 0},
                                  .anchoredPosition = Vec2(screen.x - within.x, screen.y - within.y) / scale,
                                  .sizeDelta = Vec2(screen.width, screen.height) / scale});
        return o;
    }
    Object& MakeCanvas() {
        // The screen size goes in before any element exists, because Element() reads the canvas
        // scale and the parent's rectangle ahead of the test's first frame.
        UiSystem::Install(scene.world).SetScreen(scene.world.input().screenSize());
        canvas = &scene.world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        return *canvas;
    }

    testing::SceneWorld scene;
    SceneRenderer* sceneRenderer = nullptr;
    Object* canvas = nullptr;
};

TEST_F(SceneRendererTest, ACameraALightAndAMeshDrawLitPixelsWhereTheMeshIs) {
    Camera& camera = scene.AddCamera({0, 0, -5}, {0, 0, 0});
    auto grey = std::make_shared<Material>("grey");
    grey->color = Color(0.7f, 0.7f, 0.7f);
    grey->SetFloat("_Glossiness", 0);
    scene.AddBox("Box", {0, 0, 0}, grey);
    // The camera stands at z -5 and looks towards +z, so this box at z -20 is the one item counted
    // as culled below.
    scene.AddBox("Behind the camera", {0, 0, -20}, grey);
    Object& lamp = scene.world.CreateObject("Lamp");
    // The light points mostly along +z, the way the camera looks, so it strikes the box face that
    // the camera sees.
    lamp.transform.SetRotation(LookRotation({0.2f, -0.3f, 1}));
    Light& light = lamp.AddComponent<Light>();

    Bitmap lit = Frame();
    // The middle of the near face: the box has edges of 1 around the origin, so that face lies at
    // z -0.5.
    Vec3 face = camera.WorldToScreenPoint({0, 0, -0.5f});
    EXPECT_GT(At(lit, face).Luma(), 120) << "the face towards the light";
    EXPECT_TRUE(Near(PixelAt(lit, 5, 5), kBlack)) << "the camera's clear colour around it";
    EXPECT_TRUE(Near(At(lit, face, {120, 0}), kBlack)) << "just beyond the box";
    EXPECT_EQ(renderer().LastFrameStats().culledItems, 1) << "what the camera cannot see is skipped";

    // The screenshot is the window's picture.
    auto path =
        std::filesystem::temp_directory_path() / ("torvane-scene-shot-" + std::to_string(getpid()) + ".png");
    renderer().SaveScreenshot(path);
    Bitmap saved = LoadImageFile(path);
    std::filesystem::remove(path);
    // PNG is lossless, so the reloaded pixels can be compared exactly, without a tolerance.
    EXPECT_EQ(saved.pixels, lit.pixels);

    light.SetEnabled(false);
    // Frame() runs here, after the light went off, while lit still holds the earlier picture.
    EXPECT_LT(At(Frame(), face).Luma(), At(lit, face).Luma() - 50) << "without the light, ambient only";
}

// The part is an object with the Outline; its mesh sits on a child, and a white wall stands in front.
TEST_F(SceneRendererTest, OutlinesRingTheirMeshesThroughWallsAndWhileTheMeshIsOff) {
    Camera& camera = scene.AddCamera({0, 0, -5}, {0, 0, 0});
    Object& part = scene.world.CreateObject("Part");
    part.transform.SetPosition({0, 0, 1});
    // The box is local to the part at z 1, so it spans z 0.5 to 1.5, behind the wall at z -1 as
    // seen from the camera.
    scene.AddBox("Mesh", {0, 0, 0}, testing::SceneWorld::Unlit(Color(0, 0, 1)), &part);
    Object& wall = scene.AddBox("Wall", {0, 0, -1}, testing::SceneWorld::Unlit(Color(1, 1, 1)));
    wall.transform.SetLocalScale({4, 4, 0.1f});
    auto& outline = part.AddComponent<Outline>();
    outline.profile = {.color = Color(1, 0, 1), .width = 8};
    // The renderer is on the child and the Outline on the parent, so the loop can switch the mesh
    // off without touching the outline.
    auto& mesh = *part.transform.Find("Mesh")->object().GetComponent<MeshRenderer>();

    // Each case sets all four switches, so nothing carries over from the case before. The inside
    // colour shows that the ring leaves the middle unfilled: white where the wall covers the mesh,
    // black where the mesh is off, blue where it is drawn plainly.
    struct Case {
        const char* name;
        bool wall, meshOn, ignoreVisibility, highlighted;
        bool ring;
        Rgba inside;
    } cases[] = {
        {"behind a wall", true, true, false, true, true, {255, 255, 255, 255}},
        {"mesh off, ignoring visibility", false, false, true, true, true, kBlack},
        {"mesh off", false, false, false, true, false, kBlack},
        {"highlight switched off", false, true, false, false, false, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wall.SetActive(c.wall);
        mesh.SetEnabled(c.meshOn);
        outline.ignoreVisibility = c.ignoreVisibility;
        outline.highlighted = c.highlighted;
        Bitmap image = Frame();
        Vec3 centre = camera.WorldToScreenPoint({0, 0, 0.5f});
        // The right edge of the mesh's near face, at x 0.5 and z 0.5. Sampling 3 pixels further
        // out misses the mesh but falls within the outline, whose width is 8.
        Vec3 edge = camera.WorldToScreenPoint({0.5f, 0, 0.5f});
        EXPECT_EQ(Near(At(image, edge, {3, 0}), kMagenta), c.ring);
        EXPECT_TRUE(Near(At(image, centre), c.inside));
    }
}

// A one-off picture: the camera renders once into its target and hands it over; a live camera with
// a target draws into it every frame, before the window.
TEST_F(SceneRendererTest, ACameraWithATargetRendersIntoItAndARawImageShowsIt) {
    // The photo is multisampled with a depth buffer.
    if (const std::string why = testing::MultisampledDepthUnavailable(window()); !why.empty()) {
        GTEST_SKIP() << why;
    }
    scene.AddCamera({0, 0, -5}, {0, 0, 0});
    auto paint = testing::SceneWorld::Unlit(Color(1, 0, 0));
    // Far off to the side of the main camera's view, so red or green in the window can come only
    // from the two pictures.
    scene.AddBox("Car", {30, -30, 0}, paint);
    Camera& photo = scene.AddCamera({30, -30, -2}, {30, -30, 0}, "");
    // A disabled camera takes no part in the frames, so its target changes only on the explicit
    // Render() below. The live camera stays enabled.
    photo.SetEnabled(false);
    // Both targets are twice as wide as high, like the 200 by 100 elements that show them, so the
    // pictures are not stretched.
    photo.targetTexture = Texture::RenderTarget("photo", 1024, 512, 2);
    Camera& live = scene.AddCamera({30, -30, -2}, {30, -30, 0}, "");
    live.targetTexture = Texture::RenderTarget("live", 256, 128);
    // The photo has no sky of its own: it takes the scene's.
    photo.clearMode = ClearMode::Skybox;
    auto sky = std::make_shared<Material>("garage", ShaderKind::Skybox);
    for (const char* band : {"_TopColor", "_HorizonColor", "_BottomColor"}) {
        sky->SetColor(band, Color(0, 0, 1));
    }
    RenderSettings::Of(scene.world).skybox = sky;

    MakeCanvas();
    auto& still = Element("Still", *canvas, {20, 20, 200, 100}).AddComponent<RawImage>();
    auto& moving = Element("Moving", *canvas, {260, 20, 200, 100}).AddComponent<RawImage>();
    photo.Render();
    // The image must take the texture before the next line clears the camera's reference, which is
    // the only one the test has to it.
    still.SetTexture(photo.targetTexture);
    photo.targetTexture = nullptr;
    moving.SetTexture(live.targetTexture);
    Bitmap first = Frame();
    // The middle of the still, which starts at 20, 20 and measures 200 by 100. The sample at 25,
    // 25 lies 5 pixels in from its corner, where the car does not reach.
    EXPECT_TRUE(Near(At(first, {120, 70, 0}), kRed));
    EXPECT_TRUE(Near(At(first, {25, 25, 0}), kBlue)) << "the scene's sky behind the car";
    EXPECT_TRUE(Near(At(first, {265, 25, 0}), kBlack)) << "a camera that clears to a colour";

    // The box shares this material, so the change shows wherever the car is drawn again: in the
    // live target, but not in the photo.
    paint->color = Color(0, 1, 0);
    Bitmap image = Frame();
    EXPECT_TRUE(Near(At(image, {120, 70, 0}), kRed)) << "the photo keeps the frame it took";
    EXPECT_TRUE(Near(At(image, {360, 70, 0}), kGreen)) << "the live picture follows the scene";
    // Both pictures end at y 120, so this pixel shows the main camera's own view.
    EXPECT_TRUE(Near(At(image, {120, 300, 0}), kBlack)) << "the main camera sees nothing";
}

TEST_F(SceneRendererTest, AnInstantiatedModelDrawsAndItsCopiesShareTheirMeshes) {
    AssetFolder folder;
    folder.AddTrialWheel();
    Assets& assets = scene.world.AddSystem<Assets>(folder.path());
    // The loaders have to be registered before the Load() of a ModelAsset below.
    RegisterRenderAssets(assets);
    auto model = assets.Load<ModelAsset>("models/Wheel");
    Object& left = InstantiateModel(scene.world, *model);
    Object& right = InstantiateModel(scene.world, *model);
    // The two wheels sit 0.4 to either side of the origin along the axle, so the camera out at x 3
    // sees one partly behind the other.
    left.transform.SetPosition({-0.4f, 0, 0});
    right.transform.SetPosition({0.4f, 0, 0});
    // The wheel's axle is its x: look at the bolts from outside.
    Camera& camera = scene.AddCamera({3, 0.5f, 0}, {0, 0, 0});
    scene.world.CreateObject("Lamp").AddComponent<Light>().transform().SetRotation(
        LookRotation({-1, -0.5f, 0.2f}));

    Bitmap image = Frame();
    for (Object* wheel : {&left, &right}) {
        Vec3 tyre = camera.WorldToScreenPoint(wheel->transform.Find("Tyre")->position() + Vec3(0, 0.25f, 0));
        EXPECT_FALSE(Near(At(image, tyre), kBlack, 4)) << wheel->name << " shows its tyre";
    }
    EXPECT_TRUE(Near(At(image, camera.WorldToScreenPoint({0, 1.2f, 0})), kBlack)) << "and nothing above";
    // Two copies are in the scene, yet the count equals the meshes of one model, so the GPU meshes
    // are shared and not made per object.
    EXPECT_EQ(sceneRenderer->gpuMeshCount(), model->meshes().size()) << "one GPU mesh per model mesh";

    scene.world.Destroy(left);
    scene.world.Destroy(right);
    // The count is read after another frame, so that the renderer has had a chance to drop meshes
    // nobody holds. Here the model still holds them.
    Frame();
    EXPECT_EQ(sceneRenderer->gpuMeshCount(), model->meshes().size()) << "the asset still holds them";
    // The order matters: the test's own handle has to go first, or the asset would still be in use
    // when ReleaseUnused() looks for unused ones. The frame after it lets the renderer free the
    // GPU side.
    model.reset();
    assets.ReleaseUnused();
    Frame();
    EXPECT_EQ(sceneRenderer->gpuMeshCount(), 0u) << "freed with the last holder of the mesh";
}

// Counts pixels with all three channels above 200, so pure red, green and blue do not count, nor
// do faint glyph edges. The right and top bounds are excluded: a rectangle at x 140 with width 60
// covers 140 to 199.
size_t WhitePixels(const Bitmap& image, Rect r) {
    size_t count = 0;
    for (int y = int(r.y); y < int(r.yMax()); ++y) {
        for (int x = int(r.x); x < int(r.xMax()); ++x) {
            Rgba p = PixelAt(image, x, y);
            count += p.r > 200 && p.g > 200 && p.b > 200;
        }
    }
    return count;
}

// A blue card masks white text that runs past its right edge; a green badge drawn after the card
// covers part of both. All of it lies over a red 3D box.
TEST_F(SceneRendererTest, UiTextAndImagesDrawOverTheSceneInOrderWithinTheirMasks) {
    Camera& camera = scene.AddCamera({0, 0, -2}, {0, 0, 0});
    Object& wall = scene.AddBox("Wall", {0, 0, 0}, testing::SceneWorld::Unlit(Color(1, 0, 0)));
    // Large enough to fill the view from 2 units away, so red is the background wherever no UI or
    // bolt is drawn.
    wall.transform.SetLocalScale({10, 10, 1});
    MakeCanvas();
    // The card covers x 100 to 300 and the text box 150 to 450, so half of the text box lies
    // beyond the card. The badge covers x 140 to 200 and overlaps the start of the text.
    Rect card{100, 400, 200, 200}, text{150, 420, 300, 160}, badge{140, 460, 60, 60};
    Object& cardObject = Element("Card", *canvas, card);
    cardObject.AddComponent<Image>().SetColor(Color(0, 0, 1));
    cardObject.AddComponent<Mask>();
    // A child of the card, so the card's mask clips it. The badge below is a child of the canvas,
    // so it is not masked, and it is created after the card to be drawn over it.
    auto& label = Element("Label", cardObject, text).AddComponent<Text>();
    label.SetFontSize(120);
    label.SetBold(true);
    // With wrapping on, the letters could break into lines instead of running past the card's
    // edge.
    label.SetWrap(false);
    label.SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
    label.SetText("HHHHHH");
    Element("Badge", *canvas, badge).AddComponent<Image>().SetColor(Color(0, 1, 0));
    // A bolt put under the canvas keeps its place in the world, and is drawn there.
    Object& bolt = scene.AddBox("Bolt", {0, -0.3f, -1}, testing::SceneWorld::Unlit(Color(1, 0, 1)));
    bolt.transform.SetLocalScale(Vec3(0.1f));
    bolt.transform.SetParent(&canvas->transform, true);

    Bitmap image = Frame();
    EXPECT_TRUE(Near(PixelAt(image, 110, 590), kBlue)) << "the card over the scene";
    EXPECT_TRUE(Near(PixelAt(image, 50, 500), kRed)) << "the scene around the UI";
    EXPECT_TRUE(Near(At(image, camera.WorldToScreenPoint(bolt.transform.position())), kMagenta));
    EXPECT_EQ(WhitePixels(image, badge), 0u) << "the badge over the card and its text";
    EXPECT_TRUE(Near(PixelAt(image, 170, 490), kGreen));
    // Starts at x 200, where the badge ends, and stops at x 300, where the card ends, so white
    // here can only be unmasked, uncovered text.
    Rect inside{200, 420, 100, 160};
    EXPECT_GT(WhitePixels(image, inside), 500u) << "text inside the card";
    EXPECT_EQ(WhitePixels(image, {300, 400, 200, 200}), 0u) << "text beyond the card is masked";

    // Glyphs rasterised since the last frame reach the GPU with the atlas's next upload.
    label.SetText("MWMWMW");
    EXPECT_GT(WhitePixels(Frame(), inside), 500u);
}

TEST_F(SceneRendererTest, ParticlesDrawWithTheirRenderersMaterialOrAsSoftDots) {
    Camera& camera = scene.AddCamera({0, 0, -5}, {0, 0, 0});
    // Makes an emitter whose particles can be predicted: a rate of zero leaves spawning to Emit(),
    // and a point shape with zero speed keeps the particle at the emitter's position. Equal ends
    // of the size range fix the size at 0.8.
    auto emitter = [&](const char* name, Vec3 at) -> ParticleSystem& {
        Object& o = scene.world.CreateObject(name);
        o.transform.SetPosition(at);
        auto& particles = o.AddComponent<ParticleSystem>();
        particles.main.rateOverTime = 0;
        particles.main.shape.kind = EmitterShape::Kind::Point;
        particles.main.startSpeed = {0, 0};
        particles.main.startSize = {0.8f, 0.8f};
        particles.main.startColor = Color(1, 1, 1);
        return particles;
    };
    ParticleSystem& spray = emitter("Spray", {-1, 0, 0});
    auto paint = std::make_shared<Material>("paint", ShaderKind::Particle);
    paint->color = Color(1, 0, 0);
    // Only the spray gets a ParticleRenderer; the dust goes without one to show the default soft
    // dot.
    spray.object().AddComponent<ParticleRenderer>().material = paint;
    ParticleSystem& dust = emitter("Dust", {1, 0, 0});
    scene.Step();
    spray.Emit(1);
    dust.Emit(1);

    Bitmap image = Frame();
    EXPECT_TRUE(Near(At(image, camera.WorldToScreenPoint({-1, 0, 0})), kRed, 8));
    EXPECT_GT(At(image, camera.WorldToScreenPoint({1, 0, 0})).Luma(), 200);
    // A size of 0.8 around x 1 reaches to 1.4, so 1.38 is still within the particle's square but
    // at the faded rim of the dot. A hard-edged square would be bright here.
    EXPECT_LT(At(image, camera.WorldToScreenPoint({1.38f, 0, 0})).Luma(), 40) << "the dot is round and soft";
    // Midway between the two particles, which end at x -0.6 and 0.6.
    EXPECT_TRUE(Near(At(image, camera.WorldToScreenPoint({0, 0, 0})), kBlack));
}

TEST_F(SceneRendererTest, WithDrawingOffOrWithoutARendererNothingTouchesGl) {
    Camera& camera = scene.AddCamera({0, 0, -5}, {0, 0, 0});
    scene.AddBox("Box", {0, 0, 0}, testing::SceneWorld::Unlit(Color(1, 0, 0)));
    // Switched off before the first step, so the later mesh count of zero shows that nothing was
    // uploaded at all.
    sceneRenderer->drawing = false;
    uint64_t frames = renderer().FrameCount();
    scene.Step();
    EXPECT_EQ(renderer().FrameCount(), frames);
    EXPECT_EQ(sceneRenderer->gpuMeshCount(), 0u) << "nothing uploaded";

    {
        // A second world whose SceneRenderer is given no renderer. Both an explicit Render() and a
        // step must leave the shared window's frame count as it was.
        testing::SceneWorld screenless;
        screenless.world.AddSystem<SceneRenderer>();
        Camera& photo = screenless.AddCamera({0, 0, -5}, {0, 0, 0});
        screenless.AddBox("Box", {0, 0, 0}, testing::SceneWorld::Unlit(Color(1, 0, 0)));
        photo.Render();
        screenless.Step();
        EXPECT_EQ(renderer().FrameCount(), frames);
        // The z of a screen point is the distance in front of the camera: from z -5 to the origin
        // is 5.
        EXPECT_NEAR(photo.WorldToScreenPoint({0, 0, 0}).z, 5, 1e-4f) << "the math still works";
    }

    sceneRenderer->drawing = true;
    // Drawing directly, without a step, counts as one frame and uploads the one box mesh, which
    // shows that the switch alone had held drawing back.
    camera.Render();
    EXPECT_EQ(renderer().FrameCount(), frames + 1);
    EXPECT_EQ(sceneRenderer->gpuMeshCount(), 1u);
}

}  // namespace
}  // namespace engine
