#pragma once
// A widget's notification: the persistent calls from scene data run first, then the listeners
// added in code. In scene data the field is the list of calls itself, e.g.
//   "onClick": [{"target": {"ref": "Managers/UIManager"}, "component": "UIManager", "method": "Play"}]
// Copying a widget (Instantiate) copies its persistent calls, not its listeners.
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/TypeRegistry.h"
#include "engine/media/CallbackList.h"
#include "engine/ui/PersistentCall.h"

namespace engine {

// A has no parameter (a click) or one bool or float (a value change).
template <class... A>
class UIEvent {
    static_assert(sizeof...(A) <= 1);

public:
    using Listener = typename CallbackList<A...>::Fn;

    std::vector<PersistentCall> persistentCalls;

    void AddListener(Listener listener) { listeners_.Add(std::move(listener)); }
    // Dropped once `owner` is destroyed.
    void AddListener(Object* owner, Listener listener) { listeners_.Add(owner, std::move(listener)); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(A... value) {
        // A call may change the widget (even replace its calls); run the calls as they were.
        const std::vector<PersistentCall> calls = persistentCalls;
        for (const PersistentCall& c : calls) c.Invoke(Arg(value...));
        listeners_.Invoke(value...);
    }

    // In the registry a UIEvent is the list of its persistent calls.
    static const TypeDesc* HalvexBuildType() {
        auto* t = new TypeDesc;
        t->kind = FieldKind::List;
        t->element = TypeOf<PersistentCall>();
        t->name = "List<" + t->element->name + ">";
        t->copy = [](void* d, const void* s) {
            static_cast<UIEvent*>(d)->persistentCalls = static_cast<const UIEvent*>(s)->persistentCalls;
        };
        t->listSize = [](const void* p) { return static_cast<const UIEvent*>(p)->persistentCalls.size(); };
        t->listResize = [](void* p, size_t n) { static_cast<UIEvent*>(p)->persistentCalls.resize(n); };
        t->listAt = [](void* p, size_t i) -> void* { return &static_cast<UIEvent*>(p)->persistentCalls[i]; };
        return t;
    }

private:
    CallbackList<A...> listeners_;
};

}  // namespace engine
