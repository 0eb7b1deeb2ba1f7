/*
 * Builds cars for the paint editor and keeps the camera, the tool and the paint readout in step
 * with them. Start fills the two drop-downs and the parallel id lists; SubmitCar turns the chosen
 * indices back into ids, replaces the car and re-applies the camera mode, which finds the damaged
 * panel. Update then works from the shared handles currentCar, damagedDetail and currentTool,
 * which may be empty at any time. The camera can be parented to a panel of the built car, so both
 * build methods send it home before they remove the old one.
 */
#include "devtools/CarPaintEditor.h"

#include "devtools/DevLog.h"
#include "engine/paint/PaintComponents.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/core/Global.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/ui/DropDown.h"
#include "market/CarGenerator.h"
#include "market/CarMeta.h"
#include "repair/CarPaintManager.h"
#include "repair/RepairController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace devtools {

namespace {

// Tools wait out of sight until the finger first meets a panel.
const Vec3 kToolParking{-100, 0, 0};
// A key press turns the car for this long, so that a held key's repeats turn it smoothly.
constexpr float kTurnHold = 0.25f;

// An object's origin need not lie in the middle of its mesh, so the camera aims at the centre of
// the rendered bounds. A panel without a MeshRenderer falls back to its position.
Vec3 BoundsCentre(const Object& panel) {
    auto* renderer = panel.GetComponent<MeshRenderer>();
    return renderer ? renderer->bounds().center : panel.transform.position();
}

std::string Vec3Text(Vec3 v) {
    return fmt::format("({:.5f}, {:.5f}, {:.5f})", v.x, v.y, v.z);
}

}  // namespace

void CarPaintEditor::Start() {
    Log("carsList.itemText: " + std::to_string(ChosenCar()));
    std::vector<std::string> carNames;
    // The table is walked from its end, so its last car becomes option 0. Each id is pushed
    // together with its name, which keeps carIDs[k] the car of option k.
    const auto cars = G::O->Dictionary->GetTableData<DictTypes::Cars>();
    for (auto it = cars.rbegin(); it != cars.rend(); ++it) {
        carIDs.push_back((*it)->id);
        carNames.push_back((*it)->car_name);
    }
    std::vector<std::string> breakageNames;
    for (auto& row : G::O->Dictionary->GetTableData<DictTypes::Breakage>()) {
        // Rows of other types are skipped, so an option's index is not its row number in the
        // table; breakageIDs gives the way back from one to the other.
        if (row->type == 2) {
            breakageIDs.push_back(row->id);
            breakageNames.push_back(row->name);
        }
    }
    if (carsList) {
        FillList(*carsList, carNames);
    }
    if (breakagesList) {
        FillList(*breakagesList, breakageNames);
    }
    TakeTool(scraper);
    if (cameraView) {
        cameraView->SetText("Camera View Off");
    }
}

// Creates one option per name, stacked downwards from the top of the container, and marks the
// first as chosen. The panel is sized for all of them: three names at a height of 96 sit at 0, -96
// and -192 in a panel 3 * 96 + 32 = 320 high.
void CarPaintEditor::FillList(SelectController& list, const std::vector<std::string>& names) {
    Object* container = list.dropdownOptionsContainer.Get();
    for (size_t k = 0; k < names.size() && container; ++k) {
        Object& option = World().Instantiate(optionTemplate, container);
        option.name = "Option" + std::to_string(k);
        RectTransform::Of(option).SetAnchoredPosition({0, -float(k) * optionHeight});
        auto* item = option.GetComponent<DropDownItem>();
        item->indexValue = int(k);
        item->dropDown = Handle<SelectController>(&list);
        if (item->variantText) {
            item->variantText->SetText(names[k]);
        }
        item->Show(k == 0, k == 0 ? item->selectedColor : item->unselectedColor);
    }
    if (Object* panel = list.dropdownOptions.Get()) {
        auto& box = RectTransform::Of(*panel);
        box.SetSizeDelta({box.sizeDelta().x, float(names.size()) * optionHeight + 32});
    }
    // The index is 0 even when there are no names; ChosenCar and ChosenBreakage check it against
    // their id lists and then return 0.
    list.selectedIndex = 0;
    auto* shown = list.currentValue ? list.currentValue->GetComponent<Text>() : nullptr;
    if (shown && !names.empty()) {
        shown->SetText(names.front());
    }
}

// Maps the drop-down's index to an id: with carIDs {7, 4}, index 1 gives 4. A missing list counts
// as index -1, and an index outside the list gives 0.
int CarPaintEditor::ChosenCar() const {
    const int k = carsList ? carsList->selectedIndex : -1;
    return k >= 0 && k < int(carIDs.size()) ? carIDs[size_t(k)] : 0;
}

