// One frame of a level holding only the hero on flat ground and the HUD it refreshes every
// physics step: input, the running state's move and turn, the bars and counters, mana.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace {

using namespace Halvex::v1;

template <class T>
T* Add(engine::World& w, engine::GameObject* g) {
    // The cast is unchecked: it relies on the world returning a component of exactly the type
    // asked for. The component stays dormant until its root is woken.
    return static_cast<T*>(w.AddComponentDormant(g, engine::TypeOf<T>()));
}

void HeroFrame(benchmark::State& state, bool running) {
    engine::World world;
    // Input is global and outlives the world, so without this the axis set by an earlier running
    // benchmark could carry over into an idle one.
    engine::Input::Reset();
    std::vector<engine::GameObject*> roots;
    engine::GameObject* ground = world.NewObject("Ground", world.activeScene());
    ground->transform()->SetPosition({0, -0.5f, 0});
    // Centred at -0.5 and 1 thick, the box has its top face at y = 0.
    Add<engine::BoxCollider>(world, ground)->size = {1000, 1, 1000};
    roots.push_back(ground);

    engine::GameObject* uiObject = world.NewObject("UI", world.activeScene());
    auto* ui = Add<Managers::UIManager>(world, uiObject);
    // The widgets are made as children of the UI object, so only that object is listed in roots.
    auto image = [&](const char* name) {
        engine::GameObject* g = world.NewObject(name, world.activeScene(), uiObject->transform());
        return engine::Ref<engine::Image>(Add<engine::Image>(world, g));
    };
    auto text = [&](const char* name) {
        engine::GameObject* g = world.NewObject(name, world.activeScene(), uiObject->transform());
        return engine::Ref<engine::Text>(Add<engine::Text>(world, g));
    };
    ui->gameUI.healthBar = image("Health");
    ui->gameUI.manaBar = image("Mana");
    ui->gameUI.expBar = image("Exp");
    ui->gameUI.levelAmmount = text("Level");
    ui->gameUI.coinAmmount = text("Coins");
    ui->gameUI.manaPortionAmmount = text("ManaPotions");
    ui->gameUI.healthPortionAmmount = text("HealthPotions");
    roots.push_back(uiObject);

    engine::GameObject* gmObject = world.NewObject("GameManager", world.activeScene());
    auto* gm = Add<Managers::GameManager>(world, gmObject);
    roots.push_back(gmObject);

    engine::GameObject* heroObject = world.NewObject("Hero", world.activeScene());
    heroObject->transform()->SetPosition({0, 1.1f, 0});
    Add<engine::CharacterController>(world, heroObject);
    auto* hero = Add<Characters::Player>(world, heroObject);
    // A reference into the hero's own properties, so the values below are in place before he
    // wakes.
    Characters::Player::CharacterProperties& p = *hero->cProps;
    p.runSpeed = 6.5f;
    p.lookSpeed = 40;
    p.maxHealth = p.maxMana = 1000;
    p.nextExp = 10;
    p.level = 1;
    gm->player = hero;
    roots.push_back(heroObject);
    // Waking comes last, once the HUD widgets and the manager's hero are linked, so those links
    // are already there when the components start.
    for (engine::GameObject* g : roots) world.Awaken(g);
    world.Step();
    // Set once, after the first step, and left alone for the whole measurement; the idle run
    // differs only in skipping this line.
    if (running) engine::Input::SetAxis("Horizontal", 0.7f);
    for (auto _ : state) world.Step();
    benchmark::DoNotOptimize(hero->cProps->mana);
}

void BM_HeroFrameIdle(benchmark::State& state) { HeroFrame(state, false); }
void BM_HeroFrameRunning(benchmark::State& state) { HeroFrame(state, true); }
BENCHMARK(BM_HeroFrameIdle);
BENCHMARK(BM_HeroFrameRunning);

}  // namespace
