#include "engine/core/GameObject.h"
