/*
 * Runs the painting components together in a small world, from a simulated finger press to the
 * share of rust left on a panel. A press on the screen is turned into a hit on the panel, the
 * brush sphere changes the panel's texture there, and ChannelCounter reports how much alpha
 * remains. Both tests build the same workbench and differ in where the finger goes down.
 */
#include "engine/paint/PaintComponents.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderComponents.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A rusty panel facing a camera, and a scraper that follows the finger.
struct Workbench {
    ManualClock clock;
    World world{&clock};
    Object& panel = world.CreateObject("Door Front Left Body");
    Object& painter = world.CreateObject("Painter");
    PaintableTexture* layer = nullptr;
    PaintSphere* brush = nullptr;

    Workbench() {
        world.input().SetScreenSize({540, 960});
        Object& cam = world.CreateObject("Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<Camera>();
        cam.transform.SetPosition({0, 0, -2});

        panel.AddComponent<MeshFilter>().SetMesh(MakeQuad({1, 1}));
        auto& renderer = panel.AddComponent<MeshRenderer>();
        renderer.materials = {std::make_shared<Material>("paint")};
        panel.AddComponent<BoxCollider>().size = {1, 1, 0.01f};
        auto rust = std::make_shared<Texture>();
        rust->width = rust->height = 64;
        // Four bytes a texel, all 255, make the layer fully opaque, which is why the alpha share
        // starts at exactly 1.
        rust->pixels.assign(size_t{64} * 64 * 4, 255);
        layer = &panel.AddComponent<PaintableTexture>();
        layer->startTexture = rust;
        panel.AddComponent<ChannelCounter>();
        // Activated here, before a frame has run, because the tests read the counter and the
        // texture right after construction.
        layer->Activate();

        brush = &painter.AddComponent<PaintSphere>();
        brush->mode = PaintBrush::Mode::Erase;
        brush->radius = 0.2f;
        // Full hardness gives the disc a sharp rim, so the cleared share can be compared with the
        // plain area of a circle.
        brush->hardness = 1;
        painter.AddComponent<PaintHitScreen>();
    }
    // Presses at a screen point, runs the given number of frames, then releases and runs one more
    // so that the release is processed too. BeginFrame after each step separates the input of one
    // frame from the next.
    void Hold(Vec2 at, int frames) {
        world.input().BeginFrame();
        world.input().Press(at);
        for (int i = 0; i < frames; ++i) {
            world.Step(1 / 60.f);
            world.input().BeginFrame();
        }
        world.input().Release(at);
        world.Step(1 / 60.f);
    }
};

TEST(PaintComponents, ScrapingUnderTheFingerTakesRustOffThatSpotOnly) {
    Workbench bench;
    EXPECT_FLOAT_EQ(ChannelCounter::Sum(bench.world).a, 1.f);
    // The middle of the 540 x 960 screen, which the camera at x = y = 0 maps to the middle of the
    // panel.
    bench.Hold({270, 480}, 5);
    float left = ChannelCounter::Sum(bench.world).a;
    // A sphere of 0.2 on a 1 x 1 panel clears about an eighth of it.
    EXPECT_NEAR(left, 1 - 3.14159f * 0.04f, 0.03f);
    // The version has to move on when texels change, not just the counter.
    EXPECT_GT(bench.layer->texture()->version, 1u);

    // Painting the spot back brings the share back up.
    bench.brush->mode = PaintBrush::Mode::Paint;
    bench.brush->color = Color(1, 0, 0, 1);
    bench.Hold({270, 480}, 5);
    EXPECT_NEAR(ChannelCounter::Sum(bench.world).a, 1.f, 0.01f);
}

TEST(PaintComponents, AFingerOffThePanelPaintsNothing) {
    Workbench bench;
    // Near a corner of the screen, where the view ray passes beside the panel.
    bench.Hold({20, 20}, 5);
    EXPECT_FLOAT_EQ(ChannelCounter::Sum(bench.world).a, 1.f);
}

}  // namespace
}  // namespace engine
