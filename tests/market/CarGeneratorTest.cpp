/*
 * Checks how a saved car becomes a visible object: the generator loads the model, paints its body
 * with a cloned material and then applies the faults to single parts. Faults reach it by two
 * routes, the id list in a garage row and the separate breakage rows gathered by CarMeta, and the
 * tests cover both. Parts are looked up by name under the returned car, and their materials and
 * components are inspected. The last test covers the colour parser by itself, without a world.
 */
#include "market/CarGenerator.h"

#include "engine/paint/PaintComponents.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "market/CarMeta.h"
#include "market/CarModel.h"
#include "market/MarketWorld.h"

#include <gtest/gtest.h>

namespace testing_market {
namespace {

using engine::Object;

class CarGeneratorTest : public MarketWorld {
protected:
    // The rust material gets a real texture and is assigned in the same Build block that adds the
    // generator, so it is in place before a test asks for a car.
    CarGeneratorTest() {
        auto rust = std::make_shared<engine::Material>("rust");
        rust->mainTexture = world.GetSystem<engine::Assets>()->Load<engine::Texture>("textures/rust");
        world.Build([&] {
            Object& cars = world.CreateObject("allCars");
            generator = &cars.AddComponent<CarGenerator>();
            generator->rust = rust;
        });
    }

    // A garage car of the reference model `dictCarID`, with that colour and fault list.
    int AddGarageCar(int dictCarID, const std::string& color, const std::string& breakages) {
        // The fault list is stored as given, even when it is not valid JSON, which one of the
        // tests relies on. All faults are also marked as found.
        MetricsTypes::Garage row;
        row.dict_car_id = dictCarID;
        row.color = color;
        row.breakages = breakages;
        row.found_breakages = breakages;
        return Metrics().AddRowData(row);
    }
    // Finds the id through the prefab name, so the tests do not depend on the numbering of the
    // reference table.
    int ModelOf(const std::string& prefab) {
        for (auto& car : Dictionary().GetTableData<DictTypes::Cars>()) {
            if (car->prefab_name == prefab) {
                return car->id;
            }
        }
        ADD_FAILURE() << "no car " << prefab;
        return 0;
    }
    Object& Part(Object& car, const std::string& name) {
        Object* part = generator->FindObjectByName(car, name);
        EXPECT_TRUE(part) << name;
        return *part;
    }
    static const engine::Material& Slot(Object& part, size_t slot = 0) {
        // at() throws for a slot the renderer does not have, where plain indexing would be
        // undefined. The part needs a MeshRenderer.
        return *part.GetComponent<engine::MeshRenderer>()->materials.at(slot);
    }

