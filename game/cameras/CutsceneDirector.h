#pragma once
// Plays an authored cut-scene when it is enabled: its own camera flies through the `shots`
// (position and Euler angles at a time, interpolated in between), `captions` appear in the boss
// intro panel at their times (an empty text hides the panel) and `music` plays once. After
// `duration` seconds it gives the view back: its camera off, the level's main camera on, the
// HUD shown, the panel hidden, and the director disabled until it is enabled again.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"

namespace Halvex::v1::Cameras {

class CutsceneDirector : public engine::Behaviour {
    HALVEX_TYPE(CutsceneDirector)
public:
    struct Shot {
        HALVEX_RECORD(Shot)
        float time = 0;  // seconds from the start
        engine::Vector3 position;
        engine::Vector3 eulerAngles;
    };
    struct Caption {
        HALVEX_RECORD(Caption)
        float time = 0;  // seconds from the start
        std::string text;
    };

    engine::Ref<engine::Camera> shotCamera;
    std::vector<Shot> shots;        // in increasing time
    std::vector<Caption> captions;  // in increasing time
    std::shared_ptr<engine::AudioClip> music;
    engine::Ref<engine::AudioSource> audioSource;
    float duration = 0;  // seconds

    bool Playing() const { return playing; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Apply(float t);
    void Finish();

    double startTime = 0;
    int nextCaption = 0;
    bool playing = false;
};

}  // namespace Halvex::v1::Cameras
