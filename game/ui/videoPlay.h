#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/RawImage.h"

namespace Halvex::v1::UI {

// A level's intro video: prepared and played into `rawImage` when the object starts (the HUD
// hidden meanwhile); at the clip's end the HUD comes back and the object hides itself. A clip
// not prepared at once gets one second, then plays prepared or not.
class videoPlay : public engine::Behaviour {
    HALVEX_TYPE(videoPlay)
public:
    static constexpr float kPrepareWait = 1.0f;  // seconds

    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::AudioSource> audioSource;

protected:
    void Start() override;

private:
    engine::Coroutine PlayVideo();
    void EndReached();
};

}  // namespace Halvex::v1::UI
