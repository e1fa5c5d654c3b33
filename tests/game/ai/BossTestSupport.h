#pragma once
// The enemy fixture with what a boss fight touches: the level's main camera, the boss bar and
// intro panel of the HUD, and a sword-fighter template for minions and creeps. Bosses are built
// without animators or navigation agents, so the tests raise the clips' events themselves.
#include <string>

#include "engine/media/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ai/MeleeAI.h"
#include "tests/game/ai/AITestSupport.h"

namespace Halvex::v1::test {

class BossWorld : public EnemyWorld {
public:
    BossWorld() {
        engine::GameObject* lens = world.NewObject("Lens", world.activeScene());
        mainCam = world.AddComponentDormant<engine::Camera>(lens);
        gm->cam = mainCam;
        pending.push_back(lens);

        auto widget = [&](const char* name) {
            engine::GameObject* g = world.NewObject(name, world.activeScene(), ui->gameObject()->transform());
            g->SetActive(false);
            return g;
        };
        ui->gameUI.bossUI = widget("BossUI");
        engine::GameObject* bar = widget("BossBar");
        ui->gameUI.bossHealthbar = world.AddComponentDormant<engine::Image>(bar);
        ui->gameUI.bossIntroUI = widget("BossIntro");
        engine::GameObject* text = widget("BossIntroText");
        ui->gameUI.bossIntroText = world.AddComponentDormant<engine::Text>(text);

        minionTemplate = world.NewTemplate("Minion");
        minionTemplate->tag = "Enemy";
        world.AddComponentDormant(minionTemplate, engine::TypeOf<engine::CharacterController>());
        world.AddComponentDormant(minionTemplate, engine::TypeOf<engine::AudioSource>());
        minion = world.AddComponentDormant<AI::MeleeAI>(minionTemplate);
        minion->baseProperties.health = 100;
    }

    // A camera of its own, switched off.
    engine::Camera* Camera(const std::string& name) {
        engine::GameObject* g = world.NewObject(name, world.activeScene());
        auto* c = world.AddComponentDormant<engine::Camera>(g);
        c->SetEnabled(false);
        pending.push_back(g);
        return c;
    }

    engine::Transform* Point(const std::string& name, engine::Vector3 at) {
        engine::GameObject* g = world.NewObject(name, world.activeScene());
        g->transform()->SetPosition(at);
        pending.push_back(g);
        return g->transform();
    }

    // A trigger volume carrying a `T` (a boss trigger) at `at`.
    template <class T>
    T* Trigger(engine::Vector3 at, engine::Vector3 size = {4, 4, 4}) {
        engine::GameObject* volume = Box(world, "Trigger", at, size, true);
        pending.push_back(volume);
        return world.AddComponentDormant<T>(volume);
    }

    bool HudShown() const { return ui->gameUI.UI->activeSelf(); }

    engine::Camera* mainCam = nullptr;
    engine::GameObject* minionTemplate = nullptr;
    AI::MeleeAI* minion = nullptr;
};

}  // namespace Halvex::v1::test
