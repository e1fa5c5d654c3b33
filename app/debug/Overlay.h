#pragma once
// The developer overlay (Dear ImGui), toggled with F1: the scene tree of the kept and the active
// scene, the selected object's transform and registered fields (live, editable), and where the
// frame time goes (simulation and drawing), with the renderer's counts, the quality profile
// and the fog switch, and the frame count with a button that saves the run so far as a recording.
// Hidden, it costs nothing, but for a notice (content reload, a saved recording), which shows for a
// few seconds whether the panels are shown or not.
#include <functional>
#include <string>

#include "app/debug/FrameStats.h"
#include "app/render/Renderer.h"
#include "engine/core/Ref.h"

union SDL_Event;

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Halvex::App {

class Window;

class Overlay {
public:
    explicit Overlay(const Window& window) : window_(window) {}
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    [[nodiscard]] bool Init(std::string& error);
    // Gives the event to the overlay; true when the overlay keeps it from the game (it is
    // shown and the pointer or keyboard is over its windows).
    bool Handle(const SDL_Event& event);
    void Toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }
    // Draws the panels, when shown, over whatever the window framebuffer holds.
    void Draw(engine::World& world, const FrameStats& frames, const Renderer::Stats& render);
    // Shows one line (an error in red) for `seconds` of real time.
    void Notice(std::string text, bool error, double seconds = 6);

    // Saves the recording; returns the file's path, or an empty path and `error`.
    std::function<std::string(std::string& error)> saveRecording;

private:
    void SceneTree(engine::World& world);
    void Node(engine::GameObject* g);
    void Inspector();
    void Timing(const FrameStats& frames, const Renderer::Stats& render);
    void Recording(const engine::World& world);
    void DrawNotice();

    const Window& window_;
    bool ready_ = false;
    bool visible_ = false;
    engine::Ref<engine::GameObject> selected_;
    std::string notice_;
    bool noticeIsError_ = false;
    double noticeUntil_ = 0;  // SDL seconds
};

}  // namespace Halvex::App
