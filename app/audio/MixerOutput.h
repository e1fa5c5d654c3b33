#pragma once
// The audio output of a windowed run: each voice the engine starts plays on an SDL2_mixer
// channel. Clips are converted once to the device's format (per pitch: a pitch plays the clip
// resampled, faster and higher or slower and lower); a pitch of 0 holds the voice silent, as
// the engine holds its position still.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/media/AudioService.h"

struct Mix_Chunk;

namespace Halvex::App {

class MixerOutput final : public engine::AudioOutput {
public:
    // nullptr with the reason in `error` when no audio device opens.
    static std::shared_ptr<MixerOutput> Open(std::string& error);
    ~MixerOutput() override;

    void Start(uint64_t voice, const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch,
               bool loop) override;
    void Stop(uint64_t voice) override;
    void Pause(uint64_t voice) override;
    void Resume(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;

private:
    MixerOutput() = default;
    struct Converted {
        std::shared_ptr<engine::AudioClip> clip;  // keeps the key's clip alive
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> data;
    };
    Mix_Chunk* Chunk(const std::shared_ptr<engine::AudioClip>& clip, float pitch);
    // Drops converted clips no voice plays once there are many.
    void Trim();

    int frequency_ = 0, channels_ = 0;
    uint16_t format_ = 0;
    std::map<std::pair<const engine::AudioClip*, int>, Converted> chunks_;  // by clip and pitch in thousandths
    std::map<uint64_t, int> channelOf_;                                     // voice -> mixer channel
    std::map<int, uint64_t> voiceOn_;                                       // mixer channel -> voice
};

}  // namespace Halvex::App
