// The base of the game's widgets, windows and screen controllers: a BrennBehavior with a registry of
// every descendant by object name and cached getters of the engine components on its own object.
//
// A window asks `children()["ButtonText"]` for its label and then `textMesh()` of that entry. The
// registry is built on the first read of `children()` and gives every descendant a BrennObject of its
// own on the way, so that each entry has the same getters. It is kept for the component's life: a
// descendant added later appears only after `children().Update()`, and an entry whose object has since
// been destroyed stays. Each getter asks the object once and keeps the answer until the component it
// found is destroyed; an empty answer is asked again next time.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Handle.h"
#include "foundation/core/BrennBehavior.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace engine {
class Animation;
class Animator;
class Button;
class CanvasGroup;
class Image;
class Mask;
class ParticleSystem;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine

class ScrollTable;
class SpritesCollection;

class BrennObject : public engine::ComponentOf<BrennObject, BrennBehavior> {
public:
    BrennObject() = default;
    // A copy (of a cloned subtree) starts with no registry and no cached components of its own.
    BrennObject(const BrennObject& other) : ComponentOf(other) {}

    /// Every descendant's BrennObject by object name; among equal names the last in depth-first,
    /// pre-order wins. The root itself is not listed.
    class BrennChildren {
    public:
        explicit BrennChildren(engine::Object& root);
        /// The entry of that name; a name never recorded throws `std::out_of_range`, an entry whose
        /// object is gone `engine::StaleHandleError`.
        BrennObject& operator[](const std::string& name) const;
        /// The entry of that name, or nullptr when it is missing or gone.
        BrennObject* Find(const std::string& name) const;
        bool Contains(const std::string& name) const { return map_.contains(name); }
        size_t size() const { return map_.size(); }
        engine::Object& root() const { return *root_; }
        /// Walks the root again into the same map: new descendants are added, names met again point
        /// at their last match, and entries of destroyed objects stay.
        void Update();

    private:
        void Record(engine::Object& object);
        engine::Handle<engine::Object> root_;
        std::unordered_map<std::string, engine::Handle<BrennObject>> map_;
    };

    /// The registry, built on the first read. Hides BrennBehavior's registry of plain objects.
    BrennChildren& children();

    engine::RectTransform* rectTransform();
    /// The rectangle of `rectTransform()`; empty when there is none.
    engine::Rect rect();
    engine::CanvasGroup* canvasGroup();
    engine::Image* image();
    engine::RawImage* rawImage();
    engine::Text* textMesh();
    engine::Animation* animation();
    engine::Animator* animator();
    engine::Button* button();
    engine::Mask* mask();
    engine::ParticleSystem* particleSystem();
    ::ScrollTable* scrollTable();
    ::SpritesCollection* spritesCollection();

private:
    std::optional<BrennChildren> brennChildren_;
    engine::Handle<engine::RectTransform> rectTransform_;
    engine::Handle<engine::CanvasGroup> canvasGroup_;
    engine::Handle<engine::Image> image_;
    engine::Handle<engine::RawImage> rawImage_;
    engine::Handle<engine::Text> textMesh_;
    engine::Handle<engine::Animation> animation_;
    engine::Handle<engine::Animator> animator_;
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Mask> mask_;
    engine::Handle<engine::ParticleSystem> particleSystem_;
    engine::Handle<::ScrollTable> scrollTable_;
    engine::Handle<::SpritesCollection> spritesCollection_;
};
