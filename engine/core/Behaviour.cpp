/*
 * Forwards coroutine and Invoke calls to the current world with this behaviour as their owner; no
 * schedule is kept here, and a world must be current when they are called.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

CoroutineId Behaviour::StartCoroutine(Coroutine co) { return World::current()->StartCoroutine(this, std::move(co)); }
void Behaviour::StopCoroutine(CoroutineId id) { World::current()->StopCoroutine(this, id); }
void Behaviour::StopAllCoroutines() { World::current()->StopCoroutines(this); }

// The rate of -1 means no repeat; InvokeRepeating goes through the same World::Invoke with its own
// rate.
void Behaviour::Invoke(const std::string& method, float delay) { World::current()->Invoke(this, method, delay, -1); }
void Behaviour::InvokeRepeating(const std::string& method, float delay, float repeatRate) {
    World::current()->Invoke(this, method, delay, repeatRate);
}
// A null name cancels every pending Invoke of this behaviour, while the overload below passes its
// name's address.
void Behaviour::CancelInvoke() { World::current()->CancelInvoke(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& method) { World::current()->CancelInvoke(this, &method); }
bool Behaviour::IsInvoking(const std::string& method) const { return World::current()->IsInvoking(this, method); }

const TypeDesc* Behaviour::HalvexBuildType() { return detail::BuildType<Behaviour, Component>("Behaviour"); }
const TypeDesc* HalvexTypeOf(const Behaviour*) noexcept { return TypeOf<Behaviour>(); }

}  // namespace engine
