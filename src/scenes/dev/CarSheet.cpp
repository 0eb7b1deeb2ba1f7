// The car contact sheet, a developer screen: one page per car model, each taken by the real photo
// studio, in the five camera poses of the model and two close-ups: the open engine bay and the front
// left hub with the wheel off. "Next car" turns the page.
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "market/CarImageCreator.h"
#include "market/Utils.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"
#include "scenes/Ui.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>

namespace scenes {

using namespace engine;
using ui::At;

namespace {

// The index of a pose here is also the index of its tile, so the order must match the first five
// captions in BuildCarSheet.
constexpr std::array<const char*, 5> kPoses = {"Front Right", "Front Right 1", "Front Right 2",
                                               "Front Right 3", "Front Bumper"};
// Five poses plus two close-ups: tile 5 is the engine bay and tile 6 the hub.
constexpr int kTiles = 7;

// Searches depth first and returns the first match, or null when there is none. The parent's own
// name is not tested. When a name occurs twice, the one in the earlier branch wins.
Object* FindNamed(Object& parent, const std::string& name) {
    for (Transform* child : parent.transform.children()) {
        if (child->object().name == name) {
            return &child->object();
        }
        if (Object* deeper = FindNamed(child->object(), name)) {
            return deeper;
        }
    }
    return nullptr;
}

// The box around the drawn meshes of the named parts of a car.
bool PartsBox(Object& car, std::initializer_list<const char*> names, Vec3& lo, Vec3& hi) {
    // The box starts inside out so that the first mesh replaces both corners. If no part is found
    // it stays that way, so lo and hi may be used only when the result is true.
    lo = Vec3(1e9f);
    hi = Vec3(-1e9f);
    bool any = false;
    for (const char* name : names) {
        Object* part = FindNamed(car, name);
        // A part that is absent or switched off is passed over, so a model that lacks some of the
        // names is still framed by the rest.
        if (!part || !part->activeInHierarchy()) {
            continue;
        }
        for (auto* renderer : part->GetComponentsInChildren<MeshRenderer>()) {
            Bounds b = renderer->bounds();
            lo = glm::min(lo, b.min());
            hi = glm::max(hi, b.max());
            any = true;
        }
    }
    return any;
}

// Frames the box from `direction` (towards the camera) with the studio lens.
void Frame(Object& camera, Vec3 lo, Vec3 hi, Vec3 direction, float margin) {
    const Vec3 centre = (lo + hi) / 2.f;
    // Half the diagonal is the radius of a sphere around the box. The sine gives the distance at
    // which that sphere just touches the edges of the view: radius 1 with a 60 degree lens gives 1
    // / sin 30 = 2. A margin below 1 moves the camera closer than that.
    const float radius = glm::length(hi - lo) / 2 * margin;
    const float fov = camera.GetComponent<Camera>()->fieldOfView;
    const float distance = radius / std::sin(glm::radians(fov / 2));
    camera.transform.SetPosition(centre + glm::normalize(direction) * distance);
    camera.transform.LookAt(centre);
}

void OpenBonnet(Object& car) {
    if (Transform* bonnet = car.transform.Find("bonnet_rotate")) {
        // Multiplying on the right turns the part about its own x axis, starting from its present
        // rotation. A second call on the same model would therefore turn it a further 80 degrees.
        bonnet->SetLocalRotation(bonnet->localRotation() *
                                 glm::angleAxis(glm::radians(-80.f), Vec3(1, 0, 0)));
    }
}

/// Shows one car per page.
class CarSheet final : public Component {
public:
    std::array<Handle<RawImage>, kTiles> tiles;
    Handle<Text> title;
    int page = 0;

