// How a surface looks: which shader draws it, its colour and textures, and named properties that the
// shaders and the game read by name. A Material is a value: copying one makes an independent clone
// that shares the textures. Draw items point at materials their owner keeps alive.
//
// Names the shaders read (anything else is kept for the game and ignored by drawing):
//   all       "_Color" (= color), "_MainTex" (= mainTexture)
//   lit       "_BumpMap" (= normalMap, used while keyword "_NORMALMAP" is on), "_BumpScale" (1),
//             "_Metallic" (0), "_Glossiness" (smoothness, 0.5), "_EmissionColor" (black),
//             "_AlbedoTex": a layer over the base colour in the second uv set, mixed in by its alpha
//             (rust, paint and soot that the player scrapes and sprays)
//   skybox    "_Tex" (a cube texture), else a gradient of "_TopColor", "_HorizonColor", "_BottomColor"
//   particle  keyword "_ADDITIVE" adds light instead of blending over
#pragma once

#include "engine/assets/Texture.h"
#include "engine/math/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class ShaderKind { Lit, Unlit, Skybox, Particle, UI };

class Material {
public:
    Material() = default;
    explicit Material(std::string name_, ShaderKind kind = ShaderKind::Lit)
        : name(std::move(name_)), shader(kind) {}

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color;
    TexturePtr mainTexture;
    TexturePtr normalMap;
    /// Drawn after every opaque surface, back to front, blended by alpha.
    bool transparent = false;
    /// Lower draws first within the opaque and within the transparent group.
    int renderOrder = 0;
    /// Drawn from behind as well (thin glass, leaves of paper); lit from whichever side faces the camera.
    bool twoSided = false;

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0) const;
    bool HasFloat(std::string_view property) const;

    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property, Color fallback = Color()) const;
    bool HasColor(std::string_view property) const;

    void SetTexture(std::string_view property, TexturePtr texture);
    /// Null when the property was never set (or set to null).
    const TexturePtr& GetTexture(std::string_view property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return keywords; }

private:
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, Color>> colors;
    std::vector<std::pair<std::string, TexturePtr>> textures;
    std::vector<std::string> keywords;
};

}  // namespace engine
