// Anchors, pivots and the canvas's fit to the screen.
#include "UiFixture.h"

namespace engine::test {
namespace {

class RectTransformTest : public UiFixture {};

// One screen and the fit expected on it for a 1080 by 1920 layout.
struct ScreenCase {
    Vec2 screen;
    // The smaller of the two ratios, so the whole layout fits. For 540 by 1200 that is min(0.5,
    // 0.625) = 0.5, and the 960-pixel layout leaves (1200 - 960) / 2 = 120 below it.
    float scale;
    Vec2 canvasOrigin;  // the canvas's lower-left corner on screen
};

TEST_F(RectTransformTest, AnchorsAndPivotsPlaceChildrenOnEveryScreen) {
    const ScreenCase cases[] = {
        {{1080, 1920}, 1.f, {0, 0}},
        {{540, 1200}, 0.5f, {0, 120}},   // taller than 9:16: the layout sits centred, bands above and below
        {{1440, 1920}, 1.f, {180, 0}},   // wider: bands at the sides
        {{720, 1280}, 2.f / 3, {0, 0}},  // the same shape, smaller
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        // Each case builds its own world, so no canvas or screen size carries over from the case
        // before.
        World w;
        // Set before the canvas exists, because nothing later in the loop asks for a refit.
        w.input().SetScreenSize(c.screen);
        UiSystem::Install(w);
        Object& canvas = w.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto element = [&](const char* name, Object& parent, RectPlacement p) -> Object& {
            Object& o = w.CreateObject(name, &parent);
            RectTransform::Of(o).Set(p);
            return o;
        };
        // A back button hanging from the top-left corner, 40 units in.
        Object& back = element("Back", canvas,
                               {.anchorMin = {0, 1},
                                .anchorMax = {0, 1},
                                .pivot = {0, 1},
                                .anchoredPosition = {40, -40},
                                .sizeDelta = {144, 144}});
        // A tab bar across the bottom with 40-unit margins.
        Object& tabs = element("Tabs", canvas,
                               {.anchorMin = {0, 0},
                                .anchorMax = {1, 0},
                                .pivot = {0.5f, 0},
                                .anchoredPosition = {0, 40},
                                .sizeDelta = {-80, 160}});
        // A card in the middle, and a badge pinned to the card's right edge by its own centre.
        Object& card = element("Card", canvas, {.sizeDelta = {800, 400}});
        // Its pivot is left at the centre, so half of it hangs over the card's edge. The card's
        // right edge is at 140 + 800 = 940, which puts the badge's left side at 910.
        Object& badge = element("Badge", card,
                                {.anchorMin = {1, 0.5f},
                                 .anchorMax = {1, 0.5f},
                                 .anchoredPosition = {0, 100},
                                 .sizeDelta = {60, 60}});

        // Turns layout units into pixels. On the 540 by 1200 screen the back button at {40, 1736,
        // 144, 144} becomes {20, 988, 72, 72}, since 120 + 1736 * 0.5 = 988.
        auto onScreen = [&](Rect layout) {
            return Rect{c.canvasOrigin.x + layout.x * c.scale, c.canvasOrigin.y + layout.y * c.scale,
                        layout.width * c.scale, layout.height * c.scale};
        };
        EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->scaleFactor(), c.scale);
        ExpectRect(ScreenRect(canvas), onScreen({0, 0, 1080, 1920}));
        ExpectRect(ScreenRect(back), onScreen({40, 1920 - 40 - 144, 144, 144}));
        ExpectRect(ScreenRect(tabs), onScreen({40, 40, 1000, 160}));
        ExpectRect(ScreenRect(card), onScreen({140, 760, 800, 400}));
        ExpectRect(ScreenRect(badge), onScreen({940 - 30, 960 + 100 - 30, 60, 60}));
        // Local rectangles are relative to the pivot and independent of the screen.
        ExpectRect(back.GetComponent<RectTransform>()->rect(), {0, -144, 144, 144});
        // The width comes from the stretched anchors, 1080 - 80 = 1000, and the pivot in the
        // middle of the bottom edge puts the local origin there, so x starts at -500.
        ExpectRect(tabs.GetComponent<RectTransform>()->rect(), {-500, 0, 1000, 160});
    }
}

TEST_F(RectTransformTest, AnExpandedCanvasTakesATallScreensHeightButNotAWideOnesWidth) {
    // On the phone the canvas fills the safe area, 2200 units tall instead of 1920. On the tablet
    // the height sets the scale, 2048 / 1920, so the width stays at 1080 units, or 1152 pixels,
    // centred around x = 768.
    struct Case {
        const char* name;
        Vec2 screen;
        Rect safe, expected;
        float scale;
    } cases[] = {
        {"tall phone", {1080, 2400}, {0, 100, 1080, 2200}, {0, 100, 1080, 2200}, 1},
        {"tablet", {1536, 2048}, {0, 0, 1536, 2048}, {768 - 576, 0, 1152, 2048}, 2048.f / 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->SetScreen(c.screen, c.safe);
        Object& canvas = MakeCanvas();
        canvas.GetComponent<Canvas>()->expand = true;
        // The canvas already exists when expand is switched on, so the fit is asked for again
        // before measuring.
        canvas.GetComponent<Canvas>()->Refit();
        ExpectRect(ScreenRect(canvas), c.expected);
        EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->scaleFactor(), c.scale);
    }
}

TEST_F(RectTransformTest, AParentThatChangesSizeCarriesItsChildren) {
    Object& canvas = MakeCanvas();
    Object& panel =
        Element("Panel", canvas,
                {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .sizeDelta = {400, 300}});
    Object& fill =
        Element("Fill", panel, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -20}});
    Object& corner = Element(
        "Corner", panel, {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {50, 50}});
    auto& rt = *panel.GetComponent<RectTransform>();
    // Resized after both children were placed, so their rectangles must follow from anchors alone:
    // Fill keeps 10 units on each side, and Corner moves to 600 - 50 = 550 and 500 - 50 = 450.
    rt.SetSizeDelta({600, 500});
    ExpectRect(ScreenRect(fill), {10, 10, 580, 480});
    ExpectRect(ScreenRect(corner), {550, 450, 50, 50});

    // Offsets and sizes along the current anchors describe the same rectangle.
    auto& fillRt = *fill.GetComponent<RectTransform>();
    EXPECT_EQ(fillRt.offsetMin(), Vec2(10, 10));
    EXPECT_EQ(fillRt.offsetMax(), Vec2(-10, -10));
    // Moves only the upper-right corner, to (600 - 50, 500). The lower-left stays at (10, 10),
    // which leaves 540 by 490.
    fillRt.SetOffsetMax({-50, 0});
    ExpectRect(ScreenRect(fill), {10, 10, 540, 490});
    fillRt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
    EXPECT_FLOAT_EQ(fillRt.size().x, 100);
    // sizeDelta is measured against the distance between the anchors, here the panel's full width:
    // 100 - 600 = -500.
    EXPECT_FLOAT_EQ(fillRt.sizeDelta().x, -500);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    Object& canvas = MakeCanvas();
    Object& handle = Element("Handle", canvas, {.anchoredPosition = {100, 50}, .sizeDelta = {80, 80}});
    auto& rt = *handle.GetComponent<RectTransform>();
    // A drag adds the pointer's movement to the world position.
    handle.transform.SetPosition(handle.transform.position() + Vec3(12, -5, 0));
    // The anchored position is derived from the moved transform: (100 + 12, 50 - 5). World and
    // layout units agree here because the canvas has scale 1.
    EXPECT_EQ(rt.anchoredPosition(), Vec2(112, 45));
    rt.SetAnchoredPosition({0, 0});
    EXPECT_EQ(Centre(handle), Vec2(540, 960));
}

