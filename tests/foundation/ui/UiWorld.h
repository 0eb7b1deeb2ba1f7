// A world with the UI installed on a 1080 x 1920 screen, a canvas, a finger, and frames of a chosen
// length on a supplied clock. Any exception a callback throws fails the test. The tween events are
// process-wide, so each test starts and ends with them as a fresh run has them.
#pragma once

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/ui/Transition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fui {

/// A component that only runs routines and delayed calls for a test.
class Runner final : public engine::ComponentOf<Runner> {};

class UiWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60;

    UiWorld() {
        ResetTweenEvents();
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
        world.input().SetScreenSize({1080, 1920});
        engine::UiSystem::Install(world).SetScreen({1080, 1920});
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        runner = &world.CreateObject("Runner").AddComponent<Runner>();
    }
    ~UiWorld() override {
        EXPECT_TRUE(errors.empty()) << errors.front();
        // Destroyed with callbacks, so that what unsubscribes from the shared events does so.
        std::vector<engine::Handle<engine::Object>> roots;
        for (engine::Object* root : world.RootObjects()) {
            roots.push_back(root->handle());
        }
        for (auto& root : roots) {
            if (root) {
                world.DestroyImmediate(*root);
            }
        }
        ResetTweenEvents();
    }

    static void ResetTweenEvents() {
        for (auto* event : {&Transition::startEvent, &Transition::completedEvent}) {
            event->RemoveAllListeners();
            event->AddListener([](const std::string&, engine::Object&) {});
        }
    }

    /// Runs frames of `seconds` each, advancing the clock with them.
    void Frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) {
            world.input().BeginFrame();
            clock.Advance(seconds);
            world.Step(seconds);
        }
    }
    template <class F>
    void Frame(F&& input) {
        world.input().BeginFrame();
        input(world.input());
        clock.Advance(kFrame);
        world.Step(kFrame);
    }
    void Press(engine::Vec2 p) {
        Frame([&](engine::Input& in) { in.Press(p); });
    }
    void MoveTo(engine::Vec2 p) {
        Frame([&](engine::Input& in) { in.MoveTo(p); });
    }
    void Release(engine::Vec2 p) {
        Frame([&](engine::Input& in) { in.Release(p); });
    }
    void Tap(engine::Vec2 p) {
        Press(p);
        Release(p);
    }

    /// An element under `parent` whose centre is at a screen point, with a white image that takes hits.
    engine::Object& Element(const std::string& name, engine::Object& parent, engine::Vec2 centre = {540, 960},
                            engine::Vec2 size = {200, 200}) {
        engine::Object& o = world.CreateObject(name, &parent);
        engine::RectTransform::Of(o).SetSizeDelta(size);
        o.transform.SetPosition(engine::Vec3(centre, 0));
        o.AddComponent<engine::Image>();
        return o;
    }

    /// A text field under `parent`.
    engine::Object& Label(const std::string& name, engine::Object& parent, const std::string& text = "") {
        engine::Object& o = world.CreateObject(name, &parent);
        engine::RectTransform::Of(o).SetSizeDelta({300, 60});
        o.AddComponent<engine::Text>().SetText(text);
        return o;
    }
    static engine::Vec2 Centre(const engine::Object& o) {
        return o.GetComponent<engine::RectTransform>()->WorldRect().center();
    }

    /// The names of the tween completions, as "name:object", in order.
    std::vector<std::string>& RecordCompletions() {
        Transition::completedEvent.AddListener([this](const std::string& name, engine::Object& o) {
            completions.push_back(name + ":" + o.name);
        });
        return completions;
    }

    engine::ManualClock clock;
    engine::World world{&clock};
    std::vector<std::string> errors;
    std::vector<std::string> completions;
    engine::Object* canvas = nullptr;
    Runner* runner = nullptr;
};

}  // namespace fui
