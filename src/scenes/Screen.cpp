/*
 * Assembles the common frame of the main screens: a canvas with its ground, a body for the caller
 * to fill, the tabs and the top bar. A tap on a tab goes through its button to the global scene
 * loader, which opens the screen named in the tab's entry.
 */
#include "scenes/Screen.h"

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/core/Global.h"
#include "foundation/core/SceneLoader.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"

namespace scenes::screen {

using namespace engine;
using ui::At;

namespace {

/// Opens its tab's screen.
class TabButton final : public ComponentOf<TabButton> {
public:
    std::string scene;

    void Open() {
        if (G::O && G::O->SceneLoader) {
            G::O->SceneLoader->Load(scene);
        }
    }
};

void Tabs(Object& canvas, Tab current) {
    Image& bar = ui::Picture(canvas, "Tabs", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kTabsHeight}), {}, 0,
                             theme::kCard);
    struct Entry {
        Tab tab;
        const char* name;
        const char* icon;
        const char* scene;
    };
    const Entry entries[] = {{Tab::Search, "TabSearch", "ui/tab-search", "CarSearch"},
                             {Tab::Garage, "TabGarage", "ui/tab-garage", "YourCars"},
                             {Tab::Profile, "TabProfile", "ui/tab-profile", "Profile"}};
    // The Profile tab appears only if its scene is registered. Its third of the bar then stays
    // empty, since positions come from the entry's index.
    const bool hasProfile = canvas.World().scenes.Find("Profile") != nullptr;
    for (size_t k = 0; k < std::size(entries); ++k) {
        const Entry& e = entries[k];
        if (e.tab == Tab::Profile && !hasProfile) {
            continue;
        }
        // Centres each cell in its third: at a width of 1080 the centres are at 180, 540 and 900.
        const float x = (float(k) + 0.5f) / 3;
        Object& cell = ui::Element(bar.object(), e.name,
                                   At({x, 0.5f}, {x, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, kTabsHeight}));
        Image& hit = cell.AddComponent<Image>();
        // Fully transparent, this image only gives the button a graphic covering the whole cell.
        hit.SetColor(Color(1, 1, 1, 0));
        const Color tint = e.tab == current ? theme::kAccent : theme::kTextDim;
        ui::Picture(cell, "Icon", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96}), e.icon, 0,
                    tint)
            .raycastTarget = false;
        // The current tab gets no button, so tapping it cannot reload the screen.
        if (e.tab != current) {
            auto& button = cell.AddComponent<Button>();
            button.targetGraphic = Handle<Graphic>(&hit);
            auto& open = cell.AddComponent<TabButton>();
            open.scene = e.scene;
            button.onClick.AddListener(&open, &TabButton::Open);
        }
    }
}

}  // namespace

Frame Build(World& world, Tab current) {
    Object& canvas = ui::Canvas(world, "Canvas");
    ui::Picture(canvas, "Ground", ui::Fill(), {}, 0, theme::kGroundBottom);
    const float bottom = current == Tab::None ? 0 : kTabsHeight;
    // Stretches between the bars. At a height of 1920 with tabs, the body is 1920 - 360 = 1560
    // high and its centre moves up by 10, so it spans 190 to 1750. Without tabs it spans 0 to
    // 1750.
    Object& body = ui::Element(
        canvas, "Body",
        At({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (bottom - kTopBarHeight) / 2}, {0, -(kTopBarHeight + bottom)}));
    if (current != Tab::None) {
        Tabs(canvas, current);
    }
    TopBar(canvas);
    return {canvas, body};
}

}  // namespace scenes::screen
