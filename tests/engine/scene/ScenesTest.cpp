// Scene loading, templates, cloning and search.
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Builds small scenes from registered functions, then loads, unloads, clones and searches them,
// telling objects apart by name or by the value in their Marker. A Marker also holds a handle to
// another object, which it passes through the CloneMap when cloned; otherwise the copy would go on
// pointing into the original. Each load or unload is followed by a Step before its result is
// checked.
class Marker : public ComponentOf<Marker> {
public:
    int value = 0;
    Handle<Object> target;
    void RemapReferences(const CloneMap& map) override { map.Remap(target); }
};

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.scenes.Register("A", [](World& w) { w.CreateObject("a").AddComponent<Marker>().value = 1; });
        world.scenes.Register("B", [](World& w) { w.CreateObject("b").AddComponent<Marker>().value = 2; });
    }
    ManualClock clock;
    World world{&clock};
};

TEST_F(ScenesTest, SingleLoadsReplaceEverythingButPersistentObjects) {
    Object& keep = world.CreateObject("Globals");
    // Exempts the object from the two single loads below, each of which clears out what the scene
    // before it left.
    world.DontDestroyOnLoad(keep);
    std::vector<std::string> loaded;
    world.sceneLoaded.AddListener([&](Scene& s, LoadMode) { loaded.push_back(s.name()); });
    world.LoadScene("A");
    world.Step(0.016f);
    EXPECT_NE(world.Find("a"), nullptr);
    world.LoadScene("B");
    world.Step(0.016f);
    EXPECT_EQ(world.Find("a"), nullptr);
    EXPECT_NE(world.Find("b"), nullptr);
    EXPECT_NE(world.Find("Globals"), nullptr);
    EXPECT_EQ(world.ActiveScene().name(), "B");
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
}

TEST_F(ScenesTest, BackgroundLoadsHoldActivationUntilAllowed) {
    world.LoadScene("A");
    world.Step(0.016f);
    auto op = world.LoadSceneAsync("B", LoadMode::Additive);
    // Must be set before the next Step, or the load could finish and activate first.
    op->allowSceneActivation = false;
    bool completed = false;
    op->completed.AddListener([&](AsyncOperation&) { completed = true; });
    for (int i = 0; i < 10; ++i) {
        world.Step(0.016f);
    }
    // A held load stops at 0.9 and is not done, however many steps pass; the scene's objects
    // cannot be found until activation is allowed.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(world.Find("b"), nullptr);
    op->allowSceneActivation = true;
    world.Step(0.016f);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    // The additive load left scene A in place beside B.
    EXPECT_NE(world.Find("a"), nullptr);
    EXPECT_NE(world.Find("b"), nullptr);

    auto unload = world.UnloadSceneAsync("A");
    world.Step(0.016f);
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(world.Find("a"), nullptr);
}

TEST_F(ScenesTest, CloningCopiesTheSubtreeAndRemapsInnerReferences) {
    Object& root = world.CreateObject("Studio");
    Object& cam = world.CreateObject("Cam", &root);
    cam.transform.SetLocalPosition({1, 2, 3});
    auto& m = root.AddComponent<Marker>();
    m.value = 5;
    m.target = cam.handle();
    Object& outside = world.CreateObject("Outside");
    auto& m2 = cam.AddComponent<Marker>();
    // The two markers cover both cases: the root's target lies inside the cloned subtree, this one
    // outside it.
    m2.target = outside.handle();

    Object& copy = world.Instantiate(root);
    auto* cm = copy.GetComponent<Marker>();
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->value, 5);
    Object& copiedCam = copy.transform.GetChild(0).object();
    // The inner reference now leads to the copied Cam, while the outer one below still leads to
    // the same Outside object.
    EXPECT_EQ(cm->target.Get(), &copiedCam);
    EXPECT_EQ(copiedCam.GetComponent<Marker>()->target.Get(), &outside);
    EXPECT_EQ(copiedCam.transform.localPosition(), Vec3(1, 2, 3));
}

TEST_F(ScenesTest, SearchSeesActiveObjectsOnly) {
    Object& a = world.CreateObject("X");
    a.AddComponent<Marker>().value = 1;
    Object& b = world.CreateObject("X");
    b.AddComponent<Marker>().value = 2;
    a.SetActive(false);
    // Both objects are named X and the inactive one was created first, so finding the second shows
    // that the first was skipped, not merely outranked.
    EXPECT_EQ(world.Find("X"), &b);
    EXPECT_EQ(world.FindObjectOfType<Marker>()->value, 2);
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
    b.SetActive(false);
    EXPECT_EQ(world.Find("X"), nullptr);
}

TEST_F(ScenesTest, TemplatesBuildWholeBeforeWaking) {
    // The builder returns the root of what it made; Instantiate hands that object back, placed
    // under the given parent with its children attached.
    world.templates.Register("Popup", [](World& w) -> Object& {
        Object& root = w.CreateObject("Popup");
        w.CreateObject("Frame", &root);
        return root;
    });
    Object& parent = world.CreateObject("Canvas");
    Object& popup = world.Instantiate("Popup", &parent);
    EXPECT_EQ(popup.transform.parent(), &parent.transform);
    EXPECT_NE(popup.transform.Find("Frame"), nullptr);
    // An unregistered name throws instead of giving back an empty object.
    EXPECT_THROW(world.Instantiate("Missing"), std::runtime_error);
}

}  // namespace
}  // namespace engine
