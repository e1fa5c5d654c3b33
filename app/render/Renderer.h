#pragma once
// Draws a frame of the world into the window: the scene through the active camera (the enabled
// camera with the highest depth; the last enabled among equals) at the quality profile's
// resolution scale (lowered within the profile's range while paced frames run late) and
// multisampling, with shadows when the profile has them, scaled to the
// window (through the edge smoothing when the profile asks for it), with the bloom over it when
// the profile has it; then the UI canvases at the window's full resolution.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Halvex::App {

class Renderer {
public:
    struct Stats {
        int drawCalls = 0;      // all of the frame's
        int meshDrawCalls = 0;  // of the mesh renderers (instanced by primitive kind)
        int meshRenderers = 0;
        int culled = 0;  // of the mesh renderers, those outside the camera's view
        int triangles = 0;  // the meshes' over all passes
        int particles = 0;
        int uiTriangles = 0;
        float resolutionScale = 1;  // the 3D picture's, of the window's side
    };

    explicit Renderer(bool gles);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and bakes the font; false with the reason in `error`. A missing font
    // is only reported (on stderr): texts are then not drawn.
    [[nodiscard]] bool Init(std::string& error);
    // Tells the renderer how long the last frame's work took (seconds, without the wait for the
    // next frame) and how long a frame may take: the 3D resolution follows, within the profile's
    // range. Runs that never call it (fixed steps, screenshots to compare) keep the profile's scale.
    void Pace(double frameSeconds, double budgetSeconds);
    // Draws into the window's framebuffer of width x height pixels.
    void Draw(engine::World& world, int width, int height);
    // The window framebuffer as RGBA rows top to bottom; call after Draw, before the swap.
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    const Stats& stats() const { return stats_; }
    // The OpenGL implementation, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5 (Core Profile) Mesa 22.3.6".
    std::string description() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

}  // namespace Halvex::App
