/*
 * Drives a conversation from the hero's distance and the panel's next button. Update measures the
 * distance, sets the glow, resets or opens the talk and names this character as the panel's
 * `currentNetEvent`. Activate moves `dialogIndex` on, and `done` tells Update to leave the panel
 * closed.
 */
#include "game/events/NetEvent.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/media/Material.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

using Managers::UIManager;

HALVEX_REGISTER(NetEvent, Managers::ContextEvent) {
    HALVEX_FIELDS(message, player, dialogIndex, distance, activeDistance, activateDistance, done, mr);
}

void NetEvent::Start() {
    player = Managers::GameManager::LevelHero();
    if (!player) engine::Debug::LogWarning(name() + ": NetEvent found no hero (GameManager.player)");
}

void NetEvent::Update() {
    if (!player) return;
    distance = engine::Vector3::Distance(transform()->position(), player->transform()->position());
    // Comes before the `done` check, so a character that has finished talking still glows and
    // fades.
    Glow();
    if (distance > activateDistance) {
        done = false;
        dialogIndex = 0;
    } else if (done) {
        return;
    }
    UIManager* ui = UIManager::instance.get();
    if (distance >= activeDistance || !ui) return;
    // Repeated on each frame of an unfinished talk within the radius, so the panel keeps showing
    // the line at `dialogIndex`.
    ui->currentNetEvent = this;
    Managers::Show(ui->natInformationUI.UI, true);
    ui->ToggleInGameUI(false);
    if (dialogIndex >= 0 && dialogIndex < static_cast<int>(message.size()))
        ui->natInformationUI.SetMessage(message[dialogIndex]);
}

void NetEvent::Glow() {
    std::shared_ptr<engine::Material> m = mr ? mr->material() : nullptr;
    if (!m) return;
    bool near = distance < activateDistance;
    float rate = near ? kGlowInRate : kGlowOutRate;
    // With a frame of 0.02 s the rise covers 0.8 * 0.02 = 0.016 of the way, so a glow of 0 becomes
    // 0.0208.
    m->SetFloat(kGlowProperty,
                engine::Mathf::Lerp(m->GetFloat(kGlowProperty), near ? kGlow : 0.0f, rate * engine::Time::deltaTime()));
}

void NetEvent::Activate() {
    UIManager* ui = UIManager::instance.get();
    // With three lines the presses give 1, 2 and 3; the third is past the end and closes the
    // panel.
    ++dialogIndex;
    if (dialogIndex >= 0 && dialogIndex < static_cast<int>(message.size())) {
        if (ui) ui->natInformationUI.SetMessage(message[dialogIndex]);
        return;
    }
    if (ui) ui->HideNetInformationUI();
    // Without this the next Update would open the panel again while the hero is still near.
    done = true;
}

}  // namespace Halvex::v1::Events