TEST_F(RectTransformTest, ReparentingKeepsEitherTheScreenPlaceOrTheAnchoredPosition) {
    Object& canvas = MakeCanvas();
    Object& left = Element("Left", canvas,
                           {.anchorMin = {0, 0},
                            .anchorMax = {0, 0},
                            .pivot = {0, 0},
                            .anchoredPosition = {100, 100},
                            .sizeDelta = {300, 300}});
    Object& right = Element("Right", canvas,
                            {.anchorMin = {0, 0},
                             .anchorMax = {0, 0},
                             .pivot = {0, 0},
                             .anchoredPosition = {600, 100},
                             .sizeDelta = {300, 300}});
    // Used for both children, so they start at the same place and differ only in how they are
    // reparented.
    RectPlacement topLeft{.anchorMin = {0, 1},
                          .anchorMax = {0, 1},
                          .pivot = {0, 1},
                          .anchoredPosition = {10, -10},
                          .sizeDelta = {50, 50}};
    Object& kept = Element("Kept", left, topLeft);
    Object& moved = Element("Moved", left, topLeft);

    // With true the place on screen stays and the anchored position is worked out again. The new
    // parent's top-left corner is at (600, 400) and the child's at (110, 390), which gives (-490,
    // -10).
    kept.transform.SetParent(&right.transform, true);
    ExpectRect(ScreenRect(kept), {110, 340, 50, 50});
    EXPECT_EQ(kept.GetComponent<RectTransform>()->anchoredPosition(), Vec2(-490, -10));

    // With false the anchored position stays, so the child jumps by the distance between the
    // parents, from x = 110 to 610.
    moved.transform.SetParent(&right.transform, false);
    ExpectRect(ScreenRect(moved), {610, 340, 50, 50});
    EXPECT_EQ(moved.GetComponent<RectTransform>()->anchoredPosition(), Vec2(10, -10));
}

TEST_F(RectTransformTest, ScreenPointsMapIntoRotatedAndScaledElements) {
    Object& canvas = MakeCanvas();
    Object& dial = Element("Dial", canvas, {.sizeDelta = {200, 100}});
    dial.transform.SetLocalEulerAngles({0, 0, 90});
    dial.transform.SetLocalScale({2, 2, 1});
    auto& rt = *dial.GetComponent<RectTransform>();
    // Turned a quarter: its local x runs up the screen, its local y to the left.
    auto local = rt.ScreenToLocal({540, 960 + 150});
    // The result can be empty, so it is checked before it is dereferenced. The 150 pixels above
    // the centre are halved by the scale and lie along local x, hence 75.
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 75, 1e-3);
    EXPECT_NEAR(local->y, 0, 1e-3);
    // 90 pixels to the left is 45 along local y, inside the half height of 50.
    EXPECT_TRUE(rt.ContainsScreenPoint({540 - 90, 960}));
    // 150 pixels to the right is 75 along local y, outside. Without the rotation it would be 75
    // along x, within the half width of 100, so this check fails if the rotation is ignored.
    EXPECT_FALSE(rt.ContainsScreenPoint({540 + 150, 960}));
}

}  // namespace
}  // namespace engine::test
