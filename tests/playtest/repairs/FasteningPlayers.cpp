// Players of the fastening steps: press and hold each bolt's click box until the bolt is done, or
// circle a finger round the rotary handle until the step is over.
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "playtest/Commands.h"
#include "playtest/repairs/Players.h"
#include "repair/HoldToTurnStep.h"
#include "repair/RotaryHandleStep.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace playtest::repairs {

using engine::Object;
using engine::Vec2;

namespace {

// Measured in UI units, not pixels; HoldEachBolt multiplies it by UiScale before comparing it with
// distances on screen.
constexpr float kFingertip = 144;
// How far the finger leads the handle: well inside the 14 degrees it follows.
constexpr float kLead = 7;

// Pixels per UI unit, from the element's width on screen over its own width. An element 540 px
// wide with a rect of 1080 units gives 0.5, so a fingertip of 144 becomes 72 px. Without a
// RectTransform, or with a width of zero, the scale is 1, which also avoids dividing by zero.
float UiScale(const Object& element) {
    auto* rt = element.GetComponent<engine::RectTransform>();
    const float units = rt ? rt->rect().width : 0;
    return units > 0 ? rt->WorldRect().width / units : 1;
}

// Nothing of the UI lies over the box where the finger goes.
void RequireOnTop(Driver& driver, Vec2 at, const Object& box, const std::string& what) {
    // Stricter than RequireReachable with a null element: here an empty hit list fails as well,
    // since the box itself has to receive the press.
    const auto hits = engine::UiSystem::Of(driver.world()).RaycastAll(at);
    if (hits.empty() ||
        !(hits.front().object == &box || hits.front().object->transform.IsChildOf(box.transform))) {
        throw Failure(fmt::format("{}: the box at ({:.0f}, {:.0f}) is covered by '{}'", what, at.x, at.y,
                                  hits.empty() ? "nothing" : hits.front().object->Path()));
    }
}

}  // namespace

// Kept out of the anonymous namespace because ServicePlayers registers it too.
void HoldEachBolt(Driver& driver, Object& step) {
    auto* turn = step.GetComponent<HoldToTurnStep>();
    if (!turn) {
        throw Failure(step.Path() + " has no hold-to-turn step");
    }
    const auto& bolts = turn->bolts();
    // A step that switches itself off also ends this wait; the pressing loop is then skipped and
    // the last wait is already met.
    driver.WaitUntil([&] { return !step.activeSelf() || (!bolts.empty() && bolts.front().box); }, 5,
                     step.name + ": the click boxes");
    std::vector<Vec2> points;
    for (const auto& bolt : bolts) {
        if (bolt.box) {
            points.push_back(Vec2(bolt.box->transform.position()));
        }
    }
    const float apart = kFingertip * UiScale(step);
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size(); ++j) {
            // The one percent of slack absorbs rounding in the layout: for 72 px, boxes fail only
            // when closer than 71.28 px.
            if (glm::length(points[i] - points[j]) < apart * 0.99f) {
                throw Failure(
                    fmt::format("{}: boxes {} and {} are {:.0f} px apart, less than a fingertip ({:.0f})",
                                step.name, i, j, glm::length(points[i] - points[j]), apart));
            }
        }
    }
    // Both the step and the bolt are read again on each round, because finishing one bolt may end
    // the step or change the others.
    for (size_t i = 0; i < bolts.size() && step.activeSelf(); ++i) {
        if (bolts[i].done || !bolts[i].box) {
            continue;
        }
        // The position is read just before the press, not taken from `points`, which skips bolts
        // without a box and so needn't share their indices.
        const Vec2 at(bolts[i].box->transform.position());
        RequireOnTop(driver, at, *bolts[i].box, step.name);
        driver.Press(at);
        // The finger stays down during this wait; releasing before the bolt is done would end the
        // hold.
        driver.WaitUntil([&] { return bolts[i].done; }, 5,
                         fmt::format("{}: bolt {} to reach its stop", step.name, i));
        driver.Release();
    }
    driver.WaitUntil([&] { return !step.activeSelf(); }, 6, step.name + " to hand over");
}

namespace {

void TurnHandle(Driver& driver, Object& step) {
    auto* rotary = step.GetComponent<RotaryHandleStep>();
    if (!rotary) {
        throw Failure(step.Path() + " has no rotary handle");
    }
    const Object& zone = *rotary->rotateZone;
    const Object& handle = *rotary->handlerRotator;
    const Vec2 centre(zone.transform.position());
    // The circle has to stay inside the zone, whose edge is at 0.5 of its width: for 500 px the
    // radius is 180 of the 250 available.
    const float radius = zone.GetComponent<engine::RectTransform>()->WorldRect().width * 0.36f;
    const float way = rotary->tighten() ? -1.f : 1.f;
    // screwCycles is compared with the total for all bolts: 3 cycles each on 4 bolts make 12.
    const int cycles = rotary->targetScrewCycles * rotary->boltCount();
    float last = handle.transform.localEulerAngles().z;
    // The limit on moves turns a handle that no longer advances into the Failure below instead of
    // an endless loop.
    for (int move = 0; move < 3000 && rotary->screwCycles < cycles; ++move) {
        // The finger's target follows from the handle's actual angle in each round, so the lead
        // can't build up if the handle lags. With the handle at 100 degrees, the finger goes to 93
        // when tightening and to 107 otherwise.
        const float b = handle.transform.localEulerAngles().z;
        // The handle sprang back: let go and take hold of it again where it is now.
        if (driver.fingerDown() && std::abs(b - last) > 90) {
            // After this the round goes on to the Press branch, at the handle's new angle. A plain
            // wrap, such as 350 to 5, also differs by more than 90 and takes the same path.
            driver.Release();
        }
        last = b;
        // Near the end of a sweep the handle takes nothing past 359 degrees.
        const float a = glm::radians(way > 0 ? std::min(b + kLead, 359.f) : b - kLead);
        // At 355 degrees and turning up, the lead is cut from 362 to 359. Turning down needs no
        // such limit: 3 gives -4, which cosine and sine treat as 356.
        const Vec2 at = centre + radius * Vec2(std::cos(a), std::sin(a));
        if (driver.fingerDown()) {
            driver.MoveTo(at);
        } else {
            driver.Press(at);
        }
    }
    driver.Release();
    if (rotary->screwCycles < cycles) {
        throw Failure(
            fmt::format("{}: the handle made {} of {} cycles", step.name, rotary->screwCycles, cycles));
    }
    driver.WaitUntil([&] { return !step.activeSelf(); }, 4, step.name + " to hand over");
}

}  // namespace

std::vector<PlayerEntry> FasteningPlayers() {
    std::vector<PlayerEntry> players;
    for (int fix : {2, 3, 6, 7, 8, 9, 12, 17, 19, 20, 53, 54, 59, 60}) {
        players.push_back({fix, HoldEachBolt});
    }
    for (int fix : {10, 18, 38, 39}) {
        players.push_back({fix, TurnHandle});
    }
    return players;
}

}  // namespace playtest::repairs
