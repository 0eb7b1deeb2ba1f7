// Fixes 34 and 35: the ignition leads come off the coil one tap at a time, and go back on in a later
// step. Which way a step runs is read from the car when it starts: with the first lead in place each
// tap takes the next one off; with it gone, outlines show where every lead goes and each tap puts the
// next one back.
#pragma once

#include "repair/RepairStep.h"

#include <vector>

namespace steps::parts {

class DistributorDisconnect final : public engine::ComponentOf<DistributorDisconnect, RepairStep> {
public:
    std::vector<engine::Handle<engine::Object>> cabels;
    /// Outline-only copies of the leads, where a refit puts them.
    std::vector<engine::Handle<engine::Object>> cabelShadows;
    engine::Handle<engine::Object> distributor;
    /// The next lead to take off or put on.
    int cablePointer = 0;
    /// The end has begun.
    bool moved = false;

    /// One tap on the step's tap zone.
    void clickZoneClick();
    void gotoNextStep();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Mark(engine::Object& o) const;
};

}  // namespace steps::parts
