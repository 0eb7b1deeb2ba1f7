// Sprites as the screens pick them: a list set on an object and looked up by name or position, and
// the resource folders that pictures are loaded from by path.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

/// An ordered list of sprites set in the scene (the faces of a gauge, the icons of a state).
class SpritesCollection final : public engine::ComponentOf<SpritesCollection> {
public:
    std::vector<engine::SpritePtr> sprites;

    /// The first sprite of that name, or none.
    engine::SpritePtr GetSprite(const std::string& spriteName) const;
    /// The sprite at that position, or none past the end.
    engine::SpritePtr GetSprite(int spriteIndex) const;
};

/// The resource folders of pictures.
struct SpritesCatalog {
    struct Folders {
        /// Breakage pictures.
        static inline const std::string problems = "icons/problems/";
    };
};
