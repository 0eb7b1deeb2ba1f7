// The parts fitted to a car's shell: lamps and their crashed variants, grille, bumpers, mirrors,
// handles, plates, strips and a simple cabin; and the shapes shared with the workshop props.
//
// Functions that take a BodyLayout return meshes in car space; lamp meshes are in the lamp mount's own
// space (local +z towards the nose, the origin at the middle of the lamp's face).
#pragma once

#include "bake/Mesh.h"
#include "bake/cars/BodyShell.h"

namespace bake::cars {

/// One lamp: its housing, the reflector behind the lens and the lens itself.
struct LampMeshes {
    Mesh housing;
    Mesh reflector;
    Mesh lens;
    Mesh accent;  // the indicator or reverse-light segment
};

/// A lamp whose face looks along local +z (front) or -z (rear). `outer` is the local x sign of the
/// car's side, where the indicator goes. A crashed lamp has a broken lens and a bent housing.
LampMeshes BuildLamp(LampShape shape, Vec2 size, bool front, float outer, bool crashed);

/// A hexagon-headed screw with its washer, seated at the origin, the thread along -z, drawn `scale`
/// times its size (for mounts that are scaled down).
Mesh HexScrew(float acrossFlats, float scale);

/// Sweeps a closed section (x outwards, y up) along a path of plan points (x, z) at height `y`, closing
/// both ends.
Mesh SweepAlong(const std::vector<Vec2>& path, float y, const std::vector<Vec2>& section);

/// A rounded rectangle outline, counter-clockwise, `segments` facets per corner.
std::vector<Vec2> RoundedRect(Vec2 size, float radius, int segments = 3);

struct TrimMeshes {
    Mesh bumperFront, bumperRear;  // in the bumper material of the description
    Mesh grille;                   // dark recess
    Mesh grilleBars;               // chrome or black bars
    Mesh mirrorsPaint, mirrorGlass, handles, plates, plateText, strips, wipers, exhaust;
    Mesh seats, dash;
    Mesh flares, rails;  // black plastic
    Mesh washerJets;     // black plastic, on the bonnet
    Mesh badge;          // chrome, on the bonnet
};

TrimMeshes BuildTrim(const BodyLayout& layout);

/// Where the front and rear lamps sit (centre of the face, car space) and their sizes.
struct LampPlace {
    Vec3 position;
    Vec2 size;
};
LampPlace FrontLampPlace(const BodyLayout& layout, bool left);
LampPlace RearLampPlace(const BodyLayout& layout, bool left);

}  // namespace bake::cars
