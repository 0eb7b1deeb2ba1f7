/*
 * Opens an SDL window with an OpenGL ES 3.0 context and turns SDL's event queue into the engine's
 * own input events. The constructor builds window and context together, reads the driver's name
 * from the live context, and may tear both down and build them again with multisampling. Mouse and
 * touch share one pointer: the held flags decide which device owns the press, and the other's
 * presses are dropped until it ends. Positions leave here as drawable pixels with y upward,
 * whichever device they came from.
 */
#include "platform/window/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace platform {
namespace {

// Keeps an error to a single line: newlines become spaces and trailing whitespace is cut, so "no
// driver\nfound\n" gives "no driver found". Text with nothing left in it becomes "unknown error",
// so the message never ends in a bare colon.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    return text.empty() ? std::string("unknown error") : text;
}

// Reads SDL's last error, so call it straight after the SDL call that failed; another SDL call in
// between may replace the text.
[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + OneLine(SDL_GetError()));
}

}  // namespace

// Matches without regard to case and anywhere in the string, because drivers add details around
// the name: "LLVMPIPE (256 bits)" is lowered and matches "llvmpipe". A name that matches nothing
// counts as a GPU.
bool Window::IsSoftwareRendererName(std::string_view renderer) {
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "lavapipe"}) {
        if (lower.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

Window::Window(const WindowOptions& options) {
    // Touch and mouse are reported separately; without these hints SDL would double every press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail("No usable display");
    }
    if (!CreateWindowAndContext(options, 0)) {
        // The message is copied before the teardown, whose SDL calls may overwrite it. The cleanup
        // is spelled out here because a constructor that throws never gets its destructor run.
        std::string error = OneLine(SDL_GetError());
        DestroyWindowAndContext();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Cannot open an OpenGL ES 3.0 window: " + error);
    }
    // The renderer is only known once a context exists, so a GPU gets its multisampled window on a
    // second try; a refusal there falls back to the plain one.
    if (options.allowMultisample && !softwareRenderer) {
        // The sample count is fixed when the window is created, so the plain window has to go
        // before the multisampled one is made. The context goes with it, so no GL object may be
        // created until the constructor has finished.
        DestroyWindowAndContext();
        if (!CreateWindowAndContext(options, 4)) {
            DestroyWindowAndContext();
            if (!CreateWindowAndContext(options, 0)) {
                std::string error = OneLine(SDL_GetError());
                DestroyWindowAndContext();
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                throw std::runtime_error("Cannot open an OpenGL ES 3.0 window: " + error);
            }
        }
    }
}

Window::~Window() {
    DestroyWindowAndContext();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Returns false at the first step that fails and leaves whatever was already made in `window` and
// `context`. The caller must then run DestroyWindowAndContext before trying again, or the handles
// would be overwritten and leaked.
bool Window::CreateWindowAndContext(const WindowOptions& options, int msaaSamples) {
    // SDL keeps these attributes globally and reads them when the window and context are created,
    // so they are reset and set before both. Without the reset, a second attempt would start from
    // whatever was set earlier.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, options.width), std::max(1, options.height), flags);
    if (!window) {
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        return false;
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        return false;
    }
    // An interval of 0 asks for swaps that do not wait for the display's refresh, so Present is
    // not what paces the loop.
    SDL_GL_SetSwapInterval(0);

    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null on an error, and building a std::string from a null pointer is
    // undefined, hence the check.
    rendererName = renderer ? renderer : "";
    softwareRenderer = IsSoftwareRendererName(rendererName);
    GLint sampleCount = 0;
    // Stores what the driver granted, which may differ from the `msaaSamples` that was asked for.
    glGetIntegerv(GL_SAMPLES, &sampleCount);
    samples = sampleCount;
    return true;
}

// Deletes the context while its window still exists. Nulling each handle lets this run after a
// half-finished creation and again later without deleting anything twice.
void Window::DestroyWindowAndContext() {
    if (context) {
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(window);
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

// SDL reports the mouse in window units from the top-left, which on a high-DPI display are larger
// than pixels. With a 540x960 window and a 1080x1920 drawable, (100, 0) becomes (200, 1919). A
// window dimension of zero falls back to a scale of 1 instead of dividing by it.
glm::vec2 Window::MousePixels(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    glm::ivec2 size = DrawableSize();
    float sx = ww > 0 ? float(size.x) / float(ww) : 1.f;
    float sy = wh > 0 ? float(size.y) / float(wh) : 1.f;
    return {float(x) * sx, float(size.y - 1) - float(y) * sy};
}

// SDL gives touches as shares of the window, 0 to 1 from the top-left. On a 1080x1920 drawable
// (0.5, 0) becomes (539.5, 1919) and (0.5, 1) becomes (539.5, 0). Clamping keeps a touch reported
// slightly outside from leaving the drawable.
glm::vec2 Window::TouchPixels(float nx, float ny) const {
    glm::ivec2 size = DrawableSize();
    float x = std::clamp(nx, 0.f, 1.f) * float(size.x - 1);
    float y = (1.f - std::clamp(ny, 0.f, 1.f)) * float(size.y - 1);
    return {x, y};
}

void Window::PollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    // Captures `e` by reference, so each push carries the timestamp of the event being handled at
    // that moment.
    auto push = [&](InputEventType type, glm::vec2 position = {}) {
        out.push_back({.type = type, .position = position, .size = {}, .timestampMs = e.common.timestamp});
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                push(InputEventType::Quit);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // The press is dropped without a PointerUp, and its late release is ignored
                // because the held flags are already clear. A consumer has to treat Hidden, like
                // FocusLost, as the end of a press.
                mouseHeld = fingerActive = pointerHeld = false;
                push(InputEventType::Hidden);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                push(InputEventType::Shown);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A press that never sees its release must not stay held.
                        mouseHeld = fingerActive = pointerHeld = false;
                        push(InputEventType::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        push(InputEventType::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // A hidden window lets go as a defocused one does, whether or not the
                        // focus event comes with it, so the first press after the restore counts.
                        mouseHeld = fingerActive = pointerHeld = false;
                        push(InputEventType::Hidden);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    // SDL also sends RESTORED when a maximised window returns to normal size, so
                    // Shown can arrive without a Hidden before it.
                    case SDL_WINDOWEVENT_RESTORED:
                        push(InputEventType::Shown);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The size is queried because the event itself carries window units, not
                        // pixels.
                        out.push_back({.type = InputEventType::Resized,
                                       .position = {},
                                       .size = DrawableSize(),
                                       .timestampMs = e.common.timestamp});
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // SDL gives keys without a character, such as arrows and function keys, codes far
                // above 127, so the range check drops them.
                if (!e.key.repeat && e.key.keysym.sym > 0 && e.key.keysym.sym < 128) {
                    out.push_back({.type = InputEventType::KeyDown,
                                   .position = {},
                                   .size = {},
                                   .timestampMs = e.common.timestamp,
                                   .key = int(e.key.keysym.sym)});
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // `pointerHeld` covers both devices, so a click during a touch is ignored. Its
                // release is ignored as well, because that tests `mouseHeld`, which the click
                // never set.
                if (e.button.button == SDL_BUTTON_LEFT && !pointerHeld) {
                    mouseHeld = pointerHeld = true;
                    push(InputEventType::PointerDown, MousePixels(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseHeld) {
                    mouseHeld = pointerHeld = false;
                    push(InputEventType::PointerUp, MousePixels(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Moves are passed on with no button held too, so a consumer that wants drags must
                // track the press itself.
                if (!fingerActive) {
                    push(InputEventType::PointerMove, MousePixels(e.motion.x, e.motion.y));
                }
                break;
            case SDL_FINGERDOWN:
                if (!pointerHeld) {
                    fingerActive = pointerHeld = true;
                    // This id means something only while `fingerActive` is set; it is not cleared
                    // on release, so the motion and release cases test the flag first.
                    activeFinger = static_cast<long long>(e.tfinger.fingerId);
                    push(InputEventType::PointerDown, TouchPixels(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerActive && static_cast<long long>(e.tfinger.fingerId) == activeFinger) {
                    push(InputEventType::PointerMove, TouchPixels(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERUP:
                if (fingerActive && static_cast<long long>(e.tfinger.fingerId) == activeFinger) {
                    fingerActive = pointerHeld = false;
                    push(InputEventType::PointerUp, TouchPixels(e.tfinger.x, e.tfinger.y));
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace platform
