// The body shop ("BodyRepairScene"): one panel of the car carries a rust layer. The player first
// scrapes it off with a spinning scraper, down to bare metal, and then sprays the car's own colour
// back on, both by dragging a finger over the panel. The painted share of the layer, read from the
// panel's channel counter, drives the percentage, the progress strip (three icons per half) and the
// end of each half; each half is charged when it is done, and the completion panel ends the repair.
//
// The scene holds one CarPaintManager; it owns the tool that follows the finger and the camera's
// glide to the panel's view, stored per car model and fault in `Body_repair_data`.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RepairProgressGUI;

/// The rules of the body shop, as plain functions a test can call without a scene.
namespace bodypaint {

/// The alpha share at which scraping is done when the fault's car has no row of its own.
inline constexpr float kDefaultTarget = 0.973f;
/// Progress at which each half passes its first and second stage of the strip.
inline constexpr float kFirstStage = 33.33f;
inline constexpr float kSecondStage = 66.66f;

/// Percent of a half done, from 0 to 100: scraping takes the share `share` of the layer from 1 down
/// to `target`, painting brings it from `target` back up to 1.
float Progress(float share, float target, bool scraping);
/// The strip stages a half has passed at `progress` (0, 1 or 2).
int StagesPassed(float progress);
/// A half is done once its progress, rounded up, reaches 100.
bool HalfDone(float progress);
/// Strip advances due when a half that has shown `shown` of its three is at `progress`: one per stage
/// passed since, and all that are left once the half is done.
int StripAdvances(int shown, float progress);
/// The target share of a `Body_repair_data` percentage, or the default without a row.
float TargetShare(std::optional<float> paintingPercentage);
/// The strip's sequence: each fix of the fault three times in a row.
std::vector<int> StripSequence(const std::vector<int>& fixes);

/// The camera's place beside a panel, as `Body_repair_data.camera_angles` writes it.
struct CameraCoords {
    double px = 0, py = 0, pz = 0;
};
/// Reads `{"px": .., "py": .., "pz": ..}`; nothing for text that is not such an object.
std::optional<CameraCoords> ParseCameraCoords(std::string_view text);
/// `{"px":..,"py":..,"pz":..}` with each number rounded to 5 decimals, ties to even: the text a row's
/// `camera_angles` takes.
std::string CameraCoordsJson(const CameraCoords& coords);
/// The view stored for a car model and fault: the first matching `Body_repair_data` row's.
std::optional<CameraCoords> StoredView(int carID, int breakageID);

/// Puts the camera beside a panel that has no stored view: off its side for the front doors, else
/// away from the car, looking at the panel.
void PlaceCameraByPanel(engine::Transform& camera, engine::Object& panel, const engine::Object* car);
/// Puts the tool where the finger's ray meets the panel at `point` with surface normal `normal`: the
/// scraper's pad on the surface, the spray gun off the spot towards the camera.
void PlaceTool(engine::Transform& tool, const engine::Transform& camera, engine::Vec3 point,
               engine::Vec3 normal, bool scraper);

}  // namespace bodypaint

/// Spins the scraper's disc: a fixed turn about its own z every frame.
class PolishMachineRotator final : public engine::ComponentOf<PolishMachineRotator> {
public:
    engine::Handle<engine::Object> rotator;
    float degreesPerFrame = 40;

protected:
    void Update() override;
};

class CarPaintManager final : public engine::ComponentOf<CarPaintManager> {
public:
    using ObjectRef = engine::Handle<engine::Object>;
    enum class PaintState { Erasing = 0, Painting = 1, NoInstrument = 2 };

    // Scene references.
    ObjectRef allCars;
    ObjectRef mainCamera;
    /// Templates of the two tools; the painter's child "Particles" is the spray.
    std::string scraper = "Scraper Tool";
    std::string painter = "Spray Gun Tool";
    /// The erasing and the painting brush, each with a PaintSphere; one is active at a time.
    ObjectRef removePaint, addPaint;
    ObjectRef handGroup, hand;
    ObjectRef fillBar;
    engine::Handle<engine::Text> fillText;
    /// Texts over the bar that say what to do in each half.
    engine::Handle<engine::Text> scrapeCaption, sprayCaption;
    engine::Handle<RepairProgressGUI> repairProgressGUI;
    std::string repairCompletedPrefab = "Repair Completed";
    ObjectRef canvas;
    ObjectRef LabelUIEObject;

    // Tunables.
    float interpolateTime = 1.7f;
    float hintShowTimeMax = 2;
    float premiumRadius = 0.2f;
    /// How far the finger's stroke may run between brush dabs, as a share of the brush's radius.
    float dabSpacing = 0.35f;

    // Run state.
    PaintState paintState = PaintState::Erasing;
    ObjectRef currentTool, currentCar;
    int currentCarID = 0, carDictID = 0, currentDamageDetailID = 0;
    engine::Color currentCarPaintColor;
    float elaspedInterpolateTime = 0;
    bool isPositionInterpolated = false;
    ObjectRef detailToLookAt;
    engine::Vec3 startCameraPosition{0}, newCameraPosition{0};
    bool removePaint1 = false, removePaint2 = false, addPaint1 = false, addPaint2 = false, finished = false;
    bool isStartScraping = false;
    int repairStarted = 0;
    int totalPriceOfRepair = 0;
    bool isPremiumTool = false;
    bool isHelpActive = false;
    /// The progress shown last (0 to 100).
    float progress = 0;
    /// Alpha share of the layer at or under which scraping is done.
    float target = bodypaint::kDefaultTarget;

    void InterpolateCamera();
    /// "remove_paint" arms the erasing brush; anything else the painting brush and its sound.
    void ChangePaintMode(const std::string& paintMode);

protected:
    void Start() override;
    void Update() override;
    /// Leaving in the middle leaves no loop sound playing.
    void OnDestroy() override;

private:
    engine::Routine ShowHint();
    void HintOnce(int hintRow);
    void FindPanel(const std::string& panelName);
    void PlaceCamera();
    void PaintStroke(bool held);
    void MoveTool();
    /// The gun sprays only while the finger is down.
    void Spray(bool on);
    void Advance(int times = 1);
    void Charge(int costRow);
    void ScrapingDone();
    void PaintingDone();
    void ShowProgress() const;
    bool ToolIsPremium() const;
    void StopLoops();

    std::optional<engine::Vec3> lastDab_;
    int stagesShown_ = 0;
    bool hasCounter_ = false;
};
