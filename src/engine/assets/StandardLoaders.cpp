/*
 * Registers the PNG loaders and makes bordered sprite copies; a sprite is built on the texture
 * cached for the same file.
 */
#include "engine/assets/StandardLoaders.h"

#include "engine/render/Bitmap.h"

namespace engine {

void RegisterStandardLoaders(Assets& assets) {
    assets.RegisterLoader<Texture>({".png"}, [](const std::filesystem::path& file) {
        return LoadTexture(file, TextureFilter::Trilinear, TextureWrap::Clamp);
    });
    // The captured reference stays valid because the cache itself owns this loader.
    assets.RegisterLoader<Sprite>({".png"}, [&assets](const std::filesystem::path& file) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = file.stem().string();
        // The same file as a texture is shared with anyone who loads it as one.
        auto relative = std::filesystem::relative(file, assets.root());
        // Without the extension the key matches the name game code uses, so the texture is not
        // loaded twice.
        relative.replace_extension();
        sprite->texture = assets.Load<Texture>(relative.generic_string());
        sprite->pixelRect = {0, 0, float(sprite->texture->width), float(sprite->texture->height)};
        return sprite;
    });
}

SpritePtr WithBorder(const SpritePtr& sprite, Vec4 leftBottomRightTop) {
    if (!sprite) {
        return sprite;
    }
    // The cached sprite is shared, so the border goes on a copy, which still uses the same
    // texture.
    auto copy = std::make_shared<Sprite>(*sprite);
    copy->border = leftBottomRightTop;
    return copy;
}

SpritePtr WithBorder(const SpritePtr& sprite, float border) {
    return WithBorder(sprite, Vec4(border));
}

}  // namespace engine
