/*
 * Holds the GLSL text for meshes, their shadow map, particles, full-screen passes and textured
 * quads. The strings carry no #version line, so one has to go in front when they are compiled,
 * followed by the defines that pick a mesh variant. SHADOWS, DISSOLVE and WATER change what passes
 * between the mesh stages, so both must be compiled with the same set; TERRAIN and GLOW_SOURCE
 * touch the vertex stage alone. GLOW_SOURCE does not go with SHADOWS, since the pixel stage would
 * add sunlight back onto the glow. Attribute locations are fixed here, and vertex buffers must be
 * laid out to match.
 */
#include "app/render/Shaders.h"

namespace Halvex::App::shaders {

// Lighting, emission, flash and fog are worked out per vertex (exact for the flat faces of boxes,
// smooth enough on the round shapes), so a pixel only adds the sunlight its shadow lets through:
// colour = vLit + vSun * lit. Software renderers draw many more pixels than vertices.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEffects;
layout(location = 8) in float aReceiveShadows;
layout(location = 9) in vec3 aPaint;
uniform mat4 uViewProjection;
// The view's depth row, negated: the distance in front of the eye is one dot product.
uniform vec4 uViewDepth;
uniform mat4 uLightViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyFill;
uniform vec4 uFogColor;
uniform vec4 uFog;
uniform float uGlowPulse;
out vec3 vLit;
#ifdef SHADOWS
out vec3 vSun;
#endif
// Each variant passes on only what its pixels read: fewer values to set up per triangle.
#ifdef SHADOWS
out vec4 vLightSpace;
#endif
#if defined(DISSOLVE) || defined(WATER)
out vec3 vWorld;
#endif
#ifdef DISSOLVE
flat out float vDissolve;
#endif
flat out float vAlpha;
uniform float uTime;
#ifdef TERRAIN
// Gentle dips in the ground, by world position so neighbouring grounds meet. Never above the
// ground's true top, so what stands or lies on it (feet, plates, rivers) is never buried.
float TerrainHeight(vec2 p) {
    float n = 0.75 * sin(0.31 * p.x + 1.3 * sin(0.17 * p.y)) * sin(0.27 * p.y + 1.1 * sin(0.23 * p.x)) +
              0.25 * sin(0.9 * p.x + 0.7 * p.y);
    return -0.08 * (1.0 - n);
}
#endif
#ifdef WATER
// Waves rise from the water's top, so the ground never shows through.
float WaveHeight(vec2 p) {
    return 0.04 * (1.0 + sin(0.8 * p.x + 1.7 * uTime)) + 0.03 * (1.0 + sin(1.3 * p.y - 1.1 * uTime + 0.6 * p.x));
}
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals turn with the cofactor matrix: the inverse transpose times the determinant, whose
    // sign keeps mirrored parts facing out. A few cross products instead of an inverse per vertex.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 normal = normalize(cofactor * aNormal) * sign(dot(m[0], cofactor[0]));
    vec3 base = aColor.rgb * aPaint;
#if defined(TERRAIN) || defined(WATER)
    // Only the top face moves, and it stays put at its rim so it meets the sides.
    vec2 rim = abs(aPosition.xz);
    float inside = aNormal.y > 0.5 ? smoothstep(0.5, 0.46, max(rim.x, rim.y)) : 0.0;
#endif
#ifdef TERRAIN
    if (inside > 0.0) {
        vec2 p = world.xz;
        float h = TerrainHeight(p);
        world.y += h * inside;
        normal = normalize(vec3(TerrainHeight(p - vec2(0.5, 0.0)) - TerrainHeight(p + vec2(0.5, 0.0)), 1.0,
                                TerrainHeight(p - vec2(0.0, 0.5)) - TerrainHeight(p + vec2(0.0, 0.5))));
        // Broad patches of lighter and darker grass, and worn grey-brown ones.
        float patches = 0.5 + 0.5 * sin(0.21 * p.x + 1.7 * sin(0.13 * p.y)) * cos(0.19 * p.y - 1.3 * sin(0.11 * p.x));
        float worn = 0.5 + 0.5 * sin(0.57 * p.x + 0.43 * p.y + 2.0 * sin(0.31 * p.y));
        base *= mix(vec3(0.84, 0.9, 0.82), vec3(1.1, 1.06, 0.94), patches) * (1.0 + 0.8 * h);
        base = mix(base, vec3(dot(base, vec3(0.34))) * vec3(1.04, 0.98, 0.88), 0.4 * smoothstep(0.7, 0.97, worn));
    }
#endif
#ifdef WATER
    if (inside > 0.0) {
        vec2 p = world.xz;
        world.y += WaveHeight(p) * inside;
        normal = normalize(vec3((WaveHeight(p - vec2(0.3, 0.0)) - WaveHeight(p + vec2(0.3, 0.0))) * 2.0, 1.0,
                                (WaveHeight(p - vec2(0.0, 0.3)) - WaveHeight(p + vec2(0.0, 0.3))) * 2.0));
        base *= 0.8 + 2.0 * WaveHeight(p);
    }
#endif
    vec3 lit = base * (uAmbient + uSkyFill * (0.6 + 0.4 * normal.y));
    // Interactive things breathe with light; hogs about to charge smoulder red.
    lit += base * aEffects.x * uGlowPulse + vec3(1.0, 0.25, 0.1) * aEffects.w;
    vec3 sun = base * uLightColor * max(dot(normal, -uLightDirection), 0.0);
    float flash = clamp(aEffects.y, 0.0, 1.0) * 0.85;
    lit = mix(lit, vec3(1.0), flash);
    sun *= 1.0 - flash;
    float depth = dot(uViewDepth, world);
    float fog = 1.0;
    if (uFog.x > 0.5) {
        if (uFog.x < 1.5) fog = clamp((uFog.z - depth) / max(uFog.z - uFog.y, 0.0001), 0.0, 1.0);
        else if (uFog.x < 2.5) fog = exp(-uFog.w * depth);
        else fog = exp(-(uFog.w * depth) * (uFog.w * depth));
    }
    vLit = mix(uFogColor.rgb, lit, fog);
#ifdef SHADOWS
    vSun = sun * fog;
#else
    // Without shadows no pixel takes sunlight away: the whole colour is known here.
    vLit += sun * fog;
#endif
#ifdef GLOW_SOURCE
    // What glows, and nothing else: the bloom's source. Solid things stay black so they hide it.
    float glow = aEffects.x > 0.0 ? 0.45 + aEffects.x * uGlowPulse : 0.0;
    vLit = (base * glow * 1.5 + vec3(1.0, 0.25, 0.1) * aEffects.w + vec3(0.9) * flash * 0.7) * fog;
#endif
#ifdef SHADOWS
    vLightSpace = uLightViewProjection * world;
    vLightSpace.w = aReceiveShadows;
#endif
#if defined(DISSOLVE) || defined(WATER)
    vWorld = world.xyz;
#endif
#ifdef DISSOLVE
    vDissolve = aEffects.z;
#endif
    vAlpha = aColor.a;
    gl_Position = uViewProjection * world;
}
)";

