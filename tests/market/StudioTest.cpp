/*
 * Checks how car photos are made: a studio object is created for a picture, places a car and a
 * camera, renders into a RawImage and removes itself. The tests build a small studio template, ask
 * for pictures through Utils or by setting the creator's fields, then step frames and look at the
 * texture. Requests without a car, an image or a model must end without a picture. The photo size
 * and the player's level are checked here as well, both by their limits.
 */
#include "market/CarImageCreator.h"

#include "engine/render/Bitmap.h"
#include "engine/render/RenderComponents.h"
#include "market/CarGenerator.h"
#include "market/CarMeta.h"
#include "market/MarketWorld.h"
#include "market/Utils.h"

#include <gtest/gtest.h>

namespace testing_market {
namespace {

using engine::Object;

// The template is wired by handles: the root knows its camera and car holder, and the camera's
// renderer points back to the root. The three RawImages live outside the studios, so the pictures
// can still be checked after the studios are gone.
class StudioTest : public MarketWorld {
protected:
    StudioTest() {
        // The studio as the screens' template has it, less the backdrop.
        world.templates.Register("Studio", [](engine::World& w) -> Object& {
            Object& root = w.CreateObject("Studio");
            auto& creator = root.AddComponent<CarImageCreator>();
            Object& camera = w.CreateObject("Camera", &root);
            // The camera component is off, so it takes no part in ordinary drawing; the picture
            // comes from RenderCarToTex.
            camera.AddComponent<engine::Camera>().SetEnabled(false);
            camera.AddComponent<RenderCarToTex>().mainModule = root.handle();
            creator.cam = camera.handle();
            Object& cars = w.CreateObject("allCars", &root);
            cars.AddComponent<CarGenerator>();
            creator.allCars = cars.handle();
            return root;
        });
        world.Build([&] {
            Object& canvas = world.CreateObject("Photos");
            // Iterates over references to the pointers, so the assignment fills the array itself.
            for (auto*& image : images) {
                image = &world.CreateObject("Photo", &canvas).AddComponent<engine::RawImage>();
            }
        });
    }
    std::array<engine::RawImage*, 3> images{};
};

TEST_F(StudioTest, StudiosStandApartTakeOnePictureEachAndGo) {
    // The counter is static and shared by the whole process, so the test compares with its
    // starting value and not with 0.
    const int base = CarImageCreator::instances;
    Torvane::Utils::CreateCarImage(world, "Studio", 3, *images[0], "Front Right");
    Torvane::Utils::CreateCarImage(world, "Studio", 9, *images[1], "Front Bumper");
    std::vector<Object*> studios;
    for (auto* root : world.FindObjectsOfType<CarImageCreator>()) {
        studios.push_back(&root->object());
    }
    ASSERT_EQ(studios.size(), 2u);
    // Neighbouring studios stand 30 units apart and 30 below the origin. Their order in the search
    // isn't fixed, so the distance is taken without its sign.
    EXPECT_NEAR(std::abs(studios[1]->transform.position().x - studios[0]->transform.position().x), 30, 1e-4f);
    EXPECT_FLOAT_EQ(studios[0]->transform.position().y, -30);

    // The camera takes the model's named pose.
    Frames(1);
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(images[k]->texture()) << k;
        EXPECT_EQ(images[k]->texture()->width, RenderCarToTex::kWidth);
        EXPECT_EQ(images[k]->texture()->height, RenderCarToTex::kHeight);
    }
    // Each studio needs a texture of its own; with a shared one, the second car would replace the
    // first in both photos.
    EXPECT_NE(images[0]->texture(), images[1]->texture());
    // The picture is there after the first frame and the studio is gone after the second, so code
    // must not hold on to a studio between them.
    Frames(1);
    EXPECT_TRUE(world.FindObjectsOfType<CarImageCreator>().empty())
        << "a studio goes once it has its picture";
    EXPECT_EQ(CarImageCreator::instances, base);
}

TEST(PhotoSizeTest, FollowsTheScreenWithinItsBounds) {
    struct Case {
        engine::Vec2 screen, photo;
    } cases[] = {
        {{1080, 1920}, {1024, 512}}, {{540, 960}, {512, 256}}, {{720, 1600}, {682, 341}},
        {{1440, 3200}, {1024, 512}}, {{120, 200}, {256, 128}}, {{0, 0}, {1024, 512}},
    };
    // The width is the screen's width times 1024 / 1080, truncated and held between 256 and 1024:
    // 720 gives 682.67, so 682, and 120 gives 113, raised to 256. The height is half the width. An
    // unknown screen of 0 gets the full size, not the smallest.
    for (const Case& c : cases) {
        EXPECT_EQ(RenderCarToTex::PhotoSize(c.screen), c.photo) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(StudioTest, TheCameraTakesTheModelsPoseAndAGarageCarItsRow) {
    MetricsTypes::Garage row;
    row.dict_car_id = 5;
    row.color = "2E6B3A";
    row.breakages = "[]";
    const int garage = Metrics().AddRowData(row);
    Object& studio = world.Instantiate("Studio");
    auto& creator = *studio.GetComponent<CarImageCreator>();
    // A garage row is given in place of carID, and the car model has to be found through the row's
    // dict_car_id of 5.
    creator.metricsCarID = garage;
    creator.rawImage = images[2];
    creator.cameraName = "Front Right 2";
    engine::Vec3 seen{};
    std::string model;
    // The hook sees the car and the camera after they are placed, while both still exist. It keeps
    // the distance from the model's named camera point.
    creator.arrange = [&](Object& car, Object& camera) {
        model = car.name;
        seen = camera.transform.position() - car.transform.Find("Cameras/Front Right 2")->position();
    };
    Frames(1);
    // This also proves that the hook ran: the distance starts at zero and would pass unnoticed,
    // but the name would still be empty.
    EXPECT_EQ(model, Dictionary().GetRowData<DictTypes::Cars>(5)->prefab_name);
    EXPECT_LT(glm::length(seen), 1e-4f);
    EXPECT_TRUE(images[2]->texture());
}

TEST_F(StudioTest, AStudioWithNoRawImageOrNoCarTakesNoPicture) {
    Object& noImage = world.Instantiate("Studio");
    noImage.GetComponent<CarImageCreator>()->carID = 3;
    Object& noCar = world.Instantiate("Studio");
    noCar.GetComponent<CarImageCreator>()->rawImage = images[0];
    // Handles are taken before the frames run, because the references are no longer valid once the
    // studios have removed themselves.
    engine::Handle<Object> first = noImage.handle(), second = noCar.handle();
    Frames(2);
    EXPECT_FALSE(images[0]->texture());
    EXPECT_TRUE(first.IsEmpty() && second.IsEmpty()) << "a studio goes also when it took no picture";
}

TEST_F(StudioTest, ACarWithoutAModelGetsNoPicture) {
    MetricsTypes::Garage row;
    row.dict_car_id = 2;
    row.breakages = "[]";
    Metrics().AddRowData(row);
    auto meta = std::make_shared<Torvane::Meta::CarMeta>(Metrics().GetRowData<MetricsTypes::Garage>(row.id));
    // Gives this car its own copy of the dictionary row. Changing the name in a row that others
    // may hold would take the model away from them too.
    meta->dict = std::make_shared<DictTypes::Cars>(*meta->dict);
    meta->dict->prefab_name = "NoSuchModel";
    Torvane::Utils::CreateCarImage(world, "Studio", std::shared_ptr<const Torvane::Meta::CarMeta>(meta),
                                   *images[1], "Front Right");
    Frames(2);
    // The fixture also fails on reported errors, so a missing model has to be passed over quietly.
    EXPECT_FALSE(images[1]->texture());
}

TEST_F(StudioTest, TheLevelFollowsTheSavedExperience) {
    const auto levels = Dictionary().GetTableData<DictTypes::Levels>();
    // The cases read the third level, so a shorter table has to stop the test here.
    ASSERT_GE(levels.size(), 3u);
    struct Case {
        int exp, level, next;
    } cases[] = {
        {levels[1]->exp_number - 1, levels[0]->id, levels[1]->id},
        {levels[1]->exp_number, levels[1]->id, levels[2]->id},
        {levels.back()->exp_number + 100000, levels.back()->id, levels.back()->id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        Metrics().SetVariable("exp", c.exp);
        int next = 0;
        EXPECT_EQ(Torvane::Utils::DefineUserLevel(next), c.level);
        EXPECT_EQ(next, c.next);
    }
}

}  // namespace
}  // namespace testing_market
