#pragma once
// A sound as 16-bit PCM samples, channels interleaved. Loaded as asset "clip/<name>" from
// <content>/audio/<name>.wav (PCM 8/16/24/32-bit or 32-bit float, 1 to 8 channels; converted to
// 16-bit). The samples are for the audio output; game logic only reads `length`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip final : public Asset {
public:
    static constexpr const char* kAssetKind = "clip";

    std::string name;
    int channels = 1;
    int frequency = 44100;         // sample frames per second
    std::vector<int16_t> samples;  // frames * channels values

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    // Seconds of sound at pitch 1.
    double lengthSeconds() const { return frequency > 0 ? static_cast<double>(frames()) / frequency : 0.0; }
    float length() const { return static_cast<float>(lengthSeconds()); }

    // A silent clip of the given length (tests, placeholder sounds).
    static std::shared_ptr<AudioClip> Silent(const std::string& name, double seconds, int frequency = 8000);
    // Throw std::runtime_error naming the clip when the data is not a readable WAV file.
    static std::shared_ptr<AudioClip> FromWav(const std::string& name, const std::vector<uint8_t>& bytes);
    static std::shared_ptr<AudioClip> LoadWav(const std::string& name, const std::string& path);
};

}  // namespace engine
