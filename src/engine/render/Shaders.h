// GLSL ES 3.00 sources of the renderer's programs. Private to the render module.
#pragma once

namespace engine::shaders {

extern const char* const kSurfaceVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kOutlineVertex;
extern const char* const kFlatFragment;
extern const char* const kShadowCasterVertex;
extern const char* const kShadowCasterFragment;
extern const char* const kBlurVertex;
extern const char* const kBlurFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
