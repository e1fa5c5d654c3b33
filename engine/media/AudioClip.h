#pragma once
// A sound, kept as the Ogg Vorbis stream it was stored as: the audio output decodes it, while the
// engine and game logic only need its length, read from the stream's headers. Loaded as asset
// "clip/<name>" from <content>/audio/<name>.ogg; <name>.2.ogg, <name>.3.ogg and on, where they
// exist, are further takes of the same sound, and each start picks one of them. A stream whose
// comments hold LOOPSTART=N opens with N frames of lead-in that are not part of the sound: the
// audio before its first frame, encoded so that the sound's start comes out of the decoder as
// cleanly as the rest (a loop's end fades into it, making the seam inaudible).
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
    int frequency = 44100;  // sample frames per second
    int64_t frameCount = 0;  // the sound's, lead-in excluded
    int64_t leadIn = 0;      // frames decoded ahead of the sound
    std::vector<uint8_t> encoded;  // the Ogg Vorbis stream; empty for a silent clip
    // The other takes (each with its own stream and length, and this clip's name).
    std::vector<std::shared_ptr<AudioClip>> takes;

    int64_t frames() const { return frameCount; }
    // Seconds of sound at pitch 1.
    double lengthSeconds() const { return frequency > 0 ? static_cast<double>(frameCount) / frequency : 0.0; }
    float length() const { return static_cast<float>(lengthSeconds()); }

    // A silent clip of the given length (tests, placeholder sounds).
    static std::shared_ptr<AudioClip> Silent(const std::string& name, double seconds, int frequency = 8000);
    // Throw std::runtime_error naming the clip when the data is not an Ogg Vorbis stream.
    static std::shared_ptr<AudioClip> FromOgg(const std::string& name, std::vector<uint8_t> bytes);
    static std::shared_ptr<AudioClip> LoadOgg(const std::string& name, const std::string& path);
};

}  // namespace engine
