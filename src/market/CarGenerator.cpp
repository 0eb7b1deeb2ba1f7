/*
 * Builds a coloured and damaged car object from a dictionary id, a save row or a ready-made
 * record. Four of the GetCar methods describe the look and pass it to BuildFromRow, which picks
 * the model, sets the surface, paints the body and then applies the faults. When no model loads,
 * ChooseModel returns the container allCars itself, and the builders compare against it and stop
 * before painting. The fields clone, partColor, dummy and the overwrite numbers are shared by
 * these steps, so one car is finished before the next is begun.
 */
#include "market/CarGenerator.h"

#include "engine/assets/Assets.h"
#include "engine/paint/PaintComponents.h"
#include "engine/physics/Physics.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "foundation/data/MetricsTypes.h"
#include "foundation/data/PlayerData.h"
#include "market/CarMeta.h"
#include "market/CarModel.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <functional>

using namespace engine;

namespace {

constexpr int kBreakageProbes = 101;

// The breakage ids of a row's JSON list, positions 0 to 100.
std::vector<int> BreakageIDs(const std::string& list) {
    std::vector<int> ids;
    // The false argument turns a parse error into a discarded value instead of an exception. Such
    // a value is no array, so bad text ends in an empty list.
    const nlohmann::json json = nlohmann::json::parse(list, nullptr, false);
    if (!json.is_array()) {
        if (!list.empty()) {
            spdlog::warn("CarGenerator: the fault list '{}' is not a JSON array; no faults shown", list);
        }
        return ids;
    }
    // The limit counts positions, not ids: entries that are not numbers are skipped but use up a
    // place, so [3, "x", 7] gives 3 and 7.
    for (size_t i = 0; i < json.size() && i < kBreakageProbes; ++i) {
        if (json[i].is_number()) {
            ids.push_back(json[i].get<int>());
        }
    }
    return ids;
}

// Visits each object before its own children and leaves out the parent. The visitor must not add
// or remove children, since their list is being walked.
void ForEachDescendant(Object& parent, const std::function<void(Object&)>& visit) {
    for (Transform* child : parent.transform.children()) {
        visit(child->object());
        ForEachDescendant(child->object(), visit);
    }
}

// The renderer that shows a part: its own, or its first child's.
MeshRenderer* PartRenderer(Object& part) {
    if (auto* renderer = part.GetComponent<MeshRenderer>()) {
        return renderer;
    }
    if (part.transform.childCount() > 0) {
        return part.transform.GetChild(0).object().GetComponent<MeshRenderer>();
    }
    return nullptr;
}

// A direct child with the name wins at once, even over a match found deeper in an earlier branch.
// Among deeper matches the last branch searched wins, so a name that occurs twice in a model
// depends on child order.
Object* FindChildNamed(Object& parent, std::string_view name, Object* found) {
    for (Transform* child : parent.transform.children()) {
        if (child->object().name == name) {
            return &child->object();
        }
        if (child->childCount() > 0) {
            if (Object* deeper = FindChildNamed(child->object(), name, nullptr)) {
                found = deeper;
            }
        }
    }
    return found;
}

}  // namespace

// Accepts #RGB, #RGBA, #RRGGBB and #RRGGBBAA; other lengths or characters give no colour. A
// missing alpha counts as opaque.
std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty() || text[0] != '#') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    std::vector<int> values;
    for (char c : text) {
        if (HexDigit(c) < 0) {
            return std::nullopt;
        }
        values.push_back(HexDigit(c));
    }
    auto channel = [&](size_t index, bool shortForm) {
        // Times 17 doubles a digit: a short 8 gives 136, the same as 88 in the long form. A long
        // 80 gives 128, about 0.5 after the division.
        return shortForm ? float(values[index] * 17) / 255
                         : float(values[2 * index] * 16 + values[2 * index + 1]) / 255;
    };
    const size_t n = values.size();
    if (n == 3 || n == 4) {
        return Color(channel(0, true), channel(1, true), channel(2, true), n == 4 ? channel(3, true) : 1);
    }
    if (n == 6 || n == 8) {
        return Color(channel(0, false), channel(1, false), channel(2, false), n == 8 ? channel(3, false) : 1);
    }
    return std::nullopt;
}