int CarPaintEditor::ChosenBreakage() const {
    const int k = breakagesList ? breakagesList->selectedIndex : -1;
    return k >= 0 && k < int(breakageIDs.size()) ? breakageIDs[size_t(k)] : 0;
}

// Turning the car and refreshing the percentage come before the early return, so they go on while
// no finger is down. Only the tool needs a touch, a tool in hand and a main camera.
void CarPaintEditor::Update() {
    const Input& input = World().input();
    if (input.keyPressedThisFrame('a') || input.keyPressedThisFrame('d')) {
        // If both keys are pressed in the same frame, 'd' wins. One press turns the car for about
        // a quarter of a second, some 10 degrees at 40 degrees a second, and a repeat within that
        // time restarts the hold.
        turnAxis_ = input.keyPressedThisFrame('d') ? 1.f : -1.f;
        turnHeld_ = kTurnHold;
    }
    const float dt = World().time().deltaTime;
    // While the camera looks at a panel the keys don't turn the car. The hold still runs down
    // below, so a press made then doesn't turn the car later.
    if (cameraViewEnabled && damagedDetail && mainCamera) {
        mainCamera->transform.LookAt(BoundsCentre(*damagedDetail));
    } else if (currentCar && turnHeld_ > 0) {
        currentCar->transform.Rotate(Vec3(0, 1, 0), turnAxis_ * turnSpeed * dt);
    }
    turnHeld_ = std::max(turnHeld_ - dt, 0.f);

    if (percent) {
        const float share = ChannelCounter::Sum(World()).a;
        // Rounds up to five decimals of the share, which is three decimals of a percent: 0.123456
        // becomes 0.12346 and shows as 12.346%. A tiny positive remainder therefore shows as
        // 0.001% and not as zero.
        const double shown = std::ceil(double(share) * 1e5) / 1e5 * 100;
        percent->SetText(fmt::format("Paint {:.3f}%", shown));
    }

    Camera* camera = Camera::Main(World());
    if (!input.down() || !currentTool || !camera) {
        return;
    }
    const Ray ray = camera->ScreenPointToRay(input.position());
    auto hit = PhysicsSystem::Of(World()).Raycast(ray.origin, ray.direction, camera->farPlane);
    // The tool follows the finger only over paintable objects; over anything else it stays where
    // it was last placed.
    if (hit && hit->collider->object().GetComponent<PaintableTexture>()) {
        bodypaint::PlaceTool(currentTool->transform, camera->transform(), hit->point, hit->normal,
                             !isPainting);
    }
}

// Replaces the built car in a fixed order: camera home, old copy hidden and destroyed, new copy
// made, fault added, colour handed to the brush. The camera mode is re-applied last because it
// looks for the panel on the new car.
void CarPaintEditor::SubmitCar() {
    Log("CAR SUBMITTED");
    Log("CAR ID: " + std::to_string(ChosenCar()));
    Log("CAR BREAKAGE: " + std::to_string(ChosenBreakage()));
    PlaceCameraHome();
    if (carsCopy_) {
        // Hidden at once, so that the new car's panel is the only one found this frame.
        carsCopy_->SetActive(false);
        World().Destroy(*carsCopy_);
    }
    // Cleared so that nothing goes on aiming at the old car's panel; ChangeCameraMode sets it
    // again if the view is on.
    damagedDetail = {};
    Object& copy = World().Instantiate(allCars, nullptr);
    carsCopy_ = copy.handle();
    auto* generator = copy.GetComponent<CarGenerator>();
    Object& car = generator->GetCarViaDictID(ChosenCar());
    if (carPlacer) {
        copy.transform.SetPosition(carPlacer->transform.position());
        copy.transform.SetRotation(carPlacer->transform.rotation());
    }
    if (ChosenBreakage() != 0) {
        generator->AddBreakage(car, ChosenBreakage());
    }
    currentCar = car.handle();
    currentCarPaintColor = generator->partColor;
    // The painting brush takes the colour of the car just built, so that new paint matches the
    // body.
    if (auto* sphere = addPaint ? addPaint->GetComponent<PaintSphere>() : nullptr) {
        sphere->color = currentCarPaintColor;
    }
    ChangeCameraMode(true);
}

