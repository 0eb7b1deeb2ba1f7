/*
 * Settles the UI's layout and then refills the draw list, once per Draw. Layout requests and
 * controllers whose signature changed meet in one pending list; UpdateLayout reduces it to the
 * outermost roots, rebuilds those, and records the new signatures. Canvases, controllers and
 * pending rectangles are held by handle, so destroyed ones are dropped when the lists are read.
 * The glyph atlas and the text layout cache are made on first use, and so are the default fonts
 * unless SetFonts came first.
 */
#include "engine/ui/UiSystem.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/TextLayoutCache.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

namespace engine {

// Each system is added only when missing, so repeated calls are harmless. AnimationSystem::Of is
// called for its effect; its result is not needed.
UiSystem& UiSystem::Install(World& world) {
    auto* ui = world.GetSystem<UiSystem>();
    if (!ui) {
        ui = &world.AddSystem<UiSystem>(world);
    }
    if (!world.GetSystem<EventSystem>()) {
        world.AddSystem<EventSystem>();
    }
    AnimationSystem::Of(world);
    return *ui;
}

UiSystem& UiSystem::Of(World& world) {
    if (auto* ui = world.GetSystem<UiSystem>()) {
        return *ui;
    }
    return Install(world);
}

UiSystem::UiSystem(World& world) : world_(world) {
    SetScreen(world.input().screenSize());
}

UiSystem::~UiSystem() = default;

// Also refits the canvases that are active now, so it can be called again after they exist.
void UiSystem::SetScreen(Vec2 size, std::optional<Rect> safeArea) {
    screenSize_ = size;
    safeArea_ = safeArea.value_or(Rect{0, 0, size.x, size.y});
    for (Canvas* canvas : Canvases()) {
        canvas->Fit(safeArea_);
    }
}

void UiSystem::AddCanvas(Canvas& canvas) {
    Handle<Canvas> h(canvas);
    // Adding a canvas twice keeps one entry, so it isn't drawn or hit-tested twice.
    if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) {
        canvases_.push_back(h);
    }
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, Handle<Canvas>(canvas));
}

// Returns a fresh list, which callers may reorder, as RaycastAll does. Disabled and nested
// canvases stay registered but are left out.
std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    for (auto& h : canvases_) {
        if (Canvas* c = h.Get(); c && c->IsActiveAndEnabled() && c->isRoot()) {
            out.push_back(c);
        }
    }
    // Stable, so canvases with equal sort orders keep the order in which they registered.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

// Components that are not layout controllers are ignored, and registering twice has no effect. The
// entry keeps the interface pointer beside the handle; that pointer may be used only while the
// handle still resolves.
void UiSystem::RegisterController(Component& controller) {
    auto* layout = dynamic_cast<ILayoutController*>(&controller);
    if (!layout) {
        return;
    }
    Handle<Component> h(controller);
    for (auto& c : controllers_) {
        if (c.component == h) {
            return;
        }
    }
    // Signature 0: rebuilt at the next pass.
    controllers_.push_back({h, layout, 0});
}

void UiSystem::UnregisterController(Component& controller) {
    Handle<Component> h(controller);
    std::erase_if(controllers_, [&](const Controller& c) { return c.component == h; });
}

void UiSystem::MarkLayoutForRebuild(RectTransform& rt) {
    // Requests raised by controllers as they size rectangles are dropped; otherwise a rebuild
    // could queue another one every frame.
    if (!rebuilding_) {
        pendingLayout_.emplace_back(rt);
    }
}

namespace {
template <class I>
bool HasEnabled(const Object& object) {
    for (auto& c : object.components()) {
        if (dynamic_cast<I*>(c.get()) && c->enabled()) {
            return true;
        }
    }
    return false;
}

template <class I, class F>
void ForEachEnabled(const Object& object, F&& f) {
    // Handles are gathered before any call, because a callback may add or remove components and
    // upset a loop over the live list. Each one is checked again just before its turn.
    std::vector<Handle<Component>> list;
    for (auto& c : object.components()) {
        if (dynamic_cast<I*>(c.get())) {
            list.emplace_back(c.get());
        }
    }
    for (auto& h : list) {
        if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) {
            f(*dynamic_cast<I*>(c));
        }
    }
}

// Children come first, so that a parent's inputs can be computed from theirs. A child without a
// RectTransform is skipped with everything below it.
void CalculateInputs(Object& object, RectAxis axis) {
    if (!object.activeInHierarchy()) {
        return;
    }
    for (Transform* child : object.transform.children()) {
        if (child->object().GetComponent<RectTransform>()) {
            CalculateInputs(child->object(), axis);
        }
    }
    ForEachEnabled<ILayoutElement>(object, [&](ILayoutElement& e) {
        if (axis == RectAxis::Horizontal) {
            e.CalculateLayoutInputHorizontal();
        } else {
            e.CalculateLayoutInputVertical();
        }
    });
}

// Runs the opposite way to CalculateInputs: parents come first, since children are laid out inside
// the size their parent has received.
void SetLayout(Object& object, RectAxis axis) {
    if (!object.activeInHierarchy()) {
        return;
    }
    auto apply = [&](ILayoutController& c) {
        if (axis == RectAxis::Horizontal) {
            c.SetLayoutHorizontal();
        } else {
            c.SetLayoutVertical();
        }
    };
    // An object sizes itself before it sizes its children.
    ForEachEnabled<ILayoutController>(object, [&](ILayoutController& c) {
        // Groups are controllers too, so they are left out here and applied once, in the next
        // step.
        if (!dynamic_cast<ILayoutGroup*>(&c)) {
            apply(c);
        }
    });
    ForEachEnabled<ILayoutGroup>(object, apply);
    for (Transform* child : object.transform.children()) {
        if (child->object().GetComponent<RectTransform>()) {
            SetLayout(child->object(), axis);
        }
    }
}
}  // namespace

