// The game loop in the shared test window, with the window's events pushed into its queue the way the
// desktop sends them: a press and a drag cut short by a lost focus or a minimised window, the window
// hidden for a while and brought back.
#include "GlTestWindow.h"
#include "SceneFixture.h"
#include "SdlEvents.h"

#include "engine/core/Host.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <functional>
#include <map>

namespace engine {
namespace {

using testing::Mouse;
using testing::Near;
using testing::PixelAt;
using testing::Push;
using testing::Rgba;
using testing::WindowEvent;

// Plain running totals. A copy of the whole struct is kept per frame, so a snapshot stays as it
// was while the live counters go on rising.
struct Counts {
    int downs = 0, ups = 0, clicks = 0, dragBegins = 0, drags = 0, dragEnds = 0;
};

/// Counts what the pointer does to it.
class PointerLog final : public ComponentOf<PointerLog>,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IPointerClickHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    Counts counts;
    void OnPointerDown(const PointerEventData&) override { ++counts.downs; }
    void OnPointerUp(const PointerEventData&) override { ++counts.ups; }
    void OnPointerClick(const PointerEventData&) override { ++counts.clicks; }
    void OnBeginDrag(const PointerEventData&) override { ++counts.dragBegins; }
    void OnDrag(const PointerEventData&) override { ++counts.drags; }
    void OnEndDrag(const PointerEventData&) override { ++counts.dragEnds; }
};

// Builds a small scene in the window that the GL tests share: a red wall filling the view and a
// blue square in the canvas that counts pointer events. Tests drive it through Run with a script
// keyed by frame number.
class HostFocusTest : public testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Events left in the queue by an earlier test would otherwise reach this test's first
        // frame, so they are polled into a throwaway list.
        std::vector<platform::InputEvent> stale;
        window().PollEvents(stale);
        // One size in drawable pixels serves the input, the UI and the Host, so a pointer position
        // pushed at the centre lands on the centre of the canvas.
        screen = Vec2(window().DrawableSize());
        scene.world.input().SetScreenSize(screen);
        sceneRenderer = &scene.world.AddSystem<SceneRenderer>(&renderer());
        scene.AddCamera({0, 0, -2}, {0, 0, 0});
        scene.AddBox("Wall", {0, 0, 0}, testing::SceneWorld::Unlit(Color(1, 0, 0)))
            .transform.SetLocalScale({10, 10, 1});
        UiSystem::Install(scene.world).SetScreen(screen);
        Object& canvas = scene.world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        // A square in the middle of the screen that takes the pointer.
        Object& target = scene.world.CreateObject("Target", &canvas);
        // With both anchors on the same point, sizeDelta is the full size: 400 by 400 about the
        // centre. The drags of 40 and 80 pixels stay inside it, while the corner pixel at 20, 20
        // shows the wall.
        RectTransform::Of(target).Set({.anchorMin = {0.5f, 0.5f},
                                       .anchorMax = {0.5f, 0.5f},
                                       .pivot = {0.5f, 0.5f},
                                       .anchoredPosition = {0, 0},
                                       .sizeDelta = {400, 400}});
        target.AddComponent<Image>().SetColor(Color(0, 0, 1));
        log = &target.AddComponent<PointerLog>();
    }

    /// Runs the loop; `script` is called after each frame with its number and ends the run by
    /// returning false.
    void Run(const std::function<bool(int)>& script) {
        Host host(scene.world, window(), screen);
        int frame = 0;
        // The script runs after a frame, so whatever it pushes can be handled by the next frame at
        // the earliest. Frame numbers start at 0. The lambda refers to locals of this method,
        // which outlive it because host.Run() returns before they go.
        host.afterFrame = [&] {
            if (!script(frame++)) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                Push(quit);
            }
        };
        host.Run();
    }

    int CentreX() const { return int(screen.x / 2); }
    int CentreY() const { return int(screen.y / 2); }

    testing::SceneWorld scene;
    SceneRenderer* sceneRenderer = nullptr;
    PointerLog* log = nullptr;
    Vec2 screen{0};
};