    CarGenerator* generator = nullptr;
};

TEST_F(CarGeneratorTest, AGarageCarShowsItsColourItsCrashedLampAndItsRust) {
    // Left headlamp crashed, front left wing rusty, brake pads worn (no look from a save row).
    const int garage = AddGarageCar(ModelOf("Kaveen9"), "1F4E9C", "[16,20,2]");
    Object& car = generator->GetCarViaMetricsIDNew(garage);
    ASSERT_EQ(car.name, "Kaveen9");
    EXPECT_TRUE(car.activeInHierarchy());
    EXPECT_EQ(car.transform.parent(), &generator->object().transform);

    ASSERT_TRUE(generator->clone);
    // The row stores hex pairs without a leading #: 1F is 31, so red is 31 / 255, about 0.12, and
    // 9C is 156, so blue is about 0.61.
    EXPECT_NEAR(generator->clone->color.r, 0x1F / 255.f, 1e-4f);
    EXPECT_NEAR(generator->clone->color.b, 0x9C / 255.f, 1e-4f);
    // Compares addresses, not colours: the door must use the clone itself, so a later change to
    // the clone also shows on the body.
    EXPECT_EQ(&Slot(Part(car, "Door Front Left Body")), generator->clone.get())
        << "the body takes the colour";

    // A crashed lamp is a swap of two objects: the intact one goes off and its crash variant on.
    // The right lamp has no fault and must keep the opposite state.
    EXPECT_FALSE(Part(car, "front-left-light").activeSelf());
    EXPECT_TRUE(Part(car, "front-left-light-crash").activeSelf());
    EXPECT_TRUE(Part(car, "front-right-light").activeSelf());
    EXPECT_FALSE(Part(car, "front-right-light-crash").activeSelf()) << "crash variants start switched off";

    Object& wing = Part(car, "Fender Front Left Body");
    auto* original = wing.GetComponent<PartOriginalColor>();
    ASSERT_TRUE(original && original->material);
    // The wing's own slot now shows the paint layer, so the body material it had before is kept in
    // this component.
    EXPECT_EQ(original->material, generator->clone);
    EXPECT_NEAR(generator->partColor.r, generator->clone->color.r, 1e-6f);
    EXPECT_TRUE(wing.GetComponent<engine::MeshCollider>());
    auto* layer = wing.GetComponent<engine::PaintableTexture>();
    ASSERT_TRUE(layer && layer->activated());
    EXPECT_EQ(layer->uvSet, 1);
    // The counter holds the share of the panel still covered; above 0.5 means that more than half
    // begins as rust.
    EXPECT_GT(wing.GetComponent<engine::ChannelCounter>()->ratioA(), 0.5f) << "the panel starts rusty";
    // The material must sample the very texture the layer paints on, or strokes would not appear
    // on the panel.
    EXPECT_EQ(Slot(wing).GetTexture("_AlbedoTex"), layer->texture());

    // Worn pads are in the row's list too, yet by this route they get neither a paint layer nor
    // the rust material.
    EXPECT_FALSE(Part(car, "Front_Left_kolodka_1").GetComponent<engine::PaintableTexture>());
    EXPECT_NE(Slot(Part(car, "Front_Left_kolodka_1")).name, "rust");
}

TEST_F(CarGeneratorTest, ACarMetaAlsoShowsRustyWheelsAndAModelIsLoadedOnce) {
    const int garage = AddGarageCar(ModelOf("Pallan600"), "EDEDE8", "[]");
    // The garage row's own list is empty, so rust on the wheel can come only from this row, tied
    // to the car by car_id.
    MetricsTypes::Breakages wheel;
    wheel.car_id = garage;
    wheel.dict_breakage_id = 1;
    Metrics().AddRowData(wheel);
    Torvane::Meta::CarMeta meta(Metrics().GetRowData<MetricsTypes::Garage>(garage));

    Object& car = generator->GetCarViaMeta(meta);
    auto* renderer = Part(car, "Front_Left_wheel").GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer);
    int rusty = 0, tyres = 0;
    for (const auto& slot : renderer->materials) {
        tyres += slot->name == "tire";
        rusty += slot->name == "rust";
    }
    // Without this check the sum below would also hold for a wheel whose tyre had been turned to
    // rust.
    EXPECT_GT(tyres, 0);
    EXPECT_EQ(rusty + tyres, int(renderer->materials.size())) << "every slot but the tyre rusts";

    // Asking again for the same model must give back the same object, and the child count shows
    // that no second copy was left under the generator.
    Object& again = generator->GetCarViaMetaNew(*meta.metric);
    EXPECT_EQ(&again, &car);
    EXPECT_EQ(generator->object().transform.childCount(), 1);
}

TEST_F(CarGeneratorTest, ARowWithNoFaultsOrABrokenListShowsThePlainCar) {
    // An empty list and unreadable text must end the same way: the car still appears, with no
    // fault applied.
    for (const char* list : {"[]", "not json"}) {
        SCOPED_TRACE(list);
        const int garage = AddGarageCar(ModelOf("NoxaCity"), "B3262E", list);
        Object& car = generator->GetCarViaMetricsIDNew(garage);
        EXPECT_TRUE(Part(car, "front-left-light").activeSelf());
        EXPECT_FALSE(Part(car, "Fender Front Left Body").GetComponent<PartOriginalColor>());
    }
}

// The short form doubles each digit, so #f80 is FF 88 00 and green is 136 / 255. Eight digits add
// alpha, and without them alpha is 1. A missing #, a wrong digit count or a letter beyond F gives
// no value.
TEST(CarColorTest, HtmlColoursParseAndOtherTextDoesNot) {
    struct Case {
        const char* text = nullptr;
        bool parses = false;
        engine::Color color;
    } cases[] = {
        {"#FF8000", true, {1, 128 / 255.f, 0, 1}},
        {"#f80", true, {1, 136 / 255.f, 0, 1}},
        {"#00000080", true, {0, 0, 0, 128 / 255.f}},
        {"#12345", false, {}},
        {"#GG0000", false, {}},
        {"FF8000", false, {}},
        {"#", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = ParseHtmlColor(c.text);
        // Fatal, so a case with the wrong outcome ends the test before its colour is compared.
        ASSERT_EQ(parsed.has_value(), c.parses);
        if (parsed) {
            EXPECT_NEAR(parsed->r, c.color.r, 1e-6f);
            EXPECT_NEAR(parsed->g, c.color.g, 1e-6f);
            EXPECT_NEAR(parsed->b, c.color.b, 1e-6f);
            EXPECT_NEAR(parsed->a, c.color.a, 1e-6f);
        }
    }
}

}  // namespace
}  // namespace testing_market
