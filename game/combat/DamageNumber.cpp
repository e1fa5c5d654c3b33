#include "game/combat/DamageNumber.h"

#include <string>

#include "engine/media/Camera.h"

namespace Halvex::v1::Conbact {

HALVEX_REGISTER(DamageNumber, engine::Behaviour) {
    t.Field("damageText", &DamageNumber::damageText);
    t.Method("Show", &DamageNumber::Show);
}

void DamageNumber::Show(int damage) {
    if (engine::Camera* cam = engine::Camera::main()) transform()->LookAt(cam->transform()->position());
    if (damageText) damageText->text = std::to_string(damage);
}

}  // namespace Halvex::v1::Conbact
