// Players of the service steps: circle a finger round the cap's handle, steer the canister until its
// stream falls into the filler, hold each spark plug's box, and rub the sooty plugs clean.
#include "engine/render/RenderComponents.h"
#include "engine/ui/RectTransform.h"
#include "playtest/Commands.h"
#include "playtest/repairs/Players.h"
#include "steps/service/FillerCapStep.h"
#include "steps/service/FluidChangeStep.h"
#include "steps/service/RemoveSoot.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace playtest::repairs {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using namespace steps::service;

namespace {

// Degrees the finger moves round the handle each frame: inside the 14 the cap takes.
constexpr float kStep = 8;

// Unlike TurnHandle, this doesn't read the angle back from the cap: the finger circles at a fixed
// step, and the loop ends when isAnimated is set.
void TurnCap(Driver& driver, Object& step) {
    auto* cap = step.GetComponent<FillerCapStep>();
    if (!cap) {
        throw Failure(step.Path() + " has no filler cap step");
    }
    const Object& zone = *cap->rotateZone;
    const Vec2 centre(zone.transform.position());
    const float radius = zone.GetComponent<engine::RectTransform>()->WorldRect().width * 0.36f;
    const float way = cap->closing() ? -1.f : 1.f;
    // Both starts lie 30 degrees from straight down (270), on the side from which the finger first
    // sweeps through the bottom of the circle: closing goes 300, 292, 284 and opening 240, 248,
    // 256.
    float a = cap->closing() ? 300 : 240;
    auto at = [&] { return centre + radius * Vec2(std::cos(glm::radians(a)), std::sin(glm::radians(a))); };
    // With a null element, the check fails if the UI raycast finds anything at the starting point.
    RequireReachable(driver, at(), nullptr);
    driver.Press(at());
    bool shot = false;
    for (int move = 0; move < 2000 && !cap->isAnimated; ++move) {
        // Adding 360 before fmod keeps the angle from going negative: 4 - 8 + 360 gives 356, and
        // 356 + 8 + 360 gives 724, which wraps to 4.
        a = std::fmod(a + way * kStep + 360.f, 360.f);
        driver.MoveTo(at());
        if (!shot && cap->percVal > 40) {
            driver.Shot(fmt::format("service-{}-during", step.name));
            shot = true;
        }
    }
    driver.Release();
    if (!cap->isAnimated) {
        throw Failure(fmt::format("{}: the cap turned {} of {} degrees", step.name, cap->capDegreesRotated,
                                  cap->capDegreesLimit));
    }
    driver.WaitUntil([&] { return !step.activeSelf(); }, 3, step.name + " to hand over");
}

// Where the stream crosses the filler's height, along the way the drag moves the canister.
std::optional<float> Landing(const FluidChangeStep& fluid) {
    const auto* sim = fluid.stream()->sim();
    const Vec3 neck = fluid.filler()->transform.position();
    const int axis = fluid.config().dragAxis;
    float sum = 0;
    int n = 0;
    if (sim) {
        for (const Vec3& p : sim->Positions()) {
            // Only particles in a thin band around the neck count: with the neck at a height of
            // 1.00, those between 0.97 and 1.08. Their mean along the drag axis is the landing
            // point; with none in the band there is no result, which Pour takes as a reason to
            // wait.
            if (p.y > neck.y - 0.03f && p.y < neck.y + 0.08f) {
                sum += p[axis];
                ++n;
            }
        }
    }
    if (n == 0) {
        return std::nullopt;
    }
    return sum / float(n);
}

// Steers by feedback: each round measures how far the stream lands from the filler and moves the
// finger to cancel that miss, until the step switches itself off or 60 game seconds pass.
void Pour(Driver& driver, Object& step) {
    auto* fluid = step.GetComponent<FluidChangeStep>();
    if (!fluid) {
        throw Failure(step.Path() + " has no fluid change");
    }
    const Vec2 s = driver.screenSize();
    const Vec2 grip(s.x * 0.5f, s.y * 0.3f);
    const auto* rt = step.GetComponent<engine::RectTransform>();
    // Converts between pixels and UI units, as kDragPerUnit is per unit. At a scale of 0.5 one
    // pixel is two units, so it moves the canister twice kDragPerUnit.
    const float uiScale = rt->WorldRect().width / rt->rect().width;
    // Metres the canister moves for one pixel of the finger.
    const float perPixel = FluidChangeStep::kDragPerUnit / uiScale;
    // Caps the finger at 1.2 screen heights per second: on a screen 1920 high at 60 fps, 38.4 px a
    // frame.
    const float handPerFrame = s.y * 1.2f / driver.options().fps;
    bool shot = false;
    driver.RunFor(0.5);
    for (double until = driver.gameSeconds() + 60; step.activeSelf() && driver.gameSeconds() < until;) {
        const auto landing = Landing(*fluid);
        if (!landing) {
            // A frame has to run even with nothing to steer by, or neither the stream nor the
            // clock that ends the loop would advance.
            driver.Frame();
            continue;
        }
        const int axis = fluid->config().dragAxis;
        const float miss = *landing - fluid->filler()->transform.position()[axis];
        // The sign is turned round because the canister must move against the miss: 0.02 too far
        // at 0.001 per pixel asks for -20 px, before the cap on speed.
        const float dx = std::clamp(-miss / perPixel, -handPerFrame, handPerFrame);
        if (!driver.fingerDown()) {
            driver.Press(grip);
        }
        const Vec2 to = driver.fingerAt() + Vec2(dx, 0);
        // Near the side of the screen the finger lets go, and the next round with a landing point
        // takes hold again at the grip in the middle. A long move is thus made of several drags.
        if (to.x < s.x * 0.08f || to.x > s.x * 0.92f) {
            driver.Release();
            continue;
        }
        // A correction below one pixel isn't worth a move, but the frame still runs so that
        // pouring continues.
        if (std::abs(dx) < 1) {
            driver.Frame();
        } else {
            driver.MoveTo(to);
        }
        if (!shot && fluid->percVal > 30) {
            driver.Shot(fmt::format("service-{}-during", step.name));
            shot = true;
        }
    }
    driver.Release();
    driver.WaitUntil([&] { return !step.activeSelf(); }, 2, step.name + " to fill up");
}

// The screen rectangle of a part's meshes.
std::pair<Vec2, Vec2> ScreenBox(Driver& driver, const Object& part) {
    Vec2 low(1e9f), high(-1e9f);
    for (auto* renderer : part.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->enabled()) {
            continue;
        }
        const engine::Bounds b = renderer->bounds();
        // The three bits of k pick the sign on each axis: k = 5 gives (1, -1, 1). All eight
        // corners are projected because, depending on the view, any of them may be outermost on
        // screen.
        for (int k = 0; k < 8; ++k) {
            const Vec3 corner = b.center + b.extents * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
            const Vec2 p = ScreenPoint(driver, corner);
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    }
    return {low, high};
}

// Rubs each plug with a fine zigzag over its front, again until the bar is full.
void Rub(Driver& driver, Object& step) {
    auto* soot = step.GetComponent<RemoveSoot>();
    if (!soot) {
        throw Failure(step.Path() + " has no soot cleaning");
    }
    // The plugs are indexed below, so the list has to be filled first.
    driver.WaitUntil([&] { return soot->sparkPlugs.size() == 4; }, 2, "the sooty plugs");
    constexpr float kPass = 6;
    // Goes over all the plugs up to four times. Completion is checked before each round, plug and
    // row, so at most the row in progress is finished after the bar fills.
    for (int round = 0; round < 4 && !soot->isCompleted; ++round) {
        for (size_t k = 0; k < soot->sparkPlugs.size() && !soot->isCompleted; ++k) {
            const auto [low, high] = ScreenBox(driver, *soot->sparkPlugs[k]);
            // Leaves 12% free on either side, so the strokes cover the middle 76% of the box.
            const float inset = (high.x - low.x) * 0.12f;
            driver.Press({low.x + inset, low.y + 2});
            bool right = true;
            // Rows climb 6 px at a time from the lower edge: a box 120 px high gets 20 rows, at
            // offsets 2 to 116.
            for (float y = low.y + 2; y < high.y - 1 && !soot->isCompleted; y += kPass) {
                const float to = right ? high.x - inset : low.x + inset;
                const float from = driver.fingerAt().x;
                // Each row is split into six moves, so the finger passes over the plug instead of
                // jumping across it: from 100 to 160 it stops at 110, 120 and so on. The first of
                // them also makes the step up to the new row.
                for (int i = 1; i <= 6; ++i) {
                    driver.MoveTo({from + (to - from) * float(i) / 6, y});
                }
                right = !right;
            }
            driver.Release();
            if (k == 1 && round == 0) {
                driver.Shot("service-soot-during");
            }
        }
    }
    if (!soot->isCompleted) {
        throw Failure(fmt::format("{}: the plugs are {:.0f}% clean", step.name, soot->percVal));
    }
    driver.WaitUntil([&] { return !step.activeSelf(); }, 4, "the clean plugs to go back");
}

}  // namespace

std::vector<PlayerEntry> ServicePlayers() {
    std::vector<PlayerEntry> players;
    for (int fix : {44, 46, 47, 48}) {
        players.push_back({fix, TurnCap});
    }
    players.push_back({45, Pour});
    players.push_back({49, Pour});
    players.push_back({50, HoldEachBolt});
    players.push_back({51, HoldEachBolt});
    players.push_back({52, Rub});
    return players;
}

}  // namespace playtest::repairs
