#pragma once
// Plumbing shared by the files of World (World.cpp, WorldFrame.cpp, WorldObjects.cpp,
// WorldScenes.cpp): nothing outside the core module sees it.
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine::detail {

// Times within this much of a deadline count as reached: game time is a sum of steps.
inline constexpr double kTimeTolerance = 1e-6;

// "Path/To/Object (Type)" for log lines about a component.
inline std::string Describe(const Component* c) {
    return c->gameObject()->transform()->Path() + " (" + c->type()->name + ")";
}

}  // namespace engine::detail

namespace engine {

template <class F>
void World::ForEachService(F&& f) {
    // A hook may create another service: one placed after the running one takes part in this
    // round, one placed before it from the next round.
    for (size_t i = 0; i < services_.size(); ++i) {
        Service* s = services_[i].service.get();
        f(*s);
        while (i < services_.size() && services_[i].service.get() != s) ++i;
    }
}

template <class F>
void World::Guarded(const char* phase, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(phase) + ": " + e.what());
    }
}

}  // namespace engine
