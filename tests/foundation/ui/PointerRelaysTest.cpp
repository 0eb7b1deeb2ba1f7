// Pointer relays driven by a finger through the UI's event system.
#include "UiServices.h"
#include "foundation/ui/PointerRelays.h"

#include <gmock/gmock.h>

namespace fui {
namespace {

using Phase = DraggHandler::DragPhase;
using ::testing::ElementsAre;

// Drives the pointer relays with a simulated finger and checks what their listeners receive. A
// press, a move or a release each runs one whole frame, so events reach the components through the
// UI system and not by direct calls. Elements are found by where they lie on the shared canvas, so
// the screen points decide which one is hit. Sounds are counted from the log lines of a sound
// service that has no clips.
class PointerRelaysTest : public UiServices {
protected:
    void SetUp() override { StartServices(); }
};

TEST_F(PointerRelaysTest, ADragRelaysItsPhasesInOrderAndClicksAtTheEnd) {
    engine::Object& slider = Element("Slider", *canvas, {540, 960}, {600, 200});
    auto& relay = slider.AddComponent<DraggHandler>();
    std::vector<Phase> phases;
    std::vector<int> clicksAtPhase;
    relay.onDrag.AddListener([&](const engine::PointerEventData&, Phase phase) {
        phases.push_back(phase);
        // Played clears the log on each call, so every entry counts only the clicks since the
        // previous phase.
        clicksAtPhase.push_back(Played("click"));
    });

    Press({400, 960});
    MoveTo({430, 960});
    MoveTo({460, 970});
    Release({460, 970});
    EXPECT_THAT(phases, ElementsAre(Phase::Initialize, Phase::Begin, Phase::Drag, Phase::Drag, Phase::End));
    EXPECT_THAT(clicksAtPhase, ElementsAre(0, 0, 0, 0, 1)) << "the sound comes just before the end";

    phases.clear();
    relay.disableHandler = true;
    Press({400, 960});
    MoveTo({450, 960});
    Release({450, 960});
    EXPECT_TRUE(phases.empty());
    // The End phase already emptied the log, so this covers the disabled drag alone.
    EXPECT_EQ(Played("click"), 0);
}

TEST_F(PointerRelaysTest, ClicksAndDropsAreRelayedUnlessDisabled) {
    engine::Object& tile = Element("Tile", *canvas, {300, 500});
    auto& click = tile.AddComponent<ClickHandler>();
    int clicks = 0;
    click.onClick.AddListener([&](const engine::PointerEventData& e) {
        EXPECT_EQ(e.position, engine::Vec2(300, 500));
        ++clicks;
    });
    Tap({300, 500});
    EXPECT_EQ(clicks, 1);
    click.disableHandler = true;
    Tap({300, 500});
    EXPECT_EQ(clicks, 1);

    // A card dragged onto a slot: the card lets hits through while it moves, so the slot takes the drop.
    engine::Object& slot = Element("Slot", *canvas, {800, 500});
    auto& drop = slot.AddComponent<DropHandler>();
    int drops = 0;
    drop.onDrop.AddListener([&](const engine::PointerEventData& e) {
        EXPECT_EQ(e.pointerDrag->name, "Card");
        ++drops;
    });
    engine::Object& card = Element("Card", *canvas, {300, 1200}, {100, 100});
    card.AddComponent<engine::CanvasGroup>();
    card.AddComponent<Draggable>();
    Press({300, 1200});
    MoveTo({550, 850});
    MoveTo({800, 500});
    Release({800, 500});
    EXPECT_EQ(drops, 1);
    // Hits are let through only during the drag. If they stayed off, the card could not be picked
    // up again below.
    EXPECT_TRUE(card.GetComponent<engine::CanvasGroup>()->blocksRaycasts);

    drop.disableHandler = true;
    // The card now lies centred on the slot and above it, so this press grabs the card again.
    Press({800, 500});
    MoveTo({700, 400});
    MoveTo({800, 500});
    Release({800, 500});
    EXPECT_EQ(drops, 1);
}

TEST_F(PointerRelaysTest, ADraggableMovesByExactlyThePointerDeltaAndComesToTheTop) {
    engine::Object& card = Element("Card", *canvas, {300, 600});
    engine::Object& other = Element("Other", *canvas, {900, 600});
    card.transform.SetPosition({300, 600, 4});
    card.AddComponent<Draggable>();  // no canvas group: it still moves
    // The later element starts on top, which gives the opposite check after the drag its meaning.
    ASSERT_LT(card.transform.GetSiblingIndex(), other.transform.GetSiblingIndex());

    Press({310, 610});
    MoveTo({322, 605});
    // The pointer moved by (12, -5), so 300 becomes 312 and 600 becomes 595. The grab point 10
    // units off centre is kept, and z stays 4.
    EXPECT_EQ(card.transform.position(), engine::Vec3(312, 595, 4));
    EXPECT_GT(card.transform.GetSiblingIndex(), other.transform.GetSiblingIndex());
    MoveTo({330, 600});
    Release({330, 600});
    EXPECT_EQ(card.transform.position(), engine::Vec3(320, 590, 4));
}

}  // namespace
}  // namespace fui
