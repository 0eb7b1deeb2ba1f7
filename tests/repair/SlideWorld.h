// A small workshop for the step tests: an empty registry, a sequencer that is never started (the test hands
// it the parts that its part lookup would find), a car with a few parts, and one finger on a clock of 60
// frames a second.
#pragma once

#include "engine/core/Clock.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "repair/RepairController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_repair {

class SlideWorld : public ::testing::Test {
public:
    static constexpr float kDt = 1.f / 60;

    SlideWorld() {
        world.SetErrorHook([this](const std::string& m) { errors.push_back(m); });
        world.Build([&] {
            // The registry, with no services in it: steps play no sounds here.
            world.CreateObject("Globals").AddComponent<Global>();
            engine::Object& hub = world.CreateObject("Repair");
            sequencer = &hub.AddComponent<RepairController>();
            sequencer->SetEnabled(false);
            car = &world.CreateObject("All_Cars");
            model = &world.CreateObject("TestCar", car);
            bay = &world.CreateObject("Bay", model);
        });
        // Three fixes, so that handing over the first switches on the (empty) second, not the panel.
        sequencer->repairSequence = {0, 0, 0};
        sequencer->CarObject = car->handle();
    }
    ~SlideWorld() override {
        G::O = nullptr;
        for (const auto& e : errors) {
            ADD_FAILURE() << e;
        }
    }

    /// A part under the bay at `at`, found by the sequencer under `field`.
    engine::Object& Part(RepairController::ObjectRef RepairController::*field, const std::string& name,
                         engine::Vec3 at = engine::Vec3(0)) {
        engine::Object& part = world.CreateObject(name, bay);
        part.transform.SetLocalPosition(at);
        sequencer->*field = part.handle();
        return part;
    }

    /// An inactive step object carrying `T`, with a text for its percentage.
    template <class T, class... Args>
    T& Step(Args&&... args) {
        engine::Object& step = world.CreateObject("Step");
        step.SetActive(false);
        auto& member = step.AddComponent<T>(std::forward<Args>(args)...);
        member.percentValue = &world.CreateObject("PercentText", &step).AddComponent<engine::Text>();
        return member;
    }

    // The finger: each call is one frame.
    void Hold(engine::Vec2 at) {
        auto& input = world.input();
        input.BeginFrame();
        if (down_) {
            input.MoveTo(at);
        } else {
            input.Press(at);
        }
        down_ = true;
        world.Step(kDt);
    }
    void Lift() {
        auto& input = world.input();
        input.BeginFrame();
        if (down_) {
            input.Release(input.position());
        }
        down_ = false;
        world.Step(kDt);
    }
    void Idle(float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            Lift();
        }
    }
    /// Moves the held finger by `step` pixels a frame for `frames` frames.
    void Drag(engine::Vec2 from, engine::Vec2 step, int frames) {
        engine::Vec2 at = from;
        for (int k = 0; k < frames; ++k) {
            Hold(at);
            at += step;
        }
    }

    engine::ManualClock clock;
    engine::World world{&clock, 3};
    std::vector<std::string> errors;
    RepairController* sequencer = nullptr;
    engine::Object* car = nullptr;
    engine::Object* model = nullptr;
    engine::Object* bay = nullptr;

private:
    bool down_ = false;
};

}  // namespace testing_repair
