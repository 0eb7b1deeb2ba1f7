// The hub of the workshop ("PartsRepair"): builds the car, reads the fault's list of fixes, finds the
// car's parts and bolts by their names, decides which fixes are paid, and walks the list: for each
// fix it switches on the step object whose component lets the player do that fix by hand. A step
// ends by adding one to `currentSequenceStep`, calling checkStep and switching its own object off;
// checkStep charges the fix just finished when it is paid and opens the completion panel at the end.
//
// There is one RepairController in the scene; steps find it by searching the scene. An older, smaller
// variant (RepairControllerClone) derives from it and overrides the hooks below.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "foundation/data/DictTypes.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

class RepairController : public engine::ComponentOf<RepairController> {
public:
    using ObjectRef = engine::Handle<engine::Object>;
    using MaterialList = std::vector<std::shared_ptr<engine::Material>>;

    // Step objects, one per fix id (see kFixSteps), inactive at scene start.
    ObjectRef jackingGUI, screwOutGUI, screwSupportOutGUI, screwSupportInGUI, screwBreakOutGUI,
        screwBreakInGUI, DumpBottomScrewOutGUI, DumpBottomScrewInGUI, KolodkasRemoveGUI, KolodkasSetGUI,
        screwInGUI, BreakRemoveGUI, BreakSetGUI, BonnetOpenGUI, DumpScrewOutGUI, DumpScrewInGUI,
        DumperRemoveGUI, DumperSetGUI, BatteryScrewOutGUI, BatteryScrewInGUI, PlugsOut, PlugsIn,
        BatteryRemove, BatterySet, BatteryCharging, CleanserRemove, CleanserSet, VacuumRemove, VacuumSet,
        RadiatorRemove, RadiatorSet, EngineOilCapOpen, EngineOilCapClose, EngineChangeOil,
        DistributorDisconnect, DistributorConnect, DistributorRemove, DistributorSet, ArmScrewOut, ArmScrewIn,
        ArmRemove, ArmSet, FistRemove, FistSet, LightFRRemove, LightFRSet, LightFLRemove, LightFLSet,
        LightRRRemove, LightRRSet, LightRLRemove, LightRLSet, LightFRScrewOut, LightFLScrewOut,
        LightFRScrewIn, LightFLScrewIn, RadiatorCapOpen, RadiatorCapClose, RadiatorChangeAntifreeze,
        ScrewingOutSparkPlug, ScrewingInSparkPlug, RemoveSoot;

    // Other scene references.
    ObjectRef CarObject;
    ObjectRef GarageObject;
    ObjectRef RepairProgressGUI;
    ObjectRef RepairHints;
    /// The completion panel's template name.
    std::string repairCompleted = "Repair Completed";
    ObjectRef LabelUIEPrefab;
    std::shared_ptr<engine::Material> rusted_texture;
    engine::OutlineProfile HighlightProfileAsset;
    engine::OutlineProfile HighlightTargetObjectAsset;

    // The car's parts, found by updateParts (empty when the car has no such active object).
    ObjectRef wheel, wheelR, support, support_kolodka1, support_kolodka2, bonnet, engineOilCap, radiatorCap,
        battery, battery_holder, battery_plug1, battery_plug2, battery_cover1, battery_cover2, cleanser,
        vacuum, radiator, distributor, arm, arm_screw, fist, LightFL, LightFR, LightRL, LightRR,
        LightCrashedFL, LightCrashedFR, LightCrashedRL, LightCrashedRR, frontBreak, DumperObject,
        dumper_screw1, dumper_screw2, LeftArc;

    // Bolt lists.
    std::vector<ObjectRef> screws, screws2, screws3, screws5, screws_battery, spark_cabels, spark_plugs,
        screws_lamp_FL, screws_lamp_FR, screws_lamp_FLC, screws_lamp_FRC;

    // Looks before any rust, which refit steps put back.
    std::shared_ptr<engine::Material> original_kolodkas, original_break;
    MaterialList original_dumper, original_battery1, original_battery2, original_cleanser, original_vacuum,
        original_radiator, original_wheel, original_engineOilCap, original_distributor, original_arm,
        original_fist;

    // Run state.
    std::vector<int> repairSequence;
    int currentSequenceStep = 0;
    std::vector<int> carBreakages;
    std::vector<int> carTotalFixes;
    std::vector<int> carPaidFixes;
    std::vector<int> carPaidBreakages;
    std::map<int, std::shared_ptr<DictTypes::Fixes_costs>> fixesPrices;
    int MoneySpent = 0;
    int repairStarted = 0;
    int carDictID = 1;

    virtual void updateParts();
    void checkStep();
    void dingSound();
    void metalDrop();
    void metalDropWithDelay(float delay);
    /// The first child of `neighbor`'s parent named `toSearch`, active or not.
    static engine::Object* FindSibling(engine::Object* neighbor, std::string_view toSearch);

    /// The step object that does fix `fixID`, or null for an id without one.
    virtual engine::Object* StepObject(int fixID) const;

protected:
    void Start() override;
    /// A step left in the middle (the player went back) leaves no loop sound playing.
    void OnDestroy() override;

    /// The workshop camera's field of view for the coming fix.
    virtual void SetFieldOfView(float degrees);
    /// The cheer at the end of the repair ("tada") and after a charge ("ding").
    virtual void Fanfare(const std::string& clip);
    /// What the toast calls a paid fix.
    virtual std::string ToastName(const DictTypes::Fixes_costs& cost) const;
    /// Gives the part that fix `fix` replaces its rusted look.
    void RustPartOf(int fix);
    /// Decides which fixes of the sequence are charged and which faults they mend.
    virtual void DecidePaidFixes();

private:
    void FindLamp(ObjectRef& lamp, ObjectRef& crashed, std::array<const char*, 2> names,
                  std::array<const char*, 2> crashNames);
    void ApplyRust();
    void Charge(int fix);
};

/// Which step object does each fix: the fix table of the workshop.
struct FixStep {
    int fix;
    RepairController::ObjectRef RepairController::*step;
};
extern const std::array<FixStep, 62> kFixSteps;

/// The active object at `path` ("a/b": an object b whose parent is a), anywhere in the world.
engine::Object* FindActive(const engine::World& world, std::string_view path);
/// The renderer that shows a part: its own, or its first child's.
engine::MeshRenderer* PartRenderer(engine::Object& part);
