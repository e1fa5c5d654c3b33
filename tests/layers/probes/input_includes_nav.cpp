#include "engine/nav/NavMeshAgent.h"
