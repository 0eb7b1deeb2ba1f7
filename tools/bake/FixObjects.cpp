/*
 * Lists which named parts of a car model each fix needs and tests a model against that list. Small
 * constexpr helpers build the needs, and the table groups them by fix id, with its order checked
 * at compile time. ModelNames reduces a model to two sets of strings, node names and parent/child
 * pairs, and Meets answers a need from those sets alone. Describe words the same need for a
 * message. Meets and Describe each switch over the kinds of lookup, so a new kind needs a case in
 * both.
 */
#include "bake/FixObjects.h"

#include <fmt/format.h>

#include <vector>

namespace bake {
namespace {

// An empty `orName` means there is no second spelling; Meets and Describe both test for that.
constexpr ObjectNeed Object(std::string_view name, std::string_view orName = {}) {
    return {Lookup::Object, name, orName};
}
// The path must be one parent and one child, because ModelNames stores pairs only. A path with
// three levels would not match a chain of three nodes.
constexpr ObjectNeed Path(std::string_view path) {
    return {Lookup::Path, path, {}};
}
// The digit is appended directly, so any separator belongs in the prefix: 'hex-nut_' finds
// 'hex-nut_0', while 'wire' finds 'wire0'.
constexpr ObjectNeed Set(std::string_view prefix) {
    return {Lookup::Set, prefix, {}};
}

// The jack: the anchor the car tilts about, the jack itself with the two parts that move, and the
// wheel mounts that stay on the ground.
constexpr ObjectNeed kJackAnchor = Object("JackingAnchorPoint");
constexpr ObjectNeed kJack = Object("car-jack");
constexpr ObjectNeed kJackHandle = Path("car-jack/hand");
constexpr ObjectNeed kJackJoint = Path("car-jack/podstavka2");
constexpr ObjectNeed kFrontMount = Object("FrontL");
// Either name is enough, as with the other needs that give two.
constexpr ObjectNeed kRearMount = Object("RearL", "Rear_Left_wheel");

// The front left corner. Steps that work behind the wheel, disc or caliper switch those off first.
constexpr ObjectNeed kWheel = Object("Front_Left_wheel");
constexpr ObjectNeed kRightWheel = Object("Front_Right_wheel");  // the pattern of a new left wheel
constexpr ObjectNeed kWheelBolts = Set("Front_Left_wheel_bolt_");
constexpr ObjectNeed kCaliper = Object("Front_Left_support");
constexpr ObjectNeed kCaliperBolts = Set("Front_Left_support_bolt_");
constexpr ObjectNeed kCaliperRest = Object("Front_Left_support_destination");
constexpr ObjectNeed kPad1 = Object("Front_Left_kolodka_1");
constexpr ObjectNeed kPad2 = Object("Front_Left_kolodka_2");
constexpr ObjectNeed kDisc = Object("BrakeDiskFR");
constexpr ObjectNeed kDiscScrew = Object("BrakeDiskHex");
constexpr ObjectNeed kStrut = Object("ShockDamperFR");
constexpr ObjectNeed kStrutNuts = Set("hex-nut_");
constexpr ObjectNeed kStrutBolt1 = Object("dumper_bottom_bolt_1");
constexpr ObjectNeed kStrutBolt2 = Object("dumper_bottom_bolt_2");
constexpr ObjectNeed kArm = Object("Arm Front Left");
constexpr ObjectNeed kArmBolt = Object("arm_bolt");
constexpr ObjectNeed kHub = Object("Hub Front Left");

// Under the bonnet.
constexpr ObjectNeed kBonnet = Object("bonnet_rotate", "bonnet");
constexpr ObjectNeed kBattery = Object("Mainbattry");
constexpr ObjectNeed kBatteryCase = Path("Mainbattry/Case_low");
constexpr ObjectNeed kBatteryCover = Path("Mainbattry/Topcover_low");
constexpr ObjectNeed kTerminalSparks = Path("Mainbattry/Terminal_low");
// Asked for as a path, so a node called 'holder' under some other parent does not count.
constexpr ObjectNeed kHolder = Path("Battery-prefab/holder");
constexpr ObjectNeed kHolderBolts = Set("holder-bolt-");
constexpr ObjectNeed kPlusTerminal = Object("clema-pos");
constexpr ObjectNeed kMinusTerminal = Object("clema-neg");
constexpr ObjectNeed kWasher = Object("bachok");
constexpr ObjectNeed kBooster = Object("usilitel");
constexpr ObjectNeed kRadiator = Path("radiator/radiator-main");
constexpr ObjectNeed kCoil = Object("ignition-coil");
constexpr ObjectNeed kLeads = Set("wire");
constexpr ObjectNeed kOilCap = Object("engine-cover-cap");
constexpr ObjectNeed kRadiatorCap = Object("radiator-cap");
constexpr ObjectNeed kEngineCover = Object("engine-cover");
// Written out in full because it is the one need of this kind. It holds for 'sparkplug0' to
// 'sparkplug3', and a 'sparkplug4' in the model breaks it.
constexpr ObjectNeed kPlugs = {Lookup::FourPlugs, "sparkplug", {}};

// The lamps, each intact and crashed; the front ones are held by screws.
constexpr ObjectNeed kLampFL = Object("front-left-light", "front-light-left");
// Two word orders are accepted for each lamp. The intact and the crashed lamp are looked up
// separately, so one model may mix the spellings.
constexpr ObjectNeed kLampFR = Object("front-right-light", "front-light-right");
constexpr ObjectNeed kLampRL = Object("rear-light-left", "rear-left-light");
constexpr ObjectNeed kLampRR = Object("rear-light-right", "rear-right-light");
constexpr ObjectNeed kCrashedFL = Object("front-left-light-crash", "front-light-left-crash");
constexpr ObjectNeed kCrashedFR = Object("front-right-light-crash", "front-light-right-crash");
constexpr ObjectNeed kCrashedRL = Object("rear-light-left-crash", "rear-left-light-crash");
constexpr ObjectNeed kCrashedRR = Object("rear-light-right-crash", "rear-right-light-crash");
constexpr ObjectNeed kLeftLampScrews = Set("left-light-holder-bolt-");
constexpr ObjectNeed kRightLampScrews = Set("right-light-holder-bolt-");

// A row has six slots. Those it does not fill stay Lookup::None, and NeedsOf drops them; a seventh
// need would not compile. Ids may have gaps, such as 26 and 27, and a fix without a row simply has
// no needs. New rows go in by id, or the assertion below stops the build.
constexpr FixObjects kFixObjects[] = {
    {1, {kJackAnchor, kJack, kJackHandle, kJackJoint, kFrontMount, kRearMount}},
    {2, {kWheel, kWheelBolts}},
    {3, {kWheel, kCaliper, kCaliperBolts, kCaliperRest}},
    {4, {kCaliper, kPad1, kPad2}},
    {5, {kCaliper, kPad1, kPad2}},
    {6, {kWheel, kCaliper, kCaliperBolts, kCaliperRest}},
    {7, {kWheel, kRightWheel, kWheelBolts}},
    {8, {kWheel, kCaliper, kDiscScrew}},
    {9, {kWheel, kCaliper, kDiscScrew}},
    {10, {kStrutBolt1, kStrutBolt2, kDiscScrew, kWheel, kDisc, kCaliper}},
    {11, {kBonnet}},
    {12, {kStrutNuts}},
    {13, {kStrut, kWheel}},
    {14, {kStrut, kWheel}},
    {15, {kDisc, kWheel}},
    {16, {kDisc, kWheel}},
    {17, {kStrutNuts}},
    {18, {kStrutBolt1, kStrutBolt2, kDiscScrew, kWheel, kDisc, kCaliper}},
    {19, {kHolder, kHolderBolts}},
    {20, {kHolder, kHolderBolts}},
    {21, {kPlusTerminal, kMinusTerminal, kHolder}},
    {22, {kPlusTerminal, kMinusTerminal, kHolder}},
    {23, {kHolder, kTerminalSparks}},
    {24, {kBattery, kHolder, kBonnet}},
    {25, {kBattery, kHolder, kBonnet, kBatteryCase, kBatteryCover}},
    {28, {kWasher, kBonnet}},
    {29, {kWasher, kBonnet}},
    {30, {kBooster, kBonnet}},
    {31, {kBooster, kBonnet}},
    {32, {kRadiator, kBonnet}},
    {33, {kRadiator, kBonnet}},
    {34, {kCoil, kLeads}},
    {35, {kCoil, kLeads}},
    {36, {kCoil, kBonnet}},
    {37, {kCoil, kBonnet}},
    {38, {kArmBolt, kWheel, kDisc, kCaliper}},
    {39, {kArmBolt, kWheel, kDisc, kCaliper}},
    {40, {kArm, kWheel}},
    {41, {kArm}},
    {42, {kHub, kWheel}},
    {43, {kHub, kBonnet}},
    {44, {kOilCap}},
    {46, {kOilCap}},
    {47, {kRadiatorCap}},
    {48, {kRadiatorCap}},
    {50, {kPlugs, kEngineCover, kWheel}},
    {51, {kEngineCover, kWheel}},
    {53, {kLeftLampScrews, kLampFL, kBonnet}},
    {54, {kRightLampScrews, kLampFR, kBonnet}},
    {55, {kLampFR, kCrashedFR, kWheel}},
    {56, {kLampFL, kCrashedFL, kWheel}},
    {57, {kLampFR, kCrashedFR}},
    {58, {kLampFL, kCrashedFL}},
    {59, {kLeftLampScrews, kLampFL, kBonnet}},
    {60, {kRightLampScrews, kLampFR, kBonnet}},
    {61, {kLampRR, kCrashedRR, kWheel}},
    {62, {kLampRL, kCrashedRL, kWheel}},
    {63, {kLampRR, kCrashedRR}},
    {64, {kLampRL, kCrashedRL}},
};

// Compares each row with the one before it. Using >= refuses a repeated id as well as a wrong
// order: 25 followed by 28 passes, 25 followed by 25 does not.
constexpr bool SortedById() {
    for (size_t i = 1; i < std::size(kFixObjects); ++i) {
        if (kFixObjects[i - 1].fix >= kFixObjects[i].fix) {
            return false;
        }
    }
    return true;
}
// NeedsOf does not stop at the first match, so two rows with one id would have their needs joined.
// This check rules that out when the code is compiled.
static_assert(SortedById(), "one row per fix, by id");

}  // namespace

// The table has static storage and its names are string literals, so the span and the names in it
// stay valid for the whole run.
std::span<const FixObjects> FixObjectTable() {
    return kFixObjects;
}

// Scans the whole table and copies out the filled slots. Fix 11 gives one need, the bonnet; fix 26
// has no row and gives an empty list.
std::vector<ObjectNeed> NeedsOf(int fix) {
    std::vector<ObjectNeed> needs;
    for (const FixObjects& row : kFixObjects) {
        if (row.fix == fix) {
            for (const ObjectNeed& need : row.needs) {
                if (need.lookup != Lookup::None) {
                    needs.push_back(need);
                }
            }
        }
    }
    return needs;
}

// Goes through the flat node list rather than down from the roots, so nodes that are switched off
// or not linked to a root count too. Nodes that share a name become one entry.
ModelNames::ModelNames(const Model& model) {
    for (const ModelNode& node : model.nodes) {
        names_.insert(node.name);
        for (int child : node.children) {
            // Records direct children only: 'car-jack' with the child 'hand' adds 'car-jack/hand',
            // and a child of 'hand' adds a pair that starts with 'hand/'. A child index outside
            // the node list makes at() throw.
            paths_.insert(node.name + "/" + model.nodes.at(static_cast<size_t>(child)).name);
        }
    }
}

bool ModelNames::Has(std::string_view name) const {
    // The sets use std::less<>, so a string_view can be looked up without first building a string.
    return names_.contains(name);
}

bool ModelNames::Meets(const ObjectNeed& need) const {
    // Joins the name and the number, so 'wire' and 3 ask for 'wire3'.
    auto numbered = [&](int i) { return Has(fmt::format("{}{}", need.name, i)); };
    switch (need.lookup) {
        case Lookup::None:
            return true;
        case Lookup::Object:
            // The test for an empty `orName` matters: without it, a model with an unnamed node
            // would meet any need that has no second spelling.
            return Has(need.name) || (!need.orName.empty() && Has(need.orName));
        case Lookup::Path:
            return paths_.contains(need.name);
        case Lookup::Set:
            // One hit is enough, and gaps in the numbering do not matter. Only single digits are
            // tried, so a lone 'wire10' does not meet the need.
            for (int i = 0; i <= 9; ++i) {
                if (numbered(i)) {
                    return true;
                }
            }
            return false;
        case Lookup::FourPlugs:
            for (int i = 0; i <= 9; ++i) {
                // Presence must agree with i < 4 at each number, so the need fails both ways: a
                // missing 'sparkplug2' is false where true is wanted, and an extra 'sparkplug4' is
                // true where false is wanted.
                if (numbered(i) != (i < 4)) {
                    return false;
                }
            }
            return true;
    }
    return false;
}

// Gives a phrase without a full stop, to be set into a longer message.
std::string Describe(const ObjectNeed& need) {
    switch (need.lookup) {
        case Lookup::None:
            return "nothing";
        case Lookup::Object:
            return need.orName.empty() ? fmt::format("'{}'", need.name)
                                       : fmt::format("'{}' (or '{}')", need.name, need.orName);
        case Lookup::Path:
            // Splits at the first slash and names the child first: 'car-jack/hand' reads as 'hand'
            // under 'car-jack'.
            return fmt::format("'{}' under '{}'", need.name.substr(need.name.find('/') + 1),
                               need.name.substr(0, need.name.find('/')));
        case Lookup::Set:
            return fmt::format("one of '{0}0' to '{0}9'", need.name);
        case Lookup::FourPlugs:
            return fmt::format("exactly '{0}0' to '{0}3'", need.name);
    }
    return "?";
}

}  // namespace bake
