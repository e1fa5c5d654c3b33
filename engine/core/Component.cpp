#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/detail/WorldPlumbing.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    if (gameObject_ && gameObject_->world_) detail::WorldPlumbing::SetEnabled(*gameObject_->world_, this, on);
    else enabled_ = on;
}

const TypeDesc* Component::HalvexBuildType() { return detail::BuildType<Component, void>("Component"); }

}  // namespace engine
