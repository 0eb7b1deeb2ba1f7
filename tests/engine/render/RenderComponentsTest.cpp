// The CPU side of the render components: which camera is the main one, projections through a
// camera's own picture, shared and copied materials, bounds of hidden meshes, and models built as
// objects. None of it needs a GL context.
#include "SceneFixture.h"

#include "engine/assets/Assets.h"
#include "engine/render/ModelAsset.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace engine {
namespace {

using testing::AssetFolder;
using testing::SceneWorld;

// The tolerance is wide enough for projected points, whose x and y are in pixels and run into the
// hundreds.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RenderComponentsTest, TheMainCameraIsTaggedOrElseTheFirstThatDrawsIntoTheWindow) {
    SceneWorld s;
    Camera& photo = s.AddCamera({0, 0, -5}, {0, 0, 0}, "");
    // A camera with a target texture does not draw into the window, so it is no candidate although
    // it was added first.
    photo.targetTexture = Texture::RenderTarget("photo", 200, 100);
    EXPECT_EQ(Camera::Main(s.world), nullptr);
    Camera& plain = s.AddCamera({0, 0, -5}, {0, 0, 0}, "");
    EXPECT_EQ(Camera::Main(s.world), &plain);
    Camera& tagged = s.AddCamera({0, 0, -5}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(s.world), &tagged);
    // A disabled component and an inactive object each take the tagged camera out of the choice,
    // and the plain one steps in both times.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(s.world), &plain);
    tagged.SetEnabled(true);
    tagged.object().SetActive(false);
    EXPECT_EQ(Camera::Main(s.world), &plain);
}

TEST(RenderComponentsTest, ProjectionsUseTheCameraPoseAndItsPicture) {
    SceneWorld s;
    s.world.input().SetScreenSize({540, 960});
    Camera& camera = s.AddCamera({0, 0, -5}, {0, 0, 0});
    // The origin lies straight ahead, so it lands in the middle of 540 by 960. The third value is
    // the distance in front of the camera, from z = -5 to 0.
    ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {270, 480, 5});
    EXPECT_GT(camera.WorldToScreenPoint({1, 1, 0}).x, 270) << "+x is to the right";
    camera.transform().SetPosition({1, 0, -5});
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, 0}).x, 270) << "the view follows its object";

    camera.targetTexture = Texture::RenderTarget("photo", 200, 100);
    camera.fieldOfView = 40;
    EXPECT_EQ(camera.pixelSize(), Vec2(200, 100));
    // The camera now stands at x = 1, so this point is straight ahead of it. The middle is that of
    // the 200 by 100 texture; the screen size set above no longer counts.
    ExpectNear(camera.WorldToScreenPoint({1, 0, 0}), {100, 50, 5});
    // Goes from pixel to ray to a world point and back to the pixel. The distance of 7 is
    // arbitrary, as every point along the ray projects to the same pixel. Two opposite corners are
    // included because the wide picture would expose a wrong aspect there.
    for (Vec2 pixel : {Vec2(0, 0), Vec2(150, 20), Vec2(200, 100)}) {
        Ray ray = camera.ScreenPointToRay(pixel);
        Vec3 back = camera.WorldToScreenPoint(ray.origin + ray.direction * 7.f);
        EXPECT_NEAR(back.x, pixel.x, 1e-2f);
        EXPECT_NEAR(back.y, pixel.y, 1e-2f);
    }
}

TEST(RenderComponentsTest, MaterialsAreSharedUntilARendererTakesItsOwnCopy) {
    SceneWorld s;
    auto paint = std::make_shared<Material>("Paint");
    paint->color = Color(1, 0, 0);
    auto& first = *s.AddBox("First", {0, 0, 0}, paint).GetComponent<MeshRenderer>();
    auto& second = *s.AddBox("Second", {0, 0, 0}, paint).GetComponent<MeshRenderer>();

    // The first call clones the shared material and puts the clone in its place on this renderer,
    // so the colour change below must not reach the second box.
    Material& own = first.MaterialInstance();
    own.color = Color(0, 1, 0);
    EXPECT_EQ(own.name, "Paint (Instance)");
    EXPECT_EQ(&first.MaterialInstance(), &own) << "asked again, the same copy";
    EXPECT_EQ(second.material(), paint);
    EXPECT_EQ(paint->color, Color(1, 0, 0));

    // Copying an object copies the pointer to the material but not the claim to own it. Otherwise
    // a change through the copy would recolour the first box as well.
    auto& copied = *s.world.Instantiate(first.object()).GetComponent<MeshRenderer>();
    EXPECT_EQ(copied.material().get(), &own) << "a copied renderer shares the copy";
    EXPECT_NE(&copied.MaterialInstance(), &own) << "and makes its own when asked";
}