// The generator's own object becomes the container for the cars, and ChooseModel needs it set. The
// rust picture is kept apart as the start texture of each paint layer.
void CarGenerator::Awake() {
    allCars = object().handle();
    if (rust) {
        rustTexture = rust->mainTexture;
    }
}

Object& CarGenerator::ChooseModel(const std::string& prefabName) {
    Object& parent = *allCars;
    // Cars stay as children named after their prefab, so asking again reuses the object instead of
    // loading the model a second time.
    for (Transform* child : parent.transform.children()) {
        if (child->object().name == prefabName) {
            child->object().SetActive(true);
            return child->object();
        }
    }
    auto* assets = World().GetSystem<Assets>();
    std::shared_ptr<ModelAsset> model =
        assets ? assets->TryLoad<ModelAsset>("models/" + prefabName) : nullptr;
    if (!model) {
        spdlog::warn("CarGenerator: there is no car model '{}'", prefabName);
        return parent;
    }
    Object& car = InstantiateModel(World(), *model, &parent);
    car.name = prefabName;
    auto& settings = car.AddComponent<CarSettings>();
    // These are the materials of the model asset itself. Body slots are later found by their
    // names, so a model without a material called "paint" stays uncoloured and gets no rust on its
    // panels.
    for (const auto& material : model->materials()) {
        if (material && material->name == "paint") {
            settings.paint.push_back(material);
        }
    }
    return car;
}

// Each lookup also overwrites dummy, with an empty handle when nothing is found.
Object* CarGenerator::FindObjectByName(Object& car, std::string_view name) {
    Object* found = FindChildNamed(car, name, nullptr);
    dummy = found ? found->handle() : Handle<Object>();
    return found;
}

void CarGenerator::SetCarColor(Object& car, const std::string& color) {
    auto* settings = car.GetComponent<CarSettings>();
    if (!settings || settings->paint.empty() || !settings->paint[0]) {
        return;
    }
    const Material& paint = *settings->paint[0];
    // The colour goes on a copy, because the original belongs to the loaded model. AddRustPaint
    // relies on the suffixed name to recognise painted slots.
    clone = std::make_shared<Material>(paint);
    clone->name = paint.name + "(Clone)";
    auto* assets = World().GetSystem<Assets>();
    if (overwriteTexture > 0 && assets) {
        auto row = G::O->Dictionary->GetRowData<DictTypes::Car_colors>(overwriteTexture);
        clone->mainTexture = assets->Load<Texture>("CarBodyPaint/" + row->texture);
    }
    if (overwriteNormal > 0 && assets) {
        auto row = G::O->Dictionary->GetRowData<DictTypes::Car_colors>(overwriteNormal);
        clone->EnableKeyword("_NORMALMAP");
        clone->SetTexture("_BumpMap", assets->Load<Texture>("CarBodyPaint/" + row->normal));
    }
    // A colour that does not parse leaves the paint's own colour in place.
    if (auto parsed = ParseHtmlColor("#" + color)) {
        clone->color = *parsed;
    }
    AddPaintToChildObjects(car, paint);
}

// Slots are matched by material name and share the one clone, so a change to it shows on the whole
// body. The car's root object is not visited.
void CarGenerator::AddPaintToChildObjects(Object& parent, const Material& paint) {
    ForEachDescendant(parent, [&](Object& o) {
        if (auto* renderer = o.GetComponent<MeshRenderer>()) {
            for (auto& slot : renderer->materials) {
                if (slot && slot->name == paint.name) {
                    slot = clone;
                }
            }
        }
    });
}

