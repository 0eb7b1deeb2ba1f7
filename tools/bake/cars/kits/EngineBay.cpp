// Parts are described in car space and re-expressed in their nodes' frames. The bay box is the body's:
// its front (-z) holds the radiator, the battery stands front left (+x), the washer reservoir front
// right, the brake booster on the bulkhead, the struts' towers in the rear corners.
#include "bake/cars/kits/EngineBay.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "bake/cars/kits/RunningGear.h"
#include "bake/cars/kits/Shapes.h"

namespace bake::cars::kits {
namespace {

constexpr float kPi = glm::pi<float>();
const Vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
const Quat kUpright = glm::angleAxis(-kPi / 2, kX);  // own +z up

std::vector<Primitive> PrimitivesInFrame(std::vector<Primitive> primitives, const Pose& frame) {
    for (Primitive& primitive : primitives) {
        primitive.mesh = InFrame(std::move(primitive.mesh), frame);
    }
    return primitives;
}

struct Bay {
    Vec3 min{0}, max{0}, size{0}, centre{0};
    float k = 1;       // how big the parts are made
    float height = 1;  // how tall
};

Bay Measure(const CarFrame& frame) {
    Bay bay;
    bay.size = frame.engineBaySize;
    bay.centre = frame.engineBayCenter;
    bay.min = bay.centre - bay.size * 0.5f;
    bay.max = bay.centre + bay.size * 0.5f;
    bay.k = std::clamp(std::min(bay.size.x / 1.2f, bay.size.z / 0.85f), 0.8f, 1.15f);
    bay.height = std::clamp((bay.size.y - 0.06f) / 0.39f, 0.75f, 1.15f);
    return bay;
}

// Where the engine stands and the measures the parts on it are placed by.
struct EngineLayout {
    bool along = false;  // the crankshaft runs along z (the older layout)
    Vec3 base{0};        // centre of the block's bottom
    float length = 0;    // along the crankshaft
    float width = 0;     // across it
    float blockTop = 0, headTop = 0, coverTop = 0;
    float pitch = 0;  // between cylinders
    Vec3 Along() const { return along ? kZ : kX; }
    Vec3 Across() const { return along ? kX : kZ; }
};

EngineLayout LayOutEngine(const Bay& bay, bool type2) {
    EngineLayout e;
    e.along = type2;
    const float bottom = bay.min.y + 0.02f;
    e.blockTop = bottom + 0.17f * bay.height;
    e.headTop = e.blockTop + 0.065f * bay.height;
    e.coverTop = e.headTop + 0.045f * bay.height;
    // Close enough that the row of plugs fits a narrow phone's close-up.
    e.pitch = std::min(0.08f * bay.k, 0.08f);
    if (type2) {
        e.width = 0.24f * bay.k;
        const float front = bay.min.z + 0.17f;
        e.length = std::min(0.5f * bay.k, bay.max.z - 0.03f - front);
        e.base = {bay.centre.x - 0.03f, bottom, front + e.length / 2};
    } else {
        e.length = 0.46f * bay.k;
        e.width = 0.25f * bay.k;
        e.base = {bay.centre.x - 0.02f, bottom, bay.centre.z};
    }
    return e;
}

// A point on the engine: `a` along the crankshaft from the block's middle, `c` across it (towards the
// car's front on the transverse engine, its left on the other), at height `y`.
Vec3 On(const EngineLayout& e, float a, float y, float c) {
    return e.along ? Vec3(e.base.x + c, y, e.base.z + a) : Vec3(e.base.x + a, y, e.base.z - c);
}

Quat AlongTurn(const EngineLayout& e) {
    return e.along ? Turn(90, kY) : Quat(1, 0, 0, 0);
}

std::vector<Primitive> EngineMesh(const EngineLayout& e, const Bay& bay, const KitMaterials& m) {
    const float L = e.length, W = e.width, blockH = e.blockTop - e.base.y, headH = e.headTop - e.blockTop;
    const Quat turn = AlongTurn(e);
    // The block, its head and the ribs cast into its front, all seen from above and in front.
    Mesh metal = Block({L, blockH, W}, On(e, 0, e.base.y + blockH / 2, 0), turn, 0.01f, 2);
    Append(metal, Block({L - 0.02f, headH, W - 0.04f}, On(e, 0, e.blockTop + headH / 2, 0), turn));
    for (int k = 0; k < 5; ++k) {
        const float a = -L / 2 + 0.06f + (L - 0.12f) * k / 4;
        Append(metal, Block({0.012f, blockH - 0.03f, 0.012f}, On(e, a, e.base.y + blockH / 2, W / 2 + 0.004f),
                            turn));
    }
    // The timing cover closes the end where the belt runs.
    Append(metal, Block({0.03f, blockH + headH - 0.02f, W - 0.03f},
                        On(e, -L / 2 - 0.015f, e.base.y + (blockH + headH) / 2, 0), turn));

    Mesh iron, belt, plastic, pulleys;
    // Exhaust on the front (transverse) or the right (along): a flange, four runners and a collector.
    const float side = e.along ? -1.f : 1.f;
    const float flangeC = side * (W / 2 - 0.01f), headY = e.blockTop + headH / 2;
    Append(iron, Block({L - 0.08f, 0.035f, 0.016f}, On(e, 0, headY, flangeC), turn));
    const Vec3 collectorA = On(e, -0.1f, e.blockTop - 0.05f, side * (W / 2 + 0.045f));
    const Vec3 collectorB = On(e, 0.1f, e.blockTop - 0.05f, side * (W / 2 + 0.045f));
    for (int k = 0; k < 4; ++k) {
        const float a = (k - 1.5f) * e.pitch;
        const Vec3 from = On(e, a, headY, flangeC + side * 0.006f),
                   to = collectorA + (collectorB - collectorA) * (k / 3.f);
        Append(iron, Rod(from, to, 0.014f, 6));
    }
    Append(iron, Rod(collectorA, collectorB, 0.022f, 10));
    Append(iron, Rod(collectorA + (collectorB - collectorA) * 0.5f,
                     On(e, 0, e.base.y + 0.02f, side * (W / 2 + 0.05f)), 0.022f, 10));

    if (e.along) {
        // A round air cleaner over the carburettor on the right, an engine-driven fan at the front.
        const float r = std::min(0.12f * bay.k, 0.13f);
        const float bottom = e.headTop + 0.005f, top = std::min(bottom + 0.07f, bay.max.y - 0.02f);
        const Vec3 at = On(e, 0.02f, bottom, -(W / 2 - 0.04f + r));
        const std::vector<Vec2> cleaner{
            {0, 0}, {r, 0}, {r, top - bottom - 0.012f}, {r - 0.012f, top - bottom}, {0, top - bottom}};
        Append(plastic, LatheAlong(cleaner, at, kY, 20));
        Append(plastic, Rod(at - Vec3(0, 0.04f, 0), at, 0.04f, 12));
        const Vec3 fanAt = On(e, -L / 2 - 0.06f, e.blockTop - 0.04f, 0);
        Append(plastic, Rod(fanAt, fanAt + Vec3(0, 0, 0.05f), 0.035f, 12));
        for (int k = 0; k < 5; ++k) {
            const float a = 2 * kPi * k / 5;
            const float r2 = std::min(0.13f * bay.k, fanAt.y - bay.min.y - 0.02f);
            Append(plastic, Block({0.05f, r2, 0.006f}, fanAt + Vec3(std::sin(a), std::cos(a), 0) * (r2 / 2),
                                  Turn(-glm::degrees(a), kZ) * Turn(20, kY)));
        }
    } else {
        // A gearbox on the left end, intake at the back.
        const float r = std::min(0.12f, blockH / 2 + 0.02f);
        const std::vector<Vec2> bell{{0, 0},
                                     {r, 0},
                                     {r, 0.04f},
                                     {r * 0.78f, 0.12f * bay.k},
                                     {r * 0.5f, 0.16f * bay.k},
                                     {0, 0.16f * bay.k}};
        Append(metal, LatheAlong(bell, On(e, L / 2, e.base.y + r + 0.005f, 0), kX, 14));
        const Vec3 plenumA = On(e, -0.15f, e.headTop - 0.005f, -(W / 2 + 0.045f)),
                   plenumB = On(e, 0.15f, e.headTop - 0.005f, -(W / 2 + 0.045f));
        Append(plastic, Rod(plenumA, plenumB, 0.035f, 10));
        Append(plastic, Rod(plenumA, plenumA - Vec3(0.06f, 0, 0), 0.03f, 8));
        for (int k = 0; k < 4; ++k) {
            const float a = (k - 1.5f) * e.pitch;
            Append(plastic, Rod(On(e, a, headY, -(W / 2 - 0.025f)),
                                On(e, a, e.headTop - 0.005f, -(W / 2 + 0.045f)), 0.016f, 6));
        }
    }
    // The belt drive at the timing end: crank, water pump and alternator.
    const Vec3 crank = On(e, -L / 2 - 0.045f, e.base.y + 0.07f, 0.03f);
    const Vec3 pump = On(e, -L / 2 - 0.045f, e.blockTop - 0.01f, 0.07f);
    const Vec3 alternator = On(e, -L / 2 - 0.045f, e.blockTop - 0.06f, -(W / 2 + 0.05f));
    const Vec3 axle = e.Along();
    for (auto [centre, radius] :
         {std::pair{crank, 0.065f}, std::pair{pump, 0.045f}, std::pair{alternator, 0.03f}}) {
        Append(pulleys, Rod(centre - axle * 0.012f, centre + axle * 0.012f, radius, 10));
    }
    Append(metal, Rod(alternator + axle * 0.015f, alternator + axle * 0.1f, 0.055f, 14));
    const Vec3 beltPoints[3] = {crank, pump, alternator};
    const float beltRadius[3] = {0.065f, 0.045f, 0.03f};
    for (int k = 0; k < 3; ++k) {
        const Vec3 a = beltPoints[k], b = beltPoints[(k + 1) % 3];
        const Vec3 out = glm::normalize(glm::cross(axle, b - a));
        Append(belt,
               Bar(a + out * beltRadius[k], b + out * beltRadius[(k + 1) % 3], axle, 0.02f, 0.02f, 0.006f));
    }
    return Primitives({{&metal, m.aluminium},
                       {&iron, m.castIron},
                       {&plastic, m.blackPlastic},
                       {&pulleys, m.steel},
                       {&belt, m.belt}});
}

std::vector<Primitive> CoverMesh(const EngineLayout& e, const KitMaterials& m) {
    // Described with the crankshaft along x, the cover's top at y = 0.
    const float L = e.length - 0.05f, W = e.width - 0.08f, H = e.coverTop - e.headTop;
    Mesh cover = Block({L, H, W}, {0, -H / 2, 0}, Quat(1, 0, 0, 0), 0.012f, 2);
    for (float z : {-0.07f, -0.045f, 0.045f, 0.07f}) {
        Append(cover, Block({L - 0.12f, 0.008f, 0.01f}, {0, 0.002f, z * W / 0.17f}));
    }
    if (!e.along) {
        for (int k = 0; k < 4; ++k) {
            Append(cover, Moved(Cylinder(0.02f, 0.012f, 6),
                                glm::translate(Mat4(1), Vec3((k - 1.5f) * e.pitch, 0.004f, 0))));
        }
    } else {
        // The older cover is cast with fins across its top, clear of the filler cap at its front end.
        const float capA = -(1.5f * e.pitch + 0.055f);
        for (float a = capA + 0.06f; a < L / 2 - 0.03f; a += 0.06f) {
            Append(cover, Block({0.01f, 0.012f, W - 0.02f}, {a, 0.004f, 0}));
        }
    }
    std::vector<Primitive> primitives;
    primitives.push_back({std::move(cover), m.valveCover});
    return primitives;
}

std::vector<Primitive> PlugPrimitives(const KitMaterials& m) {
    // Metal and porcelain as two materials, so the rust of the plugs shows on both.
    Mesh metal = Rod({0, 0, -0.019f}, {0, 0, 0.001f}, 0.007f, 5);
    Append(metal, Moved(HexPrism(0.016f, 0.012f),
                        glm::translate(Mat4(1), Vec3(0, 0, 0.006f)) * glm::mat4_cast(YOnto(kZ))));
    Append(metal, Rod({0, 0, 0.05f}, {0, 0, 0.064f}, 0.0035f, 6));
    const std::vector<Vec2> insulator{{0, 0.011f},       {0.0075f, 0.011f}, {0.0072f, 0.03f},
                                      {0.0062f, 0.036f}, {0.005f, 0.052f},  {0, 0.052f}};
    Mesh porcelain = LatheAlong(insulator, Vec3(0), kZ, 7);
    return Primitives({{&metal, m.steel}, {&porcelain, m.ceramic}});
}

constexpr float kPlugTop = 0.064f;

Mesh CapMesh(float radius, float height, bool tab) {
    const std::vector<Vec2> profile{
        {0, 0}, {radius, 0}, {radius, height * 0.7f}, {radius * 0.8f, height}, {0, height}};
    Mesh cap = LatheAlong(profile, Vec3(0), kZ, 12);
    if (tab) {
        Append(cap, Block({radius * 1.6f, 0.008f, 0.01f}, {0, 0, height + 0.004f}));
    }
    return cap;
}

struct RadiatorShape {
    std::vector<Primitive> primitives;
    Vec3 neck{0};         // top of the filler neck, in the radiator's frame
    Vec3 upperOutlet{0};  // ends of the hose stubs
    Vec3 lowerOutlet{0};
};

RadiatorShape RadiatorMesh(float width, float height, bool downflow, bool fan, const KitMaterials& m) {
    RadiatorShape r;
    const float tank = 0.05f;
    const float coreW = downflow ? width : width - 2 * tank, coreH = downflow ? height - 2 * tank : height;
    Mesh core = Block({coreW, coreH, 0.03f}, Vec3(0));
    // Fins: ridges across both faces of the core.
    const int fins = std::max(6, static_cast<int>(coreH / 0.021f));
    for (int k = 0; k < fins; ++k) {
        const float y = -coreH / 2 + coreH * (k + 0.5f) / fins;
        Append(core, Block({coreW - 0.004f, 0.003f, 0.036f}, {0, y, 0}));
    }
    Mesh tanks, plastic, metal;
    if (downflow) {
        for (float s : {-1.f, 1.f}) {
            Append(tanks, Block({width, tank, 0.055f}, {0, s * (coreH / 2 + tank / 2), 0}));
        }
        r.neck = {width * 0.2f, height / 2 + 0.025f, 0};
        r.upperOutlet = {-width * 0.2f, coreH / 2 + tank / 2, 0.07f};
        r.lowerOutlet = {width * 0.35f, -coreH / 2 - tank / 2, 0.07f};
    } else {
        for (float s : {-1.f, 1.f}) {
            Append(tanks, Block({tank, height, 0.055f}, {s * (coreW / 2 + tank / 2), 0, 0}));
        }
        r.neck = {coreW / 2 + tank / 2, height / 2 + 0.025f, 0};
        r.upperOutlet = {-(coreW / 2 + tank / 2), height / 2 - 0.05f, 0.07f};
        r.lowerOutlet = {-(coreW / 2 + tank / 2), -height / 2 + 0.05f, 0.07f};
    }
    Append(tanks, Rod(r.neck - Vec3(0, 0.03f, 0), r.neck, 0.018f, 12));
    for (Vec3 outlet : {r.upperOutlet, r.lowerOutlet}) {
        Append(tanks, Rod(outlet - Vec3(0, 0, 0.045f), outlet, 0.018f, 10));
    }
    if (fan) {
        // An electric fan behind the core: motor, blades and the struts that hold it.
        const Vec3 hub(0, 0, 0.05f);
        Append(plastic, Rod(hub - Vec3(0, 0, 0.02f), hub + Vec3(0, 0, 0.04f), 0.04f, 14));
        const float reach = std::min(coreW, coreH) * 0.45f;
        for (int k = 0; k < 5; ++k) {
            const float a = 2 * kPi * k / 5;
            Append(plastic, Block({0.055f, reach, 0.005f},
                                  hub + Vec3(std::sin(a), std::cos(a), 0) * (reach / 2 + 0.03f),
                                  Turn(-glm::degrees(a), kZ) * Turn(25, kY)));
        }
        for (float s : {-1.f, 1.f}) {
            Append(plastic, Bar(hub + Vec3(0, 0, 0.02f), Vec3(s * coreW * 0.48f, coreH * 0.3f, 0.02f), kZ,
                                0.015f, 0.015f, 0.008f));
        }
    }
    r.primitives =
        Primitives({{&core, m.radiatorCore}, {&tanks, m.radiatorTank}, {&plastic, m.blackPlastic}});
    return r;
}

// A little burst of crossed streaks.
Mesh Spark() {
    Mesh spark;
    for (int k = 0; k < 3; ++k) {
        Append(spark, Block({0.036f, 0.004f, 0.004f}, Vec3(0), Turn(60.f * k, kY) * Turn(35, kZ)));
    }
    return spark;
}

void AddBattery(KitBuilder& builder, int group, const Bay& bay, bool type2, const KitMaterials& m) {
    const float w = 0.24f * bay.k, d = 0.17f * bay.k, h = 0.18f * bay.height;
    const float trayTop = std::min(bay.min.y + 0.16f, bay.max.y - 0.06f - h - 0.03f);
    const Vec3 base(bay.max.x - 0.05f - w / 2, trayTop, bay.min.z + 0.1f + d / 2);
    const int prefab = builder.Place("Battery-prefab", group, {base});
    auto at = [&](Vec3 local) { return Pose{base + local}; };

    Mesh tray = Block({w + 0.03f, 0.015f, d + 0.03f}, {0, -0.0075f, 0});
    Append(tray,
           Block({0.04f, trayTop - bay.min.y - 0.015f, 0.04f}, {0, -(trayTop - bay.min.y) / 2 - 0.0075f, 0}));
    builder.Place("Battery Tray", prefab, at(Vec3(0)),
                  builder.AddMesh("Battery Tray", std::move(tray), m.armPaint));

    const int battery = builder.Place("Mainbattry", prefab, at(Vec3(0)));
    // The case carries the label on its front, where the close-up looks from.
    Mesh caseBody = Block({w, h - 0.012f, d}, {0, (h - 0.012f) / 2, 0}, Quat(1, 0, 0, 0), 0.006f, 2);
    Mesh label = Block({w * 0.8f, h * 0.42f, 0.002f}, {0, h * 0.45f, -d / 2 - 0.0008f});
    Mesh stripe = Block({w * 0.8f, 0.014f, 0.003f}, {0, h * 0.38f, -d / 2 - 0.0012f});
    Append(stripe, Block({0.05f * bay.k, h * 0.3f, 0.003f}, {-w * 0.28f, h * 0.45f, -d / 2 - 0.0012f}));
    // The older battery's label spells out the maker's name beside the badge.
    for (int k = 0; k < (type2 ? 3 : 0); ++k) {
        Append(stripe, Block({w * 0.07f, h * 0.09f, 0.003f},
                             {-w * 0.1f + k * w * 0.12f, h * 0.56f, -d / 2 - 0.0012f}));
    }
    builder.Place(
        "Case_low", battery, at(Vec3(0)),
        builder.AddMesh(
            "Battery Case",
            Primitives({{&caseBody, m.batteryCase}, {&label, m.batteryLabel}, {&stripe, m.batteryStripe}})));
    Mesh lid = Block({w + 0.004f, 0.014f, d + 0.004f}, {0, h - 0.007f, 0}, Quat(1, 0, 0, 0), 0.004f, 2);
    for (float x : {-w * 0.2f, w * 0.2f}) {
        Append(lid, Block({w * 0.3f, 0.006f, d * 0.3f}, {x, h + 0.002f, d * 0.15f}));
    }
    // The older battery has a row of six cell caps behind the posts and polarity marks beside them.
    for (int k = 0; k < (type2 ? 6 : 0); ++k) {
        Append(lid, Block({0.015f, 0.008f, 0.015f}, {(k - 2.5f) * w * 0.14f, h + 0.004f, d * 0.36f}));
    }
    const float postX = w / 2 - 0.035f, markZ = -d / 2 + 0.075f;
    Mesh plus;
    if (type2) {
        Append(plus, Block({0.022f, 0.003f, 0.006f}, {postX, h + 0.001f, markZ}));
        Append(plus, Block({0.006f, 0.003f, 0.022f}, {postX, h + 0.001f, markZ}));
        Append(lid, Block({0.022f, 0.003f, 0.006f}, {-postX, h + 0.001f, markZ}));
    }
    builder.Place("Topcover_low", battery, at(Vec3(0)),
                  builder.AddMesh("Battery Lid", Primitives({{&lid, m.batteryLid}, {&plus, m.redPlastic}})));

    const float postZ = -d / 2 + 0.035f;
    Mesh posts;
    for (float x : {postX, -postX}) {
        Append(posts, Rod({x, h - 0.002f, postZ}, {x, h + 0.02f, postZ}, 0.009f, 10));
    }
    const int terminals = builder.Place("Terminal_low", battery, at(Vec3(0)),
                                        builder.AddMesh("Battery Terminals", std::move(posts), m.lead));
    // The charging sparks, off until the charging step lights them.
    const int spark = builder.AddMesh("Battery Spark", Spark(), m.spark);
    builder.SwitchOff(
        builder.Place("Battery Spark Positive", terminals, at({postX, h + 0.032f, postZ}), spark));
    builder.SwitchOff(
        builder.Place("Battery Spark Negative", terminals, at({-postX, h + 0.032f, postZ}), spark));

    // The hold-down: a bar across the lid on two hooked rods, bolted at both ends.
    const float hookZ = d / 2 + 0.025f;
    const Vec3 holderAt(0, h + 0.008f, 0);
    Mesh bar = Block({0.03f, 0.008f, 2 * hookZ + 0.03f}, {0, h + 0.004f, 0});
    for (float s : {-1.f, 1.f}) {
        Append(bar, Rod({0, 0.005f, s * hookZ}, {0, h + 0.004f, s * hookZ}, 0.004f, 6));
    }
    const int holder =
        builder.Place("holder", prefab, at(holderAt),
                      builder.AddMesh("Battery Holder", InFrame(std::move(bar), {holderAt}), m.armPaint));
    const int bolt = builder.AddMesh("Holder Bolt", HexBolt(0.012f, 0.008f, 0.04f), m.steel);
    for (int k = 0; k < 2; ++k) {
        builder.Place("holder-bolt-" + std::to_string(k), holder,
                      {base + holderAt + Vec3(0, 0, k == 0 ? -hookZ : hookZ), kUpright}, bolt);
    }

    // The clamps on the posts, each with the stub of its cable.
    for (int k = 0; k < 2; ++k) {
        const float x = k == 0 ? postX : -postX;
        const Vec3 post(x, h + 0.004f, postZ);
        Mesh lead = Rod(Vec3(0), {0, 0.018f, 0}, 0.014f, 12);
        Append(lead, Block({0.02f, 0.012f, 0.03f}, {0, 0.009f, -0.024f}));
        // The cables leave sideways, away from each other and clear of the radiator in front.
        const float away = k == 0 ? 1.f : -1.f;
        Mesh cable = Rod({0, 0.009f, -0.03f}, {away * 0.045f, -0.02f, -0.04f}, 0.008f, 8);
        Mesh cover = Block({0.03f, 0.016f, 0.032f}, {0, 0.012f, -0.026f});
        auto primitives =
            Primitives({{&lead, m.lead}, {&cable, m.hose}, {&cover, k == 0 ? m.redPlastic : m.blackPlastic}});
        builder.Place(k == 0 ? "clema-pos" : "clema-neg", prefab, at(post),
                      builder.AddMesh(k == 0 ? "Positive Clamp" : "Negative Clamp", std::move(primitives)));
    }
}

void AddReservoir(KitBuilder& builder, int group, const Bay& bay, const KitMaterials& m) {
    const float w = 0.15f * bay.k, d = 0.12f * bay.k, h = std::min(0.2f * bay.height, bay.size.y - 0.2f);
    const Vec3 centre(bay.min.x + 0.05f + w / 2,
                      std::min(bay.min.y + 0.12f + h / 2, bay.max.y - 0.06f - h / 2),
                      bay.min.z + 0.1f + d / 2);
    Mesh body = Block({w, h, d}, Vec3(0), Quat(1, 0, 0, 0), 0.015f, 2);
    Append(body, Rod({w * 0.2f, h / 2 - 0.01f, 0}, {w * 0.2f, h / 2 + 0.02f, 0}, 0.016f, 10));
    // The fluid shows through the wall as a blue band on the outer side.
    Mesh fluid = Block({0.003f, h * 0.55f, d * 0.7f}, {-w / 2 - 0.0005f, -h * 0.15f, 0});
    Append(fluid,
           Moved(CapMesh(0.02f, 0.016f, false),
                 glm::translate(Mat4(1), Vec3(w * 0.2f, h / 2 + 0.02f, 0)) * glm::mat4_cast(kUpright)));
    builder.Place(
        "bachok", group, {centre},
        builder.AddMesh("Washer Reservoir", Primitives({{&body, m.reservoir}, {&fluid, m.washerFluid}})));
}

void AddBooster(KitBuilder& builder, int group, const Bay& bay, const CarFrame& frame,
                const KitMaterials& m) {
    const float r = 0.1f * bay.k, depth = 0.12f;
    const Vec3 tower = FrontLeftStrutSeat(frame);
    const float x = std::min(bay.centre.x + 0.2f * bay.size.x, tower.x - 0.11f - r - 0.02f);
    const Vec3 centre(x, std::min(bay.centre.y, bay.max.y - r - 0.03f), bay.max.z - depth / 2 - 0.01f);
    // A drum on the bulkhead, its axis along z, with the master cylinder and its reservoir in front.
    const std::vector<Vec2> drum{{0, -depth / 2},        {r - 0.02f, -depth / 2}, {r, -depth / 2 + 0.02f},
                                 {r, depth / 2 - 0.02f}, {r - 0.02f, depth / 2},  {0, depth / 2}};
    Mesh paint = LatheAlong(drum, Vec3(0), kZ, 18);
    Mesh metal = Rod({0, 0, -depth / 2 + 0.005f}, {0, 0, -depth / 2 - 0.12f}, 0.022f, 12);
    Mesh reservoir = Block({0.06f, 0.045f, 0.05f}, {0, 0.045f, -depth / 2 - 0.07f});
    Mesh cap =
        Moved(CapMesh(0.016f, 0.012f, false),
              glm::translate(Mat4(1), Vec3(0, 0.0675f, -depth / 2 - 0.07f)) * glm::mat4_cast(kUpright));
    builder.Place("usilitel", group, {centre},
                  builder.AddMesh("Brake Booster", Primitives({{&paint, m.booster},
                                                               {&metal, m.steel},
                                                               {&reservoir, m.reservoir},
                                                               {&cap, m.blackPlastic}})));
}

// What fills the older car's long bay around the named parts: the gearbox behind the engine, the
// heater box on the bulkhead with its hoses, the fuse box and the wiring loom on the inner wings, and
// pressed ribs in the wings, so a look under the bonnet finds no bare floor.
void AddBayDressing(KitBuilder& builder, int group, const Bay& bay, const EngineLayout& e,
                    const CarFrame& frame, const KitMaterials& m) {
    Mesh metal, plastic, rubber, steel, paint;
    const float blockH = e.blockTop - e.base.y;
    const float rear = e.base.z + e.length / 2;
    // The bell housing and the gearbox run back towards the tunnel, below the head.
    const float bell = std::min(0.11f, blockH / 2 + 0.02f);
    const Vec3 axis(e.base.x, e.base.y + bell + 0.005f, rear);
    const std::vector<Vec2> housing{
        {0, 0}, {bell, 0}, {bell, 0.03f}, {bell * 0.8f, 0.14f}, {bell * 0.6f, 0.2f}, {0, 0.2f}};
    Append(metal, LatheAlong(housing, axis, kZ, 6));
    const float boxEnd = std::min(rear + 0.5f, bay.max.z - 0.04f);
    if (boxEnd - rear > 0.28f) {
        Append(metal, Block({bell * 1.1f, bell * 1.1f, boxEnd - rear - 0.2f},
                            {axis.x, axis.y - bell * 0.1f, (rear + 0.2f + boxEnd) / 2}));
    }

    // The heater box on the bulkhead's right half, clear of the booster on the left and the tower.
    const Vec3 tower = FrontLeftStrutSeat(frame);
    const float boxRight = -(tower.x - 0.14f), boxLeft = e.base.x - 0.04f;
    const float boxTop = bay.max.y - 0.04f, boxH = std::min(0.13f, bay.size.y * 0.35f);
    const Vec3 heater((boxLeft + boxRight) / 2, boxTop - boxH / 2, bay.max.z - 0.05f);
    if (boxLeft - boxRight > 0.12f) {
        Append(plastic, Block({boxLeft - boxRight, boxH, 0.08f}, heater));
        // Two hoses from the head's back corner round into the box.
        for (int k = 0; k < 2; ++k) {
            const Vec3 from =
                On(e, e.length / 2 - 0.04f - 0.05f * k, e.blockTop + 0.01f, -(e.width / 2 - 0.03f));
            const Vec3 into = heater + Vec3(k == 0 ? 0.04f : -0.03f, -boxH * 0.15f, -0.04f);
            const std::vector<Vec3> path{from, (from + into) * 0.5f + Vec3(0, 0.06f, 0), into};
            Append(rubber, CurvedTube(path, 0.011f, 5, 2));
        }
    }

    // The fuse box on the right inner wing, between the washer bottle and the tower.
    const float wingRight = bay.min.x + 0.01f;
    const float fuseZ = std::clamp(e.base.z + 0.05f, bay.min.z + 0.35f, bay.max.z - 0.35f);
    const Vec3 fuse(wingRight + 0.05f, bay.max.y - 0.12f, fuseZ);
    Append(plastic, Block({0.09f, 0.06f, 0.16f}, fuse));

    // The loom runs along both wings at the level of the fuse box, above a pressed rib.
    for (float side : {1.f, -1.f}) {
        const float x = side > 0 ? bay.max.x - 0.012f : bay.min.x + 0.012f;
        const float y = bay.max.y - 0.09f;
        const float from = bay.min.z + 0.3f, to = tower.z - 0.12f;
        if (to - from < 0.1f) {
            continue;
        }
        Append(rubber, Rod({x, y, from}, {x, y, to}, 0.008f, 5));
        // A pressed rib in the wing below the loom.
        Append(paint, Block({0.012f, 0.024f, to - from}, {x - side * 0.002f, y - 0.08f, (from + to) / 2}));
    }

    builder.Place("Bay Dressing", group, {},
                  builder.AddMesh("Bay Dressing", Primitives({{&metal, m.aluminium},
                                                              {&plastic, m.blackPlastic},
                                                              {&rubber, m.hose},
                                                              {&steel, m.steel},
                                                              {&paint, m.armPaint}})));
}

}  // namespace

void AddEngineBay(KitBuilder& builder, int group, const CarFrame& frame, const KitMaterials& m) {
    const Bay bay = Measure(frame);
    const bool type2 = frame.engine == EngineKit::Type2;
    const EngineLayout e = LayOutEngine(bay, type2);

    const Pose enginePose{e.base};
    const int engine =
        builder.Place("Engine", group, enginePose,
                      builder.AddMesh("Engine", PrimitivesInFrame(EngineMesh(e, bay, m), enginePose)));
    const Pose coverPose{On(e, 0, e.coverTop, 0), AlongTurn(e)};
    const int cover =
        builder.Place("engine-cover", engine, coverPose, builder.AddMesh("Valve Cover", CoverMesh(e, m)));
    const float capA = -(1.5f * e.pitch + 0.055f);
    builder.Place("engine-cover-cap", cover, {On(e, capA, e.coverTop + 0.004f, 0), kUpright},
                  builder.AddMesh("Oil Filler Cap", CapMesh(0.028f, 0.02f, true), m.oilCap));

    // The plugs stand in a row along the crankshaft: on top of the transverse engine, leaning out from
    // the ledge beside the valve cover on the older one.
    const int plugMesh = builder.AddMesh("Spark Plug", PlugPrimitives(m));
    std::vector<Pose> plugs;
    for (int k = 0; k < 4; ++k) {
        const float a = (k - 1.5f) * e.pitch;
        if (type2) {
            const Vec3 out = glm::normalize(Vec3(0.36f, 1, 0));
            plugs.push_back({On(e, a, e.headTop + 0.004f, e.width / 2 - 0.03f), Facing(out, kZ)});
        } else {
            plugs.push_back({On(e, a, e.coverTop + 0.016f, 0), kUpright});
        }
        builder.Place("sparkplug" + std::to_string(k), engine, plugs.back(), plugMesh);
    }

    // The coil pack sits at the gearbox end of the head; the distributor on the block's left, near the
    // front. Its mount faces the other way, so it comes out towards the camera that looks from the left.
    std::vector<Vec3> towers;
    Mesh coil;
    Pose coilPose;
    if (type2) {
        const Vec3 at = On(e, -e.length / 2 + 0.09f, e.blockTop + 0.01f, e.width / 2 + 0.035f);
        coilPose = {at, Turn(180, kY)};
        coil = Rod(at - Vec3(0, 0.07f, 0), at + Vec3(0, 0.01f, 0), 0.028f, 12);
        const std::vector<Vec2> cap{{0, 0}, {0.04f, 0}, {0.04f, 0.02f}, {0.03f, 0.035f}, {0, 0.035f}};
        Append(coil, LatheAlong(cap, at + Vec3(0, 0.01f, 0), kY, 14));
        for (int k = 0; k < 4; ++k) {
            const float a = kPi / 4 + kPi / 2 * k;
            const Vec3 foot = at + Vec3(0.024f * std::cos(a), 0.035f, 0.024f * std::sin(a));
            towers.push_back(foot + Vec3(0, 0.016f, 0));
            Append(coil, Rod(foot - Vec3(0, 0.004f, 0), towers.back(), 0.007f, 8));
        }
    } else {
        const Vec3 at = On(e, e.length / 2 - 0.035f, e.coverTop + 0.02f, 0);
        coilPose = {at, Turn(180, kY)};
        coil = Block({0.06f, 0.05f, 0.1f}, at, Quat(1, 0, 0, 0), 0.006f, 2);
        for (int k = 0; k < 4; ++k) {
            const Vec3 foot = at + Vec3(k < 2 ? -0.014f : 0.014f, 0.025f, k % 2 == 0 ? -0.025f : 0.025f);
            towers.push_back(foot + Vec3(0, 0.018f, 0));
            Append(coil, Rod(foot - Vec3(0, 0.004f, 0), towers.back(), 0.009f, 10));
        }
    }
    const int coilMount = builder.Place("Ignition Coil Mount", engine, coilPose);
    builder.Place("ignition-coil", coilMount, coilPose,
                  builder.AddMesh("Ignition Coil", InFrame(std::move(coil), coilPose), m.coil));

    // One lead from each tower to its plug. On the transverse engine they run side by side behind the
    // row of plugs and drop onto each from behind; on the older one they arch out over the head's side.
    for (int k = 0; k < 4; ++k) {
        const Pose& plug = plugs[static_cast<size_t>(k)];
        const Vec3 axis = plug.rotation * kZ;
        const Vec3 top = plug.position + axis * kPlugTop;
        const Vec3 tower = towers[static_cast<size_t>(3 - k)];
        std::vector<Vec3> path{tower, tower + Vec3(0, 0.02f, 0)};
        if (type2) {
            const float lift = std::min(std::max(tower.y, top.y) + 0.05f, bay.max.y - 0.012f);
            path.push_back(Vec3(tower.x + 0.01f, lift, tower.z + (top.z - tower.z) * 0.35f));
            path.push_back(top + axis * 0.06f + Vec3(0, 0.0f, (tower.z - top.z) * 0.1f));
        } else {
            // Level with the boots' tops and above the coil's towers, so the lead never doubles back.
            const float height =
                std::min(std::max(top.y + 0.02f, tower.y + 0.035f) + 0.004f * k, bay.max.y - 0.012f);
            const float behind = e.base.z + 0.035f + 0.009f * k;
            const float leave = tower.x - 0.025f, arrive = top.x + 0.02f;
            if (arrive < leave - 0.02f) {
                path.push_back(Vec3(leave, height, behind));
                path.push_back(Vec3(arrive, height, behind));
                path.push_back(Vec3(top.x, top.y + 0.026f, top.z + 0.015f));
            } else {
                // The plug next to the coil takes its lead straight across.
                path.push_back(Vec3((tower.x + top.x) / 2, height, (tower.z + top.z) / 2));
            }
        }
        path.push_back(top + axis * 0.03f);
        Mesh lead = CurvedTube(path, 0.0045f, 5, 3);
        Append(lead, Rod(top - axis * 0.02f, top + axis * 0.03f, 0.009f, 6));
        Append(lead, Rod(tower - Vec3(0, 0.008f, 0), tower + Vec3(0, 0.02f, 0), 0.008f, 6));
        const Pose at{top};
        builder.Place(
            "wire" + std::to_string(k), engine, at,
            builder.AddMesh("Ignition Lead " + std::to_string(k), InFrame(std::move(lead), at), m.wire));
    }

    // The radiator's mount is scaled up so the short lift of its removal step reads as a hand's width.
    const float width = std::clamp(bay.size.x * 0.58f, 0.5f, 0.72f),
                height = std::clamp(bay.size.y - 0.1f, 0.25f, 0.36f);
    const Vec3 radiatorAt(bay.centre.x, bay.min.y + 0.02f + height / 2, bay.min.z + 0.045f);
    const int mount = builder.Place("radiator", group, {radiatorAt, Quat(1, 0, 0, 0), 5.f});
    RadiatorShape radiator = RadiatorMesh(width, height, type2, !type2, m);
    const int main = builder.Place("radiator-main", mount, {radiatorAt},
                                   builder.AddMesh("Radiator", std::move(radiator.primitives)));
    builder.Place("radiator-cap", main, {radiatorAt + radiator.neck, kUpright},
                  builder.AddMesh("Radiator Cap", CapMesh(0.026f, 0.016f, true), m.steel));

    // Hoses from the radiator's outlets to the thermostat and the water pump. On the transverse engine both
    // meet the block's front; on the older one the top hose drops onto the thermostat on the head and the
    // bottom one reaches the pump beside the fan.
    const float W = e.width;
    struct End {
        Vec3 at, way;  // where the hose ends and the way it runs there
    };
    const End upperEnd =
        type2 ? End{On(e, -e.length / 2 + 0.03f, e.headTop, 0), Vec3(0, -1, 0)}
              : End{On(e, -e.length / 2 + 0.05f, e.blockTop + 0.02f, W / 2 + 0.015f), Vec3(0, 0, 1)};
    const End lowerEnd =
        type2 ? End{On(e, -e.length / 2 + 0.04f, e.base.y + 0.05f, W / 2 + 0.01f), Vec3(-1, 0, 0)}
              : End{On(e, -e.length / 2 + 0.03f, e.base.y + 0.05f, W / 2 + 0.012f), Vec3(0, 0, 1)};
    // Each leaves its outlet straight back and meets its stub straight on, bending gently in between.
    auto hose = [](Vec3 from, const End& to) {
        const Vec3 leave = from + Vec3(0, 0, 0.05f), arrive = to.at - to.way * 0.05f;
        const std::vector<Vec3> points{from, leave, (leave + arrive) * 0.5f, arrive, to.at};
        return CurvedTube(points, 0.016f, 6, 3);
    };
    Mesh hoses = hose(radiatorAt + radiator.upperOutlet, upperEnd);
    Append(hoses, hose(radiatorAt + radiator.lowerOutlet, lowerEnd));
    builder.Place("Radiator Hoses", group, {}, builder.AddMesh("Radiator Hoses", std::move(hoses), m.hose));

    AddBattery(builder, group, bay, type2, m);
    AddReservoir(builder, group, bay, m);
    AddBooster(builder, group, bay, frame, m);
    if (type2) {
        AddBayDressing(builder, group, bay, e, frame, m);
    }
}

}  // namespace bake::cars::kits
