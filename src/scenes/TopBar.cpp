// The top bar of the main screens: the player's level, money and energy.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Screen.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"

namespace scenes::screen {

using namespace engine;
using ui::At;

void TopBar(Object& canvas) {
    Image& bar = ui::Picture(canvas, "TopBar", At({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTopBarHeight}), {},
                             0, theme::kGroundTop);
    ui::Label(bar.object(), "MoneyText", At({0, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {40, 0}, {-60, 90}), "", 48,
              theme::kMoney);
    ui::Label(bar.object(), "EnergyText", At({0.5f, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {-60, 90}), "", 48,
              theme::kEnergy, HorizontalAlign::Right);
}

}  // namespace scenes::screen
