#pragma once
// Marks an object that can press pressure plates (the hero, pushable stones, placed stones).
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Events {

class EventActivator : public engine::Behaviour {
    HALVEX_TYPE(EventActivator)
public:
    static constexpr int kIdLimit = 99999999;  // ids are drawn from [0, kIdLimit)
    int ID = 0;                                // random, drawn when the object is created; nothing reads it

protected:
    void Awake() override;
};

}  // namespace Halvex::v1::Events