void CarPaintEditor::ChangeCameraMode(bool forceMode) {
    // With `forceMode` the flag is flipped twice and keeps its value, so the code below runs again
    // for the present mode: off goes to on and back to off. Without it the flag flips once.
    if (forceMode) {
        cameraViewEnabled = !cameraViewEnabled;
    }
    cameraViewEnabled = !cameraViewEnabled;
    if (!mainCamera) {
        return;
    }
    Transform& camera = mainCamera->transform;
    if (!cameraViewEnabled) {
        if (cameraView) {
            cameraView->SetText("Camera View Off");
        }
        damagedDetail = {};
        PlaceCameraHome();
        return;
    }
    if (cameraView) {
        cameraView->SetText("Camera View On");
    }
    // With no fault chosen the name stays empty, ChoosePanel returns null and the camera is left
    // where it is. Since damagedDetail is then empty, the keys can still turn the car.
    const int breakageID = ChosenBreakage();
    const std::string name =
        breakageID ? G::O->Dictionary->GetRowData<DictTypes::Breakage>(breakageID)->prefab_name : "";
    Object* panel = ChoosePanel(name);
    damagedDetail = panel;
    if (!panel) {
        return;
    }
    camera.SetParent(&panel->transform, true);
    Log("carsList.value: " + std::to_string(ChosenCar()));
    Log("brekageInfo.id: " + std::to_string(breakageID));
    // A stored view holds only a position, local to the panel, so the camera must already be its
    // child here. The rotation comes from the LookAt below.
    if (const auto coords = bodypaint::StoredView(ChosenCar(), breakageID)) {
        Log(fmt::format("FOUND DATA {}", bodypaint::CameraCoordsJson(*coords)));
        camera.SetLocalPosition(Vec3(float(coords->px), float(coords->py), float(coords->pz)));
    } else {
        bodypaint::PlaceCameraByPanel(camera, *panel, currentCar.Get());
    }
    camera.LookAt(BoundsCentre(*panel));
}

// Takes the first paintable object with this name and removes the ChannelCounter of each other
// one, so that the percentage in Update measures the chosen panel alone. If nothing matches, or
// the name is empty, every paintable object found loses its counter and the result is null.
Object* CarPaintEditor::ChoosePanel(const std::string& name) {
    Object* panel = nullptr;
    const auto cloners = World().FindObjectsOfType<PaintMaterialCloner>();
    for (auto* cloner : cloners) {
        if (!panel && !name.empty() && cloner->object().name == name) {
            panel = &cloner->object();
        }
    }
    for (auto* cloner : cloners) {
        if (&cloner->object() == panel) {
            continue;
        }
        if (auto* counter = cloner->object().GetComponent<ChannelCounter>()) {
            // Disabled as well as destroyed, so that the counter is already off when Destroy is
            // called.
            counter->SetEnabled(false);
            World().Destroy(*counter);
        }
    }
    return panel;
}

// Puts the camera under its home placer with no offset or turn of its own. This also detaches it
// from a panel, which has to happen before that panel's car is destroyed.
void CarPaintEditor::PlaceCameraHome() {
    if (!mainCamera || !defaultCameraPlacer) {
        return;
    }
    Transform& camera = mainCamera->transform;
    camera.SetParent(&defaultCameraPlacer->transform, false);
    camera.SetLocalPosition(Vec3(0));
    camera.SetLocalRotation(Quat(1, 0, 0, 0));
}

// Only one tool exists at a time: the one in hand is destroyed before the new one is made. The new
// one waits at the parking place until Update finds a paintable surface under the finger.
void CarPaintEditor::TakeTool(const std::string& name) {
    if (currentTool) {
        World().Destroy(*currentTool);
    }
    Object& tool = World().Instantiate(name, nullptr);
    tool.transform.SetPosition(kToolParking);
    currentTool = tool.handle();
}

void CarPaintEditor::EnablePaint() {
    ChangePaintMode("add_paint");
    // Update passes this flag, inverted, to PlaceTool, so it has to change together with the tool
    // and the brush.
    isPainting = true;
    TakeTool(painter);
}

void CarPaintEditor::EnableScrape() {
    ChangePaintMode("remove_paint");
    isPainting = false;
    TakeTool(scraper);
}

void CarPaintEditor::ChangePaintMode(const std::string& paintMode) {
    const bool erase = paintMode == "remove_paint";
    if (removePaint) {
        removePaint->SetActive(erase);
    }
    if (addPaint) {
        addPaint->SetActive(!erase);
    }
}

// Does nothing while the camera view is off. With a panel in view the camera is its child, so the
// local position logged here is the same kind of value that ChangeCameraMode applies from a stored
// view.
void CarPaintEditor::SaveCameraCoordinates() {
    if (!cameraViewEnabled || !mainCamera) {
        return;
    }
    const Transform& camera = mainCamera->transform;
    const Vec3 at = camera.localPosition();
    Log("Local position: " + Vec3Text(at));
    Log("Local angles: " + Vec3Text(camera.localEulerAngles()));
    Log("JSON:");
    Log(bodypaint::CameraCoordsJson({.px = at.x, .py = at.y, .pz = at.z}));
}

