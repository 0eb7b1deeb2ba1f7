/*
 * Stores a material's named floats, colours, textures and keywords in small vectors that are
 * searched from the front by exact name. The names "_Color", "_MainTex" and "_BumpMap" are routed
 * to the public fields instead, so access by name and by field sees the same value.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {
namespace {

// T is deduced as const for a const list, so this one helper serves both getters and setters.
template <typename T>
auto Find(T& list, std::string_view key) {
    return std::find_if(list.begin(), list.end(), [key](const auto& entry) { return entry.first == key; });
}

// Overwrites an existing entry in place, so a name occurs at most once in its list.
template <typename T, typename V>
void Put(T& list, std::string_view key, V value) {
    auto it = Find(list, key);
    if (it == list.end()) {
        list.emplace_back(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

}  // namespace

void Material::SetFloat(std::string_view property, float value) {
    Put(floats, property, value);
}

// The fallback is only returned, not stored, so HasFloat stays false afterwards.
float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = Find(floats, property);
    return it == floats.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view property) const {
    return Find(floats, property) != floats.end();
}

void Material::SetColor(std::string_view property, Color value) {
    if (property == "_Color") {
        color = value;
        return;
    }
    Put(colors, property, value);
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    if (property == "_Color") {
        return color;
    }
    auto it = Find(colors, property);
    return it == colors.end() ? fallback : it->second;
}

// "_Color" counts as present even if it was never set, because its field exists in every material.
bool Material::HasColor(std::string_view property) const {
    return property == "_Color" || Find(colors, property) != colors.end();
}

// A null texture is stored like any other value; it does not remove the entry.
void Material::SetTexture(std::string_view property, TexturePtr texture) {
    if (property == "_MainTex") {
        mainTexture = std::move(texture);
    } else if (property == "_BumpMap") {
        normalMap = std::move(texture);
    } else {
        Put(textures, property, std::move(texture));
    }
}

// Returns a reference, so a miss needs an object that outlives the call: the static null pointer.
// Don't hold the result across a SetTexture call, which may overwrite the entry or move the list.
const TexturePtr& Material::GetTexture(std::string_view property) const {
    static const TexturePtr none;
    if (property == "_MainTex") {
        return mainTexture;
    }
    if (property == "_BumpMap") {
        return normalMap;
    }
    auto it = Find(textures, property);
    return it == textures.end() ? none : it->second;
}

// Enabling twice adds nothing, so Keywords() lists a name once.
void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) {
        keywords.emplace_back(keyword);
    }
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(keywords, [keyword](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

}  // namespace engine