// Compiled with SHADOWS (sample the shadow map) and DISSOLVE (cut the surface away where a noise
// pattern falls below the dissolve amount, with a burning rim) as needed, so no pixel pays for
// a branch it does not take.
const char* const kMeshFragment = R"(
in vec3 vLit;
#ifdef SHADOWS
in vec3 vSun;
#endif
#ifdef SHADOWS
in vec4 vLightSpace;
uniform sampler2DShadow uShadowMap;
#endif
#if defined(DISSOLVE) || defined(WATER)
in vec3 vWorld;
uniform sampler2D uNoise;
#endif
#ifdef DISSOLVE
flat in float vDissolve;
#endif
flat in float vAlpha;
uniform float uTime;
out vec4 fragColor;
void main() {
#ifdef DISSOLVE
    // Two slanted lookups of a tiling noise picture make a 3D-looking pattern on any face.
    float n = texture(uNoise, vWorld.xz * 0.35 + vWorld.y * vec2(0.21, 0.13)).r * 0.6 +
              texture(uNoise, vWorld.zy * 0.9 + vWorld.x * vec2(0.17, 0.29)).r * 0.4;
    if (n < vDissolve) discard;
#endif
    float light = 1.0;
#ifdef SHADOWS
    // w carries whether the surface receives shadows; the light's projection is orthographic.
    vec3 p = vLightSpace.xyz * 0.5 + 0.5;
    // Two filtered lookups (each compares four texels and blends them) either side of the pixel
    // soften the edge over two to three texels; every further pair costs a software renderer
    // as much again on every shadowed pixel of the screen.
    if (vLightSpace.w > 0.5 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
        vec2 t = 1.25 / vec2(textureSize(uShadowMap, 0));
        float z = p.z - 0.002;
        light = 0.5 * (texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.6) * t, z)) +
                       texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.6) * t, z)));
    }
