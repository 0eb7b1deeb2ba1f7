// The card of one fault of a car: its picture and name, a gauge of how hard it is to mend, the repair
// price, and the button that opens the workshop for it. Made from the "Diagnostics Part Card" template
// by the scan and the fault list, then filled by Init.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/BrennBehavior.h"

class DiagnosticsPartBlock final : public engine::ComponentOf<DiagnosticsPartBlock, BrennBehavior> {
public:
    engine::Handle<engine::Text> partName;
    engine::Handle<engine::Text> repairPrice;
    engine::Handle<engine::Image> partImage;
    engine::Handle<engine::Object> gaugeBlock;
    engine::Handle<engine::Object> gaugeArrow;
    engine::Handle<engine::Object> priceBlock;
    engine::Handle<engine::Object> repairButton;
    /// The `Breakage` id.
    int partID = 0;

    void Init(int id, int carDictId);
    /// Opens the workshop for this fault: the body scene for rust, the parts scene for the rest.
    void onRepairClick();

    /// The scene that mends a fault of this type.
    static const char* RepairScene(int breakageType);

    void RemapReferences(const engine::CloneMap& map) override;
};