// Climbs while each parent has an enabled layout group and returns the highest. For a plain label
// in a row inside a column, both groups, that is the column. A parent without a group ends the
// climb. Null means that no layout controls the rectangle.
RectTransform* UiSystem::LayoutRootFor(RectTransform& rt) const {
    RectTransform* root = HasEnabled<ILayoutController>(rt.object()) ? &rt : nullptr;
    for (RectTransform* p = rt.parentRect(); p && HasEnabled<ILayoutGroup>(p->object());
         p = p->parentRect()) {
        root = p;
    }
    return root;
}

void UiSystem::RebuildLayout(RectTransform& root) {
    // The old value is restored at the end, so a rebuild started inside another doesn't clear the
    // flag for the outer one.
    bool was = rebuilding_;
    rebuilding_ = true;
    Object& o = root.object();
    // The horizontal axis is finished before the vertical one starts, because heights can depend
    // on final widths: a wrapped text's preferred height follows from its current width.
    CalculateInputs(o, RectAxis::Horizontal);
    SetLayout(o, RectAxis::Horizontal);
    CalculateInputs(o, RectAxis::Vertical);
    SetLayout(o, RectAxis::Vertical);
    rebuilding_ = was;
}

void UiSystem::UpdateLayout() {
    // Dead entries go first, which is why the loop below uses the component without a null check.
    std::erase_if(controllers_, [](const Controller& c) { return !c.component; });
    for (auto& c : controllers_) {
        Component* comp = c.component.Get();
        if (comp->IsActiveAndEnabled() && c.layout->LayoutSignature() != c.signature) {
            MarkLayoutForRebuild(RectTransform::Of(comp->object()));
        }
    }
    if (pendingLayout_.empty()) {
        return;
    }
    std::vector<RectTransform*> roots;
    for (auto& h : pendingLayout_) {
        RectTransform* rt = h.Get();
        if (!rt || !rt->object().activeInHierarchy()) {
            continue;
        }
        // Several requests often lead to one root: three changed items of the same list cause a
        // single rebuild.
        if (RectTransform* root = LayoutRootFor(*rt);
            root && std::find(roots.begin(), roots.end(), root) == roots.end()) {
            roots.push_back(root);
        }
    }
    pendingLayout_.clear();
    for (RectTransform* root : roots) {
        // A root below another root is left to the outer one, whose rebuild walks down through its
        // children.
        bool nested = std::any_of(roots.begin(), roots.end(), [&](RectTransform* other) {
            return other != root && root->transform().IsChildOf(other->transform());
        });
        if (!nested) {
            RebuildLayout(*root);
        }
    }
    // Recorded after the rebuilds, so changes the pass itself made don't count as new ones next
    // time. Disabled controllers keep their old signature and are compared again once enabled.
    for (auto& c : controllers_) {
        if (Component* comp = c.component.Get(); comp && comp->IsActiveAndEnabled()) {
            c.signature = c.layout->LayoutSignature();
        }
    }
}

void UiSystem::SetFonts(std::shared_ptr<const FontSet> fonts) {
    fonts_ = std::move(fonts);
    // Keeps textCache() from loading the defaults over this choice, even a null one. The cache
    // goes because its layouts came from the previous fonts; the next request makes a new one.
    fontsTried_ = true;
    textCache_.reset();
}

void UiSystem::LoadDefaultFonts() {
    // Set before the search, so a failed search isn't repeated for every text.
    fontsTried_ = true;
    // The game's own copy first; the system's package is the fallback for development builds.
    std::vector<std::filesystem::path> folders{Assets::DefaultRoot() / "fonts",
                                               "/usr/share/fonts/opentype/inter"};
    for (auto& folder : folders) {
        auto regular = folder / "Inter-Regular.otf", bold = folder / "Inter-Bold.otf";
        std::error_code ec;
        // Both faces must be present. The error-code overload makes an unreadable path count as
        // missing instead of throwing.
        if (!std::filesystem::exists(regular, ec) || !std::filesystem::exists(bold, ec)) {
            continue;
        }
        try {
            fonts_ = std::make_shared<FontSet>(FontSet::Load(regular.string(), bold.string()));
            return;
        } catch (const std::exception& e) {
            // A damaged file is logged and the next folder gets its chance.
            spdlog::error("UI fonts in {} could not be read: {}", folder.string(), e.what());
        }
    }
    spdlog::error("no UI font found: text will not be drawn");
}

GlyphAtlas& UiSystem::atlas() {
    if (!atlas_) {
        atlas_ = std::make_unique<GlyphAtlas>();
    }
    return *atlas_;
}

TextLayoutCache* UiSystem::textCache() {
    if (!fontsTried_) {
        LoadDefaultFonts();
    }
    if (!fonts_) {
        return nullptr;
    }
    if (!textCache_) {
        textCache_ = std::make_unique<TextLayoutCache>(*fonts_, &atlas());
    }
    return textCache_.get();
}

void UiSystem::Draw(World&) {
    // Must come first: the draw list reads rectangles and meshes that depend on the finished
    // layout.
    UpdateLayout();
    BuildDrawList();
}

}  // namespace engine
