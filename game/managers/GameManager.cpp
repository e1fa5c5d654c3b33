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
    t.Field("cinematicClip", &GameManager::cinematicClip);
    t.Field("cacheStoneOwl", &GameManager::cacheStoneOwl);
    t.Field("player", &GameManager::player);
    t.Field("camLook", &GameManager::camLook);
    t.Field("cam", &GameManager::cam);
    t.Field("initialCoin", &GameManager::initialCoin);
    t.Field("spawnedEnemies", &GameManager::spawnedEnemies);
    t.Field("cacheBlock", &GameManager::cacheBlock);
    t.Field("cacheBoatEvent", &GameManager::cacheBoatEvent);
    t.Field("currentWaveEvent", &GameManager::currentWaveEvent);
    t.Field("boss", &GameManager::boss);
    t.Field("crossBow", &GameManager::crossBow);
    t.Field("tagiEvent", &GameManager::tagiEvent);
    t.Field("exitTagiEvent", &GameManager::exitTagiEvent);
    t.Field("twoDoorEvent", &GameManager::twoDoorEvent);
    t.Field("arenaWave", &GameManager::arenaWave);
    t.Field("currentOneTimeTalkEvent", &GameManager::currentOneTimeTalkEvent);
    t.Field("girlAI", &GameManager::girlAI);
    t.Field("girlEvent", &GameManager::girlEvent);
    t.Field("uiManager", &GameManager::uiManager);
    t.Field("playerRespawnPoint", &GameManager::playerRespawnPoint);
    t.Field("spawnCost", &GameManager::spawnCost);
    t.Field("currentState", &GameManager::currentState);
    t.Field("currentPlayerCharacter", &GameManager::currentPlayerCharacter);
    t.Field("deadByTrap", &GameManager::deadByTrap);
    t.Field("PlayerSpawnPoint", &GameManager::PlayerSpawnPoint);
    t.Method("InitializeUI", &GameManager::InitializeUI);
    t.Method("SpawnPlayer", &GameManager::SpawnPlayer);
}

Characters::Player* GameManager::LevelHero() {
    GameManager* gm = instance.get();
    return gm ? gm->player.get() : nullptr;
}

void GameManager::Awake() { instance = this; }

void GameManager::Start() {
    InitializeUI();
    if (uiManager) Show(uiManager->gameUI.stickIcon, false);
    if (cinematicClip && uiManager && uiManager->cinameticUI.videoPlayer) {
        // The UI manager's cinematic player covers the HUD while the clip plays and uncovers it
        // when the clip ends or is skipped; the loading screen stays until the clip is prepared.
        uiManager->PlayCinameticVideo(cinematicClip);
        StartCoroutine(HideLoadingWhenPrepared());
    } else if (uiManager) {
        Show(uiManager->loadingUI.UI, false);
    }
    // Sources the level made in its own start-up (the hero) follow the music setting too.
    if (DataManager* dm = DataManager::instance.get()) dm->ApplyMusic();
}

engine::Coroutine GameManager::HideLoadingWhenPrepared() {
    const double giveUpAt = engine::Time::timeAsDouble() + kCinematicPrepareLimit;
    co_await engine::WaitUntil([this, giveUpAt] {
        return !uiManager || !uiManager->cinameticUI.videoPlayer || uiManager->cinameticUI.videoPlayer->isPrepared() ||
               engine::Time::timeAsDouble() >= giveUpAt;
    });
    if (!uiManager) co_return;
    Show(uiManager->loadingUI.UI, false);
    // A clip that cannot be prepared (its error is in the debug log) must not hold the level
    // behind a black screen.
    if (uiManager->cinameticUI.videoPlayer && !uiManager->cinameticUI.videoPlayer->isPrepared()) {
        engine::Debug::LogWarning("The opening cinematic was not ready after " +
                                  std::to_string(static_cast<int>(kCinematicPrepareLimit)) +
                                  " s; the level starts without it");
        uiManager->StopCinematicVideo();
    }
}

void GameManager::InitializeUI() {
    uiManager = UIManager::instance;
    if (!uiManager) return;
    uiManager->SwitchUImode(UIMode::InGame);
    uiManager->SetPlayer(player.get());
}

void GameManager::SpawnPlayer() {
    PrefabManager* prefabs = PrefabManager::instance.get();
    const PrefabManager::Prefab* hero = prefabs ? prefabs->GetPrefab("Player") : nullptr;
    if (!hero || !hero->Obj || !PlayerSpawnPoint) return;
    Instantiate(hero->Obj.get(), PlayerSpawnPoint->position(), PlayerSpawnPoint->rotation());
}

void GameManager::RaiseSpawnCost() { spawnCost = spawnCost == 0 ? kFirstSpawnCost : spawnCost * 2; }

}  // namespace Halvex::v1::Managers
