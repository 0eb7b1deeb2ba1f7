// Pictures in the UI: sprites drawn plain, nine-sliced or partly filled, and raw textures.
//
// An Image draws a sprite (or, without one, a flat colour) over its rectangle:
// - Simple stretches the sprite over the rectangle, or fits it keeping its aspect.
// - Sliced keeps the sprite's borders at their size and stretches only the middle, so a card's
//   rounded corners stay round at any size; borders shrink evenly when the rectangle is too small.
// - Filled shows `fillAmount` of the sprite: a bar growing from one side, or a clock hand sweeping
//   round from an origin (progress rings, timers).
// A RawImage draws any texture, or a region of it (`uvRect`), for photos and render targets.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Where a fill starts: Horizontal uses Left or Right, Vertical Bottom or Top, Radial360 all four.
enum class FillOrigin { Bottom, Right, Top, Left };

class Image final : public ComponentOf<Image, Graphic>, public ILayoutElement {
public:
    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite);
    ImageType type() const { return type_; }
    void SetType(ImageType type);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin);
    /// Radial fills sweep clockwise by default.
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);
    /// A sliced image without its middle draws only a frame.
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill);

    TexturePtr mainTexture() const override;
    /// The sprite's size in layout units (or 0 without a sprite).
    float preferredWidth() const override;
    float preferredHeight() const override;

protected:
    void Populate(UiMesh& mesh, const Rect& rect) const override;

private:
    void Changed(bool layout);
    Rect AspectFitted(const Rect& rect) const;
    void PopulateSimple(UiMesh& mesh, const Rect& rect) const;
    void PopulateSliced(UiMesh& mesh, const Rect& rect) const;
    void PopulateFilled(UiMesh& mesh, const Rect& rect) const;
    /// The sprite's region of its texture, 0..1.
    Rect OuterUv() const;

    SpritePtr sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
};

class RawImage final : public ComponentOf<RawImage, Graphic> {
public:
    const TexturePtr& texture() const { return texture_; }
    void SetTexture(TexturePtr texture);
    /// The region of the texture to show, 0..1 with v up.
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect uv);

    TexturePtr mainTexture() const override { return texture_; }

protected:
    void Populate(UiMesh& mesh, const Rect& rect) const override;

private:
    TexturePtr texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
