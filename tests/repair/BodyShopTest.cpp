// The body shop end to end on a real car model: each half ends once however far the last stroke
// went, a panel scraped to nothing ends its half too, and both halves are charged once.
#include "engine/paint/PaintComponents.h"
#include "engine/render/RenderComponents.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"
#include "market/CarGenerator.h"
#include "market/MarketWorld.h"
#include "repair/CarPaintManager.h"
#include "repair/RepairCompleted.h"
#include "repair/RepairProgressGUI.h"
#include "repair/SequencerWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_market {
namespace {

using engine::Object;

// Sets up the smallest scene the body shop can run in, on top of MarketWorld. A test calls Open,
// lets frames pass until a panel has been picked, and then sweeps a brush over that panel in place
// of a finger's strokes.
class BodyShopTest : public MarketWorld {
protected:
    BodyShopTest() {
        RegisterRepairPanels(world);
        for (const char* tool : {"Scraper Tool", "Spray Gun Tool"}) {
            world.templates.Register(tool,
                                     [tool](engine::World& w) -> Object& { return w.CreateObject(tool); });
        }
    }

    // Car model 9 in the body shop with rust on its front left wing (fault 20).
    CarPaintManager& Open() {
        // The row, the selected car and the current fault are all set before the scene is built,
        // so they are in place when its components start.
        MetricsTypes::Garage row;
        row.dict_car_id = 9;
        row.color = "1F4E9C";
        row.breakages = "[20]";
        row.found_breakages = "[20]";
        carRow = Metrics().AddRowData(row);
        G::O->Variables->selectedCarID = carRow;
        G::O->Variables->currentBreakageId = 20;
        auto rust = std::make_shared<engine::Material>("rust");
        rust->mainTexture = std::make_shared<engine::Texture>();
        rust->mainTexture->width = rust->mainTexture->height = 128;
        // Four bytes a pixel, 128 * 128 * 4 = 65,536 in all, each 255: a plain white, opaque
        // picture.
        rust->mainTexture->pixels.assign(size_t{128} * 128 * 4, 255);
        CarPaintManager* shop = nullptr;
        world.Build([&] {
            Object& cars = world.CreateObject("All_Cars");
            cars.AddComponent<CarGenerator>().rust = rust;
            Object& camera = world.CreateObject("Main Camera");
            camera.tag = "MainCamera";
            camera.AddComponent<engine::Camera>();
            Object& strip = world.CreateObject("Strip");
            auto& progress = strip.AddComponent<RepairProgressGUI>();
            Object& hub = world.CreateObject("BodyRepair");
            shop = &hub.AddComponent<CarPaintManager>();
            shop->allCars = cars.handle();
            shop->mainCamera = camera.handle();
            shop->repairProgressGUI = &progress;
            shop->canvas = hub.handle();
            // Each pair carries the address of a handle field in the shop, so the write through
            // brush below fills removePaint or addPaint itself. The two brushes differ only in
            // their mode.
            for (auto [brush, mode] : {std::pair{&shop->removePaint, engine::PaintBrush::Mode::Erase},
                                       std::pair{&shop->addPaint, engine::PaintBrush::Mode::Paint}}) {
                Object& o = world.CreateObject("Brush");
                o.AddComponent<engine::PaintSphere>().mode = mode;
                *brush = o.handle();
            }
        });
        return *shop;
    }

    // One stroke as wide as the car over the whole panel, in the brush's own mode.
    void Sweep(CarPaintManager& shop, const engine::Handle<Object>& brush) {
        auto* layer = shop.detailToLookAt->GetComponent<engine::PaintableTexture>();
        // A failed ASSERT leaves Sweep only, and the calling test goes on.
        ASSERT_TRUE(layer);
        engine::PaintBrush stroke;
        stroke.center = shop.detailToLookAt->GetComponent<engine::MeshRenderer>()->bounds().center;
        stroke.radius = 10;
        stroke.mode = brush->GetComponent<engine::PaintSphere>()->mode;
        stroke.color = engine::Color(0.1f, 0.3f, 0.6f, 1);
        layer->Apply(stroke);
    }

    // The cost row holds a percentage of the car's price, and the result is rounded down: 3
    // percent of 1,050 is 31.5 and is charged as 31. Car 9 here must match dict_car_id in Open.
    int Price(int costRow) {
        const int percent = Dictionary().GetRowData<DictTypes::Fixes_costs>(costRow)->price;
        return int(
            std::floor(float(percent) / 100.f * float(Dictionary().GetRowData<DictTypes::Cars>(9)->price)));
    }

    // Set by Open and 0 before it; the test reads the saved car back through it.
    int carRow = 0;
};

TEST_F(BodyShopTest, AScrapedBarePanelAndARepaintEachEndTheirHalfOnceAndChargeIt) {
    G::O->PlayerData->changeMoney(4000);
    // Read after the top-up, so the difference at the end holds only what the shop took.
    const int moneyBefore = G::O->PlayerData->money;
    CarPaintManager& shop = Open();
    Frames(2);
    // Sweep goes through this handle, so the test cannot go on without a panel.
    ASSERT_TRUE(shop.detailToLookAt);
    EXPECT_EQ(shop.detailToLookAt->name, "Fender Front Left Body");
    EXPECT_LT(shop.target, 0.3f) << "the baked target of this panel";
    auto* strip = world.FindObjectOfType<RepairProgressGUI>();
    // Two fixes at three places each make six: scraping moves through the first three and painting
    // through the rest, hence the 3 and the 6 below.
    EXPECT_EQ(strip->repairSequence, (std::vector<int>{26, 26, 26, 27, 27, 27}));

    // Everything off at once: the share reads exactly nothing, and the strip moves all three places.
    Sweep(shop, shop.removePaint);
    Frames(1);
    EXPECT_FLOAT_EQ(engine::ChannelCounter::Sum(world).a, 0);
    EXPECT_EQ(strip->currentSequenceStep, 3);
    // The share stays at nothing for ten more frames. If the half could end again, the strip would
    // pass 3 or more than cost row 5 would be charged.
    Frames(10);
    EXPECT_EQ(shop.paintState, CarPaintManager::PaintState::Painting) << "the finger was up";
    EXPECT_EQ(strip->currentSequenceStep, 3);
    EXPECT_EQ(shop.totalPriceOfRepair, Price(5));

    Sweep(shop, shop.addPaint);
    Frames(10);
    EXPECT_TRUE(shop.finished);
    EXPECT_EQ(strip->currentSequenceStep, 6);
    EXPECT_EQ(shop.progress, 100);
    // Ten frames have run since the last stroke, time enough for a second completion to show up
    // here.
    EXPECT_EQ(world.FindObjectsOfType<RepairCompleted>().size(), 1u);
    EXPECT_EQ(shop.totalPriceOfRepair, Price(5) + Price(6));
    EXPECT_EQ(moneyBefore - G::O->PlayerData->money, Price(5) + Price(6));
    // Finishing writes to the garage row as well: the fault is gone from its list and the sum of
    // both halves is stored.
    auto car = Metrics().GetRowData<MetricsTypes::Garage>(carRow);
    EXPECT_EQ(car->breakages, "[]");
    EXPECT_EQ(car->money_spent, Price(5) + Price(6));
}

}  // namespace
}  // namespace testing_market
