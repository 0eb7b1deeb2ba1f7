/*
 * Carries one repair from the selected car's save row to the completion panel. Start loads the
 * known faults, the fix sequence and the prices, and sets two timers. The first runs updateParts,
 * which turns scene names into handles, stores the original looks, settles which fixes are paid
 * and puts on rust. The second runs checkStep, which the step objects then call again as they
 * finish. That order has to hold: looks are stored before rust covers them, and paid fixes are
 * settled before the first one can be charged.
 */
#include "repair/RepairController.h"

#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/core/SimpleAudioManager.h"
#include "foundation/core/UtilsTime.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/PlayerData.h"
#include "foundation/l10n/LocalizationManager.h"
#include "market/CarGenerator.h"
#include "meta/LabelUIE.h"
#include "repair/CameraController.h"
#include "repair/RepairCompleted.h"
#include "repair/RepairHints.h"
#include "repair/RepairProgressGUI.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;

using RC = RepairController;
// Rows are found by id, so their order doesn't matter; ids 26 and 27 have no row. The array size
// must equal the number of rows. A larger size would append rows with id 0 and a null member
// pointer, and 0 is what AsId returns for an unreadable entry, so StepObject would match such a
// row and use the null pointer.
const std::array<FixStep, 62> kFixSteps = {{
    {1, &RC::jackingGUI},
    {2, &RC::screwOutGUI},
    {3, &RC::screwSupportOutGUI},
    {4, &RC::KolodkasRemoveGUI},
    {5, &RC::KolodkasSetGUI},
    {6, &RC::screwSupportInGUI},
    {7, &RC::screwInGUI},
    {8, &RC::screwBreakOutGUI},
    {9, &RC::screwBreakInGUI},
    {10, &RC::DumpBottomScrewOutGUI},
    {11, &RC::BonnetOpenGUI},
    {12, &RC::DumpScrewOutGUI},
    {13, &RC::DumperRemoveGUI},
    {14, &RC::DumperSetGUI},
    {15, &RC::BreakRemoveGUI},
    {16, &RC::BreakSetGUI},
    {17, &RC::DumpScrewInGUI},
    {18, &RC::DumpBottomScrewInGUI},
    {19, &RC::BatteryScrewOutGUI},
    {20, &RC::BatteryScrewInGUI},
    {21, &RC::PlugsOut},
    {22, &RC::PlugsIn},
    {23, &RC::BatteryCharging},
    {24, &RC::BatteryRemove},
    {25, &RC::BatterySet},
    {28, &RC::CleanserRemove},
    {29, &RC::CleanserSet},
    {30, &RC::VacuumRemove},
    {31, &RC::VacuumSet},
    {32, &RC::RadiatorRemove},
    {33, &RC::RadiatorSet},
    {34, &RC::DistributorDisconnect},
    {35, &RC::DistributorConnect},
    {36, &RC::DistributorRemove},
    {37, &RC::DistributorSet},
    {38, &RC::ArmScrewOut},
    {39, &RC::ArmScrewIn},
    {40, &RC::ArmRemove},
    {41, &RC::ArmSet},
    {42, &RC::FistRemove},
    {43, &RC::FistSet},
    {44, &RC::EngineOilCapOpen},
    {45, &RC::EngineChangeOil},
    {46, &RC::EngineOilCapClose},
    {47, &RC::RadiatorCapOpen},
    {48, &RC::RadiatorCapClose},
    {49, &RC::RadiatorChangeAntifreeze},
    {50, &RC::ScrewingOutSparkPlug},
    {51, &RC::ScrewingInSparkPlug},
    {52, &RC::RemoveSoot},
    {53, &RC::LightFLScrewOut},
    {54, &RC::LightFRScrewOut},
    {55, &RC::LightFRRemove},
    {56, &RC::LightFLRemove},
    {57, &RC::LightFRSet},
    {58, &RC::LightFLSet},
    {59, &RC::LightFLScrewIn},
    {60, &RC::LightFRScrewIn},
    {61, &RC::LightRRRemove},
    {62, &RC::LightRLRemove},
    {63, &RC::LightRRSet},
    {64, &RC::LightRLSet},
}};

