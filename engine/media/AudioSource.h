#pragma once
// A sound emitter on an object. Playback is kept as state in game time: a non-looping sound
// stops playing `clip length / |pitch|` seconds of game time after Play (a pitch of 0 holds it
// still), with the 1e-6 s tolerance of every engine wait. `clip`, `pitch` and `loop` are read
// when a sound starts; `volume` and `mute` apply at once. A disabled or inactive source plays
// nothing; disabling it stops it, and enabling it with `playOnAwake` starts `clip` again.
// A source with a `spatialBlend` above 0 is heard from its place in the world: full volume up to
// `minDistance` from the listener (the main camera), fading linearly to silence at `maxDistance`,
// and panned towards the side it is on; 0 is heard flat (music, the interface), 1 fully placed.
// Each start of a clip with several takes plays one of them.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AudioService.h"
#include "engine/media/PlaybackClock.h"

namespace engine {

class AudioClip;

class AudioSource final : public Component {
    HALVEX_TYPE(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;  // 0..1
    float minDistance = 4;   // world units
    float maxDistance = 40;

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
        float volume = 0;  // as sent to the output (mute and distance included)
        float pan = 0;
    };
    std::vector<Sounding> sounding() const;
    // How this source is heard from `listener` at `volumeScale` (a one-shot's scale).
    AudioMix Mix(const std::optional<AudioListener>& listener, float volumeScale = 1) const;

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
        AudioMix sent;  // what the output was last given
    };
    bool IsSounding(const Voice& v, double now) const;
    void StartVoice(Voice& v, const std::shared_ptr<AudioClip>& c, bool looping, float volumeScale);
    void EndVoice(Voice& v);
    // Drops voices that have run out and sends mix changes; called once per frame.
    void Refresh(const std::optional<AudioListener>& listener);

    Voice main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
};

}  // namespace engine
