// The descendant registry of BrennObject, its cached getters, and the small display components.
#include "UiWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Text.h"
#include "foundation/core/BrennObject.h"
#include "foundation/core/UIElement.h"
#include "foundation/ui/DisplayComponents.h"
#include "foundation/ui/Sprites.h"

#include <gmock/gmock.h>

namespace fui {
namespace {

class BrennObjectTest : public UiWorld {
protected:
    engine::Object& Child(const std::string& name, engine::Object& parent) {
        return world.CreateObject(name, &parent);
    }
    // Members are initialised in the order they are declared: the window needs the canvas of the
    // base class, and the component needs the window. Swapping these two lines would use the
    // window before it exists.
    engine::Object& window = world.CreateObject("Window", canvas);
    BrennObject& brenn = window.AddComponent<BrennObject>();
};

TEST_F(BrennObjectTest, TheRegistryListsEveryDescendantLastNameWinsAndGivesEachABrennObject) {
    engine::Object& a = Child("A", window);
    engine::Object& labelA = Child("Label", a);
    engine::Object& b = Child("B", window);
    engine::Object& labelB = Child("Label", b);
    // Added before children() is first called, so the scan meets an existing component. A
    // UIElement counts as a BrennObject, and no second one may be put beside it.
    auto& own = b.AddComponent<UIElement>();

    // The tree is Window over A and B, each with its own Label: four descendants but three names,
    // so the Label below B replaces the one below A.
    auto& registry = brenn.children();
    EXPECT_EQ(registry.size(), 3u) << "A, B and Label; the root is not listed";
    EXPECT_FALSE(registry.Contains("Window"));
    EXPECT_EQ(&registry["Label"].object(), &labelB);
    EXPECT_EQ(&registry["B"], &own) << "a BrennObject already there is the entry";
    // labelA is checked too: it lost its place in the registry to labelB but still received its
    // component.
    for (engine::Object* o : {&a, &labelA, &b, &labelB}) {
        EXPECT_EQ(o->GetComponents<BrennObject>().size(), 1u) << o->name;
    }
    // The two lookups differ on a miss: indexing throws, while Find() answers null.
    EXPECT_THROW(registry["Missing"], std::out_of_range);
    EXPECT_EQ(registry.Find("Missing"), nullptr);
}

TEST_F(BrennObjectTest, TheRegistryIsKeptUntilARescanWhichAddsAndKeepsDestroyedEntries) {
    engine::Object& a = Child("A", window);
    engine::Object& gone = Child("Gone", window);
    auto& registry = brenn.children();

    engine::Object& late = Child("Late", a);
    // This second "A" sits below Late, so the rescan meets it after the first one and the name
    // moves over to it.
    Child("A", late);  // a later match of a name already listed
    EXPECT_FALSE(registry.Contains("Late"));
    // Destroyed at once rather than at the end of a frame, so the object is already dead when the
    // rescan runs.
    world.DestroyImmediate(gone);
    registry.Update();
    EXPECT_EQ(&registry["Late"].object(), &late);
    EXPECT_NE(&registry["A"].object(), &a);
    // The name outlives its object. Contains() looks only at the name, Find() reads the dead entry
    // as null, and indexing throws a stale handle error rather than the out_of_range of an unknown
    // name.
    EXPECT_TRUE(registry.Contains("Gone"));
    EXPECT_EQ(registry.Find("Gone"), nullptr);
    EXPECT_THROW(registry["Gone"], engine::StaleHandleError);
    EXPECT_EQ(&brenn.children(), &registry) << "built once";
}

TEST_F(BrennObjectTest, GettersKeepWhatTheyFoundUntilItIsDestroyed) {
    EXPECT_EQ(brenn.textMesh(), nullptr);
    auto& text = window.AddComponent<engine::Text>();
    // The null answer above was not cached; otherwise the text added since would stay hidden.
    EXPECT_EQ(brenn.textMesh(), &text) << "an empty answer is asked again";
    EXPECT_EQ(brenn.rectTransform(), window.GetComponent<engine::RectTransform>());
    EXPECT_EQ(brenn.rect().width, brenn.rectTransform()->rect().width);
    EXPECT_EQ(brenn.canvasGroup(), nullptr);

    // This removal is deferred, so a frame has to pass before the getter can notice that the text
    // it kept is gone.
    world.Destroy(text);
    Frames(1);
    auto& image = window.AddComponent<engine::Image>();
    EXPECT_EQ(brenn.textMesh(), nullptr);
    EXPECT_EQ(brenn.image(), &image);
    auto& scaler = window.AddComponent<SpritesCollection>();
    EXPECT_EQ(brenn.spritesCollection(), &scaler);
}

TEST_F(BrennObjectTest, BrennChildLookupsAddTheComponentAndMissReadAsNone) {
    engine::Object& frame = Child("Frame", window);
    engine::Object& label = Child("Label", frame);
    engine::RectTransform::Of(label).SetSizeDelta({120, 40});

    // Label is a grandchild, so the search goes deeper than direct children. It had no BrennObject
    // before; the lookup adds one.
    BrennObject* found = brenn.GetBrennChild("Label");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(&found->object(), &label);
    EXPECT_EQ(brenn.GetBrennChild("Nobody"), nullptr);
    // The search covers only what is below the starting object, so the label does not find itself.
    EXPECT_EQ(BrennBehavior::GetBrennChild("Label", found), nullptr) << "nothing below the label";
    EXPECT_EQ(&BrennBehavior::GetBrennChild("Label", &frame)->object(), &label);
    EXPECT_EQ(BrennBehavior::GetSize(label), engine::Vec3(120, 40, 0));
    // With neither a rectangle nor a mesh to measure, the size is zero and not an error.
    EXPECT_EQ(BrennBehavior::GetSize(world.CreateObject("Plain")), engine::Vec3(0));
    engine::Object& bolt = world.CreateObject("Bolt");
    engine::MeshData shape;
    // The corners span -1 to 1, -2 to 2 and -3 to 3, a box of 2 x 4 x 6. The local scale of 0.5
    // halves that to the expected 1 x 2 x 3.
    shape.positions = {{-1, -2, -3}, {1, 2, 3}, {1, -2, 3}};
    shape.indices = {0, 1, 2};
    bolt.AddComponent<engine::MeshFilter>().SetMesh(shape);
    bolt.AddComponent<engine::MeshRenderer>();
    bolt.transform.SetLocalScale({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(BrennBehavior::GetSize(bolt.transform), engine::Vec3(1, 2, 3));
    EXPECT_EQ(brenn.brennObject(), &brenn);
}

TEST_F(BrennObjectTest, SpritesAreFoundByNameOrPosition) {
    auto& collection = window.AddComponent<SpritesCollection>();
    auto sprite = [](const char* name) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = name;
        return s;
    };
    collection.sprites = {sprite("gauge-low"), sprite("gauge-high")};
    // Compares shared pointers, so the very sprite in the list must come back and not an equal
    // copy.
    EXPECT_EQ(collection.GetSprite("gauge-high"), collection.sprites[1]);
    EXPECT_EQ(collection.GetSprite("gauge-mid"), nullptr);
    EXPECT_EQ(collection.GetSprite(1), collection.sprites[1]);
    // Two sprites give the positions 0 and 1; the first one past the end reads as null.
    EXPECT_EQ(collection.GetSprite(2), nullptr);
}

TEST_F(BrennObjectTest, DisplayComponents) {
    engine::Object& front = Child("Front", window);
    engine::Object& back = Child("Back", window);
    auto& flip = window.AddComponent<FlipImages>();
    flip.frontImage = &front;
    flip.backImage = &back;
    // Both images start active; the first frame is what hides the back one.
    Frames(1);
    EXPECT_TRUE(front.activeSelf());
    EXPECT_FALSE(back.activeSelf());
    flip.changeImage();
    EXPECT_FALSE(front.activeSelf());
    EXPECT_TRUE(back.activeSelf());

    // A 100 x 200 backdrop on the 1080 x 1920 canvas.
    engine::Object& backdrop = Child("Backdrop", window);
    engine::RectTransform::Of(backdrop).SetSizeDelta({100, 200});
    backdrop.transform.SetLocalScale({1, 1, 5});
    backdrop.AddComponent<ImageScaler>();
    Frames(1);
    // The width needs 1080 / 100 = 10.8 and the height 1920 / 200 = 9.6. Each axis is scaled on
    // its own, so the picture may stretch, and the depth scale of 5 is left alone.
    EXPECT_EQ(backdrop.transform.localScale(), engine::Vec3(10.8f, 9.6f, 5));

    auto& element = window.AddComponent<UIElement>();
    // Called on the component, but it switches off the whole object that carries it.
    element.SetActive(false);
    EXPECT_FALSE(window.activeSelf());
}

}  // namespace
}  // namespace fui
