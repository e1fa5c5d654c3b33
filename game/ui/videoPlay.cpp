/*
 * Runs a clip from preparation to its end. Start launches the coroutine, asks the player to
 * prepare and switches the UI mode; PlayVideo then starts picture and sound together, and the
 * player's end event leads to EndReached, which restores the in-game mode.
 */
#include "game/ui/videoPlay.h"

#include "game/managers/UIManager.h"

namespace Halvex::v1::UI {

HALVEX_REGISTER(videoPlay, engine::Behaviour) { HALVEX_FIELDS(rawImage, videoPlayer, audioSource); }

void videoPlay::Start() {
    StartCoroutine(PlayVideo());
    if (videoPlayer) videoPlayer->Prepare();
    if (Managers::UIManager* ui = Managers::UIManager::instance.get()) ui->SwitchUImode(Managers::UIMode::VideoPlay);
    if (videoPlayer) videoPlayer->loopPointReached.Add(this, [this](engine::VideoPlayer*) { EndReached(); });
}

engine::Coroutine videoPlay::PlayVideo() {
    // The wait is a fixed time, not a poll: a clip ready after 0.2 s still starts after the full
    // second.
    if (videoPlayer && !videoPlayer->isPrepared()) co_await engine::WaitForSeconds(kPrepareWait);
    if (rawImage) {
        rawImage->color = engine::Color(1, 1, 1, 1);
        if (videoPlayer) rawImage->texture = videoPlayer->targetTexture;
    }
    if (videoPlayer) videoPlayer->Play();
    if (audioSource) audioSource->Play();
}

void videoPlay::EndReached() {
    if (Managers::UIManager* ui = Managers::UIManager::instance.get()) ui->SwitchUImode(Managers::UIMode::InGame);
    gameObject()->SetActive(false);
}

}  // namespace Halvex::v1::UI
