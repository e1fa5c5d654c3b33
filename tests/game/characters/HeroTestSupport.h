/*
 * Builds the hero's test level without waking anything, then lets a test drive it frame by frame.
 * The constructor wires objects and components while they are dormant and lists the root objects
 * in pending; a test may still change fields or add its own roots there. Start wakes that list in
 * order and runs one frame, after which Steps and StepsUntil advance the world. The frame numbers
 * checked by the tests rest on the stats from HeroData and on the fixed step.
 */
#pragma once
// A small level built in code for the hero's tests: ground, the data manager with the saved
// stats, the logger, a UI manager with the HUD widgets the hero touches, the level manager and
// the hero with a sword volume, stepped at 1/60 s.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/characters/Player.h"
#include "game/combat/DamageZone.h"
#include "game/managers/DataManager.h"
#include "game/managers/GameManager.h"
#include "game/managers/PrefabManager.h"
#include "game/managers/QKLogger.h"
#include "game/managers/UIManager.h"
#include "tests/game/managers/ManagersTestSupport.h"

namespace Halvex::v1::test {

using Characters::Character;
using Characters::Player;
using Conbact::DamageZone;
using Managers::DataManager;
using Managers::GameManager;
using Managers::UIManager;
using State = Player::State;

// Saved stats of the fixture: swings of 0.5 s hitting at 0.25 s, 1000 health and mana.
inline std::shared_ptr<DataManager::Data> HeroData() {
    auto d = std::make_shared<DataManager::Data>();
    Player::CharacterProperties& p = *d->playerProperties;
    p.runSpeed = 6;
    p.lookSpeed = 10;
    // At 1/60 s a step, 0.5 s is 30 steps and 0.25 s is 15; the swing tests count on both, so a
    // change here moves their expected frames.
    p.attackExitTime = 0.5f;
    p.doDamageTime = 0.25f;
    p.level = 1;
    p.nextExp = 10;
    p.manaPortionAmount = 3;
    p.healthPortionAmount = 3;
    p.maxHealth = 1000;
    p.maxMana = 1000;
    p.baseDamage = 10;
    p.coin = 2300;
    d->spell1StyleIndex = d->spell2StyleIndex = d->spell3StyleIndex = 1;
    return d;
}

inline engine::GameObject* Box(engine::World& w, const std::string& name, engine::Vector3 at, engine::Vector3 size,
                               bool trigger = false) {
    engine::GameObject* g = w.NewObject(name, w.activeScene());
    g->transform()->SetPosition(at);
    auto* box = w.AddComponentDormant<engine::BoxCollider>(g);
    box->size = size;
    box->isTrigger = trigger;
    return g;
}

class HeroWorld {
public:
    explicit HeroWorld(std::shared_ptr<DataManager::Data> data = HeroData()) {
        // The axes are shared by the whole process. Some tests leave one pushed, so without this
        // reset the next hero would start out running.
        engine::Input::Reset();
        engine::Debug::Clear();
        Make(data);
    }

private:
    void Make(const std::shared_ptr<DataManager::Data>& data) {
        engine::GameObject* logObject = world.NewObject("Log", world.activeScene());
        world.AddComponentDormant(logObject, engine::TypeOf<engine::Text>());
        logger = world.AddComponentDormant<Managers::QKLogger>(logObject);
        engine::GameObject* dmObject = world.NewObject("DataManager", world.activeScene());
        dm = world.AddComponentDormant<DataManager>(dmObject);
        dm->dataFileName = "save";
        dm->currentVersion = "1.0";
        dm->checkUpgradeURL = "http://127.0.0.1:9/";  // refused: the level stays loaded
        // The manager gets the same data that the save file below is written from, so memory and
        // disk start out equal.
        dm->data = data;
        // The level starts with a save file, as after the start-up scene: a data manager that
        // had to create one would take the not yet started hero's stats as the saved ones.
        Managers::test::WriteSave(dir.File("save.QK"), *data);

        engine::GameObject* uiObject = world.NewObject("UI", world.activeScene());
        ui = world.AddComponentDormant<UIManager>(uiObject);
        auto widget = [&](const char* name) {
            engine::GameObject* g = world.NewObject(name, world.activeScene(), uiObject->transform());
            return engine::Ref<engine::GameObject>(g);
        };
        ui->gameUI.UI = widget("HUD");
        ui->gameUI.manaWarning = widget("ManaWarning");
        // Hidden at first, so that a test seeing it active knows the hero raised it.
        ui->gameUI.manaWarning->SetActive(false);
        ui->gameUI.pullButton = widget("Pull");
        ui->gameUI.releaseBlockButton = widget("Release");
        ui->gameUI.pullCrossBowButton = widget("CrossBow");
        ui->gameUI.releaseCrossBowButton = widget("LetGo");
        ui->loseUI.UI = widget("Lose");
        ui->loseUI.UI->SetActive(false);
        engine::GameObject* total = widget("TotalCoin");
        ui->respawnUI.totalCoin = world.AddComponentDormant<engine::Text>(total);
        engine::GameObject* cost = widget("CoinCost");
        ui->respawnUI.coinCost = world.AddComponentDormant<engine::Text>(cost);

        ground = Box(world, "Ground", {0, -0.5f, 0}, {200, 1, 200});

        engine::GameObject* pmObject = world.NewObject("Prefabs", world.activeScene());
        prefabs = world.AddComponentDormant<Managers::PrefabManager>(pmObject);

        engine::GameObject* gmObject = world.NewObject("GameManager", world.activeScene());
        gm = world.AddComponentDormant<GameManager>(gmObject);

        heroObject = world.NewObject("Hero", world.activeScene());
        heroObject->tag = "Player";
        heroObject->transform()->SetPosition({0, 1.1f, 0});
        world.AddComponentDormant(heroObject, engine::TypeOf<engine::CharacterController>());
        hero = world.AddComponentDormant<Player>(heroObject);
        hero->hasBloodSplash = true;
        hero->spell1ManaCost = 100;
        hero->spell2ManaCost = 150;
        hero->spell3ManaCost = 200;
        // Reaches from z 0.25 to 1.75 ahead of the hero, and the dummy stands from z 1 to 2, so an
        // unturned hero's swing overlaps it.
        engine::GameObject* sword = Box(world, "Sword", {0, 1.1f, 1}, {1, 1, 1.5f}, true);
        // The position above is in world space; passing true keeps it through the parenting, which
        // leaves the sword one unit ahead of the hero.
        sword->transform()->SetParent(heroObject->transform(), true);
        auto* body = world.AddComponentDormant<engine::Rigidbody>(sword);
        body->isKinematic = true;
        hero->dz = world.AddComponentDormant<DamageZone>(sword);
        hero->dz->receiverTag = "Enemy";
        hero->dz->owner = hero;
        sword->SetActive(false);
        slashA = world.NewObject("SlashA", world.activeScene(), heroObject->transform());
        slashB = world.NewObject("SlashB", world.activeScene(), heroObject->transform());
        slashA->SetActive(false);
        slashB->SetActive(false);
        hero->swordslashA = slashA;
        hero->swordslashB = slashB;
        // Spells start from the hero's own position, which the slash test relies on when it
        // measures the flight from z 0.
        hero->spellOffset = heroObject->transform();
        hero->bodyOffset = heroObject->transform();
        gm->player = hero;

        dummyObject = Box(world, "Dummy", {0, 1, 1.5f}, {1, 2, 1});
        dummyObject->tag = "Enemy";
        dummy = world.AddComponentDormant<Character>(dummyObject);
        dummy->baseProperties.health = 100;
        // Off by default, so a test that needs something to hit has to switch it on before Start.
        dummyObject->SetActive(false);
        // This is the wake order: the managers come before the hero. Sword and trails are not
        // listed because they sit under the hero.
        pending = {logObject, dmObject, uiObject, ground, pmObject, gmObject, heroObject, dummyObject};
    }

public:
    // Wakes everything and runs the first frame (every Start).
    void Start() {
        // The list is not cleared afterwards, so call Start once per world.
        for (engine::GameObject* g : pending) world.Awaken(g);
        world.Step();
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
    // Steps until `state` is reached; returns the frames taken, or -1 after `limit`.
    int StepsUntil(State s, int limit = 300) {
        // The state is looked at after a step, so the result is at least 1 even if the hero is
        // already in that state at the call.
        for (int i = 1; i <= limit; ++i) {
            world.Step();
            if (hero->state == s) return i;
        }
        return -1;
    }
    // The hero's working stats, separate from the copy in dm->data; a change made here is not yet
    // a saved one.
    Player::CharacterProperties& props() { return *hero->cProps; }
    const std::vector<std::string>& Lines() const { return logger->lines(); }

    // Declared before world and so destroyed after it: the save folder is still there while the
    // world is torn down.
    Managers::test::TempDataDir dir;
    engine::World world;
    // These pointers own nothing; the world made the objects, and none may be used after it is
    // gone.
    DataManager* dm = nullptr;
    Managers::QKLogger* logger = nullptr;
    UIManager* ui = nullptr;
    Managers::PrefabManager* prefabs = nullptr;
    GameManager* gm = nullptr;
    engine::GameObject* ground = nullptr;
    engine::GameObject* heroObject = nullptr;
    Player* hero = nullptr;
    engine::GameObject* slashA = nullptr;
    engine::GameObject* slashB = nullptr;
    engine::GameObject* dummyObject = nullptr;
    Character* dummy = nullptr;
    std::vector<engine::GameObject*> pending;
};

}  // namespace Halvex::v1::test
