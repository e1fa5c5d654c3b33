#include "engine/physics/detail/BulletWorld.h"
