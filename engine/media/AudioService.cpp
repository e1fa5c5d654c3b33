/*
 * Tracks the enabled sources and gives them what they share: the listener, the choice of take and
 * a tally of starts. PostUpdate fetches the listener once and hands it to the Refresh of every
 * source. sources_ holds raw pointers, so a source has to be removed before it is destroyed.
 */
#include "engine/media/AudioService.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"

namespace engine {

void AudioService::Add(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioService::Remove(AudioSource* source) { std::erase(sources_, source); }

void AudioService::NoteStarted(const AudioClip& clip) {
    Started& s = started_[clip.name];
    const long long frame = world_.frameCount();
    if (s.count++ == 0) s.firstFrame = frame;
    s.lastFrame = frame;
}

std::optional<AudioListener> AudioService::Listener() const {
    const Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    return AudioListener{cam->transform()->position(), cam->transform()->right()};
}

std::shared_ptr<AudioClip> AudioService::PickTake(const std::shared_ptr<AudioClip>& clip) {
    const size_t count = clip->takes.size() + 1;
    if (count == 1) return clip;
    takeSeed_ = takeSeed_ * 1664525u + 1013904223u;
    auto [it, fresh] = lastTake_.try_emplace(clip->name, count);
    // One of the takes other than the last one (any of them for the first start).
    const size_t choices = fresh ? count : count - 1;
    size_t take = (takeSeed_ >> 8) % choices;
    // Closes the gap left by the last take: with three takes and take 1 played last, the draw is 0
    // or 1, and 1 becomes 2.
    if (!fresh && take >= it->second) ++take;
    it->second = take;
    return take == 0 ? clip : clip->takes[take - 1];
}

void AudioService::PostUpdate(double) {
    const std::optional<AudioListener> listener = Listener();
    for (AudioSource* s : sources_) s->Refresh(listener);
}

}  // namespace engine