namespace {

// Counts of positions, not highest positions: 30 reads positions 0 to 29 of a fix list.
constexpr int kFixesRead = 30;
// Gives positions 0 to 100, the same span that WithoutMended handles when the finished repair is
// written back.
constexpr int kBreakagesRead = 101;

// Fixes that are paid when their breakage is known and the rust look is set.
constexpr std::array kPaidWhenRusty = {5, 7, 14, 16, 25, 29, 31, 33, 37, 41, 43, 52};
// Fixes that are paid whenever their breakage is known.
constexpr std::array kPaidAlways = {57, 58, 63, 64};
// The oil change has a rule of its own in DecidePaidFixes: either its related breakage or kOldOil
// makes it payable, provided the rust material is set.
constexpr int kOilChange = 45;
// A breakage id, compared with carBreakages and not with fix ids.
constexpr int kOldOil = 12;

// Works on the constant arrays above as well as on the vectors of the controller, through
// std::begin and std::end.
template <class List>
bool Contains(const List& list, int value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// The JSON numbers at the first `count` positions of a list; a quoted number is a step too, but it
// is never paid (see Paid).
std::vector<nlohmann::json> Entries(const std::string& text, int count) {
    std::vector<nlohmann::json> entries;
    // With exceptions switched off, malformed text gives a discarded value instead of throwing.
    // That value is not an array, so broken text and valid JSON of another kind both end in the
    // warning and an empty list.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) {
        spdlog::warn("RepairController: '{}' is not a JSON list; read as empty", text);
        return entries;
    }
    for (size_t i = 0; i < json.size() && int(i) < count; ++i) {
        entries.push_back(json[i]);
    }
    return entries;
}

// Turns an entry into an id. A fractional number loses its fraction, and a string is read by
// std::stoi, so "12" gives 12. Text without a leading number, or one too large for int, throws
// inside and falls through to 0, as do null, booleans and nested values.
int AsId(const nlohmann::json& entry) {
    if (entry.is_number()) {
        return entry.get<int>();
    }
    if (entry.is_string()) {
        try {
            return std::stoi(entry.get<std::string>());
        } catch (const std::exception&) {
        }
    }
    return 0;
}

// Compares the path from its last part upwards. For "radiator/radiator-main" the object must be
// named "radiator-main" and its direct parent "radiator"; whatever lies above that parent is not
// checked, so a path need not start at a root.
bool ChildMatches(const Object& o, std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return o.name == path;
    }
    if (o.name != path.substr(slash + 1)) {
        return false;
    }
    Transform* parent = o.transform.parent();
    return parent && ChildMatches(parent->object(), path.substr(0, slash));
}

// Depth first, parent before children. An inactive object ends the search of its whole branch, so
// nothing below it is found even if it is switched on itself.
Object* FindIn(Object& o, std::string_view path) {
    if (!o.activeInHierarchy()) {
        return nullptr;
    }
    if (ChildMatches(o, path)) {
        return &o;
    }
    for (Transform* child : o.transform.children()) {
        if (Object* found = FindIn(child->object(), path)) {
            return found;
        }
    }
    return nullptr;
}

// Returns a copy of the slot list, so a later Rust call, which replaces slots in the renderer,
// leaves the stored look as it was. An empty handle or a part without a renderer gives an empty
// list.
RepairController::MaterialList MaterialsOf(const RepairController::ObjectRef& part) {
    if (auto* renderer = part ? part->GetComponent<MeshRenderer>() : nullptr) {
        return renderer->materials;
    }
    return {};
}

// Replaces the slots one by one, which keeps their number. A missing part or renderer is skipped
// without a message.
void Rust(const RepairController::ObjectRef& part, const std::shared_ptr<Material>& rust) {
    if (auto* renderer = part ? part->GetComponent<MeshRenderer>() : nullptr) {
        for (auto& slot : renderer->materials) {
            slot = rust;
        }
    }
}

}  // namespace

// Roots are tried in the world's order and the first match wins, so a name used twice resolves to
// the earlier object.
Object* FindActive(const World& world, std::string_view path) {
    for (Object* root : world.RootObjects()) {
        if (Object* found = FindIn(*root, path)) {
            return found;
        }
    }
    return nullptr;
}

