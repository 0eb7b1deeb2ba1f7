// The body shop's view of each rust panel, worked out from the car model: where the camera stands so
// that the whole panel shows on the narrowest phone, and how much of the rust layer scraping must take
// off, which is nine tenths of what the camera sees of the panel.
//
// The layer's texels are found as the game finds them (the panel's second UV set at the rust
// picture's size, a texel counting when its centre lies in a triangle); a texel is seen when it faces
// the camera and nothing of the car lies in front of it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bake/Csv.h"
#include "bake/Glb.h"

namespace bake::cars {

/// The body shop's camera: vertical field of view in degrees, and the narrowest screen it must fit.
inline constexpr float kPaintFieldOfView = 60;
inline constexpr float kPaintAspect = 9.f / 20.f;
/// Where on screen the panel must lie, in units of the half frame: clear of the strip at the top and
/// the bar at the bottom.
inline constexpr float kPaintFrameX = 0.94f;
inline constexpr float kPaintFrameBottom = -0.46f;
inline constexpr float kPaintFrameTop = 0.52f;
/// Where the camera may stand in the workshop, the car at its middle: clear of the walls, the bench
/// and the shelves.
inline constexpr Vec3 kPaintRoomLow{-3.6f, 0.3f, -4.0f};
inline constexpr Vec3 kPaintRoomHigh{3.6f, 3.5f, 4.0f};
/// The share of the seen rust that scraping takes off.
inline constexpr float kScrapedShare = 0.9f;
/// Side of the rust picture, which the game paints the layer at.
inline constexpr int kRustTexels = 512;

struct PaintView {
    Vec3 camera{0};       // relative to the panel, in the panel's own space
    float seenShare = 0;  // of the panel's texels
    float paintingPercentage = 0;
};

/// The view of the node named `panel` in `model`; throws BakeError when the model has no such mesh.
PaintView ComputePaintView(const Model& model, const std::string& panel, const std::string& source);

/// The camera as `Body_repair_data.camera_angles` holds it: {"px":..,"py":..,"pz":..}, 5 decimals.
std::string CameraCoordsJson(Vec3 camera);

/// Fills the table `Body_repair_data` of `tables` with a row for every model of `Cars` and every body
/// fault of `Breakage` whose panel the model has, unless the table already holds that pair. The models
/// are built from the descriptions in `carsFolder`.
void FillBodyRepairData(std::vector<Table>& tables, const std::filesystem::path& carsFolder);

}  // namespace bake::cars
