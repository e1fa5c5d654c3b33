/*
 * Decodes a clip held in memory into interleaved 16-bit samples at the rate and channel count of
 * the open mixer device, so a device must be open first. SDL_mixer decodes and converts in one
 * call; the lead-in is then cut off the front and its last frames are blended into the tail.
 */
#include "app/audio/ClipDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/media/AudioClip.h"

namespace Halvex::App {

bool DecodeClip(const engine::AudioClip& clip, std::vector<int16_t>& samples, std::string& error) {
    int frequency = 0, channels = 0;
    uint16_t format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) {
        error = "no audio device is open";
        return false;
    }
    if (format != AUDIO_S16SYS) {
        error = "the audio device does not take 16-bit samples";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(clip.encoded.data(), static_cast<int>(clip.encoded.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        error = Mix_GetError();
        return false;
    }
    const auto* decoded = reinterpret_cast<const int16_t*>(chunk->abuf);
    const int64_t frames = chunk->alen / (2 * channels);
    const double scale = static_cast<double>(frequency) / std::max(1, clip.frequency);
    // The lead-in is counted at the clip's rate but cut at the device's: 1000 frames at 22050 Hz
    // become 2000 at 44100. The cap keeps the copy below inside the decoded frames.
    const int64_t leadIn = std::min<int64_t>(frames, std::llround(static_cast<double>(clip.leadIn) * scale));
    samples.assign(decoded + leadIn * channels, decoded + frames * channels);
    const int64_t fade =
        std::min({leadIn, frames - leadIn, static_cast<int64_t>(std::llround(kSeamFrames * scale))});
    const size_t end = samples.size() - static_cast<size_t>(fade * channels);
    for (int64_t j = 0; j < fade; ++j) {
        // A fade of 3 frames gives weights 0.25, 0.5 and 0.75, so neither source is ever used
        // alone inside the seam.
        const float w = static_cast<float>(j + 1) / static_cast<float>(fade + 1);
        for (int c = 0; c < channels; ++c) {
            const size_t at = end + static_cast<size_t>(j * channels + c);
            const float before = decoded[(leadIn - fade + j) * channels + c];
            samples[at] = static_cast<int16_t>(std::lround((1 - w) * samples[at] + w * before));
        }
    }
    Mix_FreeChunk(chunk);
    return true;
}

}  // namespace Halvex::App
