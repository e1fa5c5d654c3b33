#pragma once
// Draws the 3D world as one camera sees it: every enabled mesh renderer of an active object as
// one instance of its primitive or model mesh (one draw call per mesh and pass, whatever the
// number of renderers; those wholly outside the camera's view, or the shadow map's, are left out
// of that pass), lit by the main directional light (a default sun when the scene has
// none) and the ambient light, with fog when switched on, shadows from a shadow map when
// asked, the sky behind, then particles and world-space texts; and, when asked, the source of
// the bloom.
#include <memory>
#include <string>

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace Halvex::App {

class Bloom;
class Font;
class GlProgram;
class TextureCache;

class SceneRenderer {
public:
    struct Stats {
        int drawCalls = 0;      // all of them, the meshes' included
        int meshDrawCalls = 0;  // of the meshes, shadow map included: at most one per mesh and pass
        int meshRenderers = 0;
        int culled = 0;      // of the mesh renderers, those outside the camera's view (not drawn there)
        int triangles = 0;   // the meshes' over all passes, shadow map included
        int particles = 0;
        int texts = 0;
    };
    // Where the scene goes: the framebuffer and its size in pixels, and the screen's aspect
    // (which the camera's projection uses, as the engine's screen maths does).
    struct Target {
        unsigned framebuffer = 0;
        int width = 0, height = 0;
        float aspect = 1;
        bool shadows = false;
        Bloom* bloom = nullptr;  // draws the glow into it when set
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // `quads` draws world-space text with the font (which may be null: no text then).
    [[nodiscard]] bool Init(bool gles, const GlProgram& quads, const Font* font, const TextureCache& textures,
                            std::string& error);
    // Draws into target.framebuffer, which the caller has cleared.
    void Draw(engine::World& world, const engine::Camera& camera, const Target& target, Stats& stats);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Halvex::App
