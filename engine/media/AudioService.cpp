/*
 * Holds the joined sources, refreshes each of them once per PostUpdate, and tallies clip starts by
 * name and frame.
 */
#include "engine/media/AudioService.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

namespace engine {

void AudioService::Add(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioService::Remove(AudioSource* source) { std::erase(sources_, source); }

void AudioService::NoteStarted(const AudioClip& clip) {
    Started& s = started_[clip.name];
    const long long frame = world_.frameCount();
    // The count is zero only at a name's first start, so firstFrame is set once while lastFrame
    // moves with each start.
    if (s.count++ == 0) s.firstFrame = frame;
    s.lastFrame = frame;
}

void AudioService::PostUpdate(double) {
    for (AudioSource* s : sources_) s->Refresh();
}

}  // namespace engine
