#pragma once
// Keeps the world's audio sources in step with game time and forwards what they play to an
// audio output. The windowed app installs an output (SDL2_mixer); headless runs have none, so
// they are silent while every source keeps its state.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/math/Vector.h"

namespace engine {

class AudioClip;
class AudioSource;

// How loud a voice is and where it sits: volume 0..1 (mute, distance and the source's own volume
// included) and pan from -1 (left) through 0 (centre) to 1 (right).
struct AudioMix {
    float volume = 1;
    float pan = 0;
    bool operator==(const AudioMix&) const = default;
};

// One playing sound is a voice, named by an id unique within the world. Calls arrive on the main
// thread during the frame; `clip` stays alive while the voice plays.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Start(uint64_t voice, const std::shared_ptr<AudioClip>& clip, AudioMix mix, float pitch,
                       bool loop) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void Pause(uint64_t voice) = 0;
    virtual void Resume(uint64_t voice) = 0;
    virtual void SetMix(uint64_t voice, AudioMix mix) = 0;
};

// Where the world is heard from: the main camera, looking along its forward.
struct AudioListener {
    Vector3 position;
    Vector3 right;
};

class AudioService final : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Audio;
    explicit AudioService(World& world) : world_(world) {}
    // Sounds already playing stay with the previous output; nullptr silences new ones.
    void SetOutput(std::shared_ptr<AudioOutput> output) { output_ = std::move(output); }
    AudioOutput* output() const { return output_.get(); }

    // Ends voices whose clip has run out and passes volume and position changes on.
    void PostUpdate(double dt) override;
    // The main camera as it stands now; nullopt without one (every source is then heard flat).
    std::optional<AudioListener> Listener() const;
    // The take of `clip` a new start plays: never the take that played last while there are
    // others, and the same sequence on every run.
    std::shared_ptr<AudioClip> PickTake(const std::shared_ptr<AudioClip>& clip);

    // Sources join while enabled and active.
    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    const std::vector<AudioSource*>& sources() const { return sources_; }
    uint64_t NewVoice() { return ++lastVoice_; }

    // Which clips were started in this world, and when: what a silent run still shows of its
    // sound (state dumps, tests). One entry per clip name, so it stays small over long runs.
    struct Started {
        long long count = 0;
        long long firstFrame = 0, lastFrame = 0;
    };
    void NoteStarted(const AudioClip& clip);
    const std::map<std::string, Started>& started() const { return started_; }

private:
    std::shared_ptr<AudioOutput> output_;
    std::vector<AudioSource*> sources_;
    uint64_t lastVoice_ = 0;
    World& world_;
    std::map<std::string, Started> started_;
    std::map<std::string, size_t> lastTake_;
    uint32_t takeSeed_ = 0x9E3779B9u;
};

}  // namespace engine
