// Tools for authoring the body shop's camera views, outside play.
//
// `CarPaintEditor` runs the developer screen "DevPaint": the developer picks a car model and a paint
// fault from two drop-downs, builds that car with its rusty panel, turns the car or looks at the panel,
// tries the scraper and the spray gun on it, and prints the camera's place beside the panel as the
// JSON that a `Body_repair_data.camera_angles` cell takes. The screen owns the editor; the editor owns
// the car it built and the tool that follows the finger. Tool placement and the camera's fallback
// view are the body shop's own, so that what the developer sees is what the player will.
//
// `CubePaint` makes any object paintable, so that the brushes can be tried without a car.
// `CameraPointTest` logs the workshop camera's offset from the distributor, for placing close-ups.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class Text;
}  // namespace engine
class SelectController;

namespace devtools {

class CarPaintEditor final : public engine::ComponentOf<CarPaintEditor> {
public:
    using ObjectRef = engine::Handle<engine::Object>;

    // Scene references.
    /// Template of the object with the car model builder; each submitted car gets a fresh copy.
    std::string allCars = "Paint Editor Cars";
    /// Where a built car stands.
    ObjectRef carPlacer;
    ObjectRef mainCamera;
    /// The camera's home pose and parent while the camera view is off.
    ObjectRef defaultCameraPlacer;
    std::string scraper = "Scraper Tool";
    std::string painter = "Spray Gun Tool";
    /// The erasing and the painting brush; one is active at a time.
    ObjectRef removePaint, addPaint;
    /// Says whether the camera view is on.
    engine::Handle<engine::Text> cameraView;
    engine::Handle<SelectController> carsList, breakagesList;
    /// Template of a drop-down option: a DropDownItem whose variantText is filled in.
    std::string optionTemplate = "Paint Editor Option";
    float optionHeight = 96;
    engine::Handle<engine::Text> percent;
    /// Degrees a second that 'a' and 'd' turn the car.
    float turnSpeed = 40;

    // Run state; the id lists run parallel to the drop-downs' options.
    std::vector<int> carIDs, breakageIDs;
    ObjectRef currentCar, damagedDetail, currentTool;
    engine::Color currentCarPaintColor;
    bool cameraViewEnabled = false;
    bool isPainting = false;

    /// Builds the chosen car with the chosen fault and looks at its panel.
    void SubmitCar();
    /// Switches the camera view; `forceMode` re-applies the present one instead.
    void ChangeCameraMode(bool forceMode);
    /// Takes up the spray gun and its brush.
    void EnablePaint();
    /// Takes up the scraper and the erasing brush.
    void EnableScrape();
    /// "remove_paint" arms the erasing brush; anything else the painting brush.
    void ChangePaintMode(const std::string& paintMode);
    /// Logs the camera's pose and the JSON of its place beside the panel (camera view only).
    void SaveCameraCoordinates();
    /// Builds the garage's selected car with the current fault, as the body shop would; the arguments
    /// are kept for the button binding and not read.
    void GenerateCar(int carID, int brekageID);

    /// The car and the fault the drop-downs show; 0 for none.
    int ChosenCar() const;
    int ChosenBreakage() const;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    void FillList(SelectController& list, const std::vector<std::string>& names);
    void TakeTool(const std::string& name);
    void PlaceCameraHome();
    /// The panel named `name` among the paintable objects; the others stop being counted.
    engine::Object* ChoosePanel(const std::string& name);
    void Log(const std::string& line);
    ObjectRef carsCopy_;
    float turnHeld_ = 0;
    float turnAxis_ = 0;
};

/// Gives its object a mesh collider and a paintable layer of its own when it starts.
class CubePaint final : public engine::ComponentOf<CubePaint> {
protected:
    void Start() override;
};

/// Logs the main camera's offset from the workshop's distributor after every frame, once `isReady`.
class CameraPointTest final : public engine::ComponentOf<CameraPointTest> {
public:
    engine::Handle<engine::Camera> cam;
    engine::Handle<engine::Object> detailToLookAt;
    /// Set by hand while looking for a view; nothing else sets it.
    bool isReady = false;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void TakeReferences();
};

}  // namespace devtools
