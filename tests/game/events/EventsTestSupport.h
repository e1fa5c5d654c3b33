/*
 * Builds the level that event tests share, in two stages: the constructor wires hidden panels and
 * the camera while everything is dormant, and Start sets the level running. Between the two a test
 * can still add templates or more UI. Zone and Object create things in the running level, and
 * HeroAt followed by Steps lets them react.
 */
#pragma once
// The hero's fixture level with a follow camera and the HUD panels the level events use, plus
// helpers to place trigger zones and props once the level runs.
#include <string>

#include "engine/physics/Collider.h"
#include "game/cameras/CameraLook.h"
#include "tests/game/characters/HeroTestSupport.h"

namespace Halvex::v1::test {

class EventWorld {
public:
    EventWorld() {
        engine::GameObject* uiObject = h.ui->gameObject();
        // Makes a hidden panel, so a test can tell when an event shows it. With a text pointer
        // given, it also adds a Text to the same object and hands it back through that pointer.
        auto panel = [&](const char* name, engine::Text** text = nullptr) {
            engine::GameObject* g = h.world.NewObject(name, h.world.activeScene(), uiObject->transform());
            g->SetActive(false);
            if (text) *text = h.world.AddComponentDormant<engine::Text>(g);
            return engine::Ref<engine::GameObject>(g);
        };
        // Reused for several panels, so each value must be stored before the next call with &text
        // overwrites it.
        engine::Text* text = nullptr;
        h.ui->infoUI.UI = panel("Info", &text);
        h.ui->infoUI.infoText = text;
        h.ui->oneTimeTalkUI.UI = panel("OneTimeTalk", &text);
        h.ui->oneTimeTalkUI.messageText = text;
        h.ui->natInformationUI.UI = panel("NatInformation", &text);
        h.ui->natInformationUI.message = text;
        h.ui->gameUI.enterTagiRoomButton = panel("EnterTagi");
        h.ui->gameUI.exitTagiRoomButton = panel("ExitTagi");
        h.ui->gameUI.stickIcon = panel("StickIcon");
        h.ui->gameUI.putstickButton = panel("PutStick");
        h.ui->gameUI.gateDoorInfo = panel("GateDoorInfo");
        h.ui->gameUI.itemUI = panel("Item");
        h.ui->gameUI.girlUI = panel("Girl", &text);
        h.ui->gameUI.girlUI_Info = text;
        h.ui->gameUI.girlUI_Complete = panel("GirlComplete");
        h.ui->gameUI.girlEventReward = h.world.AddComponentDormant<engine::Text>(h.ui->gameUI.girlUI_Complete.get());
        h.ui->gameUI.challengeFailedUI = panel("ChallengeFailed");
        h.ui->fadeInFadeOutUI.UI = panel("Fade");

        // A child of the hero, so the camera's target moves along when HeroAt moves him.
        cameraTarget = h.world.NewObject("CameraTargetMain", h.world.activeScene(), h.heroObject->transform());
        engine::GameObject* rig = h.world.NewObject("CameraRig", h.world.activeScene());
        rig->transform()->SetPosition({0, 6, -8});
        look = h.world.AddComponentDormant<Cameras::CameraLook>(rig);
        look->target = cameraTarget->transform();
        look->smooth = 5;
        h.gm->camLook = look;
        h.pending.push_back(rig);
    }

    // Kept apart from the constructor because some additions, such as the chest's reward UI, are
    // made before the level starts.
    void Start() { h.Start(); }

    // A trigger box of `size` at `at`, live at once (call after Start).
    engine::GameObject* Zone(const std::string& name, engine::Vector3 at, engine::Vector3 size = {2, 2, 2}) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform()->SetPosition(at);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return g;
    }
    engine::GameObject* Object(const std::string& name, engine::Vector3 at = {}) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform()->SetPosition(at);
        return g;
    }
    // Puts the hero at (x, z) on the ground, as walking there would.
    void HeroAt(float x, float z) { h.heroObject->transform()->SetPosition({x, 1.1f, z}); }
    void Steps(int n) { h.Steps(n); }
    // False for an unset or destroyed panel as well as a hidden one, so a false result alone does
    // not prove that the panel exists.
    bool Shown(const engine::Ref<engine::GameObject>& w) const { return w && w->activeSelf(); }

    HeroWorld h;
    engine::GameObject* cameraTarget = nullptr;
    Cameras::CameraLook* look = nullptr;
};

}  // namespace Halvex::v1::test
