/*
 * Enabling the component plays a timed cut-scene: OnEnable resets the clock and caption index,
 * Update passes the elapsed time to Apply, and Finish returns the view to the level camera and
 * disables the component. Apply blends the camera between neighbouring shots and shows captions as
 * they fall due. Both lists must be sorted by time.
 */
#include "game/cameras/CutsceneDirector.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Cameras {

using Managers::GameManager;
using Managers::UIManager;

HALVEX_REGISTER_RECORD(CutsceneDirector::Shot, "CutsceneDirector.Shot") { HALVEX_FIELDS(time, position, eulerAngles); }

HALVEX_REGISTER_RECORD(CutsceneDirector::Caption, "CutsceneDirector.Caption") { HALVEX_FIELDS(time, text); }

HALVEX_REGISTER(CutsceneDirector, engine::Behaviour) {
    HALVEX_FIELDS(shotCamera, shots, captions, music, audioSource, duration, playing);
}

void CutsceneDirector::OnEnable() {
    startTime = engine::Time::time();
    nextCaption = 0;
    playing = true;
    if (shotCamera) shotCamera->SetEnabled(true);
    if (audioSource && music) audioSource->PlayOneShot(music);
    // Places the camera and shows captions due at 0 at once, without waiting for the first Update.
    Apply(0);
}

void CutsceneDirector::Update() {
    if (!playing) return;
    const float t = static_cast<float>(engine::Time::time() - startTime);
    // Tested before Apply, so a caption timed at a positive duration or later isn't reached.
    if (t >= duration) {
        Finish();
        return;
    }
    Apply(t);
}

void CutsceneDirector::Apply(float t) {
    if (shotCamera && !shots.empty()) {
        size_t i = 0;
        while (i + 1 < shots.size() && shots[i + 1].time <= t) ++i;
        const Shot& a = shots[i];
        const Shot& b = i + 1 < shots.size() ? shots[i + 1] : a;
        // With shots at 2 s and 6 s, t = 3 gives k = 0.25. On the last shot b equals a, the span
        // is 0 and the camera holds still.
        const float span = b.time - a.time;
        const float k = span > 0 ? (t - a.time) / span : 0;
        engine::Transform* cam = shotCamera->transform();
        cam->SetPosition(engine::Vector3::Lerp(a.position, b.position, k));
        cam->SetRotation(engine::Quaternion::Slerp(engine::Quaternion::Euler(a.eulerAngles),
                                                   engine::Quaternion::Euler(b.eulerAngles), k));
    }
    UIManager* ui = UIManager::instance.get();
    // The index only moves forward, so a caption is handled once per run. After a long frame
    // several may be due, and the last one stays visible; an empty text hides the panel.
    while (nextCaption < static_cast<int>(captions.size()) && captions[static_cast<size_t>(nextCaption)].time <= t) {
        const std::string& text = captions[static_cast<size_t>(nextCaption)].text;
        if (ui) {
            Managers::SetText(ui->gameUI.bossIntroText, text);
            Managers::Show(ui->gameUI.bossIntroUI, !text.empty());
        }
        ++nextCaption;
    }
}

void CutsceneDirector::Finish() {
    playing = false;
    if (shotCamera) shotCamera->SetEnabled(false);
    if (GameManager* gm = GameManager::instance.get())
        if (gm->cam) gm->cam->SetEnabled(true);
    if (UIManager* ui = UIManager::instance.get()) {
        Managers::Show(ui->gameUI.bossIntroUI, false);
        ui->ToggleInGameUI(true);
    }
    // Switching itself off lets the next enabling run OnEnable and replay the scene from the
    // start.
    SetEnabled(false);
}

}  // namespace Halvex::v1::Cameras
