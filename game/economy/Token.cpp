/*
 * Drags the token with the pointer and arms the wheel when it is dropped in the slot. While the
 * button is held, Update moves the token and notes in `hasTokenReceiver` whether the pointer is
 * over the slot; the release acts on that note and sets the spin manager's `hasToken`, which Glow
 * reads.
 */
#include "game/economy/Token.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/economy/LuckySpinManager.h"
#include "game/managers/DataManager.h"
#include "game/managers/UIManager.h"

using Halvex::v1::Managers::DataManager;
using Halvex::v1::Managers::UIManager;
using Halvex::v1::Utilities::LuckySpinManager;

HALVEX_REGISTER(Token, engine::Behaviour) {
    HALVEX_FIELDS(layer, hasTokenReceiver, defaultPos, receiverPos, defaultRot, dragRot, ani, mr);
}

// The place the token has in the scene becomes its rest position.
void Token::Start() { defaultPos = transform()->position(); }

void Token::Glow() {
    if (mr.empty() || !mr[0]) return;
    std::shared_ptr<engine::Material> first = mr[0]->material();
    if (!first) return;
    bool armed = LuckySpinManager::instance && LuckySpinManager::instance->hasToken;
    float dt = engine::Time::deltaTime();
    // Moves a share of the remaining way each frame: armed, from 0 with a frame of 0.02 s, it
    // reaches 1.3 * 0.026, about 0.034.
    float value = engine::Mathf::Lerp(first->GetFloat(kGlowProperty), armed ? 1.3f : 0.0f, (armed ? 1.3f : 2.0f) * dt);
    first->SetFloat(kGlowProperty, value);
    if (mr.size() > 1 && mr[1])
        if (std::shared_ptr<engine::Material> second = mr[1]->material()) second->SetFloat(kGlowProperty, value);
}

void Token::Update() {
    // Runs before the early returns, so the glow keeps changing while the wheel spins.
    Glow();
    LuckySpinManager* spin = LuckySpinManager::instance.get();
    if (!spin || spin->spinning) return;
    if (engine::Input::GetMouseButton(0)) {
        engine::Camera* cam = engine::Camera::main();
        engine::RaycastHit hit;
        if (cam && engine::Physics::Raycast(cam->ScreenPointToRay(engine::Input::mousePosition()),
                                            engine::Mathf::Infinity, layer, hit)) {
            DataManager* dm = DataManager::instance.get();
            if (!dm || !dm->data || dm->data->tokenAmount <= 0) {
                engine::Debug::Log("You dont have enough token");
                if (UIManager* ui = UIManager::instance.get())
                    Halvex::v1::Managers::Show(ui->luckySpinUI.notenoughUI, true);
                return;
            }
            engine::Collider* c = hit.collider.get();
            // Changes only when the ray hits something; after a miss the last answer stands, and
            // the release uses it.
            hasTokenReceiver = c && c->gameObject()->CompareTag("TokenReceiver");
            // Height stays between -0.3 and 0.4, so a hit at 0.9 puts the token at 0.4. The small
            // z offset keeps it off the surface it was dragged over.
            transform()->SetPosition(engine::Vector3{hit.point.x, std::clamp(hit.point.y, -0.3f, 0.4f), hit.point.z} +
                                     engine::Vector3{0, 0, -0.1f});
            transform()->SetEulerAngles(dragRot);
        }
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        if (hasTokenReceiver) {
            transform()->SetPosition(receiverPos);
            transform()->SetEulerAngles(dragRot);
            Halvex::v1::Managers::SetState(ani, 1);
            spin->hasToken = true;
        } else {
            transform()->SetPosition(defaultPos);
            spin->hasToken = false;
            transform()->SetLocalEulerAngles(defaultRot);
            Halvex::v1::Managers::SetState(ani, 3);
        }
    }
}

void Token::ReturnToRest() {
    transform()->SetPosition(defaultPos);
    transform()->SetLocalEulerAngles(defaultRot);
    Halvex::v1::Managers::SetState(ani, 3);
    // Left set, the next release anywhere would put the token back in the slot and arm the wheel
    // again.
    hasTokenReceiver = false;
    if (LuckySpinManager* spin = LuckySpinManager::instance.get()) spin->hasToken = false;
}
