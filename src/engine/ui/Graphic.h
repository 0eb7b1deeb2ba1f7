// The base of everything the UI draws: a colour, a texture and triangles inside a RectTransform.
//
// A graphic builds its triangles in its own local units (relative to its pivot) and keeps them until
// its looks or its rectangle change, so a screen that stands still costs no geometry work. The UI
// system moves them to screen pixels with the object's world matrix and applies group alpha and the
// tint that widgets set (a button's pressed colour) as it fills the draw list. Pointer hits land on
// graphics whose `raycastTarget` is set. One graphic per object.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiDrawList.h"

#include <vector>

namespace engine {

class RectTransform;

/// Triangles in a graphic's local units.
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    /// An axis-aligned quad.
    void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
    /// A convex polygon, as a fan from its first point.
    void AddPolygon(const Vec2* positions, const Vec2* uvs, int count, Color color);
};

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c);
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    /// A colour multiplier that widgets own; it does not rebuild the geometry.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    /// The triangles for the current rectangle, rebuilt when stale.
    const UiMesh& mesh() const;
    virtual TexturePtr mainTexture() const { return nullptr; }
    /// Draws from the UI's glyph atlas (text).
    virtual bool usesGlyphAtlas() const { return false; }
    /// Whether a point in local units counts as a hit; the rectangle by default.
    virtual bool HitsLocalPoint(Vec2 local) const;

    /// Asks for the triangles to be built again before the next draw.
    void SetVerticesDirty() { dirty_ = true; }
    /// Tells the layout that this graphic's preferred size may have changed.
    void SetLayoutDirty();

protected:
    Graphic() = default;
    Graphic(const Graphic& other);

    virtual void Populate(UiMesh& mesh, const Rect& rect) const = 0;
    /// For geometry that can go stale by itself (text after the glyph atlas started over).
    virtual bool MeshStale() const { return false; }
    void Awake() override;

private:
    Color color_;
    Color tint_;
    mutable UiMesh mesh_;
    mutable bool dirty_ = true;
    mutable uint64_t meshRectVersion_ = 0;
};

}  // namespace engine