// Looks no deeper than the first child; the result is null when neither object has a renderer, so
// callers have to test it.
MeshRenderer* PartRenderer(Object& part) {
    if (auto* renderer = part.GetComponent<MeshRenderer>()) {
        return renderer;
    }
    if (part.transform.childCount() > 0) {
        return part.transform.GetChild(0).object().GetComponent<MeshRenderer>();
    }
    return nullptr;
}

// The children searched include `neighbor` itself. A null neighbor or one at the root gives null,
// which lets FindLamp pass on the result of a failed search unchecked.
Object* RepairController::FindSibling(Object* neighbor, std::string_view toSearch) {
    if (!neighbor || !neighbor->transform.parent()) {
        return nullptr;
    }
    for (Transform* child : neighbor->transform.parent()->children()) {
        spdlog::debug("COMPARE: {} AND {}", child->object().name, toSearch);
        if (child->object().name == toSearch) {
            return &child->object();
        }
    }
    return nullptr;
}

// The table holds member pointers, so the handle is read from this very controller. Ids without a
// row, such as 26, give null, and checkStep then switches nothing on.
Object* RepairController::StepObject(int fixID) const {
    for (const FixStep& entry : kFixSteps) {
        if (entry.fix == fixID) {
            return (this->*entry.step).Get();
        }
    }
    return nullptr;
}

// Only loads data and sets timers; no part handle is looked up here, because the car is not
// requested until near the end.
void RepairController::Start() {
    currentSequenceStep = 0;
    carBreakages.clear();
    carPaidFixes.clear();
    carTotalFixes.clear();
    carPaidBreakages.clear();
    fixesPrices.clear();
    // Kept in unix seconds and handed to the completion panel, which works out the elapsed time
    // from it.
    repairStarted = Brenn::Utils::UNIXTime::Now();

    auto car = G::O->Metrics->GetRowData<MetricsTypes::Garage>(G::O->Variables->selectedCarID);
    for (const auto& cost : G::O->Dictionary->GetTableData<DictTypes::Fixes_costs>()) {
        // emplace refuses a key that is already present. Two prices for one fix would make the
        // charge depend on row order, so a duplicate stops the start with an exception.
        if (!fixesPrices.emplace(cost->fixes_id, cost).second) {
            throw std::runtime_error("Fixes_costs holds fix " + std::to_string(cost->fixes_id) + " twice");
        }
    }
    carDictID = car->dict_car_id;
    // Collects the fixes of all known faults without repeats, for the rust pass. Faults with the
    // lists [1,2,5] and [1,2,7] leave 1, 2, 5, 7 in carTotalFixes.
    for (const auto& entry : Entries(car->found_breakages, kBreakagesRead)) {
        const int breakage = AsId(entry);
        carBreakages.push_back(breakage);
        auto row = G::O->Dictionary->GetRowData<DictTypes::Breakage>(breakage);
        for (const auto& fix : Entries(row->fixes_list, kFixesRead)) {
            if (!Contains(carTotalFixes, AsId(fix))) {
                carTotalFixes.push_back(AsId(fix));
            }
        }
    }
    auto breakage = G::O->Dictionary->GetRowData<DictTypes::Breakage>(G::O->Variables->currentBreakageId);
    // Unlike carTotalFixes, the sequence keeps repeats and order, since it is the list of steps to
    // be played.
    for (const auto& fix : Entries(breakage->fixes_list, kFixesRead)) {
        repairSequence.push_back(AsId(fix));
        spdlog::debug("SEQUENCE: {}", AsId(fix));
    }
    if (CarObject) {
        if (auto* generator = CarObject->GetComponent<CarGenerator>()) {
            generator->GetCarViaMetricsIDNew(G::O->Variables->selectedCarID);
        }
    }
    // The leading :: is needed because the member handle of the same name hides the component
    // class inside this class. RepairHints in checkStep has the same clash.
    if (auto* progress =
            RepairProgressGUI ? RepairProgressGUI->GetComponent<::RepairProgressGUI>() : nullptr) {
        progress->Init(repairSequence);
    }
    spdlog::debug("currentCarID: {}", G::O->Variables->selectedCarID);
    // updateParts waits a moment after the car was requested, as it finds parts by name in the
    // scene. checkStep must come later still: it switches on the first step, which relies on those
    // handles. Both delays count from here, so keep the first one shorter.
    Invoke(&RepairController::updateParts, 0.1f);
    Invoke(&RepairController::checkStep, 1.0f);
    G::O->Variables->vibrationEnabled = int(G::O->Metrics->GetVariable("vibration_state").number) == 1;
}

