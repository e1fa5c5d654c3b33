/*
 * Plays engine voices on SDL_mixer channels. Start takes a decoded chunk from a cache keyed by
 * clip and pitch, claims a free channel and records the pairing in two maps, one for each
 * direction; Stop, Pause, Resume and SetMix find the channel through them. Pitched chunks are
 * resampled from the same clip's chunk at pitch 1. The cache owns the sample memory that the mixer
 * reads, so an entry may go only when no channel is playing it.
 */
#include "app/audio/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/audio/ClipDecoder.h"
#include "engine/media/AudioClip.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace Halvex::App {
namespace {

constexpr int kChannels = 48;
// Counts clip and pitch pairs, not clips. It is the size at which Trim starts dropping entries,
// not a hard limit, since playing ones stay.
constexpr size_t kMaxDecoded = 128;
// 512 frames at 44.1 kHz is 11.6 ms: a sound started in a frame is heard within that frame.
constexpr int kBufferFrames = 512;

int Volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

void Place(int channel, engine::AudioMix mix) {
    Mix_Volume(channel, Volume(mix.volume));
    const float pan = std::clamp(mix.pan, -1.0f, 1.0f);
    auto side = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    // Only one side drops below full: a pan of 0.5 gives left 0.5, sent as 128, and right 1.5,
    // clamped to 255.
    Mix_SetPanning(channel, side(1 - pan), side(1 + pan));
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card ALSA prints a screen of errors while SDL probes its devices; the reason
// the device did not open is reported once by the caller instead.
void QuietAlsa() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // Looked up at run time, so a system without the ALSA library just skips this.
    static void* library = dlopen("libasound.so.2", RTLD_LAZY);  // kept open: the handler lives in it
    if (!library) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler")))
        set(IgnoreAlsaError);
#endif
}

}  // namespace

std::shared_ptr<MixerOutput> MixerOutput::Open(std::string& error) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        error = Mix_GetError();
        // Undoes the SDL_InitSubSystem above, as no object exists yet whose destructor would.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<MixerOutput> out(new MixerOutput());
    int channels = 0;
    Mix_QuerySpec(&out->frequency_, &out->format_, &channels);
    out->channels_ = channels;
    Mix_AllocateChannels(kChannels);
    return out;
}

MixerOutput::~MixerOutput() {
    // Playback stops before the chunks are freed, because the channels read their samples
    // directly.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::Chunk(const std::shared_ptr<engine::AudioClip>& clip, float pitch) {
    // Pitches that round to the same thousandth share an entry: 1.0004 is stored as 1000 and uses
    // the unpitched chunk.
    const int milli = static_cast<int>(std::lround(pitch * 1000));
    auto key = std::make_pair(clip.get(), milli);
    if (auto it = chunks_.find(key); it != chunks_.end() && it->second.clip == clip) return it->second.chunk;
    if (clip->encoded.empty()) return nullptr;
    Trim();
    Decoded d;
    d.clip = clip;
    if (milli == 1000) {
        std::vector<int16_t> samples;
        std::string error;
        if (!DecodeClip(*clip, samples, error)) return nullptr;
        d.data.resize(samples.size() * sizeof(int16_t));
        std::memcpy(d.data.data(), samples.data(), d.data.size());
        // The chunk points into d.data without copying it, so the vector must live as long as the
        // chunk and must not reallocate. Moving d into the map keeps the same buffer.
        d.chunk = Mix_QuickLoad_RAW(d.data.data(), static_cast<Uint32>(d.data.size()));
    } else {
        // This call also caches the unpitched chunk. Trim may run inside it, but not between its
        // return and the copy below, so base stays valid.
        Mix_Chunk* base = Chunk(clip, 1);
        if (!base) return nullptr;
        // Converting from a source rate of frequency * pitch to the device rate plays it at pitch.
        const int sourceRate = std::max(1, static_cast<int>(std::lround(frequency_ * (milli / 1000.0))));
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, format_, static_cast<Uint8>(channels_), sourceRate, format_,
                              static_cast<Uint8>(channels_), frequency_) < 0)
            return nullptr;
        // SDL converts in place and may need len_mult times the input size while it works; the
        // buffer is cut to the real length afterwards.
        d.data.resize(base->alen * static_cast<size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(d.data.data(), base->abuf, base->alen);
        cvt.buf = d.data.data();
        cvt.len = static_cast<int>(base->alen);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
        d.data.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        d.chunk = Mix_QuickLoad_RAW(d.data.data(), static_cast<Uint32>(d.data.size()));
    }
    if (!d.chunk) return nullptr;
    if (auto it = chunks_.find(key); it != chunks_.end()) Mix_FreeChunk(it->second.chunk);
    return (chunks_[key] = std::move(d)).chunk;
}

void MixerOutput::Trim() {
    if (chunks_.size() < kMaxDecoded) return;
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool playing = false;
        // A channel can still name its last chunk after finishing, so Mix_Playing is checked as
        // well.
        for (int ch = 0; ch < kChannels && !playing; ++ch)
            playing = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk;
        if (playing) {
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second.chunk);
        it = chunks_.erase(it);
    }
}

void MixerOutput::Start(uint64_t voice, const std::shared_ptr<engine::AudioClip>& clip, engine::AudioMix mix,
                        float pitch, bool loop) {
    // Runs before the early returns, so starting a voice with no clip or with pitch 0 still
    // silences what it played before.
    Stop(voice);
    if (!clip || pitch == 0) return;
    // A negative pitch plays forwards at its magnitude.
    Mix_Chunk* chunk = Chunk(clip, std::abs(pitch));
    if (!chunk) return;
    // Placed before it plays, so its first samples already come from its side.
    int ch = Mix_GroupAvailable(-1);
    if (ch < 0) return;  // every channel busy: this sound is dropped
    Place(ch, mix);
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return;
    // Whatever voice had this channel before has finished.
    if (auto it = voiceOn_.find(ch); it != voiceOn_.end()) channelOf_.erase(it->second);
    // A finished voice stays in the maps until its channel is reused. Its entry is erased at that
    // point, so a late Stop or SetMix for the old voice cannot reach the new sound.
    channelOf_[voice] = ch;
    voiceOn_[ch] = voice;
}

void MixerOutput::Stop(uint64_t voice) {
    auto it = channelOf_.find(voice);
    if (it == channelOf_.end()) return;
    Mix_HaltChannel(it->second);
    voiceOn_.erase(it->second);
    channelOf_.erase(it);
}

void MixerOutput::Pause(uint64_t voice) {
    if (auto it = channelOf_.find(voice); it != channelOf_.end()) Mix_Pause(it->second);
}

void MixerOutput::Resume(uint64_t voice) {
    if (auto it = channelOf_.find(voice); it != channelOf_.end()) Mix_Resume(it->second);
}

// Pitch is built into the chunk's samples, so a playing voice can change only volume and pan here.
void MixerOutput::SetMix(uint64_t voice, engine::AudioMix mix) {
    if (auto it = channelOf_.find(voice); it != channelOf_.end()) Place(it->second, mix);
}

}  // namespace Halvex::App
