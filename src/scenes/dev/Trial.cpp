// A developer scene that exercises the engine end to end: a lit, outlined model behind a scrolling
// list of rich text in both languages, and a button that counts real presses.
#include "engine/assets/Assets.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"

#include <fmt/format.h>

namespace scenes {

using namespace engine;
using ui::At;

namespace {

/// Counts the presses of the trial button and shows them.
class TrialCounter final : public Component {
public:
    // Press uses the label unchecked. BuildTrial sets it before it joins the button to the
    // counter.
    Handle<Text> label;
    int presses = 0;
    void Press() {
        ++presses;
        // The whole line is written anew on each press, markup included, so its wording has to
        // match the starting text given in BuildTrial.
        label->SetText(fmt::format("Presses: <b><color=#FFB502>{}</color></b>", presses));
    }
};

// English and Russian rows alternate, so both alphabets, bold and coloured runs appear close
// together. BuildTrial goes through the array twice, and a new row needs no other change.
constexpr const char* kRows[] = {
    "<b>Wheel bolts</b> · loosened <color=#A8E71E>4 of 4</color>",
    "<b>Болты колеса</b> · откручено <color=#A8E71E>4 из 4</color>",
    "<b>Brake pads</b> · worn, <color=#FF4F3D>replace</color>",
    "<b>Тормозные колодки</b> · <color #FF4F3D>заменить</color>",
    "<b>Battery</b> · <color=#61CFE7>charging</color> 62%",
    "<b>Аккумулятор</b> · заряд <color=#61CFE7>62%</color>",
    "<b>Offer</b> · <color=#FEEC93>12.500</color> for a 1987 estate",
    "<b>Предложение</b> · <color=#FEEC93>12.500</color> за универсал 1987 года",
    "<b>Radiator</b> · leaking at the lower hose",
    "<b>Радиатор</b> · течь у нижнего шланга",
    "<b>Spark plugs</b> · soot on all four",
    "<b>Свечи зажигания</b> · нагар на всех четырёх",
};

}  // namespace

/// Turns the model slowly so that its light and outline are seen from all round.
class Turntable final : public Component {
public:
    // At 20 degrees a second a full turn takes 18 seconds.
    float degreesPerSecond = 20;

protected:
    void Update() override {
        // The step is scaled by the frame's time, so the speed does not depend on the frame rate:
        // a frame of 0.05 s turns the model by 1 degree.
        transform().Rotate(Vec3(0, 1, 0), degreesPerSecond * World().time().deltaTime, true);
    }
};

void BuildStage(World& world) {
    Object& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    auto& cam = camera.AddComponent<Camera>();
    cam.fieldOfView = 40;
    cam.clearMode = ClearMode::Color;
    cam.clearColor = theme::kGroundTop;
    camera.transform.SetPosition({0, 0.1f, -2.3f});
    // The camera aims at a height of -0.12 while the wheel's origin is at 0.31, so the wheel
    // stands above the middle of the picture, clear of the list in the lower half.
    camera.transform.LookAt({0, -0.12f, 0});

    Object& sun = world.CreateObject("Light");
    sun.AddComponent<Light>();
    // The light has not been moved from the origin, so the point it looks at is also its
    // direction: down, a little to the right and away from the camera.
    sun.transform.LookAt({0.4f, -1, 0.6f});

    auto& settings = world.CreateObject("RenderSettings").AddComponent<RenderSettings>();
    settings.groundShadow.enabled = true;
    // The floor that takes the shadow lies at height 0, which is 0.31 below the wheel's origin. If
    // the wheel is moved up or down, the gap to its shadow changes with it.
    settings.groundShadow.floorHeight = 0;
    settings.groundShadow.extent = 1.5f;

    auto model = world.GetSystem<Assets>()->Load<ModelAsset>("models/trial");
    Object& wheel = InstantiateModel(world, *model);
    wheel.name = "TrialWheel";
    wheel.transform.SetPosition({0, 0.31f, 0});
    wheel.transform.SetLocalEulerAngles({0, 35, 0});
    wheel.AddComponent<Turntable>();
    // The part to act on: outlined, also where something hides it.
    for (auto* renderer : wheel.GetComponentsInChildren<MeshRenderer>()) {
        // The bolts are told by the names of the model's parts. Both spellings are looked for
        // because find minds the case; a part named BOLT would get no outline.
        if (renderer->object().name.find("Bolt") != std::string::npos ||
            renderer->object().name.find("bolt") != std::string::npos) {
            renderer->object().AddComponent<Outline>();
        }
    }
}

void BuildTrial(World& world) {
    BuildStage(world);
    Object& canvas = ui::Canvas(world, "Canvas");
    ui::Label(canvas, "Title",
              At({0, 1}, {1, 1}, {0.5f, 1}, {0, -theme::kMargin}, {-2 * theme::kMargin, 120}),
              "<b>Torvane</b> · <color=#FFB502>мастерская</color>", theme::kTitleText, theme::kText,
              HorizontalAlign::Center);

    // The list: a card at the lower half with a masked viewport and rows laid out in a column.
    Image& card =
        ui::Card(canvas, "ListCard", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 300}, {-2 * theme::kMargin, 760}));
    Object& viewport = ui::Element(card.object(), "Viewport", ui::Fill(36));
    // Rows beyond the viewport are cut off here, inside the card's border, so they do not run over
    // its rounded edge.
    viewport.AddComponent<RectMask2D>();
    viewport.AddComponent<Image>().SetColor(theme::kCard.WithAlpha(0.01f));  // takes the drags
    Object& content = ui::Element(viewport, "Content", At({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}));
    // Each row asks for 110, the column stacks them with 12 between, and the fitter gives the
    // content the sum, which is the length the scroller can move over. For 24 rows that is 24 *
    // 110 + 23 * 12 = 2916. Without the fitter the content would keep its height of 0.
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.spacing = 12;
    column.childForceExpandHeight = false;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    // The index runs on through both repeats, so the names go from Row0 to Row23 and none occurs
    // twice.
    int index = 0;
    for (int repeat = 0; repeat < 2; ++repeat) {
        for (const char* row : kRows) {
            Image& rowImage = ui::Picture(content, fmt::format("Row{}", index++),
                                          At({0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 110}), "ui/card-inset", 44);
            // The rows let touches through to the viewport's nearly clear image, so a drag can
            // begin anywhere on the list.
            rowImage.raycastTarget = false;
            rowImage.object().AddComponent<LayoutElement>().preferredHeightValue = 110;
            ui::Label(rowImage.object(), "Text", ui::Fill(28), row, theme::kBodyText, theme::kText);
        }
    }
    auto& scroll = card.object().AddComponent<ScrollRect>();
    scroll.horizontal = false;
    scroll.viewport = Handle<RectTransform>(RectTransform::Of(viewport));
    scroll.content = Handle<RectTransform>(RectTransform::Of(content));

    // The button and what it has counted.
    auto& counter = canvas.AddComponent<TrialCounter>();
    counter.label = Handle<Text>(
        &ui::Label(canvas, "Counter", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 210}, {-80, 70}), "Presses: <b>0</b>",
                   theme::kBodyText, theme::kTextDim, HorizontalAlign::Center));
    Button& button = ui::MainButton(
        canvas, "PressButton", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {560, 150}), "Press · Нажми");
    // The counter is on the canvas and outlives no part of it, so the button and the label it
    // changes stay together with it.
    button.onClick.AddListener(&counter, &TrialCounter::Press);
}

}  // namespace scenes
