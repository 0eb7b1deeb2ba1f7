// Search by type: active objects only, in creation order, never a destroyed component, and right
// after any add or destroy, however the world keeps its lists between searches.
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class Shouter {
public:
    virtual ~Shouter() = default;
    virtual std::string Shout() const = 0;
};

class Tagged : public ComponentOf<Tagged> {
public:
    std::string label;
};

class LoudTagged final : public ComponentOf<LoudTagged, Tagged>, public Shouter {
public:
    std::string Shout() const override { return label + "!"; }
};

class Other final : public ComponentOf<Other> {};

/// Adds a tagged object and searches in the same update, as a spawner that counts its kind would.
class Spawner final : public ComponentOf<Spawner> {
public:
    std::vector<size_t> seen;

protected:
    void Update() override {
        World().CreateObject("spawned").AddComponent<Tagged>().label = "spawned";
        seen.push_back(World().FindObjectsOfType<Tagged>().size());
    }
};

template <class T>
std::vector<std::string> Labels(const World& world) {
    std::vector<std::string> out;
    for (auto* t : world.FindObjectsOfType<T>()) {
        out.push_back(t->label);
    }
    return out;
}

std::vector<std::string> Shouts(const World& world) {
    std::vector<std::string> out;
    for (auto* s : world.FindObjectsOfType<Shouter>()) {
        out.push_back(s->Shout());
    }
    return out;
}

class SearchTest : public ::testing::Test {
protected:
    template <class T = Tagged>
    T& Make(const std::string& label, Object* parent = nullptr) {
        auto& t = world.CreateObject(label, parent).AddComponent<T>();
        t.label = label;
        return t;
    }
    ManualClock clock;
    World world{&clock};
};

TEST_F(SearchTest, FollowsAddsActivationAndDestructionInCreationOrder) {
    Make("a");
    auto& b = Make<LoudTagged>("b");
    EXPECT_EQ(Labels<Tagged>(world), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Shouts(world), (std::vector<std::string>{"b!"}));
    EXPECT_EQ(world.FindObjectOfType<Other>(), nullptr);

    // Added after the lists were first read: found at once, in their place.
    auto& c = Make("c");
    world.CreateObject("o").AddComponent<Other>();
    Make<LoudTagged>("d", &c.object());
    EXPECT_EQ(Labels<Tagged>(world), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Labels<LoudTagged>(world), (std::vector<std::string>{"b", "d"}));
    EXPECT_NE(world.FindObjectOfType<Other>(), nullptr);

    // An inactive parent hides its children; activating shows them again.
    c.object().SetActive(false);
    EXPECT_EQ(Labels<Tagged>(world), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Shouts(world), (std::vector<std::string>{"b!"}));
    c.object().SetActive(true);
    EXPECT_EQ(world.FindObjectOfType<LoudTagged>()->label, "b");

    // Destroyed at the end of the frame, or at once; a slot reused by another type is not the old one.
    world.Destroy(b.object());
    EXPECT_EQ(world.FindObjectOfType<LoudTagged>()->label, "b");
    world.Step(0.016f);
    EXPECT_EQ(world.FindObjectOfType<LoudTagged>()->label, "d");
    world.DestroyImmediate(c.object());
    world.CreateObject("reuses a slot").AddComponent<Other>();
    EXPECT_EQ(world.FindObjectOfType<LoudTagged>(), nullptr);
    EXPECT_TRUE(Shouts(world).empty());
    EXPECT_EQ(Labels<Tagged>(world), (std::vector<std::string>{"a"}));
    EXPECT_EQ(world.FindObjectsOfType<Other>().size(), 2u);

    // A component removed on its own leaves its object searchable for the others.
    Object& both = world.CreateObject("both");
    auto& gone = both.AddComponent<Tagged>();
    both.AddComponent<Other>();
    world.Destroy(gone);
    world.Step(0.016f);
    EXPECT_EQ(Labels<Tagged>(world), (std::vector<std::string>{"a"}));
    EXPECT_EQ(world.FindObjectsOfType<Other>().size(), 3u);
    EXPECT_EQ(both.GetComponent<Tagged>(), nullptr);
}

TEST_F(SearchTest, SeesWhatAnUpdateAddsWhileTheFrameRuns) {
    Make("first");
    auto& spawner = world.CreateObject("spawner").AddComponent<Spawner>();
    world.Step(0.016f);
    world.Step(0.016f);
    EXPECT_EQ(spawner.seen, (std::vector<size_t>{2, 3}));
}

TEST_F(SearchTest, EachWorldSearchesOnlyItsOwnObjects) {
    Make("here");
    EXPECT_EQ(Labels<Tagged>(world), (std::vector<std::string>{"here"}));
    {
        World other{&clock};
        other.CreateObject("there").AddComponent<Tagged>().label = "there";
        EXPECT_EQ(Labels<Tagged>(other), (std::vector<std::string>{"there"}));
    }
    Make("again");
    EXPECT_EQ(Labels<Tagged>(world), (std::vector<std::string>{"here", "again"}));
}

TEST_F(SearchTest, AnObjectsLookupTellsAFinalTypeFromItsBase) {
    Object& o = world.CreateObject("o");
    auto& base = o.AddComponent<Tagged>();
    auto& loud = o.AddComponent<LoudTagged>();
    EXPECT_EQ(o.GetComponent<Tagged>(), &base);
    EXPECT_EQ(o.GetComponent<LoudTagged>(), &loud);
    EXPECT_EQ(o.GetComponents<Tagged>().size(), 2u);
    EXPECT_EQ(o.GetComponents<LoudTagged>(), (std::vector<LoudTagged*>{&loud}));
    EXPECT_EQ(o.GetComponent<Other>(), nullptr);
    Object& child = world.CreateObject("child", &o);
    EXPECT_EQ(child.GetComponentInParent<LoudTagged>(), &loud);
}

}  // namespace
}  // namespace engine
