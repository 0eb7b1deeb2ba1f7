// A modal window: a template placed under the screen's canvas with a dimmed "Background" and a
// "WindowFrame" that drops into view. Every popup opens and closes the same way:
//
// - Open: the window shows at once with its background transparent and its close control hidden;
//   0.1 s later the background fades in (0.2 s); at 0.2 s the frame fades in (0.15 s) while it slides
//   from far above to 80 units below the centre (0.2 s); at 0.3 s the close control returns and the
//   open events are raised.
// - Close: the window's own group fades out (0.25 s); when that fade completes the background is
//   switched off, the close events are raised, and the object is destroyed unless asked to stay.
//
// Required structure: a canvas group on the window's object, a descendant "Background" with a canvas
// group, and a descendant "WindowFrame" with a canvas group and a rectangle transform. Each step runs
// on the window itself, so destroying it midway stops the rest and raises nothing.
#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "foundation/core/UIElement.h"

#include <string>

namespace engine {
class CanvasGroup;
}

class WindowUIE : public engine::ComponentOf<WindowUIE, UIElement> {
public:
    using WindowEvent = engine::Event<WindowUIE&>;

    /// The close control; hidden while the window opens.
    engine::Handle<engine::Object> buttonClose;
    /// Raised when the opening or the closing has finished; for bindings in the scene.
    engine::Event<> EventOpen;
    engine::Event<> EventClose;
    /// The same for code, with the window.
    WindowEvent eventOpen;
    WindowEvent eventClose;
    /// The "WindowFrame", found when the window starts.
    engine::Handle<BrennObject> content;
    /// Keep the object after closing, ready to open again.
    bool doNotDestroy = false;

    /// Puts the frame far above the screen, transparent. Runs when the window starts; a subclass with
    /// a start of its own calls it from there.
    void Initialize();
    /// Plays the opening and returns at once.
    void Open();
    void Close() { Close(false); }
    void Close(bool keep);
    /// Completion handler of the shared tween event: acts only on the window's own fade-out.
    void OnClose(const std::string& name, engine::Object& obj);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    BrennObject& Background();
    BrennObject& Frame();
    engine::CanvasGroup& OwnGroup();
    engine::CanvasGroup& BackgroundGroup();
    engine::CanvasGroup& FrameGroup();
};
