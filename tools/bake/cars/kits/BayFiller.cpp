#include "bake/cars/kits/BayFiller.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bake/cars/kits/Shapes.h"

namespace bake::cars::kits {
namespace {

const Vec3 kX(1, 0, 0), kZ(0, 0, 1);

struct Box {
    Vec3 lo{1e9f}, hi{-1e9f};
    bool found = false;
    Vec3 Centre() const { return (lo + hi) * 0.5f; }
};

Box BoundsOf(const KitBuilder& builder, const std::string& name) {
    Box box;
    box.found = builder.CarBounds(name, box.lo, box.hi);
    return box;
}

// The stretches of [from, to] that stay clear of the z ranges of `blocks` (with a margin).
std::vector<std::pair<float, float>> ClearSpans(float from, float to, const std::vector<Box>& blocks,
                                                float margin) {
    std::vector<std::pair<float, float>> spans{{from, to}};
    for (const Box& block : blocks) {
        if (!block.found) {
            continue;
        }
        std::vector<std::pair<float, float>> next;
        for (auto [a, b] : spans) {
            const float cutA = block.lo.z - margin, cutB = block.hi.z + margin;
            if (cutB <= a || cutA >= b) {
                next.push_back({a, b});
                continue;
            }
            if (cutA > a) {
                next.push_back({a, cutA});
            }
            if (cutB < b) {
                next.push_back({cutB, b});
            }
        }
        spans = std::move(next);
    }
    std::erase_if(spans, [](const auto& span) { return span.second - span.first < 0.08f; });
    return spans;
}

}  // namespace

void AddBayFiller(KitBuilder& builder, int group, const CarFrame& frame, const KitMaterials& m) {
    const Vec3 bayLo = frame.engineBayCenter - frame.engineBaySize * 0.5f;
    const Vec3 bayHi = frame.engineBayCenter + frame.engineBaySize * 0.5f;
    const Box cover = BoundsOf(builder, "engine-cover");
    const Box engine = BoundsOf(builder, "Engine");
    if (!cover.found || !engine.found) {
        return;
    }
    const Box radiator = BoundsOf(builder, "radiator-main");
    const Box battery = BoundsOf(builder, "Battery-prefab");
    const Box reservoir = BoundsOf(builder, "bachok");
    const Box booster = BoundsOf(builder, "usilitel");
    const Box strutLeft = BoundsOf(builder, "Strut Front Left");
    const Box strutRight = BoundsOf(builder, "Strut Front Right");

    // The body's bay floor lies a little under the kits' box; the wing walls a little outside it.
    const float floor = bayLo.y - 0.02f;
    const float wall = bayHi.x + 0.025f;
    const float front = std::max({radiator.found ? radiator.hi.z : bayLo.z, bayLo.z}) + 0.03f;
    const float frontClear = std::max({front, battery.found ? battery.hi.z + 0.03f : front,
                                       reservoir.found ? reservoir.hi.z + 0.03f : front});
    const float bulkhead = bayHi.z + 0.005f;
    const float blockX = cover.Centre().x, blockHalf = (cover.hi.x - cover.lo.x) / 2 + 0.04f;

    Mesh chassis, iron, rubber;

    // Frame rails either side of the block, from behind the battery and the bottle to the bulkhead.
    const float railX = std::min(blockHalf + 0.12f, bayHi.x - 0.08f);
    const float railH = 0.075f, railW = 0.07f;
    for (float side : {1.f, -1.f}) {
        const float x = blockX + side * railX;
        Append(chassis, Block({railW, railH, bulkhead - frontClear},
                              {x, floor + railH / 2, (frontClear + bulkhead) / 2}));
        // An engine mount: a rubber block from the rail up to the block's side.
        const float mountZ = engine.Centre().z;
        Append(rubber, Block({railX - blockHalf + 0.02f, 0.05f, 0.07f},
                             {blockX + side * (blockHalf + railX) / 2, floor + railH + 0.02f, mountZ}));
    }
    // The crossmember under the bell housing, and the steering rack across the bay behind the engine.
    const float crossZ = std::min(engine.hi.z + 0.06f, bulkhead - 0.2f);
    Append(chassis, Block({2 * railX + railW, 0.06f, 0.09f}, {blockX, floor + 0.03f, crossZ}));
    const float rackZ = std::min(crossZ + 0.16f, bulkhead - 0.1f), rackY = floor + 0.05f;
    const float rackEnd = wall - 0.03f;
    Append(iron, Rod({-rackEnd + 0.12f, rackY, rackZ}, {rackEnd - 0.12f, rackY, rackZ}, 0.024f, 6));

    // The exhaust pipe runs back from the manifold's downpipe along the right of the floor.
    const float pipeX = blockX - (blockHalf + 0.05f);
    Append(iron,
           Rod({pipeX, floor + 0.035f, engine.Centre().z}, {pipeX, floor + 0.035f, bulkhead}, 0.024f, 6));

    // Inner wings: aprons sloping down from the wing walls to the rails, clear of the battery, the
    // bottle and the struts, and low enough to pass under everything standing on the wings.
    for (float side : {1.f, -1.f}) {
        const Box& strut = side > 0 ? strutLeft : strutRight;
        const float inner = blockX + side * (railX + railW / 2), outer = side * wall;
        float top = std::min(floor + 0.2f, bayHi.y - 0.2f);
        for (auto [a, b] : ClearSpans(frontClear, bulkhead, {strut}, 0.04f)) {
            float high = top;
            if (booster.found && booster.hi.z > a && booster.lo.z < b) {
                high = std::min(high, booster.lo.y - 0.03f);
            }
            if (high < floor + railH + 0.02f) {
                continue;
            }
            Append(chassis, Bar({outer, high, (a + b) / 2}, {inner, floor + railH, (a + b) / 2}, kZ, b - a,
                                b - a, 0.012f));
        }
    }

    // The toe board rises from the floor to the bulkhead behind the struts, the tunnel in its middle.
    float boardFrom = bulkhead - 0.3f;
    for (const Box& strut : {strutLeft, strutRight}) {
        if (strut.found) {
            boardFrom = std::max(boardFrom, strut.hi.z + 0.03f);
        }
    }
    float boardTop = std::min(floor + 0.22f, bayHi.y - 0.2f);
    if (booster.found) {
        boardTop = std::min(boardTop, booster.lo.y - 0.03f);
    }
    if (bulkhead - boardFrom > 0.08f && boardTop > floor + 0.06f) {
        Append(chassis, Bar({0, floor + 0.005f, boardFrom}, {0, boardTop, bulkhead}, kX, 2 * wall - 0.02f,
                            2 * wall - 0.02f, 0.012f));
        const float tunnelH = boardTop - floor + 0.06f;
        Append(chassis, Block({0.3f, tunnelH, bulkhead - boardFrom + 0.1f},
                              {blockX, floor + tunnelH / 2, (boardFrom + bulkhead) / 2 - 0.05f}));
    }

    builder.Place(
        "Bay Filler", group, {},
        builder.AddMesh("Bay Filler",
                        Primitives({{&chassis, m.armPaint}, {&iron, m.castIron}, {&rubber, m.rubber}})));
}

}  // namespace bake::cars::kits
