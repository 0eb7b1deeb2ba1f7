/*
 * Builds the triangles for sprites and plain textures. Image's setters store a value and mark the
 * triangles dirty; SetSprite marks the layout too, because the preferred size comes from the
 * sprite. Populate picks a builder by image type, and each builder pairs positions in the
 * rectangle with texture coordinates from OuterUv. Simple and filled images may first be narrowed
 * to the sprite's aspect, while sliced ones use the full rectangle. RawImage skips all this and
 * draws one quad with the UV rectangle it was given.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void Image::Changed(bool layout) {
    SetVerticesDirty();
    if (layout) {
        SetLayoutDirty();
    }
}

void Image::SetSprite(SpritePtr sprite) {
    if (sprite != sprite_) {
        sprite_ = std::move(sprite);
        Changed(true);
    }
}

void Image::SetType(ImageType type) {
    type_ = type;
    Changed(false);
}

void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    Changed(false);
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so 1.2 on an already full image causes no rebuild.
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount != fillAmount_) {
        fillAmount_ = amount;
        Changed(false);
    }
}

void Image::SetFillOrigin(FillOrigin origin) {
    fillOrigin_ = origin;
    Changed(false);
}

void Image::SetFillClockwise(bool clockwise) {
    fillClockwise_ = clockwise;
    Changed(false);
}

void Image::SetPreserveAspect(bool preserve) {
    preserveAspect_ = preserve;
    Changed(false);
}

void Image::SetFillCenter(bool fill) {
    fillCenter_ = fill;
    Changed(false);
}

TexturePtr Image::mainTexture() const {
    return sprite_ ? sprite_->texture : nullptr;
}

float Image::preferredWidth() const {
    // Converts sprite pixels to layout units: 200 pixels at 2 per unit ask for 100.
    return sprite_ ? sprite_->pixelRect.width / sprite_->pixelsPerUnit : 0;
}

float Image::preferredHeight() const {
    return sprite_ ? sprite_->pixelRect.height / sprite_->pixelsPerUnit : 0;
}

Rect Image::OuterUv() const {
    // Without a usable texture size the division below is impossible, so the full 0 to 1 range
    // stands in. Otherwise a sprite at x 64, 128 wide, in a texture 256 wide gets x 0.25 and width
    // 0.5.
    if (!sprite_ || !sprite_->texture || sprite_->texture->width <= 0 || sprite_->texture->height <= 0) {
        return {0, 0, 1, 1};
    }
    float w = float(sprite_->texture->width), h = float(sprite_->texture->height);
    const Rect& p = sprite_->pixelRect;
    return {p.x / w, p.y / h, p.width / w, p.height / h};
}

Rect Image::AspectFitted(const Rect& rect) const {
    if (!preserveAspect_ || !sprite_ || sprite_->pixelRect.width <= 0 || sprite_->pixelRect.height <= 0 ||
        rect.width <= 0 || rect.height <= 0) {
        return rect;
    }
    float spriteAspect = sprite_->pixelRect.width / sprite_->pixelRect.height;
    Vec2 pivot = rectTransform().pivot();
    Rect r = rect;
    // The rectangle is wider than the sprite, so the height stays and the spare width is shared
    // out by the pivot. A square sprite in 300 x 100 becomes 100 wide and moves right by 200 *
    // pivot.x: 100 for a centred pivot, 0 for a left one.
    if (rect.width / rect.height > spriteAspect) {
        r.width = rect.height * spriteAspect;
        r.x += (rect.width - r.width) * pivot.x;
    } else {
        r.height = rect.width / spriteAspect;
        r.y += (rect.height - r.height) * pivot.y;
    }
    return r;
}

void Image::Populate(UiMesh& mesh, const Rect& rect) const {
    switch (type_) {
        case ImageType::Simple:
            PopulateSimple(mesh, AspectFitted(rect));
            break;
        case ImageType::Sliced:
            PopulateSliced(mesh, rect);
            break;
        case ImageType::Filled:
            PopulateFilled(mesh, AspectFitted(rect));
            break;
    }
}

void Image::PopulateSimple(UiMesh& mesh, const Rect& rect) const {
    Rect uv = OuterUv();
    mesh.AddQuad({rect.x, rect.y}, {rect.xMax(), rect.yMax()}, {uv.x, uv.y}, {uv.xMax(), uv.yMax()}, color());
}

void Image::PopulateSliced(UiMesh& mesh, const Rect& rect) const {
    // Also keeps a null sprite from the code below, which reads it unchecked.
    if (!sprite_ || sprite_->border == Vec4(0)) {
        PopulateSimple(mesh, rect);
        return;
    }
    // Borders in layout units: left, bottom, right, top.
    Vec4 border = sprite_->border / sprite_->pixelsPerUnit;
    for (int axis = 0; axis < 2; ++axis) {
        float sum = border[axis] + border[axis + 2];
        float room = axis == 0 ? rect.width : rect.height;
        // Borders too big for the rectangle shrink in proportion, or the grid lines would cross.
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and meet
        // with no middle.
        if (sum > room && sum > 0) {
            float k = std::max(room, 0.f) / sum;
            border[axis] *= k;
            border[axis + 2] *= k;
        }
    }
    Rect outer = OuterUv();
    const auto& texture = sprite_->texture;
    Vec2 texel = texture && texture->width > 0 && texture->height > 0
                     ? Vec2(1.f / float(texture->width), 1.f / float(texture->height))
                     : Vec2(0);
    // Texture coordinates use the border in pixels, before any shrinking, so a squeezed corner
    // still shows its whole artwork.
    const Vec4& b = sprite_->border;
    float xs[4] = {rect.x, rect.x + border[0], rect.xMax() - border[2], rect.xMax()};
    float ys[4] = {rect.y, rect.y + border[1], rect.yMax() - border[3], rect.yMax()};
    float us[4] = {outer.x, outer.x + b[0] * texel.x, outer.xMax() - b[2] * texel.x, outer.xMax()};
    float vs[4] = {outer.y, outer.y + b[1] * texel.y, outer.yMax() - b[3] * texel.y, outer.yMax()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter_) {
                continue;
            }
            // A zero border or a vanished middle leaves an empty strip, which gets no quad.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) {
                continue;
            }
            mesh.AddQuad({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                         {us[column + 1], vs[row + 1]}, color());
        }
    }
}

void Image::PopulateFilled(UiMesh& mesh, const Rect& rect) const {
    if (fillAmount_ <= 0) {
        return;
    }
    Rect uv = OuterUv();
    if (fillMethod_ != FillMethod::Radial360) {
        Vec2 min(rect.x, rect.y), max(rect.xMax(), rect.yMax());
        Vec2 uvMin(uv.x, uv.y), uvMax(uv.xMax(), uv.yMax());
        int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        // Any origin other than the far end of this axis fills from the near end, so Bottom with a
        // horizontal fill acts like Left.
        bool fromEnd = fillOrigin_ == (axis == 0 ? FillOrigin::Right : FillOrigin::Top);
        float keep = fillAmount_;
        if (fromEnd) {
            // Position and texture are cut by the same fraction, so the picture is uncovered, not
            // squashed: a quarter of a 200-unit width keeps 50 units and a quarter of the UV
            // range.
            min[axis] = max[axis] - (max[axis] - min[axis]) * keep;
            uvMin[axis] = uvMax[axis] - (uvMax[axis] - uvMin[axis]) * keep;
        } else {
            max[axis] = min[axis] + (max[axis] - min[axis]) * keep;
            uvMax[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * keep;
        }
        mesh.AddQuad(min, max, uvMin, uvMax, color());
        return;
    }

    // A sector of the rectangle seen as a square: angles are measured as if the rectangle were square,
    // so a quarter fill always reaches exactly one corner.
    static constexpr float kOriginAngle[4] = {270, 0, 90, 180};  // Bottom, Right, Top, Left
    // The enum's value is the index, so the order of FillOrigin and of this table must agree.
    float start = kOriginAngle[int(fillOrigin_)];
    float sweep = fillAmount_ * 360.f;
    // Angles grow counter-clockwise, so a clockwise fill ends at the origin instead of starting
    // there. A quarter from Top runs from 0 to 90 degrees when clockwise and from 90 to 180
    // otherwise.
    float lo = fillClockwise_ ? start - sweep : start;
    float hi = lo + sweep;

    Vec2 centre = rect.center();
    Vec2 half(rect.width * 0.5f, rect.height * 0.5f);
    Vec2 uvCentre = uv.center();
    Vec2 uvHalf(uv.width * 0.5f, uv.height * 0.5f);
    // The centre must come first, since AddPolygon fans out from the first point. That keeps the
    // triangles right even past 180 degrees, where the outline is no longer convex.
    std::vector<Vec2> square{{0, 0}};
    auto onEdge = [](float degrees) {
        float r = glm::radians(degrees);
        Vec2 d(std::cos(r), std::sin(r));
        // Dividing by the larger component pushes the direction out to the edge of the square from
        // -1 to 1: 45 degrees lands on (1, 1), 0 degrees on (1, 0).
        return d / std::max(std::fabs(d.x), std::fabs(d.y));
    };
    square.push_back(onEdge(lo));
    // Starts at the first corner after `lo`, corners being at 45 degrees plus multiples of 90. For
    // `lo` 0 that is -90 + 45 + 90 = 45. Without these points the outline would cut straight
    // across the corners. One exactly at `lo` or `hi` is left to onEdge.
    for (float corner = std::floor((lo - 45) / 90) * 90 + 45 + 90; corner < hi; corner += 90) {
        if (corner > lo) {
            float r = glm::radians(corner);
            // The signs alone pick the corner, which gives exact coordinates free of rounding.
            square.emplace_back(std::cos(r) > 0 ? 1.f : -1.f, std::sin(r) > 0 ? 1.f : -1.f);
        }
    }
    square.push_back(onEdge(hi));
    std::vector<Vec2> positions, uvs;
    for (Vec2 s : square) {
        // The same square point scales both position and texture, so the picture stays still while
        // the sector grows.
        positions.push_back(centre + s * half);
        uvs.push_back(uvCentre + s * uvHalf);
    }
    mesh.AddPolygon(positions.data(), uvs.data(), int(positions.size()), color());
}

void RawImage::SetTexture(TexturePtr texture) {
    if (texture != texture_) {
        texture_ = std::move(texture);
        SetVerticesDirty();
    }
}

void RawImage::SetUvRect(Rect uv) {
    uvRect_ = uv;
    SetVerticesDirty();
}

void RawImage::Populate(UiMesh& mesh, const Rect& rect) const {
    // The UV rectangle goes in as set, without clamping: {0.5, 0, 0.5, 1} shows the right half of
    // the texture.
    mesh.AddQuad({rect.x, rect.y}, {rect.xMax(), rect.yMax()}, {uvRect_.x, uvRect_.y},
                 {uvRect_.xMax(), uvRect_.yMax()}, color());
}

}  // namespace engine
