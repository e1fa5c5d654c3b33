#include "game/economy/LuckySpin.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UIService.h"
#include "game/economy/LuckySpinManager.h"
#include "game/economy/Token.h"
#include "game/managers/DataManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Utilities {

HALVEX_REGISTER(LuckySpin, engine::Behaviour) {
    HALVEX_FIELDS(angel, vel, speed, maxAngel, token, audioSource, soundThreadhold, maxSoundTH);
    HALVEX_METHODS(Spin);
}

void LuckySpin::Spin() {
    LuckySpinManager* spin = LuckySpinManager::instance.get();
    if (!spin || !spin->hasToken || spin->spinning) return;
    spin->spinning = true;
    speed = static_cast<float>(engine::Random::Range(120, 220));
    if (token) Managers::SetState(token->ani, 2);
    spin->luckySpinItem = nullptr;
}

void LuckySpin::Start() {
    if (maxAngel <= 2)
        engine::Debug::LogError(transform()->Path() + ": LuckySpin.maxAngel is " + std::to_string(maxAngel) +
                                "; it must be more than 2, or every spin ends at once");
}

void LuckySpin::Update() {
    // A press on a widget drawn over the wheel (the prize popup) is not a drag of the wheel.
    if (engine::Input::GetMouseButtonDown(0)) {
        engine::Vector3 pointer = engine::Input::mousePosition();
        engine::Camera* cam = engine::Camera::main();
        engine::RaycastHit hit;
        dragging = cam && !engine::World::current()->GetService<engine::UIService>().Raycast({pointer.x, pointer.y}) &&
                   engine::Physics::Raycast(cam->ScreenPointToRay(pointer), engine::Mathf::Infinity,
                                            engine::Physics::kDefaultRaycastLayers, hit) &&
                   hit.collider && hit.collider->gameObject() == gameObject();
    }
    if (!engine::Input::GetMouseButton(0)) dragging = false;
    if (dragging) Spin();
}

void LuckySpin::FixedUpdate() {
    LuckySpinManager* spin = LuckySpinManager::instance.get();
    if (!spin) return;
    if (spin->spinning) {
        angel = engine::Mathf::SmoothDamp(angel, maxAngel, vel, kSmoothSeconds, engine::Mathf::Infinity,
                                          engine::Time::deltaTime());
        engine::Vector3 e = transform()->eulerAngles();
        transform()->SetEulerAngles({e.x, e.y, angel * speed});
        if (audioSource) audioSource->SetEnabled(true);
    }
    if (audioSource) audioSource->pitch = vel * 0.3f;
    // Only a running spin ends: a wheel at rest (angel 0) with a too small maxAngel would otherwise
    // "end" every step, taking the token out of the slot and saving each time.
    if (spin->spinning && static_cast<int>(angel) >= maxAngel - 2) EndSpin();
}

void LuckySpin::EndSpin() {
    LuckySpinManager* spin = LuckySpinManager::instance.get();
    spin->spinning = false;
    if (token) token->ReturnToRest();
    angel = 0;
    if (audioSource) audioSource->SetEnabled(false);
    if (LuckySpinItem* prize = spin->luckySpinItem.get()) {
        spin->collectedType = prize->itemType;
        spin->rewardAmount = LuckySpinItem::RewardAmount(prize->itemType);
        if (Managers::UIManager* ui = Managers::UIManager::instance.get()) ui->ShowReward();
    } else {
        // A wheel whose layout let no segment reach the pointer has no prize to give; a prize
        // still waiting in the popup stays as it is.
        engine::Debug::Log("The wheel stopped with no segment at the pointer: no prize");
    }
    if (Managers::DataManager* dm = Managers::DataManager::instance.get()) dm->SaveData(false);
}

}  // namespace Halvex::v1::Utilities
