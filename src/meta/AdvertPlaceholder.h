// The screen of the placeholder advert: while the stand-in network "plays" a rewarded video, this
// covers every screen (its canvas sorts above all others and swallows every touch), says plainly that
// it stands in for an advert, counts the seconds down and offers a close button that ends it early
// without a reward. Instantiated by the ads agent, kept across scene loads, and gone by itself once
// the placeholder has ended.
#pragma once

#include "engine/scene/Handle.h"
#include "foundation/core/BrennObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class AdvertPlaceholder final : public engine::ComponentOf<AdvertPlaceholder, BrennObject> {
public:
    /// Whole seconds left.
    engine::Handle<engine::Text> countdown;
    /// A fill that grows as the placeholder plays.
    engine::Handle<engine::Image> progress;

    /// The close button.
    void CloseEarly();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Update() override;
};
