/*
 * Runs the repair of one painted panel in two halves, scraping the old paint off and then spraying
 * new paint on. Each frame Update dabs the brush along the pointer's path, reads the painted share
 * from the channel counters, turns it into a percentage and moves the progress strip. `paintState`
 * goes from Erasing through NoInstrument to Painting, and `finished` closes the job. Each half
 * ends with a charge to the player, and the second also opens the completion panel. The bodypaint
 * functions hold the arithmetic and placement that need no component state.
 */
#include "repair/CarPaintManager.h"

#include "engine/paint/PaintComponents.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/DeviceServices.h"
#include "foundation/core/Global.h"
#include "foundation/core/SimpleAudioManager.h"
#include "foundation/core/UtilsTime.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/PlayerData.h"
#include "foundation/l10n/LocalizationManager.h"
#include "market/CarGenerator.h"
#include "market/CarModel.h"
#include "meta/LabelUIE.h"
#include "repair/RepairCompleted.h"
#include "repair/RepairHints.h"
#include "repair/RepairProgressGUI.h"

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace bodypaint {

// Both halves cover the same span, between a full panel (share 1) and `target`, in opposite
// directions. With a target of 0.2, scraping down to a share of 0.6 gives 0.4 / 0.8, or 50, and
// spraying back up to 0.6 also gives 50. A target of 1 leaves no span, so a tiny one stands in to
// avoid dividing by zero.
float Progress(float share, float target, bool scraping) {
    const float span = 1 - target == 0 ? 0.0000001f : 1 - target;
    const float done = (scraping ? 1 - share : share - target) / span * 100;
    return std::clamp(done, 0.f, 100.f);
}

int StagesPassed(float progress) {
    return (progress >= kFirstStage ? 1 : 0) + (progress >= kSecondStage ? 1 : 0);
}

// Rounding up ends a half as soon as progress passes 99, so 99.2 is done and 99 is not. The player
// need not hunt down the last few specks.
bool HalfDone(float progress) {
    return std::ceil(progress) >= 100;
}

// Counts the steps the strip still owes in this half: one per stage passed, and three once the
// half is done. With one step shown and progress at 100, two are due. The result is never
// negative, so progress that slips back does not rewind the strip.
int StripAdvances(int shown, float progress) {
    const int due = HalfDone(progress) ? 3 : StagesPassed(progress);
    return std::max(due - shown, 0);
}

// The table holds a percentage and the rest of the code a share, so 20 becomes 0.2.
float TargetShare(std::optional<float> paintingPercentage) {
    return paintingPercentage ? *paintingPercentage / 100 : kDefaultTarget;
}

// Repeats each fix three times, one entry for each step the strip takes in a half: fixes 7 and 9
// give 7, 7, 7, 9, 9, 9. The count must agree with kAdvancesPerHalf and with the 3 in
// StripAdvances.
std::vector<int> StripSequence(const std::vector<int>& fixes) {
    std::vector<int> sequence;
    for (int fix : fixes) {
        sequence.insert(sequence.end(), 3, fix);
    }
    return sequence;
}

std::optional<CameraCoords> ParseCameraCoords(std::string_view text) {
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object and so ends in nullopt like any other unusable input.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    CameraCoords coords;
    for (auto [name, field] : {std::pair{"px", &CameraCoords::px}, std::pair{"py", &CameraCoords::py},
                               std::pair{"pz", &CameraCoords::pz}}) {
        // `contains` has to come first, since operator[] on a const json must not be given a
        // missing key. One missing or non-numeric coordinate rejects the whole view.
        if (!json.contains(name) || !json[name].is_number()) {
            return std::nullopt;
        }
        coords.*field = json[name].get<double>();
    }
    return coords;
}

// Keeps five decimals, so 1.234567 is written as 1.23457. The ordered json type keeps px, py, pz
// in that order, where the default one would sort keys by name.
std::string CameraCoordsJson(const CameraCoords& coords) {
    // nearbyint rounds halves to even under the default rounding mode.
    auto round = [](double v) { return std::nearbyint(v * 1e5) / 1e5; };
    nlohmann::ordered_json json;
    json["px"] = round(coords.px);
    json["py"] = round(coords.py);
    json["pz"] = round(coords.pz);
    return json.dump();
}

}  // namespace bodypaint

