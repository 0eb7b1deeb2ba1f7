// Draws one frame described by plain data (see FrameDesc) into the window or a render target:
// lit, unlit and transparent surfaces, a sky, a soft floor shadow, particles, outlines over
// everything, and the UI last. It only reads the world; every frame is complete in itself.
//
// One renderer per window, used on the window's thread. It owns its shaders and scratch buffers;
// meshes, textures and materials belong to their loaders and callers.
#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/FrameDesc.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace platform {
class Window;
}

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    size_t triangles = 0;
    int programChanges = 0;
    int culledItems = 0;
    /// The first GL error the frame raised (0 for none): a misuse of GL is a bug here, not a state.
    unsigned glError = 0;
};

class Renderer {
public:
    explicit Renderer(platform::Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(const FrameDesc& frame);

    /// The window's current picture (before Present) or a render target's, bottom row first.
    Bitmap ReadPixels(const TexturePtr& target = nullptr);
    /// Writes ReadPixels as PNG; throws std::runtime_error when the file cannot be written.
    void SaveScreenshot(const std::filesystem::path& path, const TexturePtr& target = nullptr);

    const RenderStats& LastFrameStats() const;
    /// Render calls so far.
    uint64_t FrameCount() const;
    /// The window's drawable size in pixels.
    glm::ivec2 WindowSize() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
