#include "repair/RotaryHandles.h"

using RC = RepairController;

namespace {

RotaryHandleConfig StrutClampBolts(bool tighten) {
    return {.bolts = {&RC::dumper_screw1, &RC::dumper_screw2},
            .boltNames = {"dumper_bottom_bolt_1", "dumper_bottom_bolt_2"},
            .tighten = tighten,
            .travel = -0.015f,
            .hideDiscScrew = true,
            .hideArch = !tighten,
            .showArchAtEnd = tighten};
}

// The arm's bolt comes out towards the nose (-z); where the kit turns the mount round, +z, with the
// thread along the bolt's own z instead of x.
RotaryHandleConfig ArmBolt(bool tighten) {
    return {.bolts = {&RC::arm_screw, nullptr},
            .boltNames = {"arm_bolt", ""},
            .tighten = tighten,
            .cycles = 3,
            .premiumMult = 3,
            .fullAngle = 988,
            .axis = Axis::Z,
            .travel = -0.02f,
            .spinAxis = Axis::X,
            .spin = tighten ? -200.f : 200.f,
            .kitTurnsMount = true,
            .kitSpinAxis = Axis::Z,
            .kitSpin = tighten ? 200.f : -200.f,
            .hideArch = !tighten,
            .hideBoltsAtEnd = !tighten};
}

}  // namespace

DumperBottomScrewOut::DumperBottomScrewOut() : ComponentOf(StrutClampBolts(false)) {}
DumperBottomScrewIn::DumperBottomScrewIn() : ComponentOf(StrutClampBolts(true)) {}
ArmScrewOut::ArmScrewOut() : ComponentOf(ArmBolt(false)) {}
ArmScrewIn::ArmScrewIn() : ComponentOf(ArmBolt(true)) {}
