// Pointer events through the EventSystem: hits, enter and exit, clicks, drags and drops, buttons.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

namespace engine::test {
namespace {

// Shared by the recorder, card and slot classes, so that one list holds the order of events across
// objects. It outlives each test and has to be emptied in SetUp.
std::vector<std::string> journal;

class Recorder final : public ComponentOf<Recorder>,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
public:
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }

private:
    // Writes entries such as "A.enter". Tests compare whole lists, so an extra, missing or
    // reordered event fails them.
    void Note(const char* what) { journal.push_back(object().name + "." + what); }
};

/// Follows the finger and lets hits pass through it while dragged, so the target below can take the drop.
class Card final : public ComponentOf<Card>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    void OnBeginDrag(const PointerEventData&) override {
        // The group is used without a null check, so a card needs a CanvasGroup on the same object
        // before it is dragged.
        object().GetComponent<CanvasGroup>()->blocksRaycasts = false;
    }
    void OnDrag(const PointerEventData& e) override {
        // Only movements are added, never the pointer's position, so the card keeps the offset at
        // which it was grabbed.
        transform().SetPosition(transform().position() + Vec3(e.delta, 0));
    }
    void OnEndDrag(const PointerEventData&) override {
        journal.push_back("end drag");
        // Restores blocking, so the card can be hit and picked up again after the drag.
        object().GetComponent<CanvasGroup>()->blocksRaycasts = true;
    }
};

class Slot final : public ComponentOf<Slot>, public IDropHandler {
public:
    void OnDrop(const PointerEventData& e) override {
        // Reads the dragged object's name straight from the event, so pointerDrag must still be
        // set when the drop is delivered.
        journal.push_back(object().name + " got " + e.pointerDrag->name);
    }
};

class PointerEventsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        journal.clear();
        canvas = &MakeCanvas();
    }
    // Takes the centre in screen coordinates and subtracts (540, 960), the middle of the canvas.
    // That is right only under a parent centred on the same point; under any other parent the
    // element is shifted by the parent's own offset.
    Object& At(const std::string& name, Object& parent, Vec2 centre, Vec2 size = {144, 144}) {
        return Element(name, parent, {.anchoredPosition = centre - Vec2(540, 960), .sizeDelta = size});
    }
    Button& MakeButton(const std::string& name, Object& parent, Vec2 centre, int* clicks) {
        auto& b = At(name, parent, centre).AddComponent<Button>();
        // The listener keeps the pointer, not the number, so the caller's counter must live as
        // long as the button can be clicked.
        b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    Object* canvas = nullptr;
};

TEST_F(PointerEventsTest, EnterAndExitFollowTheFingerAndClicksNeedTheSameObject) {
    Object& panel = At("P", *canvas, {540, 960}, {600, 600});
    panel.AddComponent<Recorder>();
    At("A", panel, {400, 960}).AddComponent<Recorder>();
    At("B", panel, {700, 960}).AddComponent<Recorder>();

    // A spans x from 328 to 472 and B from 628 to 772, both inside P. The finger therefore changes
    // child without ever leaving the parent.
    Press({400, 960});
    MoveTo({700, 960});
    Release({700, 960});
    // Enter and exit run from the child to its parent, and P gets no exit between A and B. The
    // release goes to A, which took the press, and there is no click because the finger is over B
    // by then.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter", "P.enter", "A.down", "A.exit", "B.enter", "A.up",
                                                 "B.exit", "P.exit"}));
    journal.clear();
    Tap({700, 960});
    EXPECT_EQ(journal, (std::vector<std::string>{"B.enter", "P.enter", "B.down", "B.up", "B.click", "B.exit",
                                                 "P.exit"}));
}

