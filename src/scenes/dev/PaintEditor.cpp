// The body-paint camera editor: the workshop floor with a car stand and a test cube, the two brushes,
// the drop-downs of car models and paint faults, and the buttons that build the car, switch the
// camera view, pick the tool and print the camera's place beside the panel.
#include "devtools/CarPaintEditor.h"
#include "devtools/ScratchCar.h"
#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/paint/PaintComponents.h"
#include "engine/render/Material.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/ui/DropDown.h"
#include "market/CarGenerator.h"
#include "scenes/Looks.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"
#include "scenes/dev/DevScreens.h"
#include "scenes/screens/RepairScreens.h"

#include <cmath>

namespace scenes {

using namespace engine;
using namespace garage_ui;
using ui::At;

namespace {

constexpr float kOptionHeight = 96;
constexpr float kRow = 144;
constexpr float kGap = 16;

Object& BuildCars(World& world) {
    Object& cars = world.CreateObject("All_Cars");
    cars.AddComponent<CarGenerator>().rust = RustMaterial(*world.GetSystem<Assets>());
    return cars;
}

// One option of the lists; the editor sets its text, value and place.
Object& BuildOption(World& world) {
    Object& option = world.CreateObject("Option");
    RectTransform::Of(option).Set(At({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kOptionHeight - 4}));
    auto& look = option.AddComponent<Image>();
    look.SetSprite(WithBorder(world.GetSystem<Assets>()->Load<Sprite>("ui/card-selected"), 44));
    look.SetType(ImageType::Sliced);
    auto& item = option.AddComponent<DropDownItem>();
    item.selectedColor = theme::kAccent;
    item.unselectedColor = theme::kText;
    Text& text =
        ui::Label(option, "Text", ui::Fill(16), "", theme::kBodyText, theme::kText, HorizontalAlign::Center);
    text.SetAutoSize(true, 28, theme::kBodyText);
    item.variantText = &text;
    // The option's own image shows only while it is chosen; the touch lands on a clear cover.
    Image& hit = ui::Picture(option, "Hit", ui::Fill(), {}, 0, Color(1, 1, 1, 0.01f));
    hit.object().transform.SetSiblingIndex(0);
    auto& button = option.AddComponent<Button>();
    button.targetGraphic = Handle<Graphic>(&hit);
    button.transition = Button::Transition::None;
    button.onClick.AddListener(&item, &DropDownItem::onClick);
    return option;
}

// A drop-down whose options the editor fills in (and sizes the list for) when it starts; the list
// opens below its face, over the 3D view.
SelectController& PaintDropDown(Object& parent, const std::string& name, const RectPlacement& placement) {
    Button& face = ActionButton(parent, name, placement, "", Style::Secondary, "ui/arrow-down");
    auto& select = face.object().AddComponent<SelectController>();
    select.currentValue = face.object().transform.Find("ButtonText")->object().handle();
    face.onClick.AddListener(&select, &SelectController::toggleOptions);
    Image& panel =
        ui::Picture(face.object(), "Options", At({0, 0}, {1, 0}, {0.5f, 1}, {0, -8}, {0, kOptionHeight + 32}),
                    "ui/card", 44);
    Object& list = ui::Element(panel.object(), "List", ui::Fill(16));
    select.dropdownOptions = panel.object().handle();
    select.dropdownOptionsContainer = list.handle();
    panel.object().SetActive(false);
    return select;
}

// A box whose second uv set lays its six faces side by side, so that each texel of the painted layer
// belongs to one place on it.
MeshData PaintCube(float size) {
    MeshData box = MakeBox(Vec3(size));
    box.uv1.clear();
    for (size_t k = 0; k < box.uv0.size(); ++k) {
        // Four corners to a face.
        const size_t faceIndex = k / 4;
        const float face = float(faceIndex);
        const Vec2 cell(std::fmod(face, 3.f), std::floor(face / 3));
        box.uv1.push_back((box.uv0[k] + cell) / Vec2(3, 2));
    }
    return box;
}

Object& Brush(World& world, const char* name, PaintBrush::Mode mode, float radius) {
    Object& brush = world.CreateObject(name);
    auto& sphere = brush.AddComponent<PaintSphere>();
    sphere.mode = mode;
    sphere.radius = radius;
    sphere.color = Color(1, 1, 1, 1);
    brush.AddComponent<PaintHitScreen>();
    return brush;
}

}  // namespace

void BuildDevPaint(World& world) {
    devtools::ScratchCar();

    scenes::BuildWorkshopRoom(world, {50, 120, 0});

    Object& placer = world.CreateObject("Car Placer");
    Object& home = world.CreateObject("Camera Home");
    home.transform.SetPosition({2.4f, 2.3f, -6.4f});
    home.transform.LookAt({0, 0.6f, 0});
    Object& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    auto& lens = camera.AddComponent<Camera>();
    lens.fieldOfView = 55;
    lens.nearPlane = 0.05f;
    lens.farPlane = 60;
    camera.transform.SetParent(&home.transform, false);

    Object& cube = world.CreateObject("Test Cube");
    cube.transform.SetPosition({1.6f, 0.3f, -3.4f});
    cube.transform.SetEulerAngles({0, 30, 0});
    cube.AddComponent<MeshFilter>().SetMesh(PaintCube(0.6f));
    auto paint = std::make_shared<Material>("Cube Paint");
    paint->color = Color::Hex(0x5A86B8);
    cube.AddComponent<MeshRenderer>().SetMaterial(paint);
    cube.AddComponent<devtools::CubePaint>();

    Object& body = dev::DevScreen(world, "Body paint camera", true);
    auto& editor = body.AddComponent<devtools::CarPaintEditor>();
    editor.carPlacer = placer.handle();
    editor.mainCamera = camera.handle();
    editor.defaultCameraPlacer = home.handle();
    editor.removePaint = Brush(world, "RemovePaint", PaintBrush::Mode::Erase, 0.1f).handle();
    editor.addPaint = Brush(world, "AddPaint", PaintBrush::Mode::Paint, 0.15f).handle();
    editor.addPaint->SetActive(false);

    const float width = -2 * theme::kMargin;
    Text& percent =
        ui::Label(body, "PercentText", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 2 * (kRow + kGap)}, {width, 64}), "",
                  theme::kBodyText, theme::kText, HorizontalAlign::Center);
    percent.raycastTarget = false;
    editor.percent = &percent;

    // Two wide buttons above three narrow ones.
    auto button = [&](const char* name, int column, int row, const std::string& label, auto act) {
        const int columns = row == 1 ? 2 : 3;
        const float x = (float(column) + 0.5f) / float(columns);
        const float w = (1080 - 2 * theme::kMargin - float(columns - 1) * kGap) / float(columns);
        Button& b = dev::TestButton(
            body, name, At({x, 0}, {x, 0}, {0.5f, 0}, {0, float(row) * (kRow + kGap)}, {w - 8, kRow}), label);
        b.onClick.AddListener(&editor, [&editor, act] { act(editor); });
        return &b;
    };
    using Editor = devtools::CarPaintEditor;
    button("SubmitButton", 0, 1, "Submit car", [](Editor& e) { e.SubmitCar(); });
    Button* view =
        button("CameraViewButton", 1, 1, "Camera View Off", [](Editor& e) { e.ChangeCameraMode(false); });
    editor.cameraView = view->object().transform.Find("ButtonText")->object().GetComponent<Text>();
    button("ScrapeButton", 0, 0, "Scrape", [](Editor& e) { e.EnableScrape(); });
    button("PaintButton", 1, 0, "Paint", [](Editor& e) { e.EnablePaint(); });
    button("SaveButton", 2, 0, "Save camera", [](Editor& e) { e.SaveCameraCoordinates(); });
    // The lists come last, so that their options open over the buttons, and the lower list first,
    // so that the upper one's options open over it too.
    editor.breakagesList = &PaintDropDown(body, "BreakagesList",
                                          At({0, 1}, {1, 1}, {0.5f, 1}, {0, -kRow - kGap}, {width, kRow}));
    editor.carsList = &PaintDropDown(body, "CarsList", At({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {width, kRow}));
}

void RegisterDevPaint(World& world) {
    world.scenes.Register("DevPaint", BuildDevPaint);
    world.templates.Register("Paint Editor Cars", BuildCars);
    world.templates.Register("Paint Editor Option", BuildOption);
}

}  // namespace scenes
