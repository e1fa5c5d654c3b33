#include "game/managers/GameManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/media/VideoPlayer.h"
#include "game/managers/DataManager.h"
#include "game/managers/PrefabManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Managers {

engine::Ref<GameManager> GameManager::instance;

HALVEX_REGISTER(GameManager, engine::Behaviour) {
    HALVEX_FIELDS(cinematicClip, cacheStoneOwl, player, camLook, cam, initialCoin, spawnedEnemies, cacheBlock,
                  cacheBoatEvent, currentWaveEvent, boss, crossBow, tagiEvent, exitTagiEvent, twoDoorEvent, arenaWave,
                  currentOneTimeTalkEvent, girlAI, girlEvent, uiManager, playerRespawnPoint, spawnCost, currentState,
                  currentPlayerCharacter, deadByTrap, PlayerSpawnPoint);
    HALVEX_METHODS(InitializeUI, SpawnPlayer);
}

// Looks the instance up anew on every call, so one null test by the caller covers both a missing
// manager and an empty player reference.
Characters::Player* GameManager::LevelHero() {
    GameManager* gm = instance.get();
    return gm ? gm->player.get() : nullptr;
}

// The assignment replaces whatever the reference held, so the manager that woke last is the one
// LevelHero asks.
void GameManager::Awake() { instance = this; }

void GameManager::Start() {
    InitializeUI();
    if (uiManager) Show(uiManager->gameUI.stickIcon, false);
    // The clip alone is not enough: without a video player nothing could report that it is
    // prepared, so the level takes the other branch and opens at once.
    if (cinematicClip && uiManager && uiManager->cinameticUI.videoPlayer) {
        // The UI manager's cinematic player covers the HUD while the clip plays and uncovers it
        // when the clip ends or is skipped; the loading screen stays until the clip is prepared.
        uiManager->PlayCinameticVideo(cinematicClip);
        // This coroutine hides the loading screen on the cinematic path; Start itself leaves it
        // up.
        StartCoroutine(HideLoadingWhenPrepared());
    } else if (uiManager) {
        Show(uiManager->loadingUI.UI, false);
    }
    // Sources the level made in its own start-up (the hero) follow the music setting too.
    if (DataManager* dm = DataManager::instance.get()) dm->ApplyMusic();
}

engine::Coroutine GameManager::HideLoadingWhenPrepared() {
    // The deadline is fixed once, before the wait: started at 12.0 with a limit of 5, the wait
    // gives up at 17.0.
    const double giveUpAt = engine::Time::timeAsDouble() + kCinematicPrepareLimit;
    co_await engine::WaitUntil([this, giveUpAt] {
        // The null tests come first so that isPrepared is not called through an empty reference,
        // and losing the UI manager or its player ends the wait early.
        return !uiManager || !uiManager->cinameticUI.videoPlayer || uiManager->cinameticUI.videoPlayer->isPrepared() ||
               engine::Time::timeAsDouble() >= giveUpAt;
    });
    // The wait also ends when the UI manager is gone, so the reference is tested again before its
    // panels are used.
    if (!uiManager) co_return;
    Show(uiManager->loadingUI.UI, false);
    // A clip that cannot be prepared (its error is in the debug log) must not hold the level
    // behind a black screen.
    if (uiManager->cinameticUI.videoPlayer && !uiManager->cinameticUI.videoPlayer->isPrepared()) {
        engine::Debug::LogWarning("The opening cinematic was not ready after " +
                                  std::to_string(static_cast<int>(kCinematicPrepareLimit)) +
                                  " s; the level starts without it");
        // Stopping also hides the cinematic panel, which would otherwise go on covering the level.
        uiManager->StopCinematicVideo();
    }
}

void GameManager::InitializeUI() {
    uiManager = UIManager::instance;
    if (!uiManager) return;
    uiManager->SwitchUImode(UIMode::InGame);
    // The hero may still be missing here; the UI manager then holds an empty reference and the
    // inputs that use it do nothing.
    uiManager->SetPlayer(player.get());
}

void GameManager::SpawnPlayer() {
    PrefabManager* prefabs = PrefabManager::instance.get();
    const PrefabManager::Prefab* hero = prefabs ? prefabs->GetPrefab("Player") : nullptr;
    // An entry can be found and still carry no object, so that is tested apart from the lookup; a
    // missing spawn point also leaves the level unchanged.
    if (!hero || !hero->Obj || !PlayerSpawnPoint) return;
    Instantiate(hero->Obj.get(), PlayerSpawnPoint->position(), PlayerSpawnPoint->rotation());
}

// Zero needs its own case because doubling it would give zero again. Successive calls set 200,
// 400, 800.
void GameManager::RaiseSpawnCost() { spawnCost = spawnCost == 0 ? kFirstSpawnCost : spawnCost * 2; }

}  // namespace Halvex::v1::Managers
