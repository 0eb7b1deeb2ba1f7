// The workshop's older, smaller sequencer, kept beside RepairController for a developer workshop. It
// shares the set-up, the part lookup and the walk through the fixes, and differs only where written
// below: fewer parts, fewer step objects, a shorter rule for paid fixes that rusts their parts at
// once, and a quieter advance (no lens changes, no cheers, no hints, the fix's stored name on the
// toast). Steps find it as they find any RepairController; no game scene uses it.
#pragma once

#include "repair/RepairController.h"

class RepairControllerClone final : public engine::ComponentOf<RepairControllerClone, RepairController> {
public:
    /// The fixes this sequencer has step objects for.
    static bool Handles(int fixID);

    void updateParts() override;
    engine::Object* StepObject(int fixID) const override;

protected:
    void Start() override;
    void SetFieldOfView(float) override {}
    void Fanfare(const std::string&) override {}
    std::string ToastName(const DictTypes::Fixes_costs& cost) const override { return cost.name; }
    void DecidePaidFixes() override;

private:
    void ForgetLaterParts();
};
