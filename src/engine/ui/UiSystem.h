// The UI's frame work: the canvases, the layout passes, the text resources, hit tests and the draw list.
//
// One per world. `Install` adds it together with the pointer events (EventSystem) and the animation
// system; start-up calls it before the first frame. A canvas installs it when it is missing, which is
// fine outside the world's system phases (scene builders, updates, tests).
//
// Layout is resolved before the pointer events are processed and again before drawing, and only where
// something changed (see Layout.h). The draw list is rebuilt in the Draw phase, from the canvases in
// sort order, each walked in hierarchy order (later siblings on top); the renderer reads `drawList()`
// afterwards. The system owns the glyph atlas and the layout cache that every text shares.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDrawList.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class FontSet;
class Graphic;
class GlyphAtlas;
class ILayoutController;
class RectTransform;
class TextLayoutCache;

class UiSystem final : public WorldSystem {
public:
    /// Adds the UI system, the EventSystem and the AnimationSystem to a world that lacks them.
    static UiSystem& Install(World& world);
    /// The world's UI system, installed when missing.
    static UiSystem& Of(World& world);

    explicit UiSystem(World& world);
    ~UiSystem() override;

    // The logical screen, fixed at start. The safe area defaults to the whole screen.
    void SetScreen(Vec2 size, std::optional<Rect> safeArea = std::nullopt);
    Vec2 screenSize() const { return screenSize_; }
    Rect safeArea() const { return safeArea_; }

    // Canvases register themselves while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    /// The top-level canvases in drawing order (lowest sort order first).
    std::vector<Canvas*> Canvases() const;

    // Layout.
    void RegisterController(Component& controller);
    void UnregisterController(Component& controller);
    /// Asks for the layout that `rt` takes part in to be rebuilt at the next layout pass.
    void MarkLayoutForRebuild(RectTransform& rt);
    /// Rebuilds every layout whose inputs changed since the last pass.
    void UpdateLayout();
    /// Rebuilds the layout under `root` now.
    void RebuildLayout(RectTransform& root);

    // Text. Fonts default to the game's copy of the UI typeface.
    void SetFonts(std::shared_ptr<const FontSet> fonts);
    /// Null when no font could be loaded.
    TextLayoutCache* textCache();
    GlyphAtlas& atlas();

    // Hit tests.
    struct Hit {
        Graphic* graphic;
        Object* object;
    };
    /// The graphics under a screen point, top-most first.
    std::vector<Hit> RaycastAll(Vec2 screenPoint) const;

    // Drawing.
    const UiDrawList& drawList() const { return drawList_; }
    void BuildDrawList();
    /// Which objects without a RectTransform under a canvas are meshes to draw; set by the
    /// renderer. By default, any object with a component.
    std::function<bool(const Object&)> meshFilter;

    void Draw(World& world) override;
    int Order() const override { return -100; }

private:
    struct Controller {
        Handle<Component> component;
        ILayoutController* layout = nullptr;
        uint64_t signature = 0;
    };
    struct DrawState;
    struct RayState;

    RectTransform* LayoutRootFor(RectTransform& rt) const;
    void VisitDraw(Object& object, DrawState state);
    void EmitGraphic(const Graphic& graphic, const DrawState& state, int op, bool colorWrite);
    void VisitRaycast(const Object& object, Vec2 point, RayState state, std::vector<Hit>& out) const;
    void LoadDefaultFonts();

    World& world_;
    Vec2 screenSize_{};
    Rect safeArea_;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Controller> controllers_;
    std::vector<Handle<RectTransform>> pendingLayout_;
    bool rebuilding_ = false;

    std::shared_ptr<const FontSet> fonts_;
    bool fontsTried_ = false;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<TextLayoutCache> textCache_;

    UiDrawList drawList_;
    bool breakBatch_ = false;
};

}  // namespace engine
