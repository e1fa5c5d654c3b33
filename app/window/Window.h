#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (an OpenGL ES 3 context
// where desktop GL is missing). Sizes are in drawable pixels, which is what the renderer, the
// pointer and engine::Screen use; on high-density displays they exceed the window's points.
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace Halvex::App {

class Window {
public:
    struct Config {
        std::string title = "Halvex";
        int width = 1280, height = 720;  // points
        bool fullscreen = false;         // desktop-sized, without changing the display mode
        bool vsync = true;
        // Whether SDL's off-screen driver will do when there is no display: nothing is seen,
        // but frames are drawn and can be read back (screenshots).
        bool allowOffscreen = false;
    };

    // nullptr with the reason in `error` when there is no display or no suitable OpenGL.
    static std::unique_ptr<Window> Open(const Config& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The next pending event; false when there is none.
    bool PollEvent(SDL_Event& event);
    void Swap();
    void ToggleFullscreen();
    bool fullscreen() const;
    // The window's size in points (what Config takes), its windowed size while fullscreen.
    void Size(int& width, int& height) const;

    int drawableWidth() const;
    int drawableHeight() const;
    // Drawable pixels per window point, per axis (event coordinates are in points).
    float pixelsPerPointX() const;
    float pixelsPerPointY() const;
    // Whether buffer swaps wait for the display's refresh.
    bool vsync() const { return vsync_; }
    // True for an OpenGL ES context (shaders then start with "#version 300 es").
    bool gles() const { return gles_; }
    // SDL's video driver: "x11", "wayland", "KMSDRM", "offscreen"...
    const char* driver() const;

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool gles_ = false;
    int windowedWidth_ = 0, windowedHeight_ = 0;  // before going fullscreen
};

}  // namespace Halvex::App