namespace {

constexpr int kScrapeHintRow = 1000;
constexpr int kSprayHintRow = 1001;
constexpr int kScrapeCostRow = 5;
constexpr int kPaintCostRow = 6;
// Halves of the strip: two stages and the end of each.
constexpr int kAdvancesPerHalf = 3;

// Malformed text or anything but an array gives an empty list, and entries that are not numbers
// are skipped.
std::vector<int> FixesOf(const std::string& list) {
    std::vector<int> fixes;
    const nlohmann::json json = nlohmann::json::parse(list, nullptr, false);
    if (json.is_array()) {
        for (const auto& entry : json) {
            if (entry.is_number()) {
                fixes.push_back(entry.get<int>());
            }
        }
    }
    return fixes;
}

// The `Body_repair_data` rows of one car model and fault, in table order.
std::vector<std::shared_ptr<DictTypes::Body_repair_data>> RowsOf(int car, int breakage) {
    std::vector<std::shared_ptr<DictTypes::Body_repair_data>> rows;
    for (auto& row : G::O->Dictionary->GetTableData<DictTypes::Body_repair_data>()) {
        if (row->car_id == car && row->breakage_id == breakage) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Does nothing when the globals or the audio manager are absent, which lets OnDestroy call it
// during teardown.
void Loop(const char* clip, bool on) {
    if (G::O && G::O->SimpleAudioManager) {
        on ? G::O->SimpleAudioManager->PlayLoopSound(clip) : G::O->SimpleAudioManager->StopLoopSound(clip);
    }
}

}  // namespace

void PolishMachineRotator::Update() {
    if (rotator) {
        rotator->transform.Rotate(Vec3(0, 0, 1), degreesPerFrame);
    }
}

// Sets the scraping half up in dependency order: the car and fault ids come first, then the target
// share and paint colour looked up from them, and last the panel and camera, which need both.
void CarPaintManager::Start() {
    HintOnce(kScrapeHintRow);
    repairStarted = Brenn::Utils::UNIXTime::Now();
    currentTool = &World().Instantiate(scraper, nullptr);

    auto garage = G::O->Metrics->GetRowData<MetricsTypes::Garage>(G::O->Variables->selectedCarID);
    currentCarID = carDictID = garage->dict_car_id;
    auto* generator = allCars ? allCars->GetComponent<CarGenerator>() : nullptr;
    if (generator) {
        currentCar = &generator->GetCarViaMetricsIDNew(G::O->Variables->selectedCarID);
    }

    std::string panelName;
    if (const int breakageID = G::O->Variables->currentBreakageId; breakageID != 0) {
        auto breakage = G::O->Dictionary->GetRowData<DictTypes::Breakage>(breakageID);
        panelName = breakage->prefab_name;
        currentDamageDetailID = breakageID;
        if (repairProgressGUI) {
            repairProgressGUI->Init(bodypaint::StripSequence(FixesOf(breakage->fixes_list)));
        }
        // Reads the current tool from the strip, so it has to follow Init.
        isPremiumTool = ToolIsPremium();
    }
    // Where several rows match, the target comes from the last one, while StoredView takes the
    // camera from the first. With no row, or with either id zero, the default target applies.
    const auto rows = RowsOf(currentCarID, currentDamageDetailID);
    target = bodypaint::TargetShare(rows.empty() || currentCarID == 0 || currentDamageDetailID == 0
                                        ? std::nullopt
                                        : std::optional<float>(rows.back()->painting_percentage));

    if (generator) {
        currentCarPaintColor = generator->partColor;
    }
    if (auto* sphere = addPaint ? addPaint->GetComponent<PaintSphere>() : nullptr) {
        sphere->color = currentCarPaintColor;
    }
    if (auto* sphere = removePaint ? removePaint->GetComponent<PaintSphere>() : nullptr;
        sphere && isPremiumTool) {
        sphere->radius = premiumRadius;
    }
    // Only switches the brush objects. The polishing loop waits for the first held frame in
    // Update.
    ChangePaintMode("remove_paint");
    if (scrapeCaption) {
        scrapeCaption->object().SetActive(true);
    }
    if (sprayCaption) {
        sprayCaption->object().SetActive(false);
    }
    FindPanel(panelName);
    PlaceCamera();
    ShowProgress();
}

// Picks the first cloner whose object bears the fault's prefab name and strips the counter and
// collider from the others, because Update sums the counters of the whole world and another panel
// would distort the share. If no name matches, nothing is stripped and the first cloner found
// becomes the panel.
void CarPaintManager::FindPanel(const std::string& panelName) {
    Object* panel = nullptr;
    std::vector<PaintMaterialCloner*> cloners = World().FindObjectsOfType<PaintMaterialCloner>();
    for (auto* cloner : cloners) {
        if (!panelName.empty() && cloner->object().name == panelName && !panel) {
            panel = &cloner->object();
        }
    }
    for (auto* cloner : cloners) {
        // Only the panel under repair can be hit and counted.
        if (panel && &cloner->object() != panel) {
            if (auto* counter = cloner->object().GetComponent<ChannelCounter>()) {
                counter->SetEnabled(false);
                World().Destroy(*counter);
            }
            if (auto* collider = cloner->object().GetComponent<MeshCollider>()) {
                collider->SetEnabled(false);
                World().Destroy(*collider);
            }
        }
    }
    if (!panel && !cloners.empty()) {
        panel = &cloners.front()->object();
    }
    detailToLookAt = panel;
    hasCounter_ = panel && panel->GetComponent<ChannelCounter>();
}

void CarPaintManager::PlaceCamera() {
    Object* panel = detailToLookAt.Get();
    if (!panel || !mainCamera) {
        return;
    }
    Transform& camera = mainCamera->transform;
    // Parenting comes before the positions are read, so the stored view and `startCameraPosition`
    // are both in the panel's local space and can be blended.
    camera.SetParent(&panel->transform, true);
    if (const auto coords = bodypaint::StoredView(currentCarID, currentDamageDetailID)) {
        newCameraPosition = Vec3(float(coords->px), float(coords->py), float(coords->pz));
        startCameraPosition = camera.localPosition();
        if (auto* original = panel->GetComponent<PartOriginalColor>(); original && original->material) {
            // The panel's own original colour overrides the one Start took from the car generator,
            // and the brush has to be recoloured to match.
            currentCarPaintColor = original->material->color;
            if (auto* sphere = addPaint ? addPaint->GetComponent<PaintSphere>() : nullptr) {
                sphere->color = currentCarPaintColor;
            }
        }
        spdlog::debug("newCameraPosition:({}, {}, {})", newCameraPosition.x, newCameraPosition.y,
                      newCameraPosition.z);
        return;
    }
    // Without a stored view the camera stands off the panel, away from the car, and stays there.
    isPositionInterpolated = true;
    detailToLookAt = {};
    bodypaint::PlaceCameraByPanel(camera, *panel, currentCar.Get());
}

void CarPaintManager::InterpolateCamera() {
    Object* panel = detailToLookAt.Get();
    if (isPositionInterpolated || !panel || !mainCamera) {
        return;
    }
    // The ratio is taken before this frame's time is added, so the first frame shows the start
    // position. The ease ends only on a frame where the ratio has reached 1, by which time the
    // camera sits exactly on its goal.
    const float e = elaspedInterpolateTime / interpolateTime;
    const float t = std::clamp(e, 0.f, 1.f);
    Transform& camera = mainCamera->transform;
    camera.SetLocalPosition(startCameraPosition + (newCameraPosition - startCameraPosition) * t);
    elaspedInterpolateTime += World().time().deltaTime;
    auto* renderer = panel->GetComponent<MeshRenderer>();
    // The camera is aimed again after each move, since a new position changes the direction to the
    // panel.
    camera.LookAt(renderer ? renderer->bounds().center : panel->transform.position());
    if (e >= 1) {
        isPositionInterpolated = true;
    }
}

// Any value other than "remove_paint" selects painting, which also swaps the sound loops. The two
// brush objects are switched as a pair so that one is active at a time.
void CarPaintManager::ChangePaintMode(const std::string& paintMode) {
    const bool erase = paintMode == "remove_paint";
    if (!erase) {
        Loop("polishing", false);
        Loop("painting", true);
    }
    if (removePaint) {
        removePaint->SetActive(erase);
    }
    if (addPaint) {
        addPaint->SetActive(!erase);
    }
}

void CarPaintManager::Update() {
    InterpolateCamera();
    const Input& input = World().input();
    const bool held = input.down();

    PaintStroke(held && !finished);
    // The share is read after this frame's stroke has been applied. With no counter in the world,
    // progress is still shown but no half can end.
    const ChannelCounter::Totals totals = ChannelCounter::Sum(World());
    hasCounter_ = totals.counters > 0;
    const float share = totals.a;
    const bool scraping = paintState == PaintState::Erasing;
    // Remembers which half the share was read in. The branch below can switch to Painting while
    // `progress` still holds the 100 shown between halves, and without this check PaintingDone
    // would run at once.
    const PaintState measured = paintState;
    // A finished half shows as whole until the next one starts.
    progress = paintState == PaintState::NoInstrument || finished
                   ? 100
                   : bodypaint::Progress(share, target, scraping);
    ShowProgress();

    // Every stage passed advances the strip, however far one frame's stroke went; the end of a half
    // is advanced by its own hand-over below.
    if (hasCounter_ && paintState != PaintState::NoInstrument && !finished &&
        !bodypaint::HalfDone(progress)) {
        if (const int due = bodypaint::StripAdvances(stagesShown_, progress); due > 0) {
            Advance(due);
            stagesShown_ += due;
        }
        const int stages = bodypaint::StagesPassed(progress);
        // These flags only ever turn on, so a stage once reached stays reached even if the share
        // moves back.
        removePaint1 = removePaint1 || (scraping && stages >= 1);
        removePaint2 = removePaint2 || (scraping && stages >= 2);
        addPaint1 = addPaint1 || (!scraping && stages >= 1);
        addPaint2 = addPaint2 || (!scraping && stages >= 2);
    }

    // Painting begins only once the pointer is up: after ScrapingDone, a finger still on the panel
    // falls through all three branches. The stroke that finished the scraping therefore cannot run
    // on as spray.
    if (!held || finished) {
        if (paintState == PaintState::NoInstrument) {
            paintState = PaintState::Painting;
            stagesShown_ = 0;
            ChangePaintMode("add_paint");
            if (scrapeCaption) {
                scrapeCaption->object().SetActive(false);
            }
            if (sprayCaption) {
                sprayCaption->object().SetActive(true);
            }
            // Brings the new gun into view before the player touches anything. MoveTool aims at
            // the screen centre here because the state is already Painting and the pointer is up,
            // and it runs only if the centre ray meets a paintable surface.
            if (Camera* camera = Camera::Main(World())) {
                const Vec2 size = camera->pixelSize();
                const Ray ray =
                    camera->ScreenPointToRay(Vec2(std::floor(size.x / 2), std::floor(size.y / 2)));
                auto hit = PhysicsSystem::Of(World()).Raycast(ray.origin, ray.direction, camera->farPlane);
                if (hit && hit->collider->object().GetComponent<PaintableTexture>()) {
                    lastDab_.reset();
                    MoveTool();
                }
            }
            HintOnce(kSprayHintRow);
            // Asked again because the strip has advanced since Start and may now name a different
            // tool.
            isPremiumTool = ToolIsPremium();
            if (auto* sphere = addPaint ? addPaint->GetComponent<PaintSphere>() : nullptr;
                sphere && isPremiumTool) {
                sphere->radius = premiumRadius;
            }
        }
    } else if (paintState == PaintState::Erasing && currentTool) {
        if (G::O->Variables->vibrationEnabled) {
            if (auto* device = DeviceServices::Of(World())) {
                device->device.Vibrate(0.02f);
            }
        }
        // The loop starts once, with the first held frame, and keeps running when the pointer
        // lifts; ScrapingDone ends it.
        if (!isStartScraping) {
            isStartScraping = true;
            Loop("polishing", true);
        }
        MoveTool();
    } else if (paintState == PaintState::Painting && currentTool) {
        MoveTool();
    }
    Spray(held && paintState == PaintState::Painting && !finished);

    // A half ends on a share read in that half, not on the whole one just before it.
    if (!hasCounter_ || paintState != measured) {
        return;
    }
    if (paintState == PaintState::Erasing && bodypaint::HalfDone(progress)) {
        ScrapingDone();
    } else if (paintState == PaintState::Painting && !finished && bodypaint::HalfDone(progress)) {
        PaintingDone();
    }
}

// Dabs the active brush along the straight line from the last hit to this one. A release, a miss
// or a state without a brush clears `lastDab_`, so the next contact starts afresh instead of
// drawing a line across the gap.
void CarPaintManager::PaintStroke(bool held) {
    Object* brushObject = paintState == PaintState::Erasing    ? removePaint.Get()
                          : paintState == PaintState::Painting ? addPaint.Get()
                                                               : nullptr;
    auto* sphere = brushObject ? brushObject->GetComponent<PaintSphere>() : nullptr;
    Camera* camera = Camera::Main(World());
    if (!held || !sphere || !camera) {
        lastDab_.reset();
        return;
    }
    const Ray ray = camera->ScreenPointToRay(World().input().position());
    auto hit = PhysicsSystem::Of(World()).Raycast(ray.origin, ray.direction, camera->farPlane);
    auto* layer = hit ? hit->collider->object().GetComponent<PaintableTexture>() : nullptr;
    if (!layer || !layer->IsActiveAndEnabled()) {
        lastDab_.reset();
        return;
    }
    PaintBrush brush;
    brush.radius = sphere->radius;
    brush.color = sphere->color;
    brush.hardness = sphere->hardness;
    brush.opacity = sphere->opacity;
    brush.mode = sphere->mode;
    // A quick stroke dabs all along its way, not only where the finger is at each frame.
    const Vec3 from = lastDab_.value_or(hit->point);
    const float spacing = std::max(brush.radius * dabSpacing, 1e-3f);
    // With a spacing of 0.05, a move of 0.22 needs 4.4 steps and so gets 5 dabs, 0.044 apart. A
    // first touch has no length and still gets one dab. Past 64 dabs the gaps widen, which bounds
    // the work of one frame. The floor on the spacing keeps a zero radius from dividing by zero.
    const int dabs = std::clamp(int(std::ceil(glm::length(hit->point - from) / spacing)), 1, 64);
    for (int k = 1; k <= dabs; ++k) {
        brush.center = from + (hit->point - from) * (float(k) / float(dabs));
        layer->Apply(brush);
    }
    lastDab_ = hit->point;
}

void CarPaintManager::MoveTool() {
    Camera* camera = Camera::Main(World());
    if (!currentTool || !camera) {
        return;
    }
    // While painting with the pointer up, the gun aims at the middle of the screen; otherwise the
    // tool follows the pointer. A ray that misses leaves the tool where it was.
    const bool pointer = paintState != PaintState::Painting || World().input().down();
    const Vec2 size = camera->pixelSize();
    const Vec2 at =
        pointer ? World().input().position() : Vec2(std::floor(size.x / 2), std::floor(size.y / 2));
    const Ray ray = camera->ScreenPointToRay(at);
    auto hit = PhysicsSystem::Of(World()).Raycast(ray.origin, ray.direction, camera->farPlane);
    if (!hit || !hit->collider->object().GetComponent<PaintableTexture>()) {
        return;
    }
    bodypaint::PlaceTool(currentTool->transform, camera->transform(), hit->point, hit->normal,
                         paintState == PaintState::Erasing);
}

// Called every frame, so it acts only when the wanted state differs from the current one;
// otherwise Play and Stop would be issued over and over.
void CarPaintManager::Spray(bool on) {
    auto* spray = currentTool ? currentTool->GetComponentInChildren<ParticleSystem>() : nullptr;
    if (!spray || spray->isPlaying() == on) {
        return;
    }
    on ? spray->Play() : spray->Stop();
}

void CarPaintManager::Advance(int times) {
    for (int k = 0; k < times && repairProgressGUI; ++k) {
        repairProgressGUI->nextStage();
    }
}

bool CarPaintManager::ToolIsPremium() const {
    if (!repairProgressGUI || repairProgressGUI->currentStepTool <= 0) {
        return false;
    }
    return G::O->Dictionary->GetRowData<DictTypes::Tools>(repairProgressGUI->currentStepTool)->is_premium ==
           1;
}

// The cost row holds a percentage of the car's price, rounded down: 3 percent of 1050 is 31.5, so
// 31 is charged. Each half is rounded separately, and `totalPriceOfRepair` adds up what was really
// taken.
void CarPaintManager::Charge(int costRow) {
    auto cost = G::O->Dictionary->GetRowData<DictTypes::Fixes_costs>(costRow);
    auto car = G::O->Dictionary->GetRowData<DictTypes::Cars>(carDictID);
    const int price = int(std::floor(float(cost->price) / 100.f * float(car->price)));
    G::O->PlayerData->changeMoney(-price);
    totalPriceOfRepair += price;
    if (auto* toast = LabelUIEObject ? LabelUIEObject->GetComponent<Torvane::UI::LabelUIE>() : nullptr) {
        toast->Show(Torvane::UI::LabelMode::Purchase, G::O->L10n->GetText<L10nTypes::Fixes_costs>(cost->id),
                    price);
    }
}

// Ends the scraping half and swaps the tool, but leaves the state at NoInstrument; Update starts
// the painting half once the pointer is released.
void CarPaintManager::ScrapingDone() {
    paintState = PaintState::NoInstrument;
    // The stages the last stroke jumped over count too, then the end of the half.
    Advance(bodypaint::StripAdvances(stagesShown_, 100));
    // The painting half counts its own three steps from zero. Update leaves the strip alone in
    // NoInstrument, so the 100 shown meanwhile cannot advance it.
    stagesShown_ = 0;
    removePaint1 = removePaint2 = true;
    Charge(kScrapeCostRow);
    Loop("polishing", false);
    if (currentTool) {
        World().Destroy(*currentTool);
    }
    Object& gun = World().Instantiate(painter, nullptr);
    if (Transform* spray = gun.transform.Find("Particles")) {
        if (auto* particles = spray->object().GetComponent<ParticleSystem>()) {
            // Start has settled the colour by now, including the panel's own if PlaceCamera took
            // it. The particles are then stopped, so nothing sprays until Update calls for it.
            particles->main.startColor = currentCarPaintColor;
            particles->Stop(true);
        }
    }
    currentTool = &gun;
    lastDab_.reset();
}

void CarPaintManager::PaintingDone() {
    Loop("painting", false);
    Advance(bodypaint::StripAdvances(stagesShown_, 100));
    stagesShown_ = kAdvancesPerHalf;
    addPaint1 = addPaint2 = true;
    // From here Update lays no more dabs, shows 100 and cannot end the half again, so the charge
    // and the completion panel happen once.
    finished = true;
    Charge(kPaintCostRow);
    if (currentTool) {
        World().Destroy(*currentTool);
    }
    if (addPaint) {
        addPaint->SetActive(false);
    }
    Object& panel = World().Instantiate(repairCompletedPrefab, canvas.Get());
    if (auto* completed = panel.GetComponentInChildren<RepairCompleted>()) {
        // Runs after the second Charge, so the total passed on covers both halves.
        completed->Init(G::O->Variables->selectedCarID, {currentDamageDetailID}, repairStarted,
                        totalPriceOfRepair);
    }
    panel.transform.SetLocalPosition({0, 0, 0});
    panel.transform.SetLocalScale({1, 1, 1});
    spdlog::debug("FINISHED PAINTING");
}

void CarPaintManager::ShowProgress() const {
    if (fillText) {
        // The cast cuts decimals off, so a half that ends at 99.4 reads 99% on that frame and 100%
        // from the next.
        fillText->SetText(std::to_string(int(progress)) + "%");
    }
    if (fillBar) {
        // Slides the bar instead of scaling it: 0 percent puts it at -1008, 50 at -508 and 100 at
        // -8. A RectTransform keeps its own y, while a plain transform gets y and z set to 0.
        const float x = progress / 100 * 1000 - 1008;
        if (auto* rt = fillBar->GetComponent<RectTransform>()) {
            rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
        } else {
            fillBar->transform.SetLocalPosition({x, 0, 0});
        }
    }
}

// A saved row under the hint's id is the record that the hint was given. It is added as soon as
// the routine starts, so leaving the scene before the hand appears does not bring the hint back.
void CarPaintManager::HintOnce(int hintRow) {
    DataManager& save = *G::O->Metrics;
    bool shown = false;
    save.GetRowData<MetricsTypes::BreakageHintsShown>(hintRow, shown);
    if (shown) {
        return;
    }
    StartRoutine(ShowHint());
    MetricsTypes::BreakageHintsShown row;
    row.id = hintRow;
    save.AddRowData(row);
}

Routine CarPaintManager::ShowHint() {
    if (isHelpActive) {
        co_return;
    }
    // Set before the first wait, so a second hint started meanwhile sees it and returns.
    // `handGroup` is tested again after each wait, since the scene may have changed in between.
    isHelpActive = true;
    co_await Seconds(1.5f);
    if (handGroup) {
        handGroup->SetActive(true);
    }
    if (auto* gesture = hand ? hand->GetComponent<HintHand>() : nullptr) {
        gesture->Play("BackForth");
    }
    co_await Seconds(hintShowTimeMax);
    if (handGroup) {
        handGroup->SetActive(false);
    }
    isHelpActive = false;
}

void CarPaintManager::StopLoops() {
    Loop("polishing", false);
    Loop("painting", false);
}

void CarPaintManager::OnDestroy() {
    StopLoops();
}

namespace bodypaint {

// Gives nullopt both when no row matches and when the row's text does not parse, and PlaceCamera
// then falls back to PlaceCameraByPanel.
std::optional<CameraCoords> StoredView(int carID, int breakageID) {
    const auto rows = RowsOf(carID, breakageID);
    return rows.empty() ? std::nullopt : ParseCameraCoords(rows.front()->camera_angles);
}

void PlaceCameraByPanel(Transform& camera, Object& panel, const Object* car) {
    auto* renderer = panel.GetComponent<MeshRenderer>();
    const Vec3 centre = renderer ? renderer->bounds().center : panel.transform.position();
    camera.SetPosition(centre);
    if (panel.name == "Door Front Left Body" || panel.name == "Door Front Right Body") {
        // The doors are viewed along their own right axis, 2.5 units out, with the sign chosen so
        // that left and right go opposite ways.
        const float side = panel.name == "Door Front Left Body" ? -2.5f : 2.5f;
        camera.SetPosition(centre + panel.transform.right() * side);
        camera.LookAt(centre);
        return;
    }
    // Steps 3 units out from the car at the height of the panel's centre. With the car at the
    // origin and the centre at (0.9, 0.7, 0), the camera ends at (3.9, 0.7, 0). Without a car the
    // origin serves as its middle. A panel straight above or below that point gives no direction,
    // and normalising a zero vector would yield NaN, so the step is skipped.
    Vec3 away = camera.position() - (car ? car->transform.position() : Vec3(0));
    away.y = 0;
    if (glm::length(away) > 1e-4f) {
        camera.SetPosition(camera.position() + glm::normalize(away) * 3.f);
    }
    camera.LookAt(panel.transform.position());
}

void PlaceTool(Transform& tool, const Transform& camera, Vec3 point, Vec3 hitNormal, bool scraper) {
    const Vec3 eye = camera.position();
    const Vec3 up = camera.up();
    if (scraper) {
        // The pad lies on the panel: the tool's +y into the surface, its grip towards the camera's top.
        const Vec3 normal = glm::dot(hitNormal, eye - point) < 0 ? -hitNormal : hitNormal;
        // Removing the part of `up` along the normal leaves a direction lying in the panel. That
        // makes it perpendicular to the normal, so the rotation can meet both axes exactly. When
        // `up` and the normal are parallel nothing is left, and the camera's right takes its
        // place.
        Vec3 forward = up - normal * glm::dot(up, normal);
        forward = glm::length(forward) < 1e-4f ? camera.right() : glm::normalize(forward);
        // The tool's +y along the normal puts its pad's face 0.15 up that axis onto the panel.
        tool.SetRotation(glm::quatLookAtLH(forward, normal));
        tool.SetPosition(point - normal * 0.15f);
        return;
    }
    // The gun hangs off the spot it sprays, below and right of it so that the spot stays in sight,
    // its nozzle (-y) at the spot and its cup (+z) up.
    const Vec3 towards = glm::normalize(eye - point);
    const Vec3 right = camera.right();
    // For a spot in the middle of the view the three offsets are perpendicular, which puts the gun
    // about 0.48 from the spot.
    const Vec3 place = point + towards * 0.45f - up * 0.16f + right * 0.08f;
    const Vec3 aim = glm::normalize(point - place);
    Vec3 top = up - aim * glm::dot(up, aim);
    top = glm::length(top) < 1e-4f ? right : glm::normalize(top);
    // The first argument becomes the tool's +z and the second its +y, so passing `-aim` as +y
    // turns -y towards the spot.
    tool.SetRotation(glm::quatLookAtLH(top, -aim));
    tool.SetPosition(place);
}

}  // namespace bodypaint
