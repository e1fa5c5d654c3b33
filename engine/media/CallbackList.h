#pragma once
// Callbacks added in code to an engine notification (a video's end, a button's click). They
// run in the order added; one added while the list runs waits for the next notification. A
// callback added with an owner is dropped once the owner is destroyed, so handlers of destroyed
// behaviours never run. An exception from one callback is logged and the others still run.
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"

namespace engine {

template <class... A>
class CallbackList {
public:
    using Fn = std::function<void(A...)>;

    void Add(Fn fn) { entries_.push_back({nullptr, false, std::move(fn)}); }
    void Add(Object* owner, Fn fn) { entries_.push_back({owner, true, std::move(fn)}); }
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

    void Invoke(A... args) {
        std::erase_if(entries_, [](const Entry& e) { return e.hasOwner && !e.owner; });
        std::vector<Entry> now = entries_;
        for (const Entry& e : now) {
            if (e.hasOwner && !e.owner) continue;
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                Debug::LogError(std::string("callback failed: ") + ex.what());
            }
        }
    }

private:
    struct Entry {
        Ref<Object> owner;
        bool hasOwner;
        Fn fn;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
