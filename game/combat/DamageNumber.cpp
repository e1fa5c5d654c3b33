#include "game/combat/DamageNumber.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/media/Camera.h"

namespace Halvex::v1::Conbact {

HALVEX_REGISTER(DamageNumber, engine::Behaviour) {
    HALVEX_FIELDS(damageText, floatSpeed, lifetime, age, startAlpha);
    HALVEX_METHODS(Show);
}

void DamageNumber::Show(int damage) {
    if (engine::Camera* cam = engine::Camera::main()) transform()->LookAt(cam->transform()->position());
    if (damageText) {
        damageText->text = std::to_string(damage);
        startAlpha = damageText->color.a;
    }
    age = 0;
    Destroy(gameObject(), lifetime);
}

void DamageNumber::Update() {
    if (age < 0) return;
    float dt = engine::Time::deltaTime();
    age += dt;
    transform()->SetPosition(transform()->position() + engine::Vector3::up() * (floatSpeed * dt));
    // Fully opaque for the first half of its life, so the number can be read while the fight moves
    // on, then fading out over the second half.
    if (damageText && lifetime > 0) damageText->color.a = startAlpha * std::clamp(2 * (1 - age / lifetime), 0.0f, 1.0f);
}

}  // namespace Halvex::v1::Conbact