// Everything pushed in case n shows up in seen[n + 1]: the press of frame 0 is counted in seen[1].
// The totals are never reset, so each expectation speaks for the whole run up to that frame.
TEST_F(HostFocusTest, ALostFocusLetsGoOfAPressWithoutTappingAndAMinimisedDragEndsWithoutADrop) {
    std::map<int, Counts> seen;
    Run([&](int frame) {
        switch (frame) {
            case 0:
                Push(Mouse(SDL_MOUSEBUTTONDOWN, CentreX(), CentreY()));
                break;
            case 2:
                Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
                break;
            case 3:
                // The release the desktop may still deliver after focus went elsewhere.
                Push(Mouse(SDL_MOUSEBUTTONUP, CentreX(), CentreY()));
                Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
                break;
            case 5:
                Push(Mouse(SDL_MOUSEBUTTONDOWN, CentreX(), CentreY()));
                break;
            case 6:
                Push(Mouse(SDL_MOUSEMOTION, CentreX() + 40, CentreY()));
                break;
            case 7:
                Push(Mouse(SDL_MOUSEMOTION, CentreX() + 80, CentreY()));
                break;
            case 8:
                Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
                break;
            // The window stays minimised over the frames in between, so the drag has to end on the
            // minimise itself and not on the return.
            case 11:
                Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
                break;
            case 13:
                Push(Mouse(SDL_MOUSEBUTTONDOWN, CentreX(), CentreY()));
                break;
            case 14:
                Push(Mouse(SDL_MOUSEBUTTONUP, CentreX(), CentreY()));
                break;
            default:
                break;
        }
        // Pushing only queues an event, so this snapshot does not yet hold what the switch above
        // has just sent.
        seen[frame] = log->counts;
        return frame < 16;
    });
    EXPECT_EQ(seen[1].downs, 1);
    EXPECT_EQ(seen[3].ups, 1) << "the press is let go when the focus goes";
    EXPECT_EQ(seen[4].clicks, 0) << "a lost focus is not a tap";
    EXPECT_EQ(seen[4].ups, 1) << "nor is the late release a second one";
    // Two motions have been handled by now. Only one drag call is required, which leaves open
    // whether the motion that begins the drag also counts as one.
    EXPECT_GE(seen[8].drags, 1);
    EXPECT_EQ(seen[9].dragEnds, 1) << "minimising ends the drag";
    EXPECT_EQ(seen[9].clicks, 0);
    // This is the total of three presses, so it also shows that neither the one cut by the focus
    // nor the one cut by minimising ever clicked.
    EXPECT_EQ(seen[15].clicks, 1) << "after the window is back a tap is a tap";
}

TEST_F(HostFocusTest, AHiddenWindowDrawsNothingAndTheRestoredOneIsDrawnAtOnce) {
    std::map<int, uint64_t> drawn;
    Bitmap restored;
    Run([&](int frame) {
        // The callback keeps being called while the window is hidden, so the renderer's own
        // counter is what tells drawn frames from skipped ones.
        drawn[frame] = renderer().FrameCount();
        if (frame == 2) {
            Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
        } else if (frame == 6) {
            Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
        } else if (frame == 7) {
            // Read right after the first frame that handles the restore, before a later frame
            // could cover up a blank one.
            restored = renderer().ReadPixels();
        }
        return frame < 8;
    });
    EXPECT_GT(drawn[2], drawn[1]);
    // The minimise pushed after frame 2 is handled in frame 3, so frames 3 to 6 must leave the
    // counter alone. The restore pushed after frame 6 then adds exactly one in frame 7.
    EXPECT_EQ(drawn[6], drawn[2]) << "frames while hidden draw nothing";
    EXPECT_EQ(drawn[7], drawn[6] + 1) << "the first frame after the restore is drawn";
    ASSERT_FALSE(restored.Empty());
    EXPECT_TRUE(Near(PixelAt(restored, 20, 20), Rgba{255, 0, 0, 255})) << "the scene, not a black screen";
    EXPECT_TRUE(Near(PixelAt(restored, CentreX(), CentreY()), Rgba{0, 0, 255, 255})) << "and its UI";
}

}  // namespace
}  // namespace engine