#endif
#ifdef SHADOWS
    vec3 colour = vLit + vSun * light;
#else
    vec3 colour = vLit;
#endif
#ifdef WATER
    // Two sheets of ripples drifting across each other; where both crest the water glints.
    float a = texture(uNoise, vWorld.xz * 0.11 + uTime * vec2(0.021, 0.013)).r;
    float b = texture(uNoise, vWorld.zx * 0.17 - uTime * vec2(0.017, 0.027)).r;
    float crest = smoothstep(0.55, 0.75, a * b * 1.8);
    colour = colour * (0.8 + 0.4 * a) + vec3(0.55, 0.7, 0.8) * crest * 0.5;
#endif
#ifdef DISSOLVE
    if (vDissolve > 0.0 && n < vDissolve + 0.06) colour = mix(colour, vec3(1.0, 0.55, 0.15), 0.85);
#endif
    fragColor = vec4(colour, vAlpha);
}
)";

// Places each instance in the light's clip space for the depth pass. Position and model matrix sit
// at the same locations as in kMeshVertex, 0 and 2 to 5, so the same buffers can feed both.
// uLightViewProjection must be the matrix the mesh pass gets, as its pixels compare their own
// depth under that matrix with what is stored here. Terrain dips, waves and dissolving are not
// applied, so a mesh casts the shadow of its plain, whole shape.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Writes no colour: the depth that fills the shadow map comes from gl_Position through the fixed
// pipeline. The empty stage is still needed, because an OpenGL ES program does not link without a
// fragment shader.
const char* const kShadowFragment = R"(
void main() {}
)";

// Turns one corner quad per particle towards the camera by stepping along the camera's right and
// up vectors, which must have unit length for sizes to hold. Corners run from -1 to 1 and w is the
// full width, hence the half: with a size of 2, corner (1, 1) lands 1 unit right and 1 unit up of
// the centre. The corner is also passed on so the pixel stage can tell its distance from the
// middle.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCentreSize.w * 0.5;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Rounds the square into a soft disc: full alpha out to 0.4 of the half-width, none from 1.0 on.
// At a distance of 0.7 smoothstep gives 0.5, so an alpha of 0.8 becomes 0.4. The square's corners,
// about 1.41 out, always fall to the discard and touch neither colour nor depth. The colour is not
// multiplied by alpha, so blending has to do that.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float a = vColor.a * (1.0 - smoothstep(0.4, 1.0, length(vCorner)));
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Gives the corners of one triangle that covers the whole screen, from the vertex number alone and
// without any vertex buffer. Numbers 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3); what reaches
// past 1 is clipped. One triangle rather than two leaves no diagonal seam where pixels would be
// shaded twice. It is a bare function, to be put ahead of a vertex shader's own text.
const char* const kFullScreenCorner = R"(
vec2 FullScreenCorner() { return vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1)); }
)";

// Calls FullScreenCorner without defining it, so kFullScreenCorner must come before this text in
// the same shader. The corners give vUv of (0, 0), (2, 0) and (0, 2), which runs from 0 to 1
// across the visible part. Drawn as a single triangle of three vertices.
const char* const kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = FullScreenCorner();
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Serves flat and world-space quads alike, since uTransform alone decides which space aPosition is
// in. aMode travels per vertex, so text and pictures can share one draw call. It is interpolated
// like the rest, so all corners of a quad must carry the same value, or the quad would switch
// texture partway across.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// Modes above 0.5 are text: the font texture's red channel is taken as coverage and scales alpha
// alone, leaving the letter's colour as given. Otherwise the picture multiplies all four channels,
// so a white, opaque texel shows the vertex colour unchanged. Nearly clear pixels are dropped
// before they can write depth, so the empty space around a letter does not hide what is drawn
// behind it later.
const char* const kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uPicture;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (vMode > 0.5) c.a *= texture(uFont, vUv).r;
    else c *= texture(uPicture, vUv);
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace Halvex::App::shaders