void CarGenerator::AddRustPaint(Object& car, Object& part) {
    auto* settings = car.GetComponent<CarSettings>();
    auto* renderer = part.GetComponent<MeshRenderer>();
    if (!settings || settings->paint.empty() || !renderer) {
        return;
    }
    int matched = -1;
    // The first paint that occurs on the part ends the search. Each slot with that paint turns to
    // rust; if there are several, the last one carries the paint layer.
    for (const auto& paint : settings->paint) {
        for (size_t s = 0; s < renderer->materials.size(); ++s) {
            const auto& slot = renderer->materials[s];
            if (slot && (slot->name == paint->name || slot->name == paint->name + "(Clone)")) {
                partColor = slot->color;
                // The coloured material is stored on the part before the slot is overwritten, so
                // it can still be reached afterwards.
                part.AddComponent<PartOriginalColor>().material = slot;
                renderer->materials[s] = rust;
                matched = int(s);
            }
        }
        if (matched >= 0) {
            break;
        }
    }
    if (matched < 0) {
        return;
    }
    if (auto* filter = part.GetComponent<MeshFilter>(); filter && filter->mesh) {
        auto& collider = part.AddComponent<MeshCollider>();
        collider.positions = filter->mesh->positions;
        collider.indices = filter->mesh->indices;
    }
    auto& cloner = part.AddComponent<PaintMaterialCloner>();
    cloner.slot = matched;
    auto& layer = part.AddComponent<PaintableTexture>();
    layer.slot = matched;
    layer.property = "_AlbedoTex";
    layer.startTexture = rustTexture;
    layer.uvSet = 1;
    part.AddComponent<ChannelCounter>();
    // Both components get their slot and textures before they are activated. The cloner goes
    // first, as the layer works on the same slot.
    cloner.Activate();
    layer.Activate();
    // On a panel the rust picture is the layer alone; under it lies bare metal.
    renderer->materials[size_t(matched)]->mainTexture = nullptr;
}

// Slots named "tire" are spared and the others turn to rust, so the damage shows on the rest of
// the wheel. An empty slot gets rust as well.
void CarGenerator::AddRustPaintToTires(Object& part) {
    spdlog::debug("AddRustPaintToTires");
    if (auto* renderer = PartRenderer(part)) {
        for (auto& slot : renderer->materials) {
            if (!slot || slot->name != "tire") {
                slot = rust;
            }
        }
    }
}

// For a part "Hood" this looks for "Hood Crashed" if asked to, then for "Hood-crash". Without a
// crashed twin the intact part stays visible, so no gap is left in the car.
void CarGenerator::ShowCrash(Object& car, Object& part, const std::string& name, bool tryCrashed) {
    Object* crashed = tryCrashed ? FindObjectByName(car, name + " Crashed") : nullptr;
    if (!crashed) {
        crashed = FindObjectByName(car, name + "-crash");
    }
    if (crashed) {
        part.SetActive(false);
        crashed->SetActive(true);
    }
}

// Type 1 swaps in a crashed part, 2 rusts a body panel and 3 rusts a wheel. Other types, or a part
// the model lacks, change nothing.
void CarGenerator::AddBreakage(Object& car, int breakageID) {
    spdlog::debug("AddBreakage: {}", breakageID);
    auto breakage = G::O->Dictionary->GetRowData<DictTypes::Breakage>(breakageID);
    if (breakage->type < 1 || breakage->type > 3) {
        return;
    }
    Object* part = FindObjectByName(car, breakage->prefab_name);
    if (!part) {
        return;
    }
    switch (breakage->type) {
        case 1:
            ShowCrash(car, *part, breakage->prefab_name, false);
            break;
        case 2:
            AddRustPaint(car, *part);
            break;
        default:
            AddRustPaintToTires(*part);
            break;
    }
}

// Zero leaves the present number alone. SetCarColor reads both numbers, so this has to run before
// it.
void CarGenerator::ApplySurface(int texture, int normal) {
    if (normal > 0) {
        overwriteNormal = normal;
    }
    if (texture > 0) {
        overwriteTexture = texture;
    }
}

// The ids of the save's breakage records, which play leaves empty.
static std::vector<int> RecordedBreakageIDs() {
    std::vector<int> ids;
    for (auto& record : G::O->Metrics->GetTableData<MetricsTypes::Breakages>()) {
        ids.push_back(record->dict_breakage_id);
    }
    return ids;
}

