// The workshop's props, baked from content/models/NAME.json into models/NAME.glb: the room, the jack,
// the oil and coolant canisters, the paint scraper and spray gun, a spark plug and the photo studio.
// Each description names its builder; the rest of it is the builder's settings.
#pragma once

#include <string>
#include <string_view>

#include "bake/Glb.h"
#include "bake/cars/ModelBuilder.h"

namespace bake::cars {

/// Adds a trolley jack standing on the ground at `at` (its back end; the saddle reaches towards -x
/// to `saddleHeight`). The node is named "car-jack"; its children "hand" (the pumping handle, turned
/// about its local y) and "podstavka2" (the lifting arm, likewise) are what the jacking step moves.
/// Returns the jack's node.
int AddJack(ModelBuilder& builder, int parent, Vec3 at, float saddleHeight);

/// Builds the prop that `json` describes; `source` names it in errors.
Model BuildProp(std::string_view text, const std::string& source);

/// The builders BuildProp knows, for the tests.
const std::vector<std::string>& PropBuilders();

}  // namespace bake::cars
