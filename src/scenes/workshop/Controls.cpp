#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "repair/ClickBox.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"
#include "scenes/workshop/Steps.h"

namespace scenes::workshop {

using namespace engine;
using ui::At;

Object& PercentBar(Object& step) {
    Object& track =
        ui::Picture(step, "PercentTrack", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 250}, {1000, 44}),
                    "ui/bar-track", 16, Color(1, 1, 1, 0.9f))
            .object();
    track.AddComponent<RectMask2D>();
    ui::Picture(track, "Fill", At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-1008, 0}, {1000, 44}),
                "ui/bar-fill", 16, theme::kAccent);
    ui::Label(step, "PercentText", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 300}, {400, 70}), "0%", 48,
              theme::kText, HorizontalAlign::Center);
    return track;
}

}  // namespace scenes::workshop
