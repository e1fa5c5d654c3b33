#pragma once
// The manager of the running level: the meeting point of the level's hero, cameras, living
// enemies, boss and the level event next to the hero, and the respawn data recorded when the hero
// dies. It exists only while a level scene is loaded, which is how the rest of the game tells a
// level from the menus. It does nothing per frame.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/media/Camera.h"
#include "engine/media/VideoClip.h"
#include "game/characters/Player.h"
#include "game/managers/ContextEvent.h"

// The level's parts are named here, not included: the manager only holds references to them.
namespace Halvex::v1::AI {
class BossBaseAI;
class GirlAI;
HALVEX_DECLARE_TYPE(BossBaseAI)
HALVEX_DECLARE_TYPE(GirlAI)
}  // namespace Halvex::v1::AI
namespace Halvex::v1::Cameras {
class CameraLook;
HALVEX_DECLARE_TYPE(CameraLook)
}  // namespace Halvex::v1::Cameras
namespace Halvex::v1::Characters {
class StoneOwnl;
HALVEX_DECLARE_TYPE(StoneOwnl)
}  // namespace Halvex::v1::Characters
namespace Halvex::v1::Conbact {
class CrossBow;
HALVEX_DECLARE_TYPE(CrossBow)
}  // namespace Halvex::v1::Conbact
namespace Halvex::v1::Events {
class ArenaWave;
class BoatEvent;
class WaveEvent;
HALVEX_DECLARE_TYPE(ArenaWave)
HALVEX_DECLARE_TYPE(BoatEvent)
HALVEX_DECLARE_TYPE(WaveEvent)
}  // namespace Halvex::v1::Events

namespace Halvex::v1::Managers {

class UIManager;

class GameManager : public engine::Behaviour {
    HALVEX_TYPE(GameManager)
public:
    // Price of the first respawn in a level, coins; each further one doubles.
    static constexpr int kFirstSpawnCost = 200;
    // Seconds the loading screen waits for the opening cinematic to be prepared before the level
    // starts without it.
    static constexpr double kCinematicPrepareLimit = 5;

    static engine::Ref<GameManager> instance;

    // The running level's hero; nullptr outside a level or before the hero is placed.
    static Characters::Player* LevelHero();

    std::shared_ptr<engine::VideoClip> cinematicClip;  // none for levels without an opening cinematic
    engine::Ref<Characters::StoneOwnl> cacheStoneOwl;
    engine::Ref<Characters::Player> player;
    engine::Ref<Cameras::CameraLook> camLook;
    engine::Ref<engine::Camera> cam;
    int initialCoin = 0;
    std::vector<engine::Ref<engine::GameObject>> spawnedEnemies;  // stale entries are skipped
    engine::Ref<engine::GameObject> cacheBlock;
    engine::Ref<Events::BoatEvent> cacheBoatEvent;
    engine::Ref<Events::WaveEvent> currentWaveEvent;
    engine::Ref<AI::BossBaseAI> boss;
    engine::Ref<Conbact::CrossBow> crossBow;
    // The events offering a HUD button while the hero is at them (see ContextEvent).
    engine::Ref<ContextEvent> tagiEvent;
    engine::Ref<ContextEvent> exitTagiEvent;
    engine::Ref<ContextEvent> twoDoorEvent;
    engine::Ref<Events::ArenaWave> arenaWave;
    engine::Ref<ContextEvent> currentOneTimeTalkEvent;
    engine::Ref<AI::GirlAI> girlAI;
    engine::Ref<ContextEvent> girlEvent;
    engine::Vector3 playerRespawnPoint;
    int spawnCost = 0;  // price of the next respawn; 0 before the first death
    // The hero's live stats at death: the hero's own record, given back on respawn.
    std::shared_ptr<Characters::Player::CharacterProperties> currentState =
        std::make_shared<Characters::Player::CharacterProperties>();
    engine::Ref<Characters::Character> currentPlayerCharacter;
    bool deadByTrap = false;  // a trap set playerRespawnPoint; a death hand-off keeps it
    engine::Ref<engine::Transform> PlayerSpawnPoint;

    // Connects the UI manager to this level: HUD mode and the hero.
    void InitializeUI();
    // Places a copy of the "Player" template at PlayerSpawnPoint.
    void SpawnPlayer();
    // Raises the respawn price for a new death: 200, then double the last.
    void RaiseSpawnCost();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Coroutine HideLoadingWhenPrepared();

    engine::Ref<UIManager> uiManager;
};

}  // namespace Halvex::v1::Managers
