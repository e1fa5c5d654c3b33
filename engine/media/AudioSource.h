#pragma once
// A sound emitter on an object. Playback is kept as state in game time: a non-looping sound
// stops playing `clip length / |pitch|` seconds of game time after Play (a pitch of 0 holds it
// still), with the 1e-6 s tolerance of every engine wait. `clip`, `pitch` and `loop` are read
// when a sound starts; `volume` and `mute` apply at once. A disabled or inactive source plays
// nothing; disabling it stops it, and enabling it with `playOnAwake` starts `clip` again.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/PlaybackClock.h"

namespace engine {

class AudioClip;
class AudioService;

class AudioSource final : public Component {
    HALVEX_TYPE(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    // Starts `clip` from its beginning (restarting it when already playing).
    void Play();
    // Plays `oneShot` once on top of whatever plays, at volume * volumeScale; Stop and Pause
    // include it.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    // True while `clip` or a one-shot sounds (paused sounds do not).
    bool isPlaying() const;
    // Seconds into `clip` (within the current pass when looping); 0 when stopped.
    float time() const;

    // The sounds this source makes now: its clip, then its one-shots.
    struct Sounding {
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        float volume = 0;  // as sent to the output (mute gives 0)
    };
    std::vector<Sounding> sounding() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioService;
    struct Voice {
        uint64_t id = 0;
        std::shared_ptr<AudioClip> clip;
        PlaybackClock clock;
        bool loop = false;
        float volumeScale = 1;
        float sentVolume = -1;  // last volume given to the output
    };
    bool IsSounding(const Voice& v, double now) const;
    void StartVoice(Voice& v, const std::shared_ptr<AudioClip>& c, bool looping, float volumeScale);
    void EndVoice(Voice& v);
    // Drops voices that have run out and sends volume changes; called once per frame.
    void Refresh();
    float EffectiveVolume(const Voice& v) const { return mute ? 0.0f : volume * v.volumeScale; }

    Voice main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
};

}  // namespace engine
