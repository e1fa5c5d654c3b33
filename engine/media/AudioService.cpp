#include "engine/media/AudioService.h"

#include <algorithm>

#include "engine/media/AudioSource.h"

namespace engine {

void AudioService::Add(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioService::Remove(AudioSource* source) { std::erase(sources_, source); }

void AudioService::PostUpdate(double) {
    for (AudioSource* s : sources_) s->Refresh();
}

}  // namespace engine
