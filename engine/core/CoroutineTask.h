#pragma once
// Internal: one started sequence or pending Invoke, kept by the world in start order.
#include <cstdint>
#include <string>

#include "engine/core/Coroutine.h"

namespace engine {

class Behaviour;

struct CoroutineTask {
    uint64_t id = 0;
    Behaviour* owner = nullptr;  // tasks are stopped before their owner is freed
    Coroutine::Handle handle;    // empty for Invokes
    std::string method;          // Invokes: the registered method to call
    double due = 0;
    double repeat = -1;
    int64_t setFrame = 0;
    bool finished = false;
    bool stopped = false;
    bool running = false;
    bool isInvoke() const { return !handle; }
    bool ended() const { return finished || stopped; }
};

}  // namespace engine
