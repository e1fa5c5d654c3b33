#include "app/window/Window.h"

#include <SDL.h>

namespace Halvex::App {
namespace {

// Desktop OpenGL 3.3 core first; OpenGL ES 3.0 (phones, some embedded drivers) second. Both run
// the same shaders apart from their version line.
struct ContextKind {
    int profile, major, minor;
    bool gles;
};
constexpr ContextKind kContexts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                                     {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};

}  // namespace

std::unique_ptr<Window> Window::Open(const Config& config, std::string& error) {
    // SDL would otherwise turn touches into mouse events too; the input devices handle both.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !config.allowOffscreen) {
        error = "no display";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER);
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    for (const ContextKind& kind : kContexts) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      config.width, config.height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                          (config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
        if (!w->window_) {
            error = SDL_GetError();
            return nullptr;  // another context kind will not help
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = kind.gles;
            break;
        }
        error = std::string("no OpenGL 3.3 or OpenGL ES 3 context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) return nullptr;
    // Opened fullscreen, the window's windowed size is still the one asked for: it is what leaving
    // fullscreen returns to, and what the next start remembers.
    if (config.fullscreen) {
        w->windowedWidth_ = config.width;
        w->windowedHeight_ = config.height;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Adaptive sync first (late frames tear instead of waiting a whole refresh), then plain.
    w->vsync_ = config.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!w->vsync_) SDL_GL_SetSwapInterval(0);
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER);
}

const char* Window::driver() const { return SDL_GetCurrentVideoDriver(); }

bool Window::PollEvent(SDL_Event& event) { return SDL_PollEvent(&event) == 1; }

void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::ToggleFullscreen() {
    if (!fullscreen()) {
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    // Not every window system gives the windowed size back (a window opened fullscreen has had
    // none, and X without a window manager keeps the screen's).
    if (windowedWidth_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

void Window::Size(int& width, int& height) const {
    if (fullscreen() && windowedWidth_ > 0) {
        width = windowedWidth_;
        height = windowedHeight_;
    } else {
        SDL_GetWindowSize(window_, &width, &height);
    }
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

float Window::pixelsPerPointX() const {
    int points = 0, h = 0;
    SDL_GetWindowSize(window_, &points, &h);
    return points > 0 ? static_cast<float>(drawableWidth()) / points : 1.0f;
}

float Window::pixelsPerPointY() const {
    int w = 0, points = 0;
    SDL_GetWindowSize(window_, &w, &points);
    return points > 0 ? static_cast<float>(drawableHeight()) / points : 1.0f;
}

}  // namespace Halvex::App
