#pragma once
// A particle effect as data and playback state; the renderer draws the particles. A system plays
// in cycles of `duration` seconds of game time: looping ones emit until stopped, others emit for
// one cycle and count as playing until their last particle (`startLifetime` later) is gone.
// Play, Stop and Pause act on the child systems too unless told otherwise. A system that ends by
// itself (not looping, its last particle gone) then applies its `stopAction` to its object, at
// the end of the update phase: effects made for one burst clean up after themselves.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/media/PlaybackClock.h"

namespace engine {

class ParticleSystem final : public Component {
    HALVEX_TYPE(ParticleSystem)
public:
    // The emission switch: a playing system with emission off emits nothing.
    struct EmissionModule {
        HALVEX_RECORD(EmissionModule)
        bool enabled = true;
        float rateOverTime = 10;  // particles per second
    };

    // What a system that has ended by itself does with its object: nothing, deactivate it (so a
    // cached effect can be shown again) or destroy it.
    enum class StopAction { None = 0, Disable = 1, Destroy = 2 };

    EmissionModule emission;
    float duration = 5;  // seconds
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5;  // seconds
    float startSpeed = 5;     // world units per second
    float startSize = 1;      // world units
    Color startColor;
    StopAction stopAction = StopAction::None;

    void Play() { Play(true); }
    void Stop() { Stop(true); }
    void Pause() { Pause(true); }
    void Play(bool withChildren);
    void Stop(bool withChildren);
    void Pause(bool withChildren);
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Playing, emission on and within the emitting part of the cycle.
    bool isEmitting() const;
    // Seconds into the current cycle.
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleService;
    template <class F>
    void ForSystems(bool withChildren, F&& f);
    // Played, not paused, not looping and past its last particle.
    bool endedByItself() const;
    void PlayOne();
    void StopOne();
    void PauseOne();
    double Position() const;

    PlaybackClock clock_;
    bool started_ = false;  // played and not stopped since
    bool paused_ = false;
};

}  // namespace engine

HALVEX_ENUM(engine::ParticleSystem::StopAction, "ParticleSystem.StopAction", None, Disable, Destroy)
