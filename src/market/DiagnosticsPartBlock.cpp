/*
 * Fills one fault card from the reference tables and, on a click, opens the scene that mends the
 * fault. Init keeps the fault id, and onRepairClick later reads the same row again to choose the
 * scene.
 */
#include "market/DiagnosticsPartBlock.h"

#include "engine/assets/Assets.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/scene/World.h"
#include "foundation/core/Global.h"
#include "foundation/core/Variables.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/DictTypes.h"
#include "market/GarageRules.h"
#include "market/MarketTexts.h"

using namespace engine;

void DiagnosticsPartBlock::Init(int id, int carDictId) {
    partID = id;
    auto fault = G::O->Dictionary->GetRowData<DictTypes::Breakage>(id);
    bool exists = false;
    // The car may be missing, in which case the price text is worked out from a car price of 0.
    // The fault row is used unchecked, so the id must exist in the table.
    auto car = G::O->Dictionary->GetRowData<DictTypes::Cars>(carDictId, exists);
    if (partImage) {
        if (auto* assets = World().GetSystem<Assets>()) {
            if (auto sprite = assets->TryLoad<Sprite>("icons/problems/" + fault->pic)) {
                partImage->SetSprite(sprite);
            }
        }
    }
    if (partName) {
        partName->SetText(market::BreakageName(*fault));
    }
    if (gaugeArrow) {
        gaugeArrow->transform.SetLocalEulerAngles(Vec3(0, 0, garage::GaugeAngle(fault->difficulty)));
    }
    if (repairPrice) {
        repairPrice->SetText(garage::RepairPriceText(car ? car->price : 0, fault->cost));
    }
}

const char* DiagnosticsPartBlock::RepairScene(int breakageType) {
    return breakageType == 2 ? "BodyRepairScene" : "PartsRepair";
}

void DiagnosticsPartBlock::onRepairClick() {
    // The id goes into the shared variables before the load, because the card itself belongs to
    // the scene being left.
    G::O->Variables->currentBreakageId = partID;
    auto fault = G::O->Dictionary->GetRowData<DictTypes::Breakage>(partID);
    World().LoadScene(RepairScene(fault->type));
}

void DiagnosticsPartBlock::RemapReferences(const CloneMap& map) {
    map.Remap(partName);
    map.Remap(repairPrice);
    map.Remap(partImage);
    for (auto* h : {&gaugeBlock, &gaugeArrow, &priceBlock, &repairButton}) {
        map.Remap(*h);
    }
}
