#pragma once
// Keeps the world's audio sources in step with game time and forwards what they play to an
// audio output. The windowed app installs an output (SDL2_mixer); headless runs have none, so
// they are silent while every source keeps its state.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Service.h"

namespace engine {

class AudioClip;
class AudioSource;

// One playing sound is a voice, named by an id unique within the world. Calls arrive on the main
// thread during the frame; `clip` stays alive while the voice plays.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Start(uint64_t voice, const std::shared_ptr<AudioClip>& clip, float volume, float pitch,
                       bool loop) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void Pause(uint64_t voice) = 0;
    virtual void Resume(uint64_t voice) = 0;
    // Volume 0..1 (mute gives 0).
    virtual void SetVolume(uint64_t voice, float volume) = 0;
};

class AudioService final : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Audio;
    explicit AudioService(World& world) : world_(world) {}
    // Sounds already playing stay with the previous output; nullptr silences new ones.
    void SetOutput(std::shared_ptr<AudioOutput> output) { output_ = std::move(output); }
    AudioOutput* output() const { return output_.get(); }

    // Ends voices whose clip has run out and passes volume changes on.
    void PostUpdate(double dt) override;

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
};

}  // namespace engine
