/*
 * Answers name and index lookups without loading anything; empty slots are skipped by name but
 * come back as null by index.
 */
#include "foundation/ui/Sprites.h"

engine::SpritePtr SpritesCollection::GetSprite(const std::string& spriteName) const {
    for (const auto& sprite : sprites) {
        if (sprite && sprite->name == spriteName) {
            return sprite;
        }
    }
    return nullptr;
}

engine::SpritePtr SpritesCollection::GetSprite(int spriteIndex) const {
    if (spriteIndex < 0 || spriteIndex >= static_cast<int>(sprites.size())) {
        return nullptr;
    }
    return sprites[static_cast<size_t>(spriteIndex)];
}
