/*
 * Plays one main sound and any number of overlapping one-shots, each as a voice timed by a clock
 * on world time. StartVoice and EndVoice keep this state and tell the output, if there is one, so
 * playing state and position come from the clock and need no output. The source joins the service
 * while enabled; Refresh, called from there, ends finished voices and sends on changed mixes.
 * Pausing covers the whole source, and a start while paused resumes it first.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioService.h"

namespace engine {
namespace {

constexpr double kTolerance = 1e-6;

double Now() { return World::current()->time(); }
AudioService& Audio() { return World::current()->GetService<AudioService>(); }

}  // namespace

HALVEX_REGISTER(AudioSource, Component) {
    HALVEX_FIELDS(clip, volume, pitch, loop, playOnAwake, mute, spatialBlend, minDistance, maxDistance);
    HALVEX_METHODS(Play, Stop, Pause, UnPause);
}

bool AudioSource::IsSounding(const Voice& v, double now) const {
    if (!v.id || !v.clock.running()) return false;
    // A loop has no end. Otherwise the small tolerance counts a voice as finished when rounding
    // leaves its position just short of the clip's length.
    return v.loop || v.clock.Position(now) < v.clip->lengthSeconds() - kTolerance;
}

AudioMix AudioSource::Mix(const std::optional<AudioListener>& listener, float volumeScale) const {
    AudioMix mix{mute ? 0.0f : std::clamp(volume * volumeScale, 0.0f, 1.0f), 0};
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend <= 0 || !listener) return mix;
    const Vector3 offset = transform()->position() - listener->position;
    const float distance = offset.magnitude();
    // With minDistance 2, maxDistance 10 and a distance of 4, gain is (10 - 4) / (10 - 2) = 0.75;
    // at spatialBlend 0.5 the volume is then scaled by 0.5 + 0.5 * 0.75 = 0.875. far is never
    // below near, and distance >= far is tested first, so equal limits cause no division by zero.
    const float near = std::max(0.0f, minDistance), far = std::max(near, maxDistance);
    float gain = 1;
    if (distance >= far)
        gain = 0;
    else if (distance > near)
        gain = (far - distance) / (far - near);
    const float side = distance > 1e-4f ? Vector3::Dot(offset / distance, listener->right) : 0.0f;
    mix.volume *= 1 - blend + blend * gain;
    mix.pan = std::clamp(blend * side, -1.0f, 1.0f);
    return mix;
}

void AudioSource::StartVoice(Voice& v, const std::shared_ptr<AudioClip>& c, bool looping, float volumeScale) {
    AudioService& service = Audio();
    EndVoice(v);
    v.id = service.NewVoice();
    v.clip = service.PickTake(c);
    v.loop = looping;
    v.volumeScale = volumeScale;
    v.clock.Start(0, std::fabs(pitch), Now());
    // Keeps the mix the output starts with, so Refresh sends only later differences.
    v.sent = Mix(service.Listener(), volumeScale);
    service.NoteStarted(*c);
    if (AudioOutput* out = service.output()) out->Start(v.id, v.clip, v.sent, pitch, looping);
}

void AudioSource::EndVoice(Voice& v) {
    if (!v.id) return;
    if (AudioService* service = World::current()->FindService<AudioService>())
        if (AudioOutput* out = service->output()) out->Stop(v.id);
    // Clears the id as well; zero marks a voice as unused, and Refresh drops one-shots by it.
    v = Voice{};
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip) return;
    if (paused_) UnPause();
    StartVoice(main_, clip, loop, 1);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled() || !oneShot) return;
    if (paused_) UnPause();
    oneShots_.emplace_back();
    StartVoice(oneShots_.back(), oneShot, false, volumeScale);
}

void AudioSource::Stop() {
    EndVoice(main_);
    for (Voice& v : oneShots_) EndVoice(v);
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    double now = Now();
    AudioService* service = World::current()->FindService<AudioService>();
    AudioOutput* out = service ? service->output() : nullptr;
    auto pause = [&](Voice& v) {
        if (!v.id) return;
        v.clock.Pause(now);
        if (out) out->Pause(v.id);
    };
    pause(main_);
    for (Voice& v : oneShots_) pause(v);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    double now = Now();
    AudioService* service = World::current()->FindService<AudioService>();
    AudioOutput* out = service ? service->output() : nullptr;
    auto resume = [&](Voice& v) {
        if (!v.id) return;
        // Restarts from the position already reached and at the old rate, so the sound goes on
        // where it was paused.
        v.clock.Start(v.clock.Position(now), v.clock.rate(), now);
        if (out) out->Resume(v.id);
    };
    resume(main_);
    for (Voice& v : oneShots_) resume(v);
}

bool AudioSource::isPlaying() const {
    double now = Now();
    if (IsSounding(main_, now)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) { return IsSounding(v, now); });
}

std::vector<AudioSource::Sounding> AudioSource::sounding() const {
    const double now = Now();
    std::vector<Sounding> out;
    if (IsSounding(main_, now)) out.push_back({main_.clip, main_.loop, main_.sent.volume, main_.sent.pan});
    for (const Voice& v : oneShots_)
        if (IsSounding(v, now)) out.push_back({v.clip, v.loop, v.sent.volume, v.sent.pan});
    return out;
}

float AudioSource::time() const {
    if (!main_.id) return 0;
    double len = main_.clip->lengthSeconds();
    double pos = main_.clock.Position(Now());
    // A 2.5 s loop at position 6 s reports 1 s. The len > 0 test keeps fmod from a zero divisor,
    // which gives NaN.
    if (main_.loop && len > 0) return static_cast<float>(std::fmod(pos, len));
    return static_cast<float>(std::min(pos, len));
}

void AudioSource::Refresh(const std::optional<AudioListener>& listener) {
    // IsSounding is false for a voice whose clock is not running, so going on here would end
    // paused voices.
    if (paused_) return;
    double now = Now();
    AudioOutput* out = Audio().output();
    auto refresh = [&](Voice& v) {
        if (!v.id) return;
        if (!IsSounding(v, now)) {
            EndVoice(v);
            return;
        }
        const AudioMix mix = Mix(listener, v.volumeScale);
        if (!(mix == v.sent)) {
            v.sent = mix;
            if (out) out->SetMix(v.id, mix);
        }
    };
    refresh(main_);
    for (Voice& v : oneShots_) refresh(v);
    // Removal waits until the loop is over, since erasing within it would invalidate its
    // iterators.
    std::erase_if(oneShots_, [](const Voice& v) { return !v.id; });
}

void AudioSource::OnEnable() {
    Audio().Add(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // Voices must end before the source leaves the service, as no Refresh would end them
    // afterwards.
    Stop();
    if (AudioService* service = World::current()->FindService<AudioService>()) service->Remove(this);
}

}  // namespace engine
