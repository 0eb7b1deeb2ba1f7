/*
 * Drives a car's inspection from the first fill to the last revealed card. `Show` fills the texts,
 * settles which photo gallery is used and resets the scan controls. A press on the scan button
 * then builds one transparent card per breakage and starts the bar a quarter of a second later.
 * The bar turns the position of its fill into progress and stage, and `OnScanningProgress` reveals
 * the cards whose `placement` equals the reported stage. `Show` must have set `carMeta` before a
 * scan, and the cards must exist before the first report, which only reveals them.
 */
#include "market/InspectionView.h"

#include "engine/assets/Assets.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/core/DeviceServices.h"
#include "foundation/core/Global.h"
#include "foundation/core/Settings.h"
#include "foundation/core/Utils.h"
#include "foundation/ui/ScrollTable.h"
#include "foundation/ui/Sprites.h"
#include "foundation/ui/Transition.h"
#include "foundation/ui/UiSound.h"
#include "market/CarViewUIE.h"
#include "market/MarketTexts.h"
#include "market/TradeRules.h"
#include "market/Utils.h"

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

namespace Torvane::UI {

using namespace engine;

namespace {

// Adds the group on first use, so a part can be faded or closed to touches without having been set
// up for it.
CanvasGroup& GroupOf(Object& o) {
    auto* group = o.GetComponent<CanvasGroup>();
    return group ? *group : o.AddComponent<CanvasGroup>();
}

}  // namespace

// Without the device service the answer is yes, and without settings the limit is 0. Equality
// counts as enough: with a limit of 3000, a device reporting 3000 passes.
bool RoomForAllPhotos(World& world) {
    auto* device = DeviceServices::Of(world);
    const int limit = G::O && G::O->Settings ? G::O->Settings->carViewsMemoryLimit : 0;
    return !device || device->device.MemoryMegabytes() >= limit;
}

// Photo n takes pose n - 1, so "CarImage3" is shot as "Front Right 2". On short memory photos 2 to
// 4 are destroyed rather than left blank, and a part that is absent is skipped.
void PhotographCar(World& world, BrennObject& view, const std::shared_ptr<const CarMeta>& car,
                   const std::string& carPrefab) {
    static const char* kPoses[] = {"Front Right", "Front Right 1", "Front Right 2", "Front Right 3"};
    const bool all = RoomForAllPhotos(world);
    for (int n = 1; n <= 4; ++n) {
        BrennObject* photo = view.children().Find("CarImage" + std::to_string(n));
        if (!photo) {
            continue;
        }
        if (n > 1 && !all) {
            world.Destroy(photo->object());
        } else if (RawImage* image = photo->rawImage()) {
            Torvane::Utils::CreateCarImage(world, carPrefab, car, *image, kPoses[n - 1]);
        }
    }
}

void FillCarTexts(BrennObject& view, const CarMeta& car) {
    auto& parts = view.children();
    parts["CarName"].textMesh()->SetText(car.dict->car_name);
    parts["PriceText"].textMesh()->SetText(Brenn::Utils::FormatNumber(car.metric->price, 3, "."));
    parts["YearText"].textMesh()->SetText(std::to_string(car.metric->year));
    parts["MileageText"].textMesh()->SetText(Brenn::Utils::FormatNumber(car.metric->odometer, 3, ".") + " " +
                                             market::Text("km"));
}

// Values count from 1 and poses from 0: with the default poses, 1 reads `arrowPoses[0]` and turns
// the arrow to 75 degrees, and 6 reads the last entry, -75.
void WearIndicatorUIE::SetValue(int value) {
    if (value < 1 || value > int(arrowPoses.size())) {
        return;
    }
    if (BrennObject* arrow = children().Find("Arrow")) {
        arrow->transform().SetLocalRotation(
            glm::angleAxis(glm::radians(arrowPoses[size_t(value - 1)]), Vec3(0, 0, 1)));
    }
}

// Keeps its own copy of the breakage for the repair button and leaves the card transparent, so it
// can take its place in the list before the scan reaches it.
void BreakageItemUIE::SetData(const BreakageMeta& breakage) {
    breakageMeta = breakage;
    if (Text* title = children()["Title"].textMesh()) {
        title->SetText(market::BreakageName(*breakage.dict));
    }
    if (Image* icon = children()["Icon"].image()) {
        if (auto sprite = World().GetSystem<Assets>()->TryLoad<Sprite>(SpritesCatalog::Folders::problems +
                                                                       breakage.dict->pic)) {
            icon->SetSprite(sprite);
        }
    }
    for (auto* gauge : object().GetComponentsInChildren<WearIndicatorUIE>(true)) {
        gauge->SetValue(breakage.dict->difficulty);
    }
    GroupOf(object()).alpha = 0;
}

void BreakageItemUIE::Show(float delay) {
    PerformWithDelay(delay, [this] { StartRoutine(Transition::FadeIn(GroupOf(object()), 0.3f)); });
}

void BreakageItemUIE::OnButtonRepairPress() {
    if (breakageMeta) {
        repairButtonPressEvent.Invoke(*breakageMeta);
    }
}

void ScanningBarUIE::Refresh() {
    for (size_t k = 0; k < stagesNames.size(); ++k) {
        stagesNames[k] = market::Text("stage_" + std::to_string(k + 1));
    }
    lastProgerss = 0;
    currentStage = 0;
    children()["Fill"].rectTransform()->SetAnchoredPosition({-volume, 0});
    children()["BarText"].textMesh()->SetText(stagesNames[0]);
}

void ScanningBarUIE::StartProgress(float time) {
    if (time <= 0) {
        return;
    }
    isLaunched = true;
    Transition::Properties move;
    move.rectTransform = children()["Fill"].rectTransform();
    move.time = time;
    move.newPosition = Vec3(0);
    move.completeListener = [this](const std::string&, Object&) { Complete(); };
    StartRoutine(Transition::MoveRect(std::move(move)));
}

// Clears `isLaunched` first so that Update sends no more reports. The stage sent here lies past
// the last index of `stagesNames`, so it goes to the listeners and is not used to look up a name.
void ScanningBarUIE::Complete() {
    isLaunched = false;
    children()["BarText"].textMesh()->SetText(market::Text("search_completed"));
    progressEvent.Invoke(1, market::trade::kScanStageNames);
}

void ScanningBarUIE::Update() {
    if (!isLaunched) {
        return;
    }
    const float x = children()["Fill"].rectTransform()->anchoredPosition().x;
    // Progress comes from the fill's position, not from a clock: at x = -502.5 with a volume of
    // 1005 it is (1005 - 502.5) / 1005 = 0.5.
    const float progress = (volume - std::fabs(x)) / volume;
    // Steps under a hundredth are dropped, so a high frame rate doesn't flood the listeners: after
    // 0.50, 0.505 is skipped and 0.515 is reported.
    if (progress - lastProgerss < 0.01f) {
        return;
    }
    lastProgerss = progress;
    currentStage = market::trade::ScanStageAfter(progress, currentStage);
    children()["BarText"].textMesh()->SetText(stagesNames[size_t(currentStage)]);
    progressEvent.Invoke(progress, currentStage);
}

BrennObject& CarInspectionViewUIE::Part(const std::string& name) {
    return children()[name];
}

void CarInspectionViewUIE::Fade(const std::string& name, bool in, float time) {
    CanvasGroup& group = GroupOf(Part(name).object());
    StartRoutine(in ? Transition::FadeIn(group, time) : Transition::FadeOut(group, time));
}

// The photos go into the view's own gallery, and passing that same "CarFrame" on makes the other
// overload keep it in place. `car` is moved last because the photos still need it.
void CarInspectionViewUIE::Show(std::shared_ptr<const CarMeta> car, const std::string& carPrefab) {
    object().SetActive(true);
    PhotographCar(World(), *carView, car, carPrefab);
    Show(std::move(car), carView->children()["CarFrame"].object());
}

void CarInspectionViewUIE::Show(std::shared_ptr<const CarMeta> car, Object& carFrameTransform) {
    object().SetActive(true);
    GroupOf(object()).alpha = 0;
    carMeta = std::move(car);
    FillCarTexts(*carView, *carMeta);
    auto& view = carView->children();

    // A gallery handed in from elsewhere (an offer's) takes the place of the view's own.
    view.Update();
    BrennObject* own = view.Find("CarFrame");
    if (!own || &own->object() != &carFrameTransform) {
        if (own) {
            World().Destroy(own->object());
        }
        carFrameTransform.transform.SetParent(&carView->transform(), false);
        carFrameTransform.transform.SetSiblingIndex(0);
        RectTransform::Of(carFrameTransform).SetAnchoredPosition({0, 0});
        view.Update();
        if (auto* gallery = carFrameTransform.GetComponent<Torvane::CarViewUIE>()) {
            gallery->checkEnergy = false;
            for (auto [arrow, next] : {std::pair{"LeftArrow", false}, std::pair{"RightArrow", true}}) {
                if (Button* button = Part(arrow).button()) {
                    // The arrows belong to the view and outlive the gallery just replaced, so
                    // their old listeners go before the new gallery's are added.
                    button->onClick.RemoveAllListeners();
                    button->onClick.AddListener(gallery, next ? &Torvane::CarViewUIE::ShowNextImage
                                                              : &Torvane::CarViewUIE::ShowPreviousImage);
                }
            }
        }
    }

    Part("SubTitleText").textMesh()->SetText(market::Text("troubleshooting"));
    // Undoes what a scan leaves behind: the button was faded out and closed to touches, so both
    // must be restored for the next car.
    GroupOf(Part("NoBrekages").object()).alpha = 1;
    GroupOf(scanningBarUIE->object()).alpha = 0;
    GroupOf(Part("ScanButton").object()).alpha = 1;
    GroupOf(Part("ScanButton").object()).blocksRaycasts = true;
    scanningBarUIE->Refresh();
    StartRoutine(Transition::FadeIn(GroupOf(object()), 0));
}

void CarInspectionViewUIE::OnButtonScanPress() {
    if (!carMeta) {
        return;
    }
    PlayUiSound("button-press");
    Fade("ScanButton", false, 0.2f);
    // Gone from view, it must not take the touches meant for the cards that come up under it.
    GroupOf(Part("ScanButton").object()).blocksRaycasts = false;

    auto* table = Part("ScrollView").scrollTable();
    Object* row = nullptr;
    // Two cards share a row: an even index opens a new row with its right card hidden, an odd one
    // reveals that right card. Five breakages give three rows, the last showing only its left
    // card.
    for (size_t i = 0; i < carMeta->breakages.size(); ++i) {
        Object* card = nullptr;
        if (i % 2 == 0) {
            row = &World().Instantiate(rowBreakagePrefab);
            table->AddRow(*row);
            if (Transform* right = row->transform.Find("BreakageItemRight")) {
                right->object().SetActive(false);
            }
            card = &row->transform.Find("BreakageItemLeft")->object();
        } else {
            card = &row->transform.Find("BreakageItemRight")->object();
            card->SetActive(true);
        }
        auto* item = card->GetComponent<BreakageItemUIE>();
        item->SetData(carMeta->breakages[i]);
        item->repairButtonPressEvent.AddListener(this, &CarInspectionViewUIE::OnButtonRepairPress);
        breakages.emplace_back(item);
    }
    carInspectionEvent.Invoke(EventName::StartScan, *carMeta, nullptr);

    PlayUiSound("searching");
    Fade("Magnifier", true, 0.2f);
    Fade("NoBrekages", false, 0.25f);
    StartRoutine(Transition::FadeIn(GroupOf(scanningBarUIE->object()), 0.25f));
    // The wait equals the bar's fade-in time, so the bar is in view before it starts to move.
    PerformWithDelay(0.25f, [this] { scanningBarUIE->StartProgress(scanningTime); });
}

void CarInspectionViewUIE::OnScanningProgress(float progress, int stage) {
    const auto& green = "<color=#A8E71E>";
    Part("SubTitleText")
        .textMesh()
        ->SetText(market::Text("troubleshooting") + "-" + green + std::to_string(int(progress * 100)) +
                  "%</color>");
    // Cards of one stage come up in turn, 0.2 s apart: the first at once, the third after 0.4 s.
    int shown = 0;
    for (auto& card : breakages) {
        if (card && card->data() && card->data()->dict->placement == stage) {
            card->Show(float(shown++) * 0.2f);
        }
    }
    if (progress < 1) {
        return;
    }
    Fade("Magnifier", false, 0.2f);
    Part("SubTitleText")
        .textMesh()
        ->SetText(market::Text("troubleshooting_founded") + " " + green + "[" +
                  std::to_string(carMeta->breakages.size()) + "]</color>");
    for (auto& card : breakages) {
        if (Transform* button = card ? card->transform().Find("Button") : nullptr) {
            StartRoutine(Transition::FadeIn(GroupOf(button->object()), 0.25f));
        }
    }
    carInspectionEvent.Invoke(EventName::CompleteScan, *carMeta, nullptr);
}

// Only a repair carries a breakage; the two scan events pass null. The pointer leads to the
// pressed card's own copy, so a listener that needs the data later must copy it.
void CarInspectionViewUIE::OnButtonRepairPress(const BreakageMeta& breakage) {
    carInspectionEvent.Invoke(EventName::InitiateRepair, *carMeta, &breakage);
}

// A new handle to another part of the view has to be added here too, or a clone would keep the
// reference it was copied with.
void CarInspectionViewUIE::RemapReferences(const CloneMap& map) {
    map.Remap(carView);
    map.Remap(scanningBarUIE);
}

}  // namespace Torvane::UI
