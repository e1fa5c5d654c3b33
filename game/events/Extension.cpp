/*
 * Registers toggleState once, on the base that zone types derive from.
 */
#include "game/events/Extension.h"

HALVEX_REGISTER(Extension, engine::Behaviour) { t.Field("toggleState", &Extension::toggleState); }
