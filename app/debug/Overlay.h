#pragma once
// The developer overlay (Dear ImGui), toggled with F1: the scene tree of the kept and the active
// scene, the selected object's transform and registered fields (live, editable), and where the
// frame time goes (simulation and drawing), with the renderer's counts, the quality profile
// and the fog switch. Hidden, it costs nothing.
#include <string>

#include "app/debug/FrameStats.h"
#include "app/render/Renderer.h"
#include "engine/core/Ref.h"

union SDL_Event;

namespace engine {
class GameObject;
class World;
}

namespace halvex::app {

class Window;

class Overlay {
public:
    explicit Overlay(const Window& window) : window_(window) {}
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    bool Init(std::string& error);
    // Gives the event to the overlay; true when the overlay keeps it from the game (it is
    // shown and the pointer or keyboard is over its windows).
    bool Handle(const SDL_Event& event);
    void Toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }
    // Draws the panels, when shown, over whatever the window framebuffer holds.
    void Draw(engine::World& world, const FrameStats& frames, const Renderer::Stats& render);

private:
    void SceneTree(engine::World& world);
    void Node(engine::GameObject* g);
    void Inspector();
    void Timing(const FrameStats& frames, const Renderer::Stats& render);

    const Window& window_;
    bool ready_ = false;
    bool visible_ = false;
    engine::Ref<engine::GameObject> selected_;
};

}  // namespace halvex::app