// Fills both handles of a lamp, whichever of the two objects is active, and copes with two naming
// schemes. The active one is found through the world and its counterpart through the siblings,
// because FindSibling also sees inactive objects and FindActive does not. If just
// "front-left-light-crash" is active, it becomes `crashed`, and its inactive sibling
// "front-left-light" becomes `lamp`.
void RepairController::FindLamp(ObjectRef& lamp, ObjectRef& crashed, std::array<const char*, 2> names,
                                std::array<const char*, 2> crashNames) {
    const engine::World& world = World();
    Object* intact = FindActive(world, names[0]);
    if (!intact) {
        intact = FindActive(world, names[1]);
    }
    if (intact) {
        Object* broken = FindSibling(intact, crashNames[0]);
        crashed = broken ? broken : FindSibling(intact, crashNames[1]);
        lamp = intact;
        return;
    }
    Object* broken = FindActive(world, crashNames[0]);
    if (!broken) {
        broken = FindActive(world, crashNames[1]);
    }
    // When no variant is active, `broken` is null, FindSibling returns null for it, and both
    // handles end up empty.
    crashed = broken;
    Object* sibling = FindSibling(broken, names[0]);
    lamp = sibling ? sibling : FindSibling(broken, names[1]);
}

// Works in three stages whose order matters: find the parts, store their looks, then decide
// payments and apply rust. Parts missing from this car stay empty handles, and the later code
// tests for that.
void RepairController::updateParts() {
    const engine::World& world = World();
    // Names are tried from left to right, so "GarageTop" is preferred and "Garage" is the
    // fallback.
    auto find = [&](std::initializer_list<const char*> names) -> ObjectRef {
        for (const char* name : names) {
            if (Object* o = FindActive(world, name)) {
                return o;
            }
        }
        return {};
    };
    wheel = find({"Front_Left_wheel"});
    wheelR = find({"Front_Right_wheel"});
    support = find({"Front_Left_support"});
    CarObject = find({"All_Cars"});
    GarageObject = find({"GarageTop", "Garage"});
    bonnet = find({"bonnet_rotate", "bonnet"});
    cleanser = find({"bachok"});
    engineOilCap = find({"engine-cover-cap"});
    radiatorCap = find({"radiator-cap"});
    support_kolodka1 = find({"Front_Left_kolodka_1"});
    support_kolodka2 = find({"Front_Left_kolodka_2"});
    dumper_screw1 = find({"dumper_bottom_bolt_1"});
    dumper_screw2 = find({"dumper_bottom_bolt_2"});
    LeftArc = find({"arka-left"});
    vacuum = find({"usilitel"});
    // The parent is part of the path, so an object named "radiator-main" under another parent is
    // not taken.
    radiator = find({"radiator/radiator-main"});
    distributor = find({"ignition-coil"});
    arm = find({"Arm Front Left"});
    fist = find({"Hub Front Left"});
    battery_holder = find({"Battery-prefab/holder"});
    battery_plug1 = find({"clema-pos"});
    battery_plug2 = find({"clema-neg"});
    battery = find({"Mainbattry"});
    battery_cover1 = find({"Mainbattry/Case_low"});
    battery_cover2 = find({"Mainbattry/Topcover_low"});
    frontBreak = find({"BrakeDiskFR"});
    DumperObject = find({"ShockDamperFR"});
    arm_screw = find({"arm_bolt"});
    // Added without a test, so this list gets an entry even when the object is absent, and that
    // entry may be an empty handle. The numbered lists below leave out what they don't find.
    screws3.push_back(find({"BrakeDiskHex"}));
    FindLamp(LightFL, LightCrashedFL, {"front-left-light", "front-light-left"},
             {"front-left-light-crash", "front-light-left-crash"});
    FindLamp(LightFR, LightCrashedFR, {"front-right-light", "front-light-right"},
             {"front-right-light-crash", "front-light-right-crash"});
    FindLamp(LightRL, LightCrashedRL, {"rear-light-left", "rear-left-light"},
             {"rear-light-left-crash", "rear-left-light-crash"});
    FindLamp(LightRR, LightCrashedRR, {"rear-light-right", "rear-right-light"},
             {"rear-light-right-crash", "rear-right-light-crash"});

    // For the pads and the brake disc a single material is kept, the one in the first slot; the
    // other parts keep their whole slot list.
    if (support_kolodka1) {
        original_kolodkas =
            MaterialsOf(support_kolodka1).empty() ? nullptr : MaterialsOf(support_kolodka1)[0];
    }
    if (frontBreak) {
        original_break = MaterialsOf(frontBreak).empty() ? nullptr : MaterialsOf(frontBreak)[0];
    }
    original_dumper = MaterialsOf(DumperObject);
    if (battery) {
        original_battery1 = MaterialsOf(battery_cover1);
        original_battery2 = MaterialsOf(battery_cover2);
    }
    original_cleanser = MaterialsOf(cleanser);
    original_engineOilCap = MaterialsOf(engineOilCap);
    original_vacuum = MaterialsOf(vacuum);
    original_radiator = MaterialsOf(radiator);
    original_distributor = MaterialsOf(distributor);
    original_arm = MaterialsOf(arm);
    original_fist = MaterialsOf(fist);
    // The original look is read from the right wheel, while RustPartOf rusts the left one.
    // PartRenderer is used because the mesh may sit on the wheel's first child.
    if (wheelR) {
        if (auto* renderer = PartRenderer(*wheelR)) {
            original_wheel = renderer->materials;
        }
    }

    // Tries the suffixes 0 to 9 and skips gaps, so an index in a list need not equal the number in
    // the name: with bolts 1, 2 and 4 present, bolt 4 sits at index 2.
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        auto add = [&](std::vector<ObjectRef>& list, const std::string& name) {
            if (Object* o = FindActive(world, name)) {
                list.emplace_back(o);
            }
        };
        add(screws, "Front_Left_wheel_bolt_" + n);
        add(screws2, "Front_Left_support_bolt_" + n);
        add(screws5, "hex-nut_" + n);
        add(screws_battery, "holder-bolt-" + n);
        add(spark_cabels, "wire" + n);
        add(screws_lamp_FR, "right-light-holder-bolt-" + n);
        // The FRC and FLC lists are filled from the same names as FR and FL, so each pair refers
        // to the same bolts.
        add(screws_lamp_FRC, "right-light-holder-bolt-" + n);
        add(screws_lamp_FL, "left-light-holder-bolt-" + n);
        add(screws_lamp_FLC, "left-light-holder-bolt-" + n);
        add(spark_plugs, "sparkplug" + n);
    }

    // Has to follow the searches and the stored looks, because it can already rust pads and a
    // wheel. It is virtual, so a derived controller's own payment rules run at this point.
    DecidePaidFixes();
    ApplyRust();
}

