#pragma once
// A zone that vanishes when the hero touches it.
#include "engine/core/Behaviour.h"

class Hide : public engine::Behaviour {
    HALVEX_TYPE(Hide)
protected:
    void OnTriggerEnter(engine::Collider* other) override;
};