Object& CarGenerator::BuildFromRow(const RowLook& look) {
    auto dict = G::O->Dictionary->GetRowData<DictTypes::Cars>(look.dictCarID);
    Object& car = ChooseModel(dict->prefab_name);
    if (&car == allCars.Get()) {
        return car;
    }
    ApplySurface(look.texture, look.normal);
    car.SetActive(true);
    // Paint comes before the faults: AddRustPaint notes the colour of the slot it replaces, and a
    // slot already turned to rust would no longer be found as body paint.
    SetCarColor(car, look.color);
    if (auto* settings = car.GetComponent<CarSettings>(); settings && look.backstage) {
        settings->dict_backstage_id = *look.backstage;
    }
    for (int id : look.breakages) {
        if (look.logFaults) {
            spdlog::debug("FOUND BREAKAGE {}", id);
        }
        auto breakage = G::O->Dictionary->GetRowData<DictTypes::Breakage>(id);
        // Unlike AddBreakage, this path shows types 1 and 2 only, and it accepts both names for a
        // crashed part.
        if (breakage->type != 1 && breakage->type != 2) {
            continue;
        }
        Object* part = FindObjectByName(car, breakage->prefab_name);
        if (!part) {
            continue;
        }
        if (breakage->type == 2) {
            AddRustPaint(car, *part);
        } else {
            ShowCrash(car, *part, breakage->prefab_name, true);
        }
    }
    return car;
}

std::optional<int> CarGenerator::GarageBackstage() {
    if (G::O->PlayerData) {
        return G::O->PlayerData->dict_backstage_id;
    }
    return std::nullopt;
}

Object& CarGenerator::GetCarViaMetricsIDNew(int garageID) {
    spdlog::debug("GetCarViaMetricsIDNew");
    auto row = G::O->Metrics->GetRowData<MetricsTypes::Garage>(garageID);
    return BuildFromRow({row->dict_car_id, row->color, row->texture, row->normal_map, GarageBackstage(),
                         BreakageIDs(row->breakages), true});
}

Object& CarGenerator::GetCarViaMetaNew(const MetricsTypes::Garage& row) {
    spdlog::debug("GetCarViaMetaNew");
    return BuildFromRow({row.dict_car_id, row.color, row.texture, row.normal_map, GarageBackstage(),
                         BreakageIDs(row.breakages), true});
}

Object& CarGenerator::GetCarViaSearchIDNew(int searchID) {
    spdlog::debug("GetCarViaSearchIDNew");
    auto row = G::O->Metrics->GetRowData<MetricsTypes::Search>(searchID);
    // The faults come from the breakage records, not from the offer's own row, so a fault listed
    // only in the row does not show.
    return BuildFromRow({row->dict_car_id, row->color, row->texture, row->normal_map, row->dict_backstage_id,
                         RecordedBreakageIDs(), false});
}

Object& CarGenerator::GetCarViaMetricsID(int legacyCarID) {
    spdlog::debug("GetCarViaMetricsID");
    auto row = G::O->Metrics->GetRowData<MetricsTypes::Cars>(legacyCarID);
    // This kind of row supplies only the model: the body is painted white, and the zeros leave the
    // surface numbers as they are.
    return BuildFromRow({row->dict_car_id, "FFFFFF", 0, 0, std::nullopt, RecordedBreakageIDs(), true});
}

Object& CarGenerator::GetCarViaDictID(int carID) {
    spdlog::debug("GetCarViaDictID");
    auto dict = G::O->Dictionary->GetRowData<DictTypes::Cars>(carID);
    Object& car = ChooseModel(dict->prefab_name);
    if (&car == allCars.Get()) {
        return car;
    }
    auto colors = G::O->Dictionary->GetTableData<DictTypes::Car_colors>();
    const std::string color =
        colors.empty() ? "" : colors[size_t(World().random().Next(int(colors.size())))]->color;
    car.SetActive(true);
    SetCarColor(car, color);
    return car;
}

Object& CarGenerator::GetCarViaMeta(const Torvane::Meta::CarMeta& meta) {
    spdlog::debug("GetCarViaMeta");
    spdlog::debug("CAR NAME:{}", meta.dict->car_name);
    spdlog::debug("CAR ID: {}", meta.metric->id);
    spdlog::debug("CAR DICT ID: {}", meta.metric->dict_car_id);
    spdlog::debug("CAR COLOR:{}", meta.metric->color);
    Object& car = ChooseModel(meta.dict->prefab_name);
    if (&car == allCars.Get()) {
        return car;
    }
    car.SetActive(true);
    SetCarColor(car, meta.metric->color);
    // Faults go through AddBreakage here, so rusted wheels show as well, which BuildFromRow leaves
    // out.
    for (const auto& breakage : meta.breakages) {
        AddBreakage(car, breakage.dict->id);
    }
    return car;
}
