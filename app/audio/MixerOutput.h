#pragma once
// The audio output of a windowed run: each voice the engine starts plays on an SDL2_mixer
// channel. A clip's Ogg Vorbis stream is decoded once (ClipDecoder) into the device's format;
// a pitch other than 1 plays it resampled (faster and higher or slower and lower) and a pitch of
// 0 holds the voice silent, as the engine holds its position still. Pan is a balance: the far
// side fades while the near side stays at full volume.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/AudioService.h"

struct Mix_Chunk;

namespace Halvex::App {

class MixerOutput final : public engine::AudioOutput {
public:
    // nullptr with the reason in `error` when no audio device opens.
    static std::shared_ptr<MixerOutput> Open(std::string& error);
    ~MixerOutput() override;

    void Start(uint64_t voice, const std::shared_ptr<engine::AudioClip>& clip, engine::AudioMix mix, float pitch,
               bool loop) override;
    void Stop(uint64_t voice) override;
    void Pause(uint64_t voice) override;
    void Resume(uint64_t voice) override;
    void SetMix(uint64_t voice, engine::AudioMix mix) override;

private:
    MixerOutput() = default;
    struct Decoded {
        std::shared_ptr<engine::AudioClip> clip;  // keeps the key's clip alive
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> data;  // the chunk's samples
    };
    Mix_Chunk* Chunk(const std::shared_ptr<engine::AudioClip>& clip, float pitch);
    // Drops decoded clips no voice plays once there are many.
    void Trim();

    int frequency_ = 0, channels_ = 0;
    uint16_t format_ = 0;
    std::map<std::pair<const engine::AudioClip*, int>, Decoded> chunks_;  // by clip and pitch in thousandths
    std::map<uint64_t, int> channelOf_;                                   // voice -> mixer channel
    std::map<int, uint64_t> voiceOn_;                                     // mixer channel -> voice
};

}  // namespace Halvex::App
