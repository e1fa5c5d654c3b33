/*
 * Sets up and tears down a world and keeps its services sorted. Each world remembers the one
 * current before it, so destroying the newest hands control back. Teardown goes from objects to
 * sequences to services.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "engine/core/CoroutineTask.h"
#include "engine/core/detail/WorldInternal.h"

namespace engine {
namespace {

World* g_current = nullptr;

}  // namespace

World::World() : persistentScene_(std::make_unique<Scene>()), previous_(g_current) {
    persistentScene_->name = "DontDestroyOnLoad";
    persistentScene_->persistent = true;
    auto first = std::make_unique<Scene>();
    // Taken before the move below, which leaves `first` null.
    activeScene_ = first.get();
    scenes_.push_back(std::move(first));
    g_current = this;
}

World::~World() {
    // Whatever asks for current() during teardown must get this world, even if a newer one exists.
    g_current = this;
    // A separate list, so the destroying loop iterates over no scene's own roots.
    std::vector<GameObject*> roots;
    for (auto& s : scenes_) roots.insert(roots.end(), s->roots.begin(), s->roots.end());
    roots.insert(roots.end(), persistentScene_->roots.begin(), persistentScene_->roots.end());
    for (GameObject* r : roots) DestroyNow(r, false);
    for (auto& s : scenes_) s->roots.clear();
    persistentScene_->roots.clear();
    for (auto& t : tasks_) t->stopped = true;
    Compact();
    services_.clear();
    objects_.clear();
    g_current = previous_;
}

World* World::current() { return g_current; }

Service* World::AddService(std::type_index type, ServiceOrder order, std::unique_ptr<Service> service) {
    assert(!serviceIndex_.contains(type) && "a service is created once per world");
    Service* s = service.get();
    // Equal orders keep creation order: adding 2 to 1, 2, 3 inserts at index 2, after the existing
    // 2.
    auto at = std::upper_bound(services_.begin(), services_.end(), order,
                               [](ServiceOrder o, const ServiceSlot& slot) { return o < slot.order; });
    services_.insert(at, ServiceSlot{order, std::move(service)});
    serviceIndex_[type] = s;
    return s;
}

}  // namespace engine
