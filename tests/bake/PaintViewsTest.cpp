// The body shop's baked views: where the camera stands for a panel and how much of it it sees.
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "bake/cars/PaintViews.h"

namespace bake::cars {
namespace {

// A flat square panel on the car's left side (+x), facing outwards, with its second UV set filling
// the picture; optionally a box that stands in front of its lower half.
Model SidePanel(bool screened) {
    Model model;
    model.materials.push_back({"paint", engine::Color(1, 1, 1), 0, 0.5f});
    Mesh panel;
    const Vec3 n(1, 0, 0);
    const uint32_t a = panel.AddVertex({0.9f, 0.2f, -0.5f}, n, {0, 0}, {0, 0}, 0);
    const uint32_t b = panel.AddVertex({0.9f, 0.2f, 0.5f}, n, {1, 0}, {1, 0}, 0);
    const uint32_t c = panel.AddVertex({0.9f, 1.2f, 0.5f}, n, {1, 1}, {1, 1}, 0);
    const uint32_t d = panel.AddVertex({0.9f, 1.2f, -0.5f}, n, {0, 1}, {0, 1}, 0);
    // Wound so that cross(b - a, c - a) points along +x.
    panel.AddTriangle(a, d, c);
    panel.AddTriangle(a, c, b);
    model.meshes.push_back({"Panel", {{panel, 0}}});
    model.nodes.push_back({.name = "Door Front Left Body", .mesh = 0});
    model.roots.push_back(0);
    if (screened) {
        Mesh screen = BevelledBox(Vec3(0.1f, 0.5f, 1.4f));
        Transform(screen, glm::translate(Mat4(1), Vec3(1.3f, 0.45f, 0)));
        model.meshes.push_back({"Screen", {{screen, 0}}});
        model.nodes.push_back({.name = "Screen", .mesh = 1});
        model.roots.push_back(1);
    }
    return model;
}

TEST(PaintViews, ACameraBesideAnOpenPanelSeesAllOfItAndScrapingTakesNineTenths) {
    const PaintView view = ComputePaintView(SidePanel(false), "Door Front Left Body", "test");
    EXPECT_GT(view.camera.x, 1.5f) << "the camera stands off the panel's outer side";
    EXPECT_LT(view.camera.x, kPaintRoomHigh.x + 1e-3f) << "and inside the workshop";
    EXPECT_NEAR(view.seenShare, 1, 0.01f);
    EXPECT_NEAR(view.paintingPercentage, 10, 1);
}

TEST(PaintViews, WhatStandsBeforeThePanelIsNotCountedAsSeen) {
    const PaintView view = ComputePaintView(SidePanel(true), "Door Front Left Body", "test");
    EXPECT_LT(view.seenShare, 0.9f);
    EXPECT_GT(view.seenShare, 0.3f);
    EXPECT_NEAR(view.paintingPercentage, 100 * (1 - kScrapedShare * view.seenShare), 0.01f);
}

TEST(PaintViews, AMissingPanelIsAnError) {
    EXPECT_THROW(ComputePaintView(SidePanel(false), "Fender Front Left Body", "test"), std::exception);
}

TEST(PaintViews, CameraCoordsAreWrittenAsTheGameReadsThem) {
    EXPECT_EQ(CameraCoordsJson(Vec3(2.5f, -0.125f, 1.0f / 3)),
              R"({"px":2.50000,"py":-0.12500,"pz":0.33333})");
}

}  // namespace
}  // namespace bake::cars
