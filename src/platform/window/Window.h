// The game's one window and its OpenGL ES 3.0 context. The window owns the context; everything that
// draws must run on the thread that created the window, while the window is alive.
//
// Pointer input is reduced to one primary pointer: the left mouse button, or the first finger that
// touches the screen (later fingers are ignored until it lifts). Positions are drawable pixels with
// y measured upward from the bottom edge, the same space the renderer draws UI in.
#pragma once

#include "platform/window/InputEvent.h"

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace platform {

struct WindowOptions {
    std::string title = "Torvane";
    int width = 540;
    int height = 960;
    /// 4x multisampling is used only when this is set and the driver is not a software rasteriser.
    bool allowMultisample = true;
    bool resizable = true;
};

class Window {
public:
    /// Throws std::runtime_error with one line naming the cause when there is no usable display or
    /// no OpenGL ES 3.0 context can be made.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Appends every event that arrived since the last call.
    void PollEvents(std::vector<InputEvent>& out);
    /// Shows what was drawn into the default framebuffer.
    void Present();

    glm::ivec2 DrawableSize() const;
    const std::string& RendererName() const { return rendererName; }
    bool IsSoftwareRenderer() const { return softwareRenderer; }
    /// Samples per pixel of the default framebuffer (0 when not multisampled).
    int Samples() const { return samples; }
    bool PointerHeld() const { return pointerHeld; }

    /// Whether a GL_RENDERER string names a CPU rasteriser rather than a GPU.
    static bool IsSoftwareRendererName(std::string_view renderer);

private:
    bool CreateWindowAndContext(const WindowOptions& options, int msaaSamples);
    void DestroyWindowAndContext();
    glm::vec2 MousePixels(int x, int y) const;
    glm::vec2 TouchPixels(float nx, float ny) const;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::string rendererName;
    bool softwareRenderer = false;
    int samples = 0;
    bool pointerHeld = false;
    bool mouseHeld = false;
    long long activeFinger = -1;
    bool fingerActive = false;
};

}  // namespace platform