    void Next() {
        // Wraps round to the first car: with 3 cars, page 2 is followed by page 0.
        page = (page + 1) % int(cars_.size());
        Show();
    }

protected:
    void Start() override {
        // The table is read once and kept for all later pages. The tiles and the title must be
        // assigned before this runs, because Show uses them at once.
        cars_ = G::O->Dictionary->GetTableData<DictTypes::Cars>();
        Show();
    }

private:
    void Show() {
        if (cars_.empty()) {
            return;
        }
        const auto& car = *cars_[size_t(page)];
        title->SetText(fmt::format("<b>{}</b>  {}-{}   <color=#9AA6B6>{} / {}</color>", car.car_name,
                                   car.year_min, car.year_max, page + 1, cars_.size()));
        // Fills tiles 0 to 4; the last two belong to the close-ups below.
        for (size_t k = 0; k < kPoses.size(); ++k) {
            Torvane::Utils::CreateCarImage(World(), "CarStudio", car.id, *tiles[k], kPoses[k]);
        }
        CloseUp(car.id, *tiles[5], [](Object& model, Object& camera) {
            OpenBonnet(model);
            Vec3 lo, hi;
            if (PartsBox(model, {"Engine", "radiator-main", "Mainbattry", "bachok", "usilitel"}, lo, hi)) {
                // The direction is mostly upwards, so the camera looks down into the bay, and 0.8
                // brings it in tighter than the full box needs.
                Frame(camera, lo, hi, Vec3(0.35f, 1.5f, -1.1f), 0.8f);
            }
        });
        CloseUp(car.id, *tiles[6], [](Object& model, Object& camera) {
            if (Object* wheel = FindNamed(model, "Front_Left_wheel")) {
                // The wheel goes before the box is measured and the picture framed, as it would
                // otherwise cover the hub.
                wheel->SetActive(false);
            }
            Vec3 lo, hi;
            if (PartsBox(model, {"Hub Front Left", "BrakeDiskFR", "Front_Left_support"}, lo, hi)) {
                Frame(camera, lo, hi, Vec3(1.3f, 0.35f, -0.45f), 1.1f);
            }
        });
    }

    // Starts a studio of its own for one photo and hands it the callback. The callbacks passed by
    // Show capture nothing, so they stay valid however late they are called.
    void CloseUp(int carID, RawImage& image, std::function<void(Object&, Object&)> arrange) {
        Object& studio = World().Instantiate("CarStudio");
        auto& creator = *studio.GetComponent<CarImageCreator>();
        creator.carID = carID;
        creator.rawImage = &image;
        // A starting view: when a close-up finds none of its parts, its callback leaves the camera
        // where it was.
        creator.cameraName = kPoses[0];
        creator.arrange = std::move(arrange);
    }

    std::vector<std::shared_ptr<DictTypes::Cars>> cars_;
};

}  // namespace

void BuildCarSheet(World& world) {
    Object& canvas = ui::Canvas(world, "Canvas");
    ui::Picture(canvas, "Ground", ui::Fill(), {}, 0, theme::kGroundBottom);
    auto& sheet = canvas.AddComponent<CarSheet>();
    sheet.title = &ui::Label(canvas, "Title", At({0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 90}), "", 52,
                             theme::kText, HorizontalAlign::Center);
    const char* captions[kTiles] = {
        "Front Right", "Front Right 1", "Front Right 2", "Front Right 3", "Front Bumper", "Engine bay",
        "Hub"};
    for (int k = 0; k < kTiles; ++k) {
        const int row = k / 2;
        // Two columns fill the 1080 units: 40 + 480 + 40 + 480 + 40. Tile 3 is in row 1 at x 560,
        // y -480; tile 6 stands alone in row 3 at x 40, y -1140, which leaves room for the button
        // on its right.
        const float x = k % 2 == 0 ? 40 : 560, y = -150 - float(row) * 330;
        Object& cell =
            ui::Element(canvas, fmt::format("Tile{}", k), At({0, 1}, {0, 1}, {0, 1}, {x, y}, {480, 300}));
        // The negative margin makes the card 504 by 324, 12 units beyond the cell on each side.
        ui::Card(cell, "Frame", ui::Fill(-12));
        Object& photo = ui::Element(cell, "Photo", At({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 240}));
        sheet.tiles[size_t(k)] = &photo.AddComponent<RawImage>();
        ui::Label(cell, "Caption", At({0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {0, 50}), captions[k], 34,
                  theme::kTextDim, HorizontalAlign::Center);
    }
    auto& next = ui::MainButton(canvas, "NextCar", At({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {280, 60}, {440, 160}),
                                "Next car");
    next.onClick.AddListener(&sheet, &CarSheet::Next);
}

}  // namespace scenes
