// The jack's and the bonnet's step objects.
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "repair/JackAndBonnet.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"
#include "scenes/workshop/Steps.h"

namespace scenes::workshop {

using namespace engine;
using ui::At;

namespace {

// Find results are used unchecked, so PercentBar must run first. "Fill" is a child of the track,
// while "PercentText" hangs on the step itself beside the track.
template <class Step>
Step& WithBar(Object& step) {
    Object& track = PercentBar(step);
    auto& component = step.AddComponent<Step>();
    component.fillBar = track.transform.Find("Fill")->object().handle();
    component.percentValue = step.transform.Find("PercentText")->object().GetComponent<Text>();
    return component;
}

// The bar is wired by WithBar, and the handle is added afterwards, since it belongs to the jack
// alone.
void Jack(Object& step) {
    auto& jack = WithBar<SwipeJack>(step);
    // The handle: a lever pivoting at its right end, pumped with strokes of the finger anywhere.
    Object& pivot = ui::Element(step, "JackHandle", At({1, 0}, {1, 0}, {1, 0.5f}, {-120, 520}, {420, 60}));
    // The picture fills the pivot object and turns with it. It takes no raycasts, so it does not
    // catch the finger's strokes.
    ui::Picture(pivot, "Lever", ui::Fill(), "ui/bar-fill", 16, theme::kAccent).raycastTarget = false;
    ui::Picture(step, "StrokeHint", At({1, 0}, {1, 0}, {0.5f, 0.5f}, {-330, 700}, {120, 120}),
                "ui/arrow-down", 0, theme::kText)
        .raycastTarget = false;
    jack.handleRotate = pivot.handle();
}

// The arrow is a plain hint that nothing holds on to, so the component returned by WithBar is not
// needed here.
void Bonnet(Object& step) {
    WithBar<BonnetOpen>(step);
    ui::Picture(step, "DragHint", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 560}, {120, 120}), "ui/arrow-up",
                0, theme::kText)
        .raycastTarget = false;
}

}  // namespace

std::vector<StepEntry> JackAndBonnetSteps() {
    return {{1, Jack}, {11, Bonnet}};
}

}  // namespace scenes::workshop
