/*
 * Holds the GLSL ES 3.00 sources as string constants, each starting with its #version line so that
 * defines can be inserted after it. The #ifdef names choose variants at compile time. The lit and
 * unlit fragment stages take the same inputs, those kSurfaceVertex writes, so names and types must
 * stay in step across the three. The transparent surface variants and the particles write
 * premultiplied colour, while the UI writes straight alpha.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

// The attribute locations must match the mesh's vertex layout. Normals go through their own
// matrix, which keeps them perpendicular under uneven scale, while tangents follow the surface
// through uWorld. Neither is normalized here, since interpolation would undo it; the lit fragment
// stage does that.
const char* const kSurfaceVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec2 aUv0;
layout(location = 4) in vec2 aUv1;
uniform mat4 uViewProj;
uniform mat4 uWorld;
uniform mat3 uNormalMatrix;
// -1 for a mirrored world matrix, whose bitangents turn the other way.
uniform float uHandedness;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUv0;
out vec2 vUv1;
void main() {
    vec4 world = uWorld * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vTangent = vec4(mat3(uWorld) * aTangent.xyz, aTangent.w * uHandedness);
    vUv0 = aUv0;
    vUv1 = aUv1;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv0;
in vec2 vUv1;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uNormalMap;
uniform sampler2D uLayerTex;
uniform samplerCube uEnvCube;
uniform sampler2D uShadowMap;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uMetallic;
uniform float uSmoothness;
// The highlight's sharpness and its energy-keeping scale, worked out once a material from the
// smoothness: exp2(10 * smoothness + 1) as n, then n / ln 2 and (n + 8) / 25.
uniform float uSpecularPower;
uniform float uSpecularScale;
uniform float uBumpScale;
uniform vec3 uEmission;
uniform vec3 uEnvTop;
uniform vec3 uEnvHorizon;
uniform vec3 uEnvBottom;
uniform float uEnvLamps;
uniform float uEnvIntensity;
uniform vec4 uShadowRect;
uniform float uShadowStrength;
out vec4 fragColor;

vec3 EnvironmentColor(vec3 r) {
#ifdef ENV_CUBE
    return textureLod(uEnvCube, r, (1.0 - uSmoothness) * 6.0).rgb;
#else
    float y = r.y;
    vec3 c = mix(uEnvHorizon, y > 0.0 ? uEnvTop : uEnvBottom, sqrt(abs(y)));
    // Long strip lamps on the ceiling: the highlight that makes paint read as glossy.
    // Linear ramps rather than smoothstep: this runs for every pixel of every glossy surface.
    vec2 p = r.xz / max(y, 0.05);
    float strip = clamp((0.12 - abs(fract(p.x * 0.3 + 0.5) - 0.5)) * 14.0, 0.0, 1.0);
    strip *= clamp((y - 0.3) * 3.3, 0.0, 1.0) * clamp((3.5 - abs(p.y)) * 0.67, 0.0, 1.0);
    return c + vec3(1.0, 0.9, 0.75) * strip * uEnvLamps * uSmoothness;
#endif
}

void main() {
#ifdef MAIN_TEXTURE
    vec4 base = uColor * texture(uMainTex, vUv0);
#else
    vec4 base = uColor;
#endif
#ifdef LAYER
    vec4 layer = texture(uLayerTex, vUv1);
    base.rgb = mix(base.rgb, layer.rgb, layer.a);
#endif
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
#ifdef NORMALMAP
    vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
    vec3 b = cross(n, t) * vTangent.w;
    vec3 m = texture(uNormalMap, vUv0).xyz * 2.0 - 1.0;
    m.xy *= uBumpScale;
    n = normalize(t * m.x + b * m.y + n * m.z);
#endif
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 l = -uLightDir;
    float ndl = dot(n, l);
    // Wrapped diffuse keeps the turned-away side warm instead of black.
    float diffuse = max((ndl + 0.3) / 1.3, 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float lit = 1.0;
#ifdef RECEIVE_SHADOW
    vec2 suv = (vWorldPos.xz - uShadowRect.xy) * uShadowRect.zw;
    if (suv.x > 0.0 && suv.y > 0.0 && suv.x < 1.0 && suv.y < 1.0) {
        float s = uShadowStrength * texture(uShadowMap, suv).r;
        lit = 1.0 - s;
        ambient *= 1.0 - 0.6 * s;
    }
#endif
    vec3 h = normalize(l + v);
    // exp(n * (x - 1)) follows pow(x, n) closely near the peak and costs one exp2 instead of a pow.
    float specular = exp2(uSpecularPower * (max(dot(n, h), 0.0) - 1.0)) * uSpecularScale * step(0.0, ndl);
    float nv = max(dot(n, v), 0.0);
    float e1 = 1.0 - nv;
    float e2 = e1 * e1;
    float edge = e2 * e2 * e1;
    vec3 f0 = mix(vec3(0.04), base.rgb, uMetallic);
    vec3 fresnel = f0 + (1.0 - f0) * edge * uSmoothness;
    vec3 reflection = EnvironmentColor(reflect(-v, n)) * fresnel * uEnvIntensity;
    vec3 surface = base.rgb * (1.0 - uMetallic) * (ambient + uLightColor * diffuse * lit);
    vec3 highlight = uLightColor * specular * fresnel * lit;
#ifdef TRANSPARENT
    // Premultiplied: the tint lets light through by its alpha, reflections sit on top of it.
    float a = base.a;
    float edgeAlpha = max(fresnel.r, max(fresnel.g, fresnel.b));
    fragColor = vec4(surface * a + highlight + reflection + uEmission, clamp(a + edgeAlpha * (1.0 - a), 0.0, 1.0));
#else
    fragColor = vec4(surface + highlight + reflection + uEmission, 1.0);
#endif
}
)";

// The transparent variant multiplies colour by alpha, so it needs a blend that takes the source as
// it is: red 1.0 at alpha 0.25 is written as 0.25, 0.25. The opaque one ignores alpha and writes
// 1.
const char* const kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv0;
in vec2 vUv1;
uniform vec4 uColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
#ifdef MAIN_TEXTURE
    vec4 c = uColor * texture(uMainTex, vUv0);
#else
    vec4 c = uColor;
#endif
#ifdef TRANSPARENT
    fragColor = vec4(c.rgb * c.a, c.a);
#else
    fragColor = vec4(c.rgb, 1.0);
#endif
}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3). Depth comes
// out as exactly 1, so a strict less-than test against a buffer cleared to 1 would reject the sky.
// Taking far point minus near point gives the view direction for perspective and orthographic
// cameras alike.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
    // One triangle that covers the screen, placed at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProj * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProj * vec4(p, -1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Splitting at the horizon also keeps pow() from a negative base, which GLSL leaves undefined. The
// smaller exponent makes the lower colour take over sooner: a quarter of the way down it has about
// 0.57 of the mix, against 0.44 for the top colour at the same height.
const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vDirection;
uniform samplerCube uSkyCube;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
#ifdef SKY_CUBE
    fragColor = vec4(texture(uSkyCube, d).rgb, 1.0);
#else
    float y = d.y;
    vec3 c = y > 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uBottom, pow(-y, 0.4));
    fragColor = vec4(c, 1.0);
#endif
}
)";

// Multiplying by clip.w cancels the later perspective divide, so the ring keeps its pixel width at
// any distance. A width of 3 on a target 600 wide moves a sideways-facing vertex by 3 * 2 / 600 =
// 0.01, which is 3 pixels. A normal pointing straight along the view has no screen direction, and
// the length test leaves that vertex in place instead of dividing by zero.
const char* const kOutlineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 5) in vec3 aOutlineNormal;
uniform mat4 uViewProj;
uniform mat4 uWorld;
uniform mat3 uNormalMatrix;
// Pixels to push the silhouette out by, and 2 / target size.
uniform float uWidth;
uniform vec2 uPixelToNdc;
void main() {
    vec4 clip = uViewProj * uWorld * vec4(aPosition, 1.0);
    vec2 dir = (uViewProj * vec4(uNormalMatrix * aOutlineNormal, 0.0)).xy;
    float len = length(dir);
    dir = len > 1e-6 ? dir / len : vec2(0.0);
    clip.xy += dir * uWidth * uPixelToNdc * clip.w;
    gl_Position = clip;
}
)";

// Writes uColor untouched, so the caller must supply it in the form its blend mode expects.
const char* const kFlatFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Darkness is 1 at or below the floor and fades with height: with uFadeHeight 2, a vertex 0.5 up
// gets 0.75. The shadow square maps to the whole target, its corner to -1 and the opposite one to
// 1. Depth is constant, so overlapping casters are not ordered by it.
const char* const kShadowCasterVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uWorld;
uniform vec3 uProjectDir;
uniform float uFloor;
uniform float uFadeHeight;
// xy: floor corner of the shadow square, zw: 1 / its size.
uniform vec4 uShadowRect;
out float vDarkness;
void main() {
    vec3 p = (uWorld * vec4(aPosition, 1.0)).xyz;
    float height = max(p.y - uFloor, 0.0);
    vec3 q = p - uProjectDir * (height / -uProjectDir.y);
    vDarkness = 1.0 - clamp(height / uFadeHeight, 0.0, 1.0);
    vec2 uv = (q.xz - uShadowRect.xy) * uShadowRect.zw;
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Darkness goes to all four channels; kBlurFragment and the lit stage read shadow values from red.
const char* const kShadowCasterFragment = R"(#version 300 es
precision mediump float;
in float vDarkness;
out vec4 fragColor;
void main() { fragColor = vec4(vDarkness); }
)";

// The same covering triangle as the sky's, with vUv running from 0 to 2; the visible part is 0 to
// 1.
const char* const kBlurVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Blurs along one axis, so a full blur takes a pass for each. The weights add up to 0.227 + 2 *
// 0.316 + 2 * 0.070 = 0.999, which keeps flat areas at their level. The offsets fall between
// texels: with linear filtering and a step of one texel, five fetches cover nine texels.
const char* const kBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
// One texel step along the blur axis, scaled to the blur radius.
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    float s = texture(uSource, vUv).r * 0.227;
    s += (texture(uSource, vUv + uStep * 1.385).r + texture(uSource, vUv - uStep * 1.385).r) * 0.316;
    s += (texture(uSource, vUv + uStep * 3.231).r + texture(uSource, vUv - uStep * 3.231).r) * 0.070;
    fragColor = vec4(s);
}
)";

// Builds a quad facing the camera from corners of -1 and 1. The half factor makes the size a full
// width: size 2 reaches 1 to each side of the centre. Rotation is in radians, and vUv comes from
// the unrotated corner, so the picture turns with the quad.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec2 aSizeRotation;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    float s = sin(aSizeRotation.y), c = cos(aSizeRotation.y);
    vec2 corner = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c) * aSizeRotation.x * 0.5;
    vec3 p = aCenter + uCameraRight * corner.x + uCameraUp * corner.y;
    vUv = aCorner * 0.5 + 0.5;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Both variants suit one premultiplied blend. With alpha 0 the additive one leaves the background
// whole and adds to it, while the other dims it by its own alpha.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec4 c = texture(uMainTex, vUv) * vColor * uColor;
#ifdef ADDITIVE
    fragColor = vec4(c.rgb * c.a, 0.0);
#else
    fragColor = vec4(c.rgb * c.a, c.a);
#endif
}
)";

// Pixel positions start at the bottom left, as y is not flipped. With 2 / 1920 as the x factor, x
// = 960 lands at 0, the middle.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uPixelToNdc;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition * uPixelToNdc - 1.0, 0.0, 1.0);
}
)";

// For glyphs the red channel is the coverage and the colour comes from the vertex alone. The
// cutoff is compared after the vertex alpha is applied, so faded elements can drop out whole; a
// cutoff of 0 discards nothing.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uGlyphs;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uGlyphs) {
        t = vec4(1.0, 1.0, 1.0, t.r);
    }
    vec4 c = t * vColor;
    if (c.a < uAlphaCutoff) {
        discard;
    }
    fragColor = c;
}
)";

}  // namespace engine::shaders
