#pragma once
// A world-wide system (physics, navigation, animation, input, audio) that takes part in the
// frame. Created on first use with World::GetService<T>(); each names its place in the frame
// with `static constexpr ServiceOrder kOrder`, and within each hook services run in that order.
namespace engine {

class World;
struct Scene;

// The order of the services within each hook of a frame. Input is sampled before anything reads
// it; taps on objects follow the widgets' turn and come before physics; agents move after the
// update; particles and video follow. Finished file writes are told next to the web answers.
enum class ServiceOrder {
    Input,
    Http,
    Files,
    UI,
    Animation,
    Cameras,
    Picking,
    Physics,
    Lights,
    Audio,
    Navigation,
    Particles,
    Video
};

class Service {
public:
    virtual ~Service() = default;
    // Whether the hooks run while the world is paused (input and UI do; simulation does not).
    virtual bool runsWhilePaused() const { return false; }
    // After the FixedUpdate calls of each fixed step (physics steps and reports triggers here).
    virtual void FixedStep(double dt) {}
    // At the start of the update phase, before scripted input actions and Update.
    virtual void PreUpdate() {}
    // After Update, before coroutines (navigation agents move here).
    virtual void PostUpdate(double dt) {}
    // Before LateUpdate (animators advance and fire their events here).
    virtual void Animate(double dt) {}
    // After a scene's objects have woken (navmesh bake happens here).
    virtual void SceneLoaded(Scene& scene) {}
};

}  // namespace engine