TEST(RenderComponentsTest, BoundsAreInWorldSpaceAlsoWhileHidden) {
    SceneWorld s;
    Object& box = s.AddBox("Box", {1, 2, 3}, SceneWorld::Unlit(Color()));
    // The scale makes the half sizes 1, 0.5, 0.5 before the turn, and the quarter about y swaps x
    // and z.
    box.transform.SetLocalScale({2, 1, 1});
    box.transform.SetLocalRotation(glm::angleAxis(glm::radians(90.f), Vec3(0, 1, 0)));
    auto& renderer = *box.GetComponent<MeshRenderer>();
    // Hidden means both at once here: the renderer is disabled and its object inactive.
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        renderer.SetEnabled(!hidden);
        box.SetActive(!hidden);
        Bounds b = renderer.bounds();
        ExpectNear(b.center, {1, 2, 3});
        // Turned a quarter about y, the long side lies along z.
        ExpectNear(b.extents, {0.5f, 0.5f, 1});
    }
    // Without a mesh there is nothing to measure, so the bounds shrink to a point at the object's
    // position.
    Object& bare = s.world.CreateObject("Bare");
    bare.transform.SetPosition({4, 5, 6});
    Bounds none = bare.AddComponent<MeshRenderer>().bounds();
    ExpectNear(none.center, {4, 5, 6});
    ExpectNear(none.extents, {0, 0, 0});
}

TEST(RenderComponentsTest, SceneSettingsAreMadeOnceWhenAskedFor) {
    SceneWorld s;
    // Find only looks and must come first here, since Of creates the object when there is none.
    EXPECT_EQ(RenderSettings::Find(s.world), nullptr);
    RenderSettings& settings = RenderSettings::Of(s.world);
    EXPECT_EQ(&RenderSettings::Of(s.world), &settings);
    EXPECT_EQ(RenderSettings::Find(s.world), &settings);
    EXPECT_EQ(settings.object().name, "RenderSettings");
}

// A model is read once and shares its meshes and materials between every copy built from it.
TEST(RenderComponentsTest, AModelIsBuiltAsNamedObjectsThatShareItsMeshes) {
    AssetFolder folder;
    folder.AddTrialWheel();
    SceneWorld s;
    Assets& assets = s.world.AddSystem<Assets>(folder.path());
    // Sets up the render asset types, so it comes before the first Load of a ModelAsset.
    RegisterRenderAssets(assets);
    auto model = assets.Load<ModelAsset>("models/Wheel");
    // The second request gets the very same object, compared by pointer, and not an equal one read
    // again.
    EXPECT_EQ(assets.Load<ModelAsset>("models/Wheel"), model);
    EXPECT_EQ(assets.TryLoad<ModelAsset>("models/Missing"), nullptr);

    Object& car = s.world.CreateObject("Car");
    Object& first = InstantiateModel(s.world, *model, &car);
    Object& second = InstantiateModel(s.world, *model);
    EXPECT_EQ(first.name, "Wheel");
    EXPECT_EQ(first.transform.parent(), &car.transform);
    EXPECT_EQ(second.transform.parent(), nullptr);

    for (std::string name : {"Tyre", "Rim", "Hub", "Bolt_1", "Bolt_5"}) {
        SCOPED_TRACE(name);
        Transform* a = first.transform.Find(name);
        Transform* b = second.transform.Find(name);
        ASSERT_TRUE(a && b);
        // The iterator is dereferenced unchecked, which relies on the name being in the model. The
        // objects found above were built from its nodes.
        const ModelNode& node = *std::find_if(model->nodes().begin(), model->nodes().end(),
                                              [&](const ModelNode& n) { return n.name == name; });
        ExpectNear(a->localPosition(), node.translation, 1e-6f);
        EXPECT_NEAR(std::abs(glm::dot(a->localRotation(), node.rotation)), 1, 1e-6f);
        auto* filter = a->object().GetComponent<MeshFilter>();
        auto* renderer = a->object().GetComponent<MeshRenderer>();
        ASSERT_TRUE(filter && renderer && filter->mesh);
        // Equal pointers, so the two copies share one mesh and hold no duplicates of the data.
        EXPECT_EQ(filter->mesh, b->object().GetComponent<MeshFilter>()->mesh);
        EXPECT_EQ(renderer->materials, b->object().GetComponent<MeshRenderer>()->materials);
        // Each sub-mesh needs a material slot of its own.
        EXPECT_EQ(renderer->materials.size(), filter->mesh->SubMeshCount());
    }
    // Sharing also holds within one copy: bolts that are separate nodes use a single mesh.
    EXPECT_EQ(first.transform.Find("Bolt_1")->object().GetComponent<MeshFilter>()->mesh,
              first.transform.Find("Bolt_2")->object().GetComponent<MeshFilter>()->mesh);
    EXPECT_EQ(first.transform.Find("Tyre")->object().GetComponent<MeshRenderer>()->material()->name,
              "Rubber");
    EXPECT_EQ(first.GetComponent<MeshFilter>(), nullptr) << "the root node has no mesh";
}

}  // namespace
}  // namespace engine