TEST_F(PointerEventsTest, HitsPassThroughGroupsThatDoNotBlockAndHigherCanvasesComeFirst) {
    int clicks = 0;
    MakeButton("Buy", *canvas, {540, 960}, &clicks);
    // Added after the button and as large as the canvas, so it covers the button everywhere.
    Object& veil = At("Veil", *canvas, {540, 960}, {1080, 1920});
    auto& group = veil.AddComponent<CanvasGroup>();
    // Only 20 units wide around (540, 960). Taps at y = 900 miss it but still hit the button,
    // which reaches down to 888.
    Object& badge = At("Badge", veil, {540, 960}, {20, 20});

    Tap({540, 900});
    EXPECT_EQ(clicks, 0);  // the veil is on top
    // The setting covers the veil and the elements below it in the hierarchy, so the tap now
    // reaches the button.
    group.blocksRaycasts = false;
    Tap({540, 900});
    EXPECT_EQ(clicks, 1);
    // A child that starts its own group afresh blocks again.
    auto& own = badge.AddComponent<CanvasGroup>();
    own.ignoreParentGroups = true;
    // Aimed at the badge this time. It takes the hit in spite of its parent's setting, and the
    // count stays at 1.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    // The window reaches down to y = 560, so it covers the tap point from a canvas that is hit
    // before the first one. Once the popup is inactive, the same tap reaches the button again.
    Object& popup = MakeCanvas("Popup", 5);
    At("Window", popup, {540, 960}, {800, 800});
    Tap({540, 900});
    EXPECT_EQ(clicks, 1);
    popup.SetActive(false);
    Tap({540, 900});
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerEventsTest, AButtonShowsPressedWhileHeldAndClicksOnlyWhenUsable) {
    int clicks = 0;
    Button& button = MakeButton("Sell", *canvas, {540, 960}, &clicks);
    auto& image = *button.object().GetComponent<Image>();
    Frame();
    EXPECT_EQ(image.tint(), button.colors.normal);

    Press({540, 960});
    EXPECT_EQ(button.state(), Button::State::Pressed);
    EXPECT_EQ(image.tint(), button.colors.pressed);
    // Leaving the button while holding shows it released but does not cancel the press. Coming
    // back presses it again, and a release at another point of the same button still counts as a
    // click.
    MoveTo({100, 100});
    EXPECT_EQ(button.state(), Button::State::Normal);
    MoveTo({560, 950});
    EXPECT_EQ(button.state(), Button::State::Pressed);
    Release({560, 950});
    EXPECT_EQ(button.state(), Button::State::Normal);
    EXPECT_EQ(clicks, 1);

    Press({540, 960});
    // A release outside the button gives no click, even though the press began on it.
    Release({100, 100});
    EXPECT_EQ(clicks, 1);

    // The group sits on the canvas, not on the button, so this checks that the setting is passed
    // down. A frame runs before the disabled tint is read.
    canvas->AddComponent<CanvasGroup>().interactable = false;
    Frame();
    EXPECT_EQ(image.tint(), button.colors.disabled);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, ASpriteSwapButtonShowsItsPressedSpriteAndReturnsToTheCurrentOne) {
    int clicks = 0;
    Button& button = MakeButton("Tab", *canvas, {540, 960}, &clicks);
    auto& image = *button.object().GetComponent<Image>();
    // These sprites carry nothing but a name, which is all the checks compare.
    auto sprite = [](const char* name) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        return s;
    };
    button.transition = Button::Transition::SpriteSwap;
    // Only the pressed sprite is assigned. The resting one is whatever the image shows when the
    // press begins.
    button.sprites.pressed = sprite("pressed");
    image.SetSprite(sprite("normal"));
    Press({540, 960});
    EXPECT_EQ(image.sprite()->name, "pressed");
    Release({540, 960});
    EXPECT_EQ(image.sprite()->name, "normal");
    // Game code may change the resting sprite; the next press comes back to that one.
    image.SetSprite(sprite("selected"));
    Tap({540, 960});
    // Fails if the button kept "normal" from the first press instead of reading the sprite again
    // at the second.
    EXPECT_EQ(image.sprite()->name, "selected");
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerEventsTest, ACopiedButtonWorksOnItsOwnImageInItsNewPlace) {
    int clicks = 0;
    Button& source = MakeButton("Offer", *canvas, {300, 300}, &clicks);
    Object& list = At("List", *canvas, {540, 1400}, {600, 600});
    Object& copy = world.Instantiate(source.object(), &list);
    // Centres the copy on its new parent, at (540, 1400) on screen, well away from the source at
    // (300, 300).
    copy.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    auto& copied = *copy.GetComponent<Button>();
    // The reference inside the button must point to the copy's own image. Otherwise pressing the
    // copy would tint the source.
    EXPECT_EQ(copied.targetGraphic.Get(), copy.GetComponent<Image>());

    Press({540, 1400});
    EXPECT_EQ(copied.state(), Button::State::Pressed);
    EXPECT_EQ(source.state(), Button::State::Normal);
    EXPECT_EQ(copy.GetComponent<Image>()->tint(), copied.colors.pressed);
    EXPECT_EQ(source.object().GetComponent<Image>()->tint(), source.colors.normal);
    Release({540, 1400});
    // The listener was copied with its captured pointer, so a click on the copy raises the
    // source's counter.
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, ACardDraggedOntoASlotIsDroppedThere) {
    Object& slot = At("Slot", *canvas, {800, 400}, {200, 200});
    slot.AddComponent<Slot>();
    // Created after the slot, so it would lie on top at the drop point and take the hit itself if
    // it went on blocking.
    Object& card = At("Card", *canvas, {300, 1200}, {150, 150});
    card.AddComponent<CanvasGroup>();
    card.AddComponent<Card>();

    Drag({300, 1200}, {800, 400});
    // The drop is delivered before the end of the drag, while the card still lets hits through.
    EXPECT_EQ(journal, (std::vector<std::string>{"Slot got Card", "end drag"}));
    EXPECT_NEAR(glm::distance(Centre(card), Vec2(800, 400)), 0, 1e-3);
    EXPECT_TRUE(card.GetComponent<CanvasGroup>()->blocksRaycasts);
}

