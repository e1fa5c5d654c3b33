#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/TextMesh.h"

namespace Halvex::v1::Conbact {

// The floating number of a hit, on the damage-number template. Once shown it rises at
// `floatSpeed`, fades out over `lifetime` and is then destroyed.
class DamageNumber : public engine::Behaviour {
    HALVEX_TYPE(DamageNumber)
public:
    engine::Ref<engine::TextMesh> damageText;
    float floatSpeed = 1;  // world units per second, upward
    float lifetime = 1;    // seconds from Show to gone

    // Faces the main camera and shows `damage` as a decimal integer.
    void Show(int damage);

protected:
    void Update() override;

private:
    float age = -1;        // seconds since Show; negative before it
    float startAlpha = 1;  // the text's opacity when shown
};

}  // namespace Halvex::v1::Conbact
