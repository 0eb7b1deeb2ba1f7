/*
 * Builds the shared rust material afresh on each call, so callers can change theirs separately.
 */
#include "scenes/Looks.h"

namespace scenes {

using namespace engine;

std::shared_ptr<Material> RustMaterial(Assets& assets) {
    auto rust = std::make_shared<Material>("rust");
    rust->color = Color(0.58f, 0.57f, 0.56f);
    rust->mainTexture = assets.Load<Texture>("textures/rust");
    rust->normalMap = assets.TryLoad<Texture>("textures/rust_n");
    // The normal map is optional; its keyword is enabled only when the texture was found.
    if (rust->normalMap) {
        rust->EnableKeyword("_NORMALMAP");
    }
    rust->SetFloat("_Metallic", 0.55f);
    rust->SetFloat("_Glossiness", 0.35f);
    return rust;
}

}  // namespace scenes
