// Corners are described in corner space (see Corner): x outwards from the wheel centre, y up, z towards
// the tail. Lathe profiles are (radius, position along the axle).
#include "bake/cars/kits/RunningGear.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "bake/cars/kits/Shapes.h"

namespace bake::cars::kits {
namespace {

constexpr float kPi = glm::pi<float>();
const Vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// What the front corners have in common, measured once from the car and its wheels.
struct FrontLayout {
    float hubFace = 0;                   // where the rim sits on the disc's hat
    float bandOuter = 0, bandInner = 0;  // x of the braking band's two faces
    float discRadius = 0, hatRadius = 0;
    float caliperFace = 0, caliperRadius = 0;  // the caliper's outer face (its bolts' seat) and its place
    float knuckleOuter = 0, knuckleInner = 0;
    Vec3 ballJoint{0};
    Vec3 strutBottom{0}, strutSeat{0};  // the strut's lower clamp and the seat of its top nuts
    float innerPivotX = 0;
    float tyreTop = 0, tyreHalf = 0;
    float flangeRadius = 0;
    float boltCircle = 0;
    int bolts = 4;
};

FrontLayout MeasureFront(const CarFrame& frame, const WheelParts& wheels, Vec3 wheelCentre) {
    FrontLayout l;
    l.hubFace = wheels.hubFace;
    l.bandOuter = l.hubFace - 0.04f;
    l.bandInner = l.bandOuter - 0.022f;
    l.discRadius = std::min(wheels.barrelRadius - 0.03f, 0.165f);
    l.hatRadius = std::max(l.discRadius * 0.55f, wheels.boltCircle + 0.028f);
    l.caliperFace = l.bandOuter + 0.03f;
    l.caliperRadius = l.discRadius - 0.02f;
    l.knuckleOuter = l.bandInner - 0.048f;
    l.knuckleInner = l.knuckleOuter - 0.028f;
    l.ballJoint = {(l.knuckleOuter + l.knuckleInner) / 2, -0.165f, 0};
    l.tyreHalf = frame.tyreWidth / 2;
    l.tyreTop = frame.wheelRadius + 0.03f;
    l.strutBottom = {-(l.tyreHalf + 0.045f), 0.205f, 0};
    l.flangeRadius = std::min(wheels.boltCircle + 0.02f, l.hatRadius - 0.012f);
    l.boltCircle = wheels.boltCircle;
    l.bolts = wheels.bolts;
    l.strutSeat = FrontLeftStrutSeat(frame) - wheelCentre;
    l.innerPivotX = std::max(l.ballJoint.x - 0.33f, 0.22f - wheelCentre.x);
    return l;
}

// A disc in two pieces: the machined braking band, which is the part that rusts and is renewed, and
// the darker cast hat that carries it on the hub.
struct DiscShape {
    Mesh band, hat;
};

DiscShape DiscMesh(float hubFace, float bandOuter, float bandInner, float discRadius, float hatRadius,
                   bool vented, int segments) {
    const float bore = 0.036f, plate = 0.006f, wall = 0.007f, inner = hatRadius - wall;
    std::vector<Vec2> band{{inner, bandInner}, {discRadius, bandInner}};
    if (vented) {
        // The vent between the two plates shows as a dark channel round the edge, crossed by vanes.
        band.insert(band.end(), {{discRadius, bandInner + 0.007f},
                                 {discRadius - 0.02f, bandInner + 0.007f},
                                 {discRadius - 0.02f, bandOuter - 0.007f},
                                 {discRadius, bandOuter - 0.007f}});
    }
    band.insert(band.end(), {{discRadius, bandOuter}, {inner, bandOuter}, {inner, bandInner}});
    DiscShape disc{OnAxle(band, segments), {}};
    if (vented) {
        constexpr int kVanes = 16;
        const float middle = (bandOuter + bandInner) / 2, span = bandOuter - bandInner - 0.012f;
        for (int k = 0; k < kVanes; ++k) {
            const float a = 2 * kPi * (k + 0.5f) / kVanes, r = discRadius - 0.011f;
            Append(disc.band, Block({span, 0.02f, 0.005f}, {middle, r * std::cos(a), r * std::sin(a)},
                                    Turn(glm::degrees(a), kX)));
        }
    }
    const std::vector<Vec2> hat{{bore, hubFace},    {bore, hubFace - plate}, {inner, hubFace - plate},
                                {inner, bandOuter}, {hatRadius, bandOuter},  {hatRadius, hubFace},
                                {bore, hubFace}};
    disc.hat = OnAxle(hat, segments);
    return disc;
}

// The hub: bearing housing, flange and the boss that centres the wheel, along the axle from `back`.
Mesh HubBody(float back, float hubFace, float flangeRadius, float housingRadius, int segments) {
    const std::vector<Vec2> profile{{0, back},
                                    {housingRadius, back},
                                    {housingRadius, hubFace - 0.016f},
                                    {flangeRadius, hubFace - 0.016f},
                                    {flangeRadius, hubFace - 0.006f},
                                    {0.03f, hubFace - 0.006f},
                                    {0.03f, hubFace + 0.008f},
                                    {0.022f, hubFace + 0.014f},
                                    {0, hubFace + 0.014f}};
    return OnAxle(profile, segments);
}

Mesh Knuckle(const FrontLayout& l, bool lean) {
    // The upright in side view (z, y): a boss for the ball joint below, wide round the hub, a steering
    // arm reaching back, and a neck up to the strut's clamp.
    const float bottom = l.ballJoint.y - 0.012f, top = l.strutBottom.y + 0.004f;
    const std::vector<Vec2> outline{{-0.026f, bottom}, {0.026f, bottom}, {0.03f, -0.125f}, {0.118f, -0.112f},
                                    {0.122f, -0.088f}, {0.04f, -0.075f}, {0.056f, -0.03f}, {0.056f, 0.05f},
                                    {0.03f, 0.11f},    {0.024f, top},    {-0.024f, top},   {-0.03f, 0.11f},
                                    {-0.05f, 0.05f},   {-0.05f, -0.03f}, {-0.03f, -0.125f}};
    Mesh upright = Extrude(outline, l.knuckleOuter - l.knuckleInner, 35);
    // Extruded along z in the outline's own plane: turn it so the outline stands in (z, y) and the depth runs
    // along x from the inner face.
    const Mat4 place(engine::Vec4(0, 0, 1, 0), engine::Vec4(0, 1, 0, 0), engine::Vec4(1, 0, 0, 0),
                     engine::Vec4(l.knuckleInner, 0, 0, 1));
    Transform(upright, place);
    // The boss the ball joint's pinch bolt runs through, along z.
    Append(upright, Block({0.05f, 0.04f, 0.056f}, l.ballJoint + Vec3(0, 0.002f, 0)));
    Append(upright, HubBody(l.knuckleOuter - 0.004f, l.hubFace, l.flangeRadius, 0.05f, lean ? 10 : 14));
    return upright;
}

struct CaliperShape {
    std::vector<Primitive> body;
    Mesh pad;
    float padCentreX = 0, padCentreY = 0;
    float innerPadCentreX = 0;
    float boltY = 0;
};

// The caliper in its own frame: x along the axle (0 at its outer face), y out from the axle, z along
// the disc's edge. The pads show through a window between the two bridges.
CaliperShape Caliper(const FrontLayout& l, bool floating, bool lean, const KitMaterials& m) {
    CaliperShape c;
    const float edge = l.discRadius - l.caliperRadius;  // the disc's edge in caliper y
    const float low = edge - 0.052f, high = edge + 0.014f;
    const float innerFace = l.bandInner - 0.012f - l.caliperFace,
                innerBack = l.bandInner - 0.034f - l.caliperFace;
    const float outerLength = floating ? 0.05f : 0.065f;
    const float bevel = lean ? 0 : 0.004f;
    Mesh paint =
        Block({0.018f, high - low, 2 * outerLength}, {-0.009f, (low + high) / 2, 0}, Quat(1, 0, 0, 0), bevel);
    Append(paint, Block({innerFace - innerBack, high - low, 0.13f},
                        {(innerFace + innerBack) / 2, (low + high) / 2, 0}, Quat(1, 0, 0, 0), bevel));
    for (float side : {-1.f, 1.f}) {
        Append(paint, Block({-0.018f - innerFace + 0.004f, 0.011f, 0.02f},
                            {(innerFace - 0.018f) / 2, edge + 0.0085f, side * 0.055f}));
    }
    // Pistons bulge from the inner half: one big one on a floating caliper, two on a fixed one.
    const std::vector<float> pistons =
        floating ? std::vector<float>{0.f} : std::vector<float>{-0.032f, 0.032f};
    const float pistonRadius = floating ? 0.027f : 0.019f;
    for (float z : pistons) {
        Append(paint, Rod({innerBack + 0.004f, edge - 0.022f, z}, {innerBack - 0.012f, edge - 0.022f, z},
                          pistonRadius, 8));
    }
    c.body.push_back({std::move(paint), m.caliper});

    const float padLow = edge - 0.045f, padHigh = edge - 0.004f;
    c.padCentreY = (padLow + padHigh) / 2;
    c.padCentreX = l.bandOuter + 0.006f - l.caliperFace;
    c.innerPadCentreX = l.bandInner - 0.006f - l.caliperFace;
    // Friction block towards -x (the disc), backing plate towards +x; the inner pad is the same turned round.
    c.pad = Block({0.008f, padHigh - padLow, 0.084f}, {-0.002f, 0, 0});
    Append(c.pad, Block({0.004f, padHigh - padLow + 0.006f, 0.096f}, {0.004f, 0.003f, 0}));
    c.boltY = edge - 0.019f;
    return c;
}

Mesh ArmMesh(const FrontLayout& l, bool kit2109) {
    const Vec3 joint = l.ballJoint;
    Mesh arm;
    auto bar = [&](Vec3 from, Vec3 to, float width, float endWidth, float thickness) {
        const Vec3 across = glm::cross(kY, glm::normalize(to - from));
        Append(arm, Bar(from, to, across, width, endWidth, thickness));
    };
    if (!kit2109) {
        // A wishbone: two legs to bushes in front of and behind the ball joint.
        for (float z : {-0.15f, 0.16f}) {
            const Vec3 pivot(l.innerPivotX, -0.15f, z);
            bar(joint + Vec3(0, -0.004f, 0), pivot, 0.056f, 0.04f, 0.024f);
            Append(arm, Rod(pivot - Vec3(0, 0, 0.032f), pivot + Vec3(0, 0, 0.032f), 0.024f, 12));
        }
    } else {
        // A straight track-control arm with a bar that reaches forward to hold it fore and aft.
        const Vec3 pivot(l.innerPivotX, -0.15f, -0.01f);
        bar(joint + Vec3(0, -0.004f, 0), pivot, 0.05f, 0.045f, 0.026f);
        Append(arm, Rod(pivot - Vec3(0, 0, 0.032f), pivot + Vec3(0, 0, 0.032f), 0.025f, 12));
        const Vec3 rodFrom = joint + Vec3(-0.09f, 0.004f, -0.006f),
                   rodTo(l.innerPivotX + 0.08f, -0.14f, -0.33f);
        Append(arm, Rod(rodFrom, rodTo, 0.011f, 8));
        const Vec3 along = glm::normalize(rodTo - rodFrom);
        Append(arm, Rod(rodTo - along * 0.02f, rodTo + along * 0.02f, 0.032f, 12));
    }
    const std::vector<Vec2> ball{
        {0, -0.026f}, {0.02f, -0.018f}, {0.025f, -0.004f}, {0.016f, 0.01f}, {0, 0.012f}};
    Append(arm, LatheAlong(ball, joint + Vec3(0, -0.02f, 0), kY, 12));
    return arm;
}

// The strut in its own frame: y along the axis from -length/2 (the clamp) to +length/2 (the seat of the
// top nuts on the tower), x the clamp bolts' way out. `plate` turns the strut frame into the top
// mount's: its z is the car's up, so the plate, its studs and the nuts lie level on a tower however far
// the strut leans, and the close-up from above sees the nuts spread out.
std::vector<Primitive> StrutMesh(float length, float lowSeat, float nutRadius, bool lean, Quat plate,
                                 const KitMaterials& m) {
    const float bottom = -length / 2, top = length / 2;
    // A leaning spring's upper seat drops by its rise across the coil, so no coil shows above the plate.
    const Vec3 up = plate * Vec3(0, 0, 1);
    const float highSeat = top - 0.05f - 0.08f * std::sqrt(std::max(0.f, 1 - up.y * up.y));
    const int facets = lean ? 10 : 14;
    Mesh damper = Block({0.056f, 0.075f, 0.05f}, {0.003f, bottom + 0.0375f, 0});
    Append(damper, Rod({0, bottom + 0.06f, 0}, {0, lowSeat, 0}, 0.026f, facets));

    Mesh rod = Rod({0, lowSeat, 0}, {0, top + 0.022f, 0}, 0.011f, 8);
    Mesh steel =
        Moved(Cylinder(0.084f, 0.006f, facets), glm::translate(Mat4(1), Vec3(0, lowSeat + 0.003f, 0)));
    Append(steel,
           Moved(Cylinder(0.084f, 0.008f, facets), glm::translate(Mat4(1), Vec3(0, highSeat - 0.004f, 0))));
    // The plate's parts are drawn upright about the seat and then laid level.
    const Vec3 seat(0, top, 0);
    const Mat4 level =
        glm::translate(Mat4(1), seat) * glm::mat4_cast(plate * Turn(90, kX)) * glm::translate(Mat4(1), -seat);
    Mesh plateParts =
        Moved(Cylinder(0.072f, 0.01f, facets), glm::translate(Mat4(1), Vec3(0, top - 0.011f, 0)));
    Mesh mountRubber =
        Moved(Cylinder(0.05f, 0.034f, facets), glm::translate(Mat4(1), Vec3(0, top - 0.016f - 0.017f, 0)));
    Append(plateParts, Moved(HexPrism(0.019f, 0.01f), glm::translate(Mat4(1), Vec3(0, top + 0.005f, 0))));
    for (int k = 0; k < 3; ++k) {
        const float a = kPi / 2 + 2 * kPi * k / 3;
        // The studs stand where the nut mount puts the nuts, just showing above the tower once the nuts
        // are off; upright, the mount's (x, y) is (x, -z).
        const Vec3 at(nutRadius * std::cos(a), 0, -nutRadius * std::sin(a));
        Append(plateParts, Rod(at + Vec3(0, top - 0.016f, 0), at + Vec3(0, top + 0.002f, 0), 0.004f, 6));
    }
    Append(steel, Moved(plateParts, level));
    Transform(mountRubber, level);
    const float coilHeight = highSeat - 0.008f - (lowSeat + 0.006f);
    const float turns = std::clamp(coilHeight / 0.04f, 3.5f, 5.5f);
    Mesh spring = CoilSpring(0.066f, 0.012f, coilHeight, turns, lean ? 7 : 10, lean ? 4 : 5);
    Transform(spring, glm::translate(Mat4(1), Vec3(0, lowSeat + 0.006f, 0)));
    Append(damper, mountRubber);
    return Primitives({{&damper, m.damper}, {&spring, m.spring}, {&rod, m.chrome}, {&steel, m.steel}});
}

// The tower lies level like the top mount; its skirt is shallow so that a strut leaning far in (a
// narrow bay on a wide track) still meets it through the middle, not through its side.
Mesh TowerMesh() {
    const std::vector<Vec2> cup{{0.022f, -0.006f}, {0.094f, -0.006f}, {0.094f, -0.03f}, {0.1f, -0.034f},
                                {0.1f, 0},         {0.022f, 0},       {0.022f, -0.006f}};
    return Lathe(cup, {.segments = 14, .hardAngle = 50});
}

struct CornerNames {
    std::string side;  // "Front Left", ...
    std::string corner, wheelMount, wheel, bolt;
};

CornerNames NamesFor(bool front, bool right) {
    const std::string end = front ? "Front" : "Rear", hand = right ? "Right" : "Left";
    CornerNames n;
    n.side = end + " " + hand;
    n.corner = n.side + " Corner";
    n.wheelMount = end + (right ? "R" : "L");
    n.wheel = end + "_" + hand + "_wheel";
    n.bolt = n.wheel + "_bolt_";
    return n;
}

struct CornerContext {
    KitBuilder& builder;
    const CarFrame& frame;
    const KitMaterials& m;
    const WheelParts& wheels;
    bool kit2109;
};

// The corner's mount and its wheel with bolts; returns the mount.
int AddWheel(CornerContext& c, Corner& corner, int group, const CornerNames& names, bool boltsComeOut) {
    // The mount's +x points outwards, or inwards on the 2109 kit; the wheel itself always faces out.
    const Quat mountTurn = c.kit2109 ? Turn(180, kY) : Quat(1, 0, 0, 0);
    const int mount = corner.Add(names.corner, group, {Vec3(0), mountTurn});
    const int wheelMount = corner.Add(names.wheelMount, mount, {Vec3(0), mountTurn});
    const int wheel = corner.Add(names.wheel, wheelMount, {}, c.wheels.wheelMesh);
    for (int k = 0; k < c.wheels.bolts; ++k) {
        const float a = BoltAngle(k, c.wheels.bolts);
        corner.Add(
            names.bolt + std::to_string(k), wheel,
            {Vec3(c.wheels.seatX, c.wheels.boltCircle * std::cos(a), c.wheels.boltCircle * std::sin(a)),
             Turn(90, kY)},
            boltsComeOut ? c.wheels.boltMesh : c.wheels.seatedBoltMesh);
    }
    return mount;
}

// Fastener meshes: the front-left corner's come out and show their shanks; the right-hand ones never
// move, so their heads are enough.
struct FrontMeshes {
    int caliperBolt = -1, nut = -1, lowerBolt = -1, discScrew = -1, armBoltX = -1, armBoltZ = -1;
    FrontMeshes* seated = nullptr;
};

void AddFrontCorner(CornerContext& c, Corner& corner, int group, const FrontLayout& l,
                    const FrontMeshes& fasteners) {
    const bool right = corner.IsRight(), lean = right;
    const FrontMeshes& shared = right && fasteners.seated ? *fasteners.seated : fasteners;
    const CornerNames names = NamesFor(true, right);
    auto name = [&](const char* left, const std::string& rightName) {
        return right ? rightName : std::string(left);
    };
    const int mount = AddWheel(c, corner, group, names, !right);
    const Quat mountTurn = c.kit2109 ? Turn(180, kY) : Quat(1, 0, 0, 0);

    // Hub and disc keep the outward frame; the kit only decides which way their mount faces. The hub's
    // close-up stands 1.1 out, 0.1 up and 0.6 ahead of the hub's origin and looks 48 degrees in from
    // straight back, so the origin sits that much off the knuckle for the knuckle to fill the middle of
    // the picture (the disc's view, turned further, is aimed at the axle itself).
    const Vec3 knuckleMiddle((l.knuckleInner + l.hubFace) / 2, 0.02f, 0);
    const Vec3 hubPivot = right ? Vec3(0) : knuckleMiddle - Vec3(0.172f, 0.1f, 0.238f);
    corner.AddOwn(name("Hub Front Left", "Hub Front Right"), mount, {hubPivot},
                  corner.OwnMesh("Knuckle " + names.side,
                                 Moved(Knuckle(l, lean), glm::translate(Mat4(1), -hubPivot)), c.m.castIron));
    DiscShape discShape =
        DiscMesh(l.hubFace, l.bandOuter, l.bandInner, l.discRadius, l.hatRadius, !lean, lean ? 18 : 24);
    const int disc =
        corner.AddOwn(name("BrakeDiskFR", "Brake Disc Front Right"), mount, {},
                      corner.OwnMesh("Brake Disc " + names.side, std::move(discShape.band), c.m.disc));
    corner.AddOwn("Disc Hat " + names.side, disc, {},
                  corner.OwnMesh("Disc Hat " + names.side, std::move(discShape.hat), c.m.castIron));
    // The disc's screw sits between two wheel bolts; its seat is scaled down so the fixed travel of the
    // screwing steps makes a few centimetres.
    const float screwAngle = BoltAngle(0, l.bolts) + kPi / static_cast<float>(l.bolts);
    const Vec3 screwAt(l.hubFace, l.boltCircle * std::cos(screwAngle), l.boltCircle * std::sin(screwAngle));
    const int seat = corner.Add(name("Disc Screw Seat Front Left", "Disc Screw Seat Front Right"), disc,
                                {screwAt, Quat(1, 0, 0, 0), 0.25f});
    corner.Add(name("BrakeDiskHex", "Disc Screw Front Right"), seat, {screwAt, Turn(90, kY)},
               shared.discScrew);

    // The caliper grips the disc behind the axle (ahead of it on the 2109 kit), its own y pointing out
    // from the axle so that the pads lift out along it.
    const float towards = c.kit2109 ? -1.f : 1.f;
    const Pose caliperPose{{l.caliperFace, 0, towards * l.caliperRadius}, Turn(towards * 90, kX)};
    CaliperShape shape = Caliper(l, c.kit2109, lean, c.m);
    const int caliper = corner.AddOwn(name("Front_Left_support", "Caliper Front Right"), mount, caliperPose,
                                      corner.OwnMesh("Caliper " + names.side, std::move(shape.body)));
    const int padMesh = corner.OwnMesh("Brake Pad " + names.side, std::move(shape.pad), c.m.pad);
    corner.AddOwn(name("Front_Left_kolodka_1", "Brake Pad Front Right 1"), caliper,
                  Compose(caliperPose, {{shape.padCentreX, shape.padCentreY, 0}}), padMesh);
    corner.AddOwn(name("Front_Left_kolodka_2", "Brake Pad Front Right 2"), caliper,
                  Compose(caliperPose, {{shape.innerPadCentreX, shape.padCentreY, 0}, Turn(180, kY)}),
                  padMesh);
    for (int k = 0; k < 2; ++k) {
        corner.Add(
            (right ? std::string("Caliper Bolt Front Right ") : std::string("Front_Left_support_bolt_")) +
                std::to_string(k),
            caliper, Compose(caliperPose, {{0, shape.boltY, k == 0 ? -0.05f : 0.05f}}), shared.caliperBolt);
    }
    if (!right) {
        // Where the caliper hangs while the disc is off: out beside the wheel, upright, clear of everything.
        corner.Add("Front_Left_support_destination", mount,
                   {{l.caliperFace + 0.26f, 0.12f, towards * l.caliperRadius}});
    }

    // The arm's own frame is its mount's, so that its bolt comes out towards the nose on either kit.
    const Vec3 armCentre =
        c.kit2109
            ? (l.ballJoint + Vec3(l.innerPivotX, -0.15f, -0.01f)) * 0.5f
            : (l.ballJoint + Vec3(l.innerPivotX, -0.15f, -0.15f) + Vec3(l.innerPivotX, -0.15f, 0.16f)) / 3.f;
    const Pose armPose{armCentre, mountTurn};
    const int arm = corner.AddOwn(
        name("Arm Front Left", "Arm Front Right"), mount, armPose,
        corner.OwnMesh("Arm " + names.side, InFrame(ArmMesh(l, c.kit2109), armPose), c.m.armPaint));
    const Vec3 armBoltAt = l.ballJoint + Vec3(0, 0.002f, -0.028f);
    if (c.kit2109) {
        corner.Add(name("arm_bolt", "Arm Bolt Front Right"), arm, {armBoltAt, Turn(180, kY)},
                   shared.armBoltZ);
    } else {
        corner.Add(name("arm_bolt", "Arm Bolt Front Right"), arm, {armBoltAt, Turn(90, kY)}, shared.armBoltX);
    }

    // The strut leans in from the knuckle to the tower; its mount's y runs along it.
    const Vec3 axis = glm::normalize(l.strutSeat - l.strutBottom);
    const float length = glm::distance(l.strutSeat, l.strutBottom);
    const Pose strutPose{(l.strutSeat + l.strutBottom) * 0.5f, YOnto(axis)};
    const float nutRadius = 0.05f;
    float lowSeat = (l.tyreTop - l.strutBottom.y) / axis.y - length / 2;
    lowSeat = std::min(lowSeat, length / 2 - 0.05f - 0.09f);
    const int strutMount = corner.AddOwn(name("Strut Front Left", "Strut Front Right"), mount, strutPose, -1);
    // The top mount lies level: its +z is the car's up.
    const Pose nutMount{l.strutSeat, Turn(-90, kX)};
    const Quat plate = glm::inverse(strutPose.rotation) * nutMount.rotation;
    const int strut = corner.AddOwn(
        name("ShockDamperFR", "Shock Absorber Front Right"), strutMount, strutPose,
        corner.OwnMesh("Strut " + names.side, StrutMesh(length, lowSeat, nutRadius, lean, plate, c.m)));
    const int nuts =
        corner.AddOwn(name("Strut Top Mount Front Left", "Strut Top Mount Front Right"), strut, nutMount, -1);
    for (int k = 0; k < 3; ++k) {
        const float a = kPi / 2 + 2 * kPi * k / 3;
        corner.Add(
            (right ? std::string("Strut Nut Front Right ") : std::string("hex-nut_")) + std::to_string(k),
            nuts, Compose(nutMount, {{nutRadius * std::cos(a), nutRadius * std::sin(a), 0}}), shared.nut);
    }
    // The clamp's -y is the lower bolts' way out: across the strut, outwards.
    const Pose clamp = Compose(strutPose, {{0.031f, -length / 2 + 0.0375f, 0}, Turn(90, kZ)});
    const int clampNode =
        corner.AddOwn(name("Strut Clamp Front Left", "Strut Clamp Front Right"), strut, clamp, -1);
    for (int k = 0; k < 2; ++k) {
        corner.Add(right ? "Strut Clamp Bolt Front Right " + std::to_string(k + 1)
                         : "dumper_bottom_bolt_" + std::to_string(k + 1),
                   clampNode, Compose(clamp, {{k == 0 ? 0.0175f : -0.0175f, 0, 0}, Turn(90, kX)}),
                   shared.lowerBolt);
    }
    corner.AddOwn(name("Strut Tower Front Left", "Strut Tower Front Right"), mount, {l.strutSeat},
                  corner.OwnMesh("Strut Tower " + names.side, TowerMesh(), c.m.armPaint));
}

void AddRearCorner(CornerContext& c, Corner& corner, int group) {
    const bool right = corner.IsRight();
    const CornerNames names = NamesFor(false, right);
    const int mount = AddWheel(c, corner, group, names, false);
    const float hubFace = c.wheels.hubFace, back = hubFace - 0.11f, tyreHalf = c.frame.tyreWidth / 2;
    const float flange = c.wheels.boltCircle + 0.02f;
    const bool drum = c.frame.age >= 0.3f;
    const float brakeRadius = std::min(c.wheels.barrelRadius - (drum ? 0.02f : 0.03f), drum ? 0.125f : 0.15f);

    // Only the boss shows through the brake's bore; the flange under it is left out.
    const std::vector<Vec2> boss{{0, back},
                                 {0.045f, back},
                                 {0.045f, hubFace - 0.006f},
                                 {0.03f, hubFace - 0.006f},
                                 {0.03f, hubFace + 0.008f},
                                 {0.022f, hubFace + 0.014f},
                                 {0, hubFace + 0.014f}};
    Mesh hub = OnAxle(boss, 10);
    corner.AddOwn("Hub " + names.side, mount, {},
                  corner.OwnMesh("Hub " + names.side, std::move(hub), c.m.castIron));
    if (drum) {
        const float r = brakeRadius, h = hubFace;
        // A drum with a cooling rib round it.
        const std::vector<Vec2> profile{{0.036f, h},
                                        {0.036f, h - 0.006f},
                                        {r - 0.008f, h - 0.006f},
                                        {r - 0.008f, h - 0.058f},
                                        {r, h - 0.058f},
                                        {r, h - 0.036f},
                                        {r + 0.005f, h - 0.032f},
                                        {r + 0.005f, h - 0.024f},
                                        {r, h - 0.02f},
                                        {r - 0.004f, h},
                                        {0.036f, h}};
        corner.AddOwn("Brake Drum " + names.side, mount, {},
                      corner.OwnMesh("Brake Drum " + names.side, OnAxle(profile, 14), c.m.disc));
    } else {
        const float outer = hubFace - 0.03f;
        DiscShape shape = DiscMesh(hubFace, outer, outer - 0.012f, brakeRadius,
                                   std::max(0.6f * brakeRadius, flange + 0.014f), false, 18);
        const int disc =
            corner.AddOwn("Brake Disc " + names.side, mount, {},
                          corner.OwnMesh("Brake Disc " + names.side, std::move(shape.band), c.m.disc));
        corner.AddOwn("Disc Hat " + names.side, disc, {},
                      corner.OwnMesh("Disc Hat " + names.side, std::move(shape.hat), c.m.castIron));
        const float x = outer - 0.006f;
        corner.AddOwn("Caliper " + names.side, mount, {{x, 0, brakeRadius - 0.018f}},
                      corner.OwnMesh("Caliper " + names.side,
                                     Block({0.05f, 0.05f, 0.09f}, {-0.002f, 0.004f, 0}), c.m.caliper));
    }

    // A trailing arm forward to its bush, the spring and damper inboard of the tyre.
    Mesh arm = Bar({back - 0.01f, -0.03f, 0}, {back - 0.13f, 0, -0.44f}, kY, 0.08f, 0.05f, 0.022f);
    Append(arm, Rod({back - 0.165f, 0, -0.44f}, {back - 0.095f, 0, -0.44f}, 0.026f, 12));
    corner.AddOwn("Rear Arm " + names.side.substr(5), mount, {},
                  corner.OwnMesh("Rear Arm " + names.side, std::move(arm), c.m.armPaint));

    const float springX = -(tyreHalf + 0.08f);
    Mesh spring = Moved(CoilSpring(0.058f, 0.011f, 0.2f, 4.f, 7, 4),
                        glm::translate(Mat4(1), Vec3(springX, -0.05f, 0.03f)));
    Mesh damper = Rod({springX - 0.01f, -0.08f, 0.14f}, {springX - 0.03f, 0.2f, 0.11f}, 0.022f, 8);
    Append(damper, Moved(Cylinder(0.072f, 0.008f, 8), glm::translate(Mat4(1), Vec3(springX, 0.154f, 0.03f))));
    Append(damper,
           Moved(Cylinder(0.072f, 0.008f, 8), glm::translate(Mat4(1), Vec3(springX, -0.054f, 0.03f))));
    corner.AddOwn("Rear Damper " + names.side.substr(5), mount, {},
                  corner.OwnMesh("Rear Spring " + names.side,
                                 Primitives({{&spring, c.m.spring}, {&damper, c.m.damper}})));
}

}  // namespace

Vec3 FrontLeftStrutSeat(const CarFrame& frame) {
    const Vec3 bayMax = frame.engineBayCenter + frame.engineBaySize * 0.5f;
    // The tower's cup leans with the strut: a margin keeps it inside the bay.
    Vec3 seat(std::min(frame.trackFront / 2 - 0.16f, bayMax.x - 0.125f), bayMax.y - 0.07f,
              std::min(frame.frontAxleZ + 0.02f, bayMax.z - 0.125f));
    seat.y = std::min(std::max(seat.y, 2 * frame.wheelRadius + 0.12f), bayMax.y - 0.015f);
    return seat;
}

void AddRunningGear(KitBuilder& builder, int group, const CarFrame& frame, const KitMaterials& materials,
                    const WheelParts& wheels) {
    CornerContext c{builder, frame, materials, wheels, frame.suspension == SuspensionKit::Kit2109};
    FrontMeshes shared;
    shared.caliperBolt =
        builder.AddMesh("Caliper Bolt", ZTo(HexBolt(0.013f, 0.008f, 0.03f), kX), materials.steel);
    shared.nut = builder.AddMesh("Strut Nut", HexNut(0.013f, 0.009f), materials.steel);
    shared.lowerBolt = builder.AddMesh("Strut Clamp Bolt", HexBolt(0.017f, 0.011f, 0.07f), materials.steel);
    shared.discScrew = builder.AddMesh("Disc Screw", HexBolt(0.01f, 0.006f, 0.014f), materials.steel);
    shared.armBoltX = builder.AddMesh("Arm Bolt", ZTo(HexBolt(0.016f, 0.01f, 0.06f), kX), materials.steel);
    shared.armBoltZ = builder.AddMesh("Arm Bolt", HexBolt(0.016f, 0.01f, 0.06f), materials.steel);
    FrontMeshes seated = shared;
    seated.caliperBolt =
        builder.AddMesh("Caliper Bolt Head", ZTo(HexBolt(0.013f, 0.008f, 0), kX), materials.steel);
    seated.lowerBolt = builder.AddMesh("Strut Clamp Bolt Head", HexBolt(0.017f, 0.011f, 0), materials.steel);
    seated.discScrew = builder.AddMesh("Disc Screw Head", HexBolt(0.01f, 0.006f, 0), materials.steel);
    seated.armBoltX = builder.AddMesh("Arm Bolt Head", ZTo(HexBolt(0.016f, 0.01f, 0), kX), materials.steel);
    seated.armBoltZ = builder.AddMesh("Arm Bolt Head", HexBolt(0.016f, 0.01f, 0), materials.steel);
    shared.seated = &seated;

    const float radius = frame.wheelRadius;
    const Vec3 frontLeft(frame.trackFront / 2, radius, frame.frontAxleZ),
        rearLeft(frame.trackRear / 2, radius, frame.rearAxleZ);
    const FrontLayout layout = MeasureFront(frame, wheels, frontLeft);
    for (bool right : {false, true}) {
        Corner front(builder, frontLeft, right);
        AddFrontCorner(c, front, group, layout, shared);
        Corner rear(builder, rearLeft, right);
        AddRearCorner(c, rear, group);
    }
    // The rear beam ties the two rear hubs together.
    const float beamX = rearLeft.x + wheels.hubFace - 0.13f;
    builder.Place("Rear Axle", group, {},
                  builder.AddMesh("Rear Axle",
                                  Rod({-beamX, radius - 0.03f, frame.rearAxleZ},
                                      {beamX, radius - 0.03f, frame.rearAxleZ}, 0.035f, 12),
                                  materials.armPaint));
}

}  // namespace bake::cars::kits
