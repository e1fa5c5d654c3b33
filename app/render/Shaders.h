#pragma once
// GLSL sources of the renderer (GLSL 3.30 core / GLSL ES 3.00 bodies; GlProgram adds the version).
namespace Halvex::App::shaders {

// Lit primitives, one instance per mesh renderer. Per instance: model matrix, colour, and the
// game's material effects (x glow, y hit flash, z dissolve, w hog glow), whether it receives
// shadows. The fragment shader takes the defines SHADOWS and DISSOLVE; both take TERRAIN (the
// ground's top rolls gently and varies in colour) or WATER (its top waves and ripples), and
// GLOW_SOURCE (only what glows, for the bloom).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, from the light, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Camera-facing particle quads, one instance per particle.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Goes in front of a vertex shader drawing one triangle over the whole screen (three vertices, no
// attributes): FullScreenCorner() is the vertex's corner in normalised device coordinates.
extern const char* const kFullScreenCorner;
// A vertex shader, after kFullScreenCorner, for a full-screen pass that reads a picture: vUv runs
// 0..1 over the screen.
extern const char* const kFullScreenVertex;
// Textured, coloured quads: the UI canvas and world-space text. Mode 0 samples a picture,
// mode 1 the font atlas' coverage.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace Halvex::App::shaders
