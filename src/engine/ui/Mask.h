// Clipping for the UI: what lies outside a mask's shape is neither drawn nor hit.
//
// A Mask clips its children to the graphic on its own object, through the stencil buffer: a rounded
// card's sprite keeps its children inside the rounded corners (where the sprite's alpha is above one
// half). With `showMaskGraphic` off the shape clips without being drawn. Hit tests use the graphic's
// rectangle.
//
// A RectMask2D clips its children to its rectangle with a scissor, which costs nothing on the GPU and
// lets the UI skip children that lie wholly outside (long scroll lists). It assumes the rectangle is not
// rotated on screen; a rotated one clips to its bounding box.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Mask final : public ComponentOf<Mask> {
public:
    bool showMaskGraphic = true;
};

class RectMask2D final : public ComponentOf<RectMask2D> {};

}  // namespace engine