void RepairController::DecidePaidFixes() {
    // The repaired fault goes in first, as RepairCompleted::Init expects, and is listed even if no
    // fix is charged.
    carPaidBreakages.push_back(G::O->Variables->currentBreakageId);
    auto breakage = G::O->Dictionary->GetRowData<DictTypes::Breakage>(G::O->Variables->currentBreakageId);
    for (const auto& entry : Entries(breakage->fixes_list, kFixesRead)) {
        // Only a JSON number is a paid fix; a quoted one is run as a step but never charged.
        if (!entry.is_number_integer()) {
            continue;
        }
        const int fix = entry.get<int>();
        auto row = G::O->Dictionary->GetRowData<DictTypes::Fixes>(fix);
        const int related = row->related_breakage;
        const bool found = Contains(carBreakages, related);
        const bool rusty = rusted_texture != nullptr;
        // Three separate ways to be paid. The first needs the related breakage among the known
        // ones and the rust material, the last just the breakage. For fix 45 with the rust
        // material set, breakage 12 on the car is enough even when the related one is unknown.
        const bool paid = (Contains(kPaidWhenRusty, fix) && found && rusty) ||
                          (fix == kOilChange && rusty && (found || Contains(carBreakages, kOldOil))) ||
                          (Contains(kPaidAlways, fix) && found);
        if (!paid) {
            continue;
        }
        carPaidFixes.push_back(fix);
        // Several paid fixes may point to one breakage, or to the repaired one; the test keeps
        // each id once in the list of mended faults.
        if (!Contains(carPaidBreakages, related)) {
            carPaidBreakages.push_back(related);
        }
        // New pads and a new wheel look worn from the start, whichever fault brought them in.
        if (fix == 5 || fix == 7) {
            RustPartOf(fix);
        }
    }
}

