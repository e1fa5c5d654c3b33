#include "game/managers/GameManager.h"
