/*
 * Maps the engine's voice numbers onto a fixed set of SDL_mixer channels. Start converts the clip,
 * or finds an earlier conversion in chunks_, plays it on a free channel and notes the pair in
 * channelOf_ and voiceOn_; the other calls look the channel up and ignore unknown voices. No
 * callback reports the end of a sound, so a finished voice keeps its entries until it is stopped
 * or its channel is taken again.
 */
#include "app/audio/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/media/AudioClip.h"

namespace Halvex::App {
namespace {

constexpr int kChannels = 48;
constexpr size_t kMaxConverted = 128;

// Clamps before scaling to the mixer's 0 to 128: 0.5 gives 64 and 1.5 gives 128.
int Volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::shared_ptr<MixerOutput> MixerOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<MixerOutput> out(new MixerOutput());
    int channels = 0;
    // The device may have opened with other values than those asked for; conversions must target
    // what it really uses.
    Mix_QuerySpec(&out->frequency_, &out->format_, &channels);
    out->channels_ = channels;
    Mix_AllocateChannels(kChannels);
    return out;
}

MixerOutput::~MixerOutput() {
    // All channels are halted first, so that nothing is still reading the samples when the chunks
    // are freed.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::Chunk(const std::shared_ptr<engine::AudioClip>& clip, float pitch) {
    // Rounding to thousandths lets nearly equal pitches share one conversion: 1.2001 and 1.2004
    // both become 1200.
    const int milli = static_cast<int>(std::lround(pitch * 1000));
    auto key = std::make_pair(clip.get(), milli);
    if (auto it = chunks_.find(key); it != chunks_.end() && it->second.clip == clip) return it->second.chunk;
    if (clip->samples.empty() || clip->channels < 1 || clip->frequency < 1) return nullptr;
    // Converting from a source rate of frequency * pitch to the device rate plays it at pitch.
    const int sourceRate = std::max(1, static_cast<int>(std::lround(clip->frequency * (milli / 1000.0))));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), sourceRate, format_,
                          static_cast<Uint8>(channels_), frequency_) < 0)
        return nullptr;
    const size_t bytes = clip->samples.size() * sizeof(int16_t);
    Converted c;
    c.clip = clip;
    // SDL converts in place and may need len_mult times the source size on the way, so the buffer
    // is made that large first and cut to the result afterwards.
    c.data.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(c.data.data(), clip->samples.data(), bytes);
    cvt.buf = c.data.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    c.data.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The chunk points into c.data without copying it. Moving c into the map keeps the vector's
    // buffer where it is, so the pointer stays valid; resizing the data later would break it.
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
    if (!c.chunk) return nullptr;
    Trim();
    if (auto it = chunks_.find(key); it != chunks_.end()) Mix_FreeChunk(it->second.chunk);
    return (chunks_[key] = std::move(c)).chunk;
}

void MixerOutput::Trim() {
    if (chunks_.size() < kMaxConverted) return;
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool playing = false;
        // A paused channel still counts as playing, so its samples are kept for Resume.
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

void MixerOutput::Start(uint64_t voice, const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch,
                        bool loop) {
    // Comes before the checks, so restarting a voice with no clip or a pitch of 0 still silences
    // what it played.
    Stop(voice);
    if (!clip || pitch == 0) return;
    Mix_Chunk* chunk = Chunk(clip, std::abs(pitch));
    if (!chunk) return;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) return;  // every channel busy: this sound is dropped
    // Whatever voice had this channel before has finished.
    if (auto it = voiceOn_.find(ch); it != voiceOn_.end()) channelOf_.erase(it->second);
    Mix_Volume(ch, Volume(volume));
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

void MixerOutput::SetVolume(uint64_t voice, float volume) {
    if (auto it = channelOf_.find(voice); it != channelOf_.end()) Mix_Volume(it->second, Volume(volume));
}

}  // namespace Halvex::App
