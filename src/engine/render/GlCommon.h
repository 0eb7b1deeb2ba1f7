// Private to the render module: the GL ES 3.0 header and the few definitions its sources share.
// Nothing outside src/engine/render includes this.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>

namespace engine::gl {

/// Texture units the shaders agree on.
enum TextureUnit : int {
    kUnitMain = 0,
    kUnitNormal = 1,
    kUnitLayer = 2,
    kUnitEnvironment = 3,
    kUnitShadow = 4,
    /// Uploads bind here, so they never disturb a unit that a draw relies on.
    kUnitUpload = 7,
};

}  // namespace engine::gl