// Covers the fixes of every known fault, not just the one under repair, so other worn parts show
// as well. Ids for which RustPartOf has no case change nothing.
void RepairController::ApplyRust() {
    if (!rusted_texture) {
        return;
    }
    for (int fix : carTotalFixes) {
        auto row = G::O->Dictionary->GetRowData<DictTypes::Fixes>(fix);
        if (Contains(carBreakages, row->related_breakage)) {
            RustPartOf(fix);
        }
    }
}

// Safe to repeat for the same fix, which happens when both DecidePaidFixes and ApplyRust reach it:
// the slots simply receive the same material again. The case numbers are fix ids from kFixSteps,
// namely those that set a part or, for 52, treat the spark plugs.
void RepairController::RustPartOf(int fix) {
    if (!rusted_texture) {
        return;
    }
    switch (fix) {
        case 5:
            for (auto* pad : {&support_kolodka1, &support_kolodka2}) {
                if (*pad && (*pad)->GetComponent<MeshRenderer>()) {
                    (*pad)->GetComponent<MeshRenderer>()->SetMaterial(rusted_texture);
                }
            }
            break;
        case 7:
            if (MeshRenderer* renderer = wheel ? PartRenderer(*wheel) : nullptr) {
                // Slots whose material name contains "tire" or "Rubber" keep their look, so the
                // rim rusts and the tyre does not. The match is case sensitive, and an empty slot
                // stays empty.
                for (auto& slot : renderer->materials) {
                    spdlog::debug("MAT NAMES: {}", slot ? slot->name : "");
                    if (slot && slot->name.find("tire") == std::string::npos &&
                        slot->name.find("Rubber") == std::string::npos) {
                        slot = rusted_texture;
                    }
                }
            }
            break;
        case 14:
            Rust(DumperObject, rusted_texture);
            break;
        case 16:
            if (frontBreak && frontBreak->GetComponent<MeshRenderer>()) {
                frontBreak->GetComponent<MeshRenderer>()->SetMaterial(rusted_texture);
            }
            break;
        case 25:
            Rust(battery_cover1, rusted_texture);
            Rust(battery_cover2, rusted_texture);
            break;
        case 29:
            Rust(cleanser, rusted_texture);
            break;
        case 31:
            Rust(vacuum, rusted_texture);
            break;
        case 33:
            Rust(radiator, rusted_texture);
            break;
        case 37:
            Rust(distributor, rusted_texture);
            break;
        case 41:
            Rust(arm, rusted_texture);
            break;
        case 43:
            Rust(fist, rusted_texture);
            break;
        case 52:
            // Depends on spark_plugs having been filled by the numbered search in updateParts.
            for (const auto& plug : spark_plugs) {
                Rust(plug, rusted_texture);
            }
            break;
        default:
            break;
    }
}

// Takes money for a finished fix if it has a price row and was marked as paid; otherwise it
// returns without toast or sound.
void RepairController::Charge(int fix) {
    auto price = fixesPrices.find(fix);
    if (price == fixesPrices.end() || !Contains(carPaidFixes, fix)) {
        return;
    }
    auto car = G::O->Dictionary->GetRowData<DictTypes::Cars>(carDictID);
    // The price in the row is a percentage of the car's dictionary price, rounded down. With 3
    // percent of a car priced 1250, the product is 37.5 and the player pays 37.
    const int charge = int(std::floor(float(price->second->price) / 100.f * float(car->price)));
    spdlog::debug("PRICE: {}", charge);
    G::O->PlayerData->changeMoney(-charge);
    // The balance receives the negative amount, while this sum stays positive for the completion
    // panel.
    MoneySpent += charge;
    if (auto* toast = LabelUIEPrefab ? LabelUIEPrefab->GetComponent<Torvane::UI::LabelUIE>() : nullptr) {
        toast->Show(Torvane::UI::LabelMode::Purchase, ToastName(*price->second), charge);
    }
    Invoke(&RepairController::dingSound, 0.5f);
}

