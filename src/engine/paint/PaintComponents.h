// Texture painting in the object tree: a mesh's material slot gets a texture of its own that brushes
// paint and erase in world space, and counters read the painted share of each channel.
//
// The scrape-and-spray repair and the soot on spark plugs both work this way: the object carries a
// `PaintMaterialCloner` (its own copy of the slot's material), a `PaintableTexture` (the layer that is
// painted, shown through one of the material's texture properties, painted in one of the mesh's UV
// sets) and a `ChannelCounter`; a painter object carries `PaintSphere` brushes and a
// `PaintHitScreen`, which paints where the pointer's ray from the main camera meets a paintable object.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/paint/TexturePainter.h"
#include "engine/scene/World.h"

#include <memory>
#include <string>

namespace engine {

/// Gives one material slot of the object's renderer a copy of its own.
class PaintMaterialCloner final : public ComponentOf<PaintMaterialCloner> {
public:
    int slot = 0;
    /// Copies the slot's material now (once).
    void Activate();
    bool activated() const { return activated_; }

private:
    bool activated_ = false;
};

/// A layer painted on the object's mesh, shown through a texture property of one material slot.
class PaintableTexture final : public ComponentOf<PaintableTexture> {
public:
    int slot = 0;
    std::string property = "_AlbedoTex";
    /// What the layer starts as (copied); none starts it clear.
    TexturePtr startTexture;
    /// 1 paints in the mesh's second UV set (falls back to the first when it has none).
    int uvSet = 1;
    int width = 256;
    int height = 256;
    /// A channel counts as set at or above this value.
    uint8_t threshold = 128;

    PaintableTexture() = default;
    /// A copy paints a layer of its own, starting afresh.
    PaintableTexture(const PaintableTexture& other)
        : ComponentOf(other),
          slot(other.slot),
          property(other.property),
          startTexture(other.startTexture),
          uvSet(other.uvSet),
          width(other.width),
          height(other.height),
          threshold(other.threshold) {}

    /// Builds the layer and puts it into the material (once). Needs a mesh and a renderer.
    void Activate();
    bool activated() const { return painter_ != nullptr; }
    /// Paints or erases with a world-space brush; returns the texels changed.
    int Apply(const PaintBrush& brush);
    TexturePainter* painter() const { return painter_.get(); }
    const TexturePtr& texture() const { return texture_; }

protected:
    void LateUpdate() override;

private:
    std::unique_ptr<TexturePainter> painter_;
    TexturePtr texture_;
};

/// The painted share (0..1) of each channel of the paintable texture on the same object.
class ChannelCounter final : public ComponentOf<ChannelCounter> {
public:
    float ratioR() const { return Share(Channel::Red); }
    float ratioG() const { return Share(Channel::Green); }
    float ratioB() const { return Share(Channel::Blue); }
    float ratioA() const { return Share(Channel::Alpha); }

    struct Totals {
        float r = 0, g = 0, b = 0, a = 0;
        int counters = 0;
    };
    /// Every active counter's ratios, each counter's share weighted by its covered texels.
    static Totals Sum(engine::World& world);

private:
    float Share(Channel channel) const;
};

/// A brush of a painter object.
class PaintSphere final : public ComponentOf<PaintSphere> {
public:
    Color color;
    float radius = 0.1f;
    float hardness = 0.6f;
    float opacity = 1;
    PaintBrush::Mode mode = PaintBrush::Mode::Paint;
    /// Red, green, blue, alpha: the channels a Paint stroke moves.
    std::array<bool, 4> channels{true, true, true, true};
};

/// Paints with the active spheres of its object, every frame the pointer is down, where the ray from
/// the main camera through the pointer meets a paintable object.
class PaintHitScreen final : public ComponentOf<PaintHitScreen> {
public:
    /// Where the last stroke hit, for tools that follow the finger.
    bool hitThisFrame() const { return hit_; }

protected:
    void Update() override;

private:
    bool hit_ = false;
};

}  // namespace engine
