// Shapes the mechanical parts are made of, beyond the toolkit's primitives: tubes swept along a path,
// coil springs, boxes between two points, fasteners. All are closed solids that keep the toolkit's
// winding rule, in metres.
#pragma once

#include <span>
#include <vector>

#include "bake/Mesh.h"

namespace bake::cars::kits {

/// A round tube of `radius` along `path` with `sides` facets around, capped flat at both ends.
/// Frames are carried along the path so the tube does not twist.
Mesh Tube(std::span<const Vec3> path, float radius, int sides = 8);

/// A tube along a smooth curve through `points` (centripetal Catmull-Rom, which neither loops nor
/// overshoots), `samples` rings between two points.
Mesh CurvedTube(std::span<const Vec3> points, float radius, int sides = 8, int samples = 4);

/// A coil spring about y, from y = 0 to `height`: `turns` coils of wire `wire` thick on radius
/// `radius`, its ends ground flat the way real springs sit on their seats.
Mesh CoilSpring(float radius, float wire, float height, float turns, int samplesPerTurn = 10, int sides = 6);

/// A box of `size`, its centre at `centre`, turned by `rotation`, optionally rounded.
Mesh Block(Vec3 size, Vec3 centre, Quat rotation = Quat(1, 0, 0, 0), float bevel = 0, int bevelSegments = 2);

/// A four-sided bar from `from` to `to`: `width` across (along `across`) and `thickness` the other way,
/// narrowing to `endWidth` at `to`.
Mesh Bar(Vec3 from, Vec3 to, Vec3 across, float width, float endWidth, float thickness);

/// A lathe about the line from `base` along `axis`; the profile's second coordinate runs along `axis`.
Mesh LatheAlong(std::span<const Vec2> profile, Vec3 base, Vec3 axis, int segments, bool smooth = true,
                float startAngle = 0);

/// A cylinder between two points.
Mesh Rod(Vec3 from, Vec3 to, float radius, int segments = 10);

/// A hexagon-headed bolt along its own z: the bearing face at z = 0, the head towards +z, the shank
/// towards -z. `acrossFlats` sizes the head. A bolt that never comes out needs no shank (length 0).
Mesh HexBolt(float acrossFlats, float headHeight, float shankLength);

/// A hexagon nut on the end of its stud, along its own z: seated at z = 0, the stud's end above it.
Mesh HexNut(float acrossFlats, float height);

/// The same solid turned so that its +z points along `axis`.
Mesh ZTo(Mesh mesh, Vec3 axis);

/// A rotation that turns +z onto `direction`, its +y as near to `up` as that allows.
Quat Facing(Vec3 direction, Vec3 up = Vec3(0, 1, 0));

/// A turn of `degrees` about `axis`.
Quat Turn(float degrees, Vec3 axis);

/// A lathe about the x axis, which is the axle of every wheel corner: a profile of (radius, x).
Mesh OnAxle(std::span<const Vec2> profile, int segments, float hardAngle = 50);

/// A rotation that turns +y onto `direction`.
Quat YOnto(Vec3 direction);

/// The mesh with `matrix` applied (see Transform).
Mesh Moved(Mesh mesh, const Mat4& matrix);

}  // namespace bake::cars::kits