// currentSequenceStep is the index of the coming fix, so the one just finished is at index minus
// one. For three fixes the calls come with 0, 1, 2 and 3: the first charges nothing, and the last
// charges the fix at index 2 and opens the panel. With an empty sequence the first call opens the
// panel at once.
void RepairController::checkStep() {
    spdlog::debug("REPAIR SEQUENCE: {} OF {}", currentSequenceStep, repairSequence.size());
    auto* progress = RepairProgressGUI ? RepairProgressGUI->GetComponent<::RepairProgressGUI>() : nullptr;
    if (currentSequenceStep > 0) {
        if (progress) {
            progress->nextStage();
        }
        // Protects the index in case the counter has moved past the end of the sequence.
        if (currentSequenceStep - 1 < int(repairSequence.size())) {
            Charge(repairSequence[size_t(currentSequenceStep - 1)]);
        }
    }
    // Reset on every call, before the end test, so the wider view of a spark plug step lasts
    // neither into the next step nor behind the panel.
    SetFieldOfView(60);
    if (currentSequenceStep >= int(repairSequence.size())) {
        spdlog::debug("REPAIR COMPLETED");
        Fanfare("tada");
        Object& panel = World().Instantiate(repairCompleted, &object());
        if (auto* completed = panel.GetComponentInChildren<RepairCompleted>()) {
            // The last fix was charged earlier in this same call, so MoneySpent is already
            // complete when the panel receives it.
            completed->Init(G::O->Variables->selectedCarID, carPaidBreakages, repairStarted, MoneySpent);
        }
        panel.transform.SetLocalPosition({0, 0, 0});
        panel.transform.SetLocalScale({1, 1, 1});
        return;
    }
    if (auto* hints = RepairHints ? RepairHints->GetComponent<::RepairHints>() : nullptr) {
        hints->updateHints();
    }
    const int fix = repairSequence[size_t(currentSequenceStep)];
    spdlog::debug("REPAIR PHASE: {}", fix);
    // Fixes 50 and 51 screw the spark plugs out and in, and they get a wider view.
    if (fix == 50 || fix == 51) {
        SetFieldOfView(68);
    }
    if (Object* step = StepObject(fix)) {
        step->SetActive(true);
    }
}

void RepairController::OnDestroy() {
    // Both pointers are tested because the global objects may already be gone when the scene is
    // torn down.
    if (G::O && G::O->SimpleAudioManager) {
        auto& audio = *G::O->SimpleAudioManager;
        // The names are copied first, so loopSounds is not being iterated while StopLoopSound
        // runs; an entry removed during the loop would invalidate the iterator.
        std::vector<std::string> loops;
        for (const auto& [name, source] : audio.loopSounds) {
            loops.push_back(name);
        }
        for (const auto& name : loops) {
            audio.StopLoopSound(name);
        }
    }
}

// A wrapper without parameters, so that Invoke can schedule the sound. It goes through Fanfare, so
// an override of that hook applies here too.
void RepairController::dingSound() {
    Fanfare("ding");
}

// Expects the Camera on the same object as the CameraController; if either is missing, the view
// stays as it is.
void RepairController::SetFieldOfView(float degrees) {
    auto* rig = World().FindObjectOfType<CameraController>();
    if (auto* camera = rig ? rig->object().GetComponent<Camera>() : nullptr) {
        camera->fieldOfView = degrees;
    }
}

void RepairController::Fanfare(const std::string& clip) {
    if (G::O->SimpleAudioManager) {
        G::O->SimpleAudioManager->PlayOneShot(clip);
    }
}

// Looks the text up by the id of the cost row, not by fixes_id.
std::string RepairController::ToastName(const DictTypes::Fixes_costs& cost) const {
    return G::O->L10n->GetText<L10nTypes::Fixes_costs>(cost.id);
}

void RepairController::metalDrop() {
    if (G::O->SimpleAudioManager) {
        G::O->SimpleAudioManager->PlayOneShot("falling_metal");
    }
}

// Lets a step object be switched off right after the call: the timer belongs to this controller,
// not to the step.
void RepairController::metalDropWithDelay(float delay) {
    Invoke(&RepairController::metalDrop, delay);
}
