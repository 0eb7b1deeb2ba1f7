// One hidden GL window shared by the drawing tests. Tests that need it skip when no GL ES 3.0
// context can be made at all (no display and no software rasteriser); everything else must work.
#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine::testing {

struct GlContext {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<Renderer> renderer;
    std::string failure;
};

/// Made on first use and kept until the process ends: closing it would unload the GL driver before
/// the leak checker runs, and the driver's own allocations would then show up without names.
inline GlContext& SharedGl() {
    static GlContext* context = [] {
        auto* c = new GlContext();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        try {
            c->window = std::make_unique<platform::Window>(platform::WindowOptions{.title = "render tests"});
            c->renderer = std::make_unique<Renderer>(*c->window);
        } catch (const std::exception& e) {
            c->failure = e.what();
        }
        return c;
    }();
    return *context;
}

/// Why a multisampled target with a depth buffer cannot be drawn here, or nothing when it can. Drawn
/// that way, the software rasteriser's generated code faults when it runs under an emulator, in a
/// plain GL program of a few calls too; those tests run in the native builds.
inline std::string MultisampledDepthUnavailable(const platform::Window& window) {
    const char* emulator = std::getenv("TORVANE_EMULATOR");
    if (!emulator || !window.IsSoftwareRenderer()) {
        return {};
    }
    return std::string("multisampled drawing with depth crashes the software rasteriser under ") + emulator +
           "; this test runs in the native builds";
}

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SharedGl().window) {
            GTEST_SKIP() << "no GL context: " << SharedGl().failure;
        }
    }
    platform::Window& window() { return *SharedGl().window; }
    Renderer& renderer() { return *SharedGl().renderer; }
    /// Renders and fails the test on any GL error the frame raised.
    void Draw(const FrameDesc& frame) {
        renderer().Render(frame);
        EXPECT_EQ(renderer().LastFrameStats().glError, 0u) << "GL error during the frame";
    }
};

struct Rgba {
    int r, g, b, a;
    int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

inline Rgba PixelAt(const Bitmap& image, int x, int y) {
    const uint8_t* p = image.Texel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

/// Within `tolerance` per channel of an 8-bit colour.
inline ::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 3) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << ", " << actual.a << "), expected (" << expected.r << ", "
                                         << expected.g << ", " << expected.b << ", " << expected.a << ")";
}

}  // namespace engine::testing