TEST_F(PointerEventsTest, AFailingHandlerIsReportedAndTheOthersStillRun) {
    struct Broken final : ComponentOf<Broken>, IPointerDownHandler {
        // Broken is added to the box before the recorder, so the recorder's "down" shows that the
        // exception did not stop the handlers after it.
        void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("broken"); }
    };
    Object& box = At("Box", *canvas, {540, 960});
    box.AddComponent<Broken>();
    box.AddComponent<Recorder>();
    Tap({540, 960});
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Box.enter", "Box.down", "Box.up", "Box.click", "Box.exit"}));
    // Stops the test here if the list is empty, because the next line reads its first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Canvas/Box"), std::string::npos);
    // Takes the expected error out of the list once it has been checked.
    errors.clear();
}

class ScrollViewTest : public PointerEventsTest {
protected:
    void SetUp() override {
        PointerEventsTest::SetUp();
        // The view covers y from 560 to 1360 and shows 800 of the content's 2000 units, which
        // leaves 1200 to scroll.
        Object& view = At("Scroll", *canvas, {540, 960}, {600, 800});
        scroll = &view.AddComponent<ScrollRect>();
        scroll->horizontal = false;
        view.AddComponent<RectMask2D>();
        Object& list =
            Element("Content", view,
                    {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 2000}});
        // The content hangs from the view's top edge by its own top, so its anchored y is the
        // distance scrolled: 0 at the top end and 1200 at the bottom end.
        scroll->content = list.GetComponent<RectTransform>();
        content = list.GetComponent<RectTransform>();
        // A row 160 units below the top of the list, at y = 1200 on screen.
        Object& row = Element("Row", list,
                              {.anchorMin = {0.5f, 1},
                               .anchorMax = {0.5f, 1},
                               .anchoredPosition = {0, -160},
                               .sizeDelta = {400, 144}});
        button = &row.AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    float ContentY() const { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollViewTest, ATapClicksTheButtonButADragScrollsTheViewInstead) {
    Tap({540, 1200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ContentY(), 0);

    Press({540, 1200});
    EXPECT_EQ(button->state(), Button::State::Pressed);
    // Ten moves of 30 pixels. The first one starts the drag and does not move the list, so it
    // follows the other nine: 9 * 30 = 270. The drag also takes the press away from the button, so
    // the release gives no click.
    for (int i = 1; i <= 10; ++i) {
        MoveTo({540, 1200 + 30.f * i});
    }
    EXPECT_EQ(button->state(), Button::State::Normal);
    // The view follows the finger from the moment the drag began, 30 pixels in.
    EXPECT_NEAR(ContentY(), 270, 1e-3);
    Release({540, 1500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, ARowScrolledOutOfTheViewCannotBeTapped) {
    // Moves the row from y = 1200 to 1700, outside the view but still on the 1920-pixel screen, so
    // it is the mask that must refuse the tap. At 100 its centre is at 1300, back inside.
    content->SetAnchoredPosition({0, 500});
    Vec2 row = Centre(button->object());
    ASSERT_GT(row.y, 1360);  // above the view's top edge, still on screen
    Tap(row);
    EXPECT_EQ(clicks, 0);
    content->SetAnchoredPosition({0, 100});
    Tap(Centre(button->object()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, AFlungListComesToRestWithinItsContent) {
    // A fast upward flick near the end: inertia carries it on and the end pulls it back.
    Press({540, 700});
    for (int i = 1; i <= 6; ++i) {
        MoveTo({540, 700 + 100.f * i});
    }
    Release({540, 1300});
    float released = ContentY();
    EXPECT_GT(scroll->velocity().y, 1000);
    Frames(10);
    EXPECT_GT(ContentY(), released);
    // Long enough for the fling to die out. The velocity must then be exactly zero and the
    // position between the two ends.
    Frames(600);
    EXPECT_EQ(scroll->velocity(), Vec2(0));
    EXPECT_GE(scroll->verticalNormalizedPosition(), 0);
    EXPECT_LE(scroll->verticalNormalizedPosition(), 1);

    // Flung hard past the bottom end it overshoots, springs back and stops exactly at the end.
    scroll->SetVelocity({0, 40000});
    float furthest = 0;
    // The overshoot lasts only some frames, so the furthest point is collected on the way. Reading
    // the position after the loop would show just the resting place.
    for (int i = 0; i < 300; ++i) {
        Frame();
        furthest = std::max(furthest, ContentY());
    }
    EXPECT_GT(furthest, 1200);
    EXPECT_NEAR(ContentY(), 1200, 1e-2);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
    EXPECT_EQ(scroll->velocity(), Vec2(0));

    // The list already rests at its bottom end, so the same push must not carry it past 1200 in
    // any frame.
    scroll->movementType = ScrollRect::Movement::Clamped;
    scroll->SetVelocity({0, 40000});
    for (int i = 0; i < 60; ++i) {
        Frame();
        ASSERT_LE(ContentY(), 1200 + 1e-3);
    }
}

TEST_F(ScrollViewTest, NormalisedPositionRunsFromTheBottomEndToTheTop) {
    std::vector<float> seen;
    scroll->onValueChanged.AddListener([&](Vec2 p) { seen.push_back(p.y); });
    Frame();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0.25f);
    // Normalised 1 is the top and 0 the bottom, so 0.25 leaves three quarters of the range
    // scrolled: 0.75 * 1200 = 900.
    EXPECT_FLOAT_EQ(ContentY(), 900);
    Frame();
    // The first frame, in which nothing moved, must add no entry, and the jump must add exactly
    // one.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 0.25f);
}

}  // namespace
}  // namespace engine::test
