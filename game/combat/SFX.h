#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

namespace Halvex::v1::Conbact {

// A one-shot sound object: it files itself under the scene's "SoundCaches", plays its clip once
// and destroys itself after `duration` seconds.
class SFX : public engine::Behaviour {
    HALVEX_TYPE(SFX)
public:
    std::shared_ptr<engine::AudioClip> clip;
    float duration = 0;  // seconds

    void DisalbeAfterTime();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Transform> soundCaches;
};

}  // namespace Halvex::v1::Conbact
