// The inspection view: one car with its photo gallery, a scan button, a scanning bar and the car's
// breakages, which appear stage by stage while the bar runs, each as a card with a difficulty gauge
// and a repair button. The view loads no scene: it reports the scan's start and end and a repair
// asked for through `carInspectionEvent`, for whoever hosts it.
//
// The view's parts are found by name: the texts "CarName", "PriceText", "YearText", "MileageText"
// and the gallery "CarFrame" under `carView`; "SubTitleText", "ScanButton", "Magnifier",
// "NoBrekages", "ScrollView" (a scroll table), "LeftArrow" and "RightArrow" below the view. The list
// is `CarMeta::breakages`, two cards to a row of the `rowBreakagePrefab` template.
#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "foundation/core/UIElement.h"
#include "market/CarMeta.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torvane::UI {

using Meta::BreakageMeta;
using Meta::CarMeta;

/// The gauge of a breakage's difficulty: an arrow turned to one of six poses.
class WearIndicatorUIE final : public engine::ComponentOf<WearIndicatorUIE, BrennObject> {
public:
    /// The arrow's angle about the view axis, in degrees, for the values 1 to 6.
    std::array<float, 6> arrowPoses{75, 45, 15, -15, -45, -75};

    /// Values outside 1..6 leave the arrow where it is.
    void SetValue(int value);
};

/// One breakage card: "Title", "Icon", "Button" and a gauge.
class BreakageItemUIE final : public engine::ComponentOf<BreakageItemUIE, UIElement> {
public:
    engine::Event<const BreakageMeta&> repairButtonPressEvent;

    void SetData(const BreakageMeta& breakage);
    /// Fades the card in after `delay` seconds.
    void Show(float delay);
    /// Bound to the card's "Button".
    void OnButtonRepairPress();
    const std::optional<BreakageMeta>& data() const { return breakageMeta; }

private:
    std::optional<BreakageMeta> breakageMeta;
};

/// The scanning bar: its "Fill" runs from -`volume` to 0 along x, and "BarText" names the stage.
class ScanningBarUIE final : public engine::ComponentOf<ScanningBarUIE, UIElement> {
public:
    /// (progress 0..1, stage): a report every hundredth, then (1, 4) at the end.
    engine::Event<float, int> progressEvent;
    std::array<std::string, 4> stagesNames;
    float volume = 1005;
    bool isLaunched = false;
    float lastProgerss = 0;
    int currentStage = 0;

    void Refresh();
    /// Runs the bar over `time` seconds; nothing for no time.
    void StartProgress(float time);

protected:
    void Update() override;

private:
    void Complete();
};

class CarInspectionViewUIE final : public engine::ComponentOf<CarInspectionViewUIE, UIElement> {
public:
    enum class EventName { StartScan = 0, CompleteScan = 1, InitiateRepair = 2 };
    using InspectionEvent = engine::Event<EventName, const CarMeta&, const BreakageMeta*>;

    engine::Handle<BrennObject> carView;
    /// Template of a list row with the cards "BreakageItemLeft" and "BreakageItemRight".
    std::string rowBreakagePrefab;
    engine::Handle<ScanningBarUIE> scanningBarUIE;
    float scanningTime = 4;
    InspectionEvent carInspectionEvent;
    std::shared_ptr<const CarMeta> carMeta;
    std::vector<engine::Handle<BreakageItemUIE>> breakages;

    /// Photographs the car with the studio template `carPrefab`, then fills the view.
    void Show(std::shared_ptr<const CarMeta> car, const std::string& carPrefab);
    /// Fills the view; a gallery other than the view's own is moved in in its place.
    void Show(std::shared_ptr<const CarMeta> car, engine::Object& carFrameTransform);

    void OnButtonScanPress();
    /// Wired to the bar's progress.
    void OnScanningProgress(float progress, int stage);
    void OnButtonRepairPress(const BreakageMeta& breakage);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    BrennObject& Part(const std::string& name);
    void Fade(const std::string& name, bool in, float time);
};

/// Writes the car's name, price, year and mileage into "CarName", "PriceText", "YearText" and
/// "MileageText" below `view`.
void FillCarTexts(BrennObject& view, const CarMeta& car);
/// Whether the device has the memory for four photos of a car rather than one.
bool RoomForAllPhotos(engine::World& world);
/// Photographs `car` into "CarImage1" to "CarImage4" of `view` with the studio `carPrefab`, or only
/// into the first (the others destroyed) when the memory is short.
void PhotographCar(engine::World& world, BrennObject& view, const std::shared_ptr<const CarMeta>& car,
                   const std::string& carPrefab);

}  // namespace Torvane::UI
