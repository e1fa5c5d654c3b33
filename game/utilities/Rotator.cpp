/*
 * Scales the turn by frame time: 90 degrees per second over 0.02 s turns 1.8 degrees.
 */
#include "game/utilities/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

HALVEX_REGISTER(Rotator, engine::Behaviour) { t.Field("speed", &Rotator::speed); }

void Rotator::Update() { transform()->Rotate({0, 0, speed * engine::Time::deltaTime()}); }
