// The painted shell of a car body: lower body, glasshouse and glass, cut into the panels that the game
// handles one by one (bonnet, doors, wings as rust panels), with shut lines between them; plus the
// dark surfaces that close it (wheel-arch liners, floor, engine-bay tub, cabin lining).
//
// Everything is in car space (see CarFrame.h). BodyLayout holds the measurements that the trims,
// the mounts and the mechanical kits are placed by.
#pragma once

#include <map>
#include <string>

#include "bake/Mesh.h"
#include "bake/cars/CarDesc.h"

namespace bake::cars {

/// Positions derived from a description, shared by every part of the body builder.
class BodyLayout {
public:
    explicit BodyLayout(const CarDesc& desc);

    const CarDesc& desc;
    float frontAxleS, rearAxleS;  // along the car
    float archRadius;
    float bonnetFront;                     // the bonnet's front edge; it ends at the cowl
    float doorFront, doorSplit, doorRear;  // doorSplit == doorRear on two-door cars
    float bayFront, bayFloor;              // the engine bay's front wall and floor
    float bayHalfWidth;                    // from the centre line to its side walls
    float bayTop;                          // the lowest the closed bonnet comes over the bay
    float slamHeight;                      // the panel over the lamps, under the bonnet's front edge
    // Newer bodies are rounder: their edges, the curve of their sides and their crowns follow `age`.
    float shoulderMax, roofRadius, sideBulge, crown;

    /// Car-space z of a position along the car.
    float Z(float s) const { return s - (frontAxleS + rearAxleS) / 2; }
    float S(float z) const { return z + (frontAxleS + rearAxleS) / 2; }
    /// Plan half-width with the nose and tail corners rounded off.
    float HalfWidth(float s) const;
    float Top(float s) const { return desc.top.At(s); }
    float Bottom(float s) const { return desc.bottom.At(s); }
    /// Lower edge of the body sides: the bottom line, raised around the wheel arches.
    float Skirt(float s) const;
    float ShoulderRadius(float s) const;
    /// Where the rounded shoulder meets the top surface: the widest the glasshouse and bay can be.
    float TopEdge(float s) const;
    /// Height of the lower body's top surface at a distance `x` from the centre line.
    float TopAt(float s, float x) const;
    /// Width of the body side at height `y` (for placing handles, mirrors and strips on it).
    float SideX(float s, float y) const;
    /// The glasshouse's roof line.
    float RoofAt(float s) const;

    Vec3 Point(float s, float x, float y) const { return {x, y, Z(s)}; }
};

struct BodyShell {
    std::map<std::string, Mesh> panels;  // painted, by object name; every one a separate node
    Mesh bonnet;                         // painted, in car space
    Mesh glass;
    Mesh interior;
    Mesh shutLines;
    Mesh underbody;  // floor, arch liners except the front left one, bay tub
    Mesh frontLeftLiner;
    Mesh bedCover;  // pickups only
};

BodyShell BuildShell(const BodyLayout& layout);

/// Names of the rust panels every car carries (also the `Breakage.prefab_name` of the body faults).
const std::vector<std::string>& RustPanelNames();

}  // namespace bake::cars
