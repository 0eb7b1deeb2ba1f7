#include "GlTestWindow.h"
#include "SdlEvents.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace engine {
namespace {

using platform::InputEvent;
using platform::InputEventType;
using testing::Finger;
using testing::GlTest;
using testing::Mouse;
using testing::Push;
using testing::WindowEvent;

// Events go through SDL's own queue, so this covers what the window makes of them: one primary
// pointer in pixels with y up, the first finger only, and the window's state changes.
TEST_F(GlTest, WindowReportsOnePrimaryPointerWithYUp) {
    std::vector<InputEvent> events;
    window().PollEvents(events);
    events.clear();

    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_BUTTON_RIGHT));
    Push(Mouse(SDL_MOUSEMOTION, 12, 25));
    Push(Mouse(SDL_MOUSEBUTTONUP, 12, 25));
    Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    Push(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    Push(Finger(SDL_FINGERMOTION, 7, 1.f, 0.f));
    Push(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    Push(Finger(SDL_FINGERUP, 7, 1.f, 0.f));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    window().PollEvents(events);

    struct Expected {
        InputEventType type;
        glm::vec2 position;
    } expected[] = {
        {InputEventType::PointerDown, {10, 939}},  {InputEventType::PointerMove, {12, 934}},
        {InputEventType::PointerUp, {12, 934}},    {InputEventType::PointerDown, {269.5f, 719.25f}},
        {InputEventType::PointerMove, {539, 959}}, {InputEventType::PointerUp, {539, 959}},
        {InputEventType::FocusLost, {0, 0}},       {InputEventType::Hidden, {0, 0}},
        {InputEventType::Shown, {0, 0}},           {InputEventType::Quit, {0, 0}},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].type, expected[i].type);
        EXPECT_NEAR(events[i].position.x, expected[i].position.x, 1e-3);
        EXPECT_NEAR(events[i].position.y, expected[i].position.y, 1e-3);
    }
    EXPECT_FALSE(window().PointerHeld());
}

TEST_F(GlTest, LosingFocusReleasesAHeldPointer) {
    std::vector<InputEvent> events;
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    window().PollEvents(events);
    EXPECT_TRUE(window().PointerHeld());
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(Mouse(SDL_MOUSEBUTTONUP, 5, 5));
    Push(Finger(SDL_FINGERDOWN, 3, 0.f, 1.f));
    events.clear();
    window().PollEvents(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::FocusLost);
    EXPECT_EQ(events[1].type, InputEventType::PointerDown) << "a new press starts cleanly";
    EXPECT_EQ(events[1].position, glm::vec2(0, 0));
    Push(Finger(SDL_FINGERUP, 3, 0.f, 1.f));
    window().PollEvents(events);
}

/// Whether this program can start a new copy of itself. Under a user-mode emulator it cannot, unless
/// the kernel has a handler for the emulated machine's programs: without one, executing our own file
/// fails as a foreign format (ENOEXEC).
bool CanExecuteItself() {
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        return true;
    }
    self[length] = '\0';
    pid_t child = fork();
    if (child == 0) {
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        char list[] = "--gtest_list_tests", none[] = "--gtest_filter=-*";
        char* args[] = {self, list, none, nullptr};
        execv(self, args);
        _exit(errno == ENOEXEC ? 126 : 127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 126);
}

// The window must be the first in its process: once another test's window has the video system
// running, a bad driver name is never looked at. A new copy of the program is the sure way; where
// none can be started, a forked child is as good as long as this process has opened no window yet,
// which is so when CTest runs this test on its own.
TEST(WindowDeathTest, NoUsableDisplayThrowsOneLineNamingTheCause) {
    if (CanExecuteItself()) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    } else if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        GTEST_FLAG_SET(death_test_style, "fast");
    } else {
        GTEST_SKIP() << "under an emulator that cannot start a new copy of this program, and a window "
                        "is already open in this one; run this test by itself (as CTest does)";
    }
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            try {
                platform::Window window;
            } catch (const std::runtime_error& e) {
                std::string what = e.what();
                fprintf(stderr, "[%s]", what.c_str());
                std::exit(what.find('\n') == std::string::npos ? 3 : 4);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "\\[No usable display: .+\\]");
}

}  // namespace
}  // namespace engine
