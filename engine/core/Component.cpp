/*
 * Reads a component's name, tag and transform through its game object, which must be set by then,
 * and passes enabling on to the world when there is one.
 */
#include "engine/core/Component.h"

#include <set>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/detail/WorldPlumbing.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }

void Component::WarnMissing(const char* field) const {
    // Shared by all components and keyed by instance id, so two objects with the same name each
    // get their warning.
    static std::set<std::pair<int, std::string>> told;
    if (!told.emplace(GetInstanceID(), field).second) return;
    Debug::LogWarning(transform()->Path() + " (" + type()->name + "): " + field + " is not set");
}
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    // Before the component belongs to a world only the flag changes; afterwards WorldPlumbing
    // handles the switch.
    if (gameObject_ && gameObject_->world_)
        detail::WorldPlumbing::SetEnabled(*gameObject_->world_, this, on);
    else
        enabled_ = on;
}

const TypeDesc* Component::HalvexBuildType() { return detail::BuildType<Component, void>("Component"); }
const TypeDesc* HalvexTypeOf(const Component*) noexcept { return TypeOf<Component>(); }

}  // namespace engine
