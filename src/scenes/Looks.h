// Materials that several scenes share.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/render/Material.h"

#include <memory>

namespace scenes {

/// The rust look: rusty parts show its picture; on a panel the picture becomes the layer that is
/// scraped off, over the bare metal of its colour.
std::shared_ptr<engine::Material> RustMaterial(engine::Assets& assets);

}  // namespace scenes
