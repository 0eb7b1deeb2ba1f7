// Teaches the asset cache to read pictures: PNG files as textures and as sprites.
//
// A sprite covers its whole picture, with no nine-slice border; the screens that slice one give the
// border when they take it (`WithBorder`), since the same picture may be sliced differently.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/assets/Texture.h"

namespace engine {

void RegisterStandardLoaders(Assets& assets);

/// A copy of `sprite` with the same border on all four sides, in pixels.
SpritePtr WithBorder(const SpritePtr& sprite, float border);
SpritePtr WithBorder(const SpritePtr& sprite, Vec4 leftBottomRightTop);

}  // namespace engine
