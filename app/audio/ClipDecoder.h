#pragma once
// Decodes a clip's Ogg Vorbis stream through SDL2_mixer into the open device's format (16-bit),
// as the game plays it: a lead-in is dropped, and the sound's last frames fade into the lead-in's
// last ones. The lead-in runs on into the sound's first frame, so a loop's end then meets its
// start as the decoder gave them side by side, not as two separately coded guesses.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace Halvex::App {

// Frames the end of a clip with a lead-in fades over, at the clip's rate (32 ms at 32 kHz).
constexpr int kSeamFrames = 1024;

// The device's samples, channels interleaved; false with the reason in `error`.
bool DecodeClip(const engine::AudioClip& clip, std::vector<int16_t>& samples, std::string& error);

}  // namespace Halvex::App
