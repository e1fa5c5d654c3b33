#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/TextMesh.h"

namespace Halvex::v1::Conbact {

// The floating number of a hit, on the damage-number template.
class DamageNumber : public engine::Behaviour {
    HALVEX_TYPE(DamageNumber)
public:
    engine::Ref<engine::TextMesh> damageText;

    // Faces the main camera and shows `damage` as a decimal integer.
    void Show(int damage);
};

}  // namespace Halvex::v1::Conbact