// Takes the car and the fault from the game's variables and not from the drop-downs. Without a
// matching garage row it returns before touching anything, so the present car stays.
void CarPaintEditor::GenerateCar(int, int) {
    auto garage = G::O->Metrics->GetRowData<MetricsTypes::Garage>(G::O->Variables->selectedCarID);
    if (!garage) {
        return;
    }
    const int breakageID = G::O->Variables->currentBreakageId;
    const std::string name =
        breakageID ? G::O->Dictionary->GetRowData<DictTypes::Breakage>(breakageID)->prefab_name : "";
    Log("breakage id:" + std::to_string(breakageID));
    Log("breakage aprt:" + name);
    PlaceCameraHome();
    if (carsCopy_) {
        carsCopy_->SetActive(false);
        World().Destroy(*carsCopy_);
    }
    Object& copy = World().Instantiate(allCars, nullptr);
    carsCopy_ = copy.handle();
    if (carPlacer) {
        copy.transform.SetPosition(carPlacer->transform.position());
        copy.transform.SetRotation(carPlacer->transform.rotation());
    }
    auto* generator = copy.GetComponent<CarGenerator>();
    currentCar = generator->GetCarViaMeta(Torvane::Meta::CarMeta(garage)).handle();
    currentCarPaintColor = generator->partColor;
    if (auto* sphere = addPaint ? addPaint->GetComponent<PaintSphere>() : nullptr) {
        sphere->color = currentCarPaintColor;
    }
    Object* panel = ChoosePanel(name);
    damagedDetail = panel;
    if (panel && mainCamera) {
        mainCamera->transform.SetParent(&panel->transform, true);
        // The camera is placed by the panel's geometry here; stored views are not consulted.
        bodypaint::PlaceCameraByPanel(mainCamera->transform, *panel, currentCar.Get());
    }
}

void CarPaintEditor::Log(const std::string& line) {
    DevLog::Write(World(), line);
}

// Covers the references set up in the scene. The handles to the built car, its panel and the tool
// are run state and are left out, and the templates are plain names.
void CarPaintEditor::RemapReferences(const CloneMap& map) {
    map.Remap(carPlacer);
    map.Remap(mainCamera);
    map.Remap(defaultCameraPlacer);
    map.Remap(removePaint);
    map.Remap(addPaint);
    map.Remap(cameraView);
    map.Remap(carsList);
    map.Remap(breakagesList);
    map.Remap(percent);
}

// Touches are found by raycast, so the object needs a collider; one is built from its own mesh
// unless it already has one. The UV set is chosen before the layer is activated, and the cloner is
// activated before the layer.
void CubePaint::Start() {
    Object& self = object();
    if (auto* filter = self.GetComponent<MeshFilter>();
        filter && filter->mesh && !self.GetComponent<MeshCollider>()) {
        auto& collider = self.AddComponent<MeshCollider>();
        collider.positions = filter->mesh->positions;
        collider.indices = filter->mesh->indices;
    }
    auto& cloner = self.AddComponent<PaintMaterialCloner>();
    auto& layer = self.AddComponent<PaintableTexture>();
    // A mesh with one UV set is painted in that one.
    layer.uvSet = 0;
    cloner.Activate();
    layer.Activate();
}

void CameraPointTest::Start() {
    Invoke(&CameraPointTest::TakeReferences, 1);
}

void CameraPointTest::TakeReferences() {
    if (Object* camera = World().Find("Main Camera")) {
        cam = camera->GetComponent<Camera>();
    }
    if (auto* sequencer = World().FindObjectOfType<RepairController>()) {
        detailToLookAt = sequencer->distributor;
    }
}

// The offset is in world axes, camera minus distributor: a camera at (3, 2, 0) and a distributor
// at (1, 2, 0) log (2.00000, 0.00000, 0.00000). The rotation follows as a quaternion in the order
// x, y, z, w.
void CameraPointTest::LateUpdate() {
    if (!isReady || !cam || !detailToLookAt) {
        return;
    }
    const Transform& camera = cam->transform();
    const Vec3 offset = camera.position() - detailToLookAt->transform.position();
    const Quat turn = camera.rotation();
    DevLog::Write(World(), fmt::format("CAMERA COORD: {}     ======     ({:.5f}, {:.5f}, {:.5f}, {:.5f})",
                                       Vec3Text(offset), turn.x, turn.y, turn.z, turn.w));
}

}  // namespace devtools
