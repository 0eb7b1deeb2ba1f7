// The short description of one car model, read from content/cars/NAME.json, from which the body
// builder makes its model.
//
// Lengths are metres. Positions along the car are distances `s` from the tip of the nose (0) to the tail
// (`length`); heights are above the ground. The format is described in content/cars/README.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bake/Glb.h"
#include "bake/cars/CarFrame.h"

namespace bake::cars {

/// A smooth curve through (s, value) points, for the side and plan profiles.
struct Profile {
    std::vector<Vec2> points;  // sorted by s

    /// Cubic through the points (Catmull-Rom tangents, clamped at the ends); flat beyond them.
    float At(float s) const;
};

enum class RearStyle {
    Notch,   // saloon or coupe: rear window down to a boot lid
    Hatch,   // rear window down to the tail
    Estate,  // near-vertical tailgate window at the tail
    Cab,     // pickup: the cab ends in a vertical rear window over a covered bed
};

enum class LampShape { Round, TwinRound, Rect, Slim };
enum class GrilleStyle { Bars, Mesh, Slots };
enum class BumperStyle { Chrome, Black, Body };
enum class RimFinish { Silver, Graphite, Steel, Black };

struct CarDesc {
    std::string prefabName;
    std::string style;  // shown in the tables and the tests; no effect on the geometry
    int era = 1990;
    float age = 0.5f;  // 0 new, 1 old and worn: trims, paint gloss and the kits follow it

    float length = 4.2f;
    float wheelbase = 2.45f;
    float frontOverhang = 0.85f;
    float trackFront = 1.40f;
    float trackRear = 1.38f;
    float wheelRadius = 0.30f;
    float tyreWidth = 0.18f;
    float rimRadius = 0.19f;

    Profile top;        // the lower body's top line: nose, bonnet, belt under the glasshouse, boot, tail
    Profile bottom;     // the lower edge of the body sides
    Profile halfWidth;  // plan: half the body width along the car
    float noseRound = 0.14f;  // plan radius of the nose corners
    float tailRound = 0.10f;

    // Glasshouse, as positions along the car where it meets the belt and the roof.
    float cowl = 1.6f;         // windscreen base
    float screenTop = 2.3f;    // windscreen top: the roof starts
    float roofEnd = 3.3f;      // the roof ends: the rear window starts
    float tail = 3.9f;         // the rear window's base
    float roof = 1.40f;        // roof height
    float tumblehome = 0.12f;  // how far the roof edge sits inside the belt
    int doors = 4;             // 2 or 4 side doors
    RearStyle rear = RearStyle::Notch;

    LampShape frontLamps = LampShape::Rect;
    LampShape rearLamps = LampShape::Rect;
    Vec2 frontLampSize{0.26f, 0.14f};  // width, height
    Vec2 rearLampSize{0.26f, 0.12f};
    GrilleStyle grille = GrilleStyle::Bars;
    float grilleHeight = 0;  // the opening's height; 0 keeps it to the headlamps' depth
    BumperStyle bumpers = BumperStyle::Black;
    bool sideStrip = false;
    bool chromeTrim = false;  // grille bars, handles and strips in chrome rather than black
    bool archFlares = false;  // black wheel-arch mouldings
    bool roofRails = false;
    int rimSpokes = 5;
    RimFinish rimFinish = RimFinish::Silver;  // painted steel on old cars unless a finish is given

    SuspensionKit suspension = SuspensionKit::Standard;
    EngineKit engine = EngineKit::Standard;
    engine::Color paint{0.7f, 0.1f, 0.1f};
};

/// Reads a description; a missing or wrong field throws BakeError naming `source` and the field.
CarDesc ParseCarDesc(std::string_view text, const std::string& source);

}  // namespace bake::cars
