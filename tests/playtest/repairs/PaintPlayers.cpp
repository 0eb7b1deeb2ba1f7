// How the test player repairs a rusty panel in the body shop: it rubs the panel row by row, as a hand
// would, first with the scraper and, once the finger is lifted, with the spray gun. It reads the world
// only to know where the panel is on screen and how wide the tool's trail is; it never looks at the
// texels it has done.
#include "engine/paint/PaintComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "playtest/Commands.h"
#include "playtest/repairs/Players.h"
#include "repair/CarPaintManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace playtest::repairs {

using engine::Vec2;
using engine::Vec3;

namespace {

// A relaxed rubbing speed, in screen heights per second.
constexpr double kRubSpeed = 0.22;
// Rows of a pass lie this many trail widths apart.
constexpr float kRowOverlap = 0.7f;
constexpr int kMaxPasses = 6;

// The part of the screen between the strip at the top and the bar at the bottom, in pixels.
struct Area {
    float left, right, bottom, top;
};

Area FreeArea(Driver& driver) {
    const Vec2 s = driver.screenSize();
    return {s.x * 0.03f, s.x * 0.97f, s.y * 500 / 1920, s.y * 1430 / 1920};
}

engine::Object& Panel(Driver& driver) {
    for (auto* counter : driver.world().FindObjectsOfType<engine::ChannelCounter>()) {
        if (counter->enabled()) {
            return counter->object();
        }
    }
    throw Failure("the body shop has no panel to paint");
}

// The panel's box on screen, kept inside the free area.
Area PanelOnScreen(Driver& driver, engine::Object& panel) {
    const auto* filter = panel.GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh) {
        throw Failure("the panel " + panel.name + " has no mesh");
    }
    Area box{1e9f, -1e9f, 1e9f, -1e9f};
    const engine::Mat4 toWorld = panel.transform.localToWorldMatrix();
    for (const Vec3& v : filter->mesh->positions) {
        const Vec2 p = ScreenPoint(driver, Vec3(toWorld * engine::Vec4(v, 1)));
        box = {std::min(box.left, p.x), std::max(box.right, p.x), std::min(box.bottom, p.y),
               std::max(box.top, p.y)};
    }
    const Area free = FreeArea(driver);
    return {std::max(box.left, free.left), std::min(box.right, free.right), std::max(box.bottom, free.bottom),
            std::min(box.top, free.top)};
}

// The width on screen of a trail `radius` wide at the panel.
float TrailPixels(Driver& driver, engine::Object& panel, float radius) {
    const Vec3 centre = panel.GetComponent<engine::MeshRenderer>()->bounds().center;
    engine::Camera* camera = engine::Camera::Main(driver.world());
    const Vec3 side = camera->transform().right() * radius;
    return glm::length(ScreenPoint(driver, centre + side) - ScreenPoint(driver, centre - side));
}

void MoveAtRubSpeed(Driver& driver, Vec2 to) {
    const double seconds = glm::length(to - driver.fingerAt()) / (kRubSpeed * driver.screenSize().y);
    driver.MoveOver(to, seconds);
}

// One pass over the box, rows across (or columns down), the finger down all the way. Stops at the
// end of a row once `done` holds.
void Pass(Driver& driver, const Area& box, float gap, bool across, const std::function<bool()>& done,
          const std::string& shot) {
    const float first = across ? box.top - gap / 2 : box.left + gap / 2;
    const float last = across ? box.bottom : box.right;
    const int lines = std::max(1, int(std::ceil(std::fabs(last - first) / gap)) + 1);
    auto at = [&](int line, bool start) {
        const float offset = std::clamp(across ? first - gap * float(line) : first + gap * float(line),
                                        across ? box.bottom : box.left, across ? box.top : box.right);
        const bool forward = line % 2 == 0;
        const float along =
            (start == forward) ? (across ? box.left : box.top) : (across ? box.right : box.bottom);
        return across ? Vec2(along, offset) : Vec2(offset, along);
    };
    const Vec2 start = at(0, true);
    RequireReachable(driver, start, nullptr);
    driver.Press(start);
    for (int line = 0; line < lines && !done(); ++line) {
        if (line > 0) {
            MoveAtRubSpeed(driver, at(line, true));
        }
        if (line == 1 && !shot.empty()) {
            MoveAtRubSpeed(driver, (at(line, true) + at(line, false)) / 2.f);
            driver.Shot(shot);
        }
        MoveAtRubSpeed(driver, at(line, false));
    }
    driver.Release();
    driver.RunFor(0.2);
}

// Rubs the panel with the current tool until `done`, or fails after a few passes.
double Rub(Driver& driver, CarPaintManager& shop, engine::Object& panel, float radius,
           const std::function<bool()>& done, const std::string& what, const std::string& shot) {
    const double started = driver.gameSeconds();
    const float gap = std::max(TrailPixels(driver, panel, radius) * kRowOverlap, 8.f);
    for (int pass = 0; pass < kMaxPasses && !done(); ++pass) {
        // Back and forth across, then up and down, half a row further each time round.
        const Area box = PanelOnScreen(driver, panel);
        const float shift = (pass / 2) % 2 == 1 ? gap / 2 : 0;
        const Area moved{box.left + shift, box.right, box.bottom, box.top - shift};
        Pass(driver, moved, gap, pass % 2 == 0, done, pass == 0 ? shot : "");
    }
    if (!done()) {
        throw Failure(
            fmt::format("{} is not done after {} passes: {:.1f}%", what, kMaxPasses, shop.progress));
    }
    return driver.gameSeconds() - started;
}

}  // namespace

void PlayBodyPaint(Driver& driver, const std::string& where, const std::string& shots) {
    auto& world = driver.world();
    driver.WaitUntil([&] { return world.FindObjectOfType<CarPaintManager>() != nullptr; }, 5,
                     "the body shop");
    const engine::Handle<CarPaintManager> shop(world.FindObjectOfType<CarPaintManager>());
    driver.WaitUntil([&] { return shop->isPositionInterpolated; }, 5, "the camera on the panel of " + where);
    driver.RunFor(0.5);
    driver.Shot(shots + "-before");
    engine::Object& panel = Panel(driver);

    auto radius = [&](const engine::Handle<engine::Object>& brush) {
        return brush->GetComponent<engine::PaintSphere>()->radius;
    };
    using State = CarPaintManager::PaintState;
    const bool premiumScraper = shop->isPremiumTool;
    const double scraping = Rub(
        driver, *shop, panel, radius(shop->removePaint), [&] { return shop->paintState != State::Erasing; },
        "scraping on " + where, shots + "-scraping");
    driver.WaitUntil([&] { return shop->paintState == State::Painting; }, 2, "the spray gun on " + where);
    driver.RunFor(0.3);
    driver.Shot(shots + "-scraped");
    const bool premiumGun = shop->isPremiumTool;
    const double painting = Rub(
        driver, *shop, panel, radius(shop->addPaint), [&] { return shop->finished; }, "painting on " + where,
        shots + "-painting");
    std::printf("%s: scraped in %.1f s, painted in %.1f s (%s scraper, %s spray gun)\n", where.c_str(),
                scraping, painting, premiumScraper ? "premium" : "regular",
                premiumGun ? "premium" : "regular");
}

}  // namespace playtest::repairs
