#pragma once
// A reference that never dangles: once the target is destroyed (at the end of the frame in which
// its destruction fell due), the Ref reads as none. Copying a Ref is cheap (one counter).
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Reset(o.get());
    }
    // Copies share the lifeline as it is: a copy of a dead reference reads as none too, and
    // copying needs no sight of T's definition.
    Ref(const Ref& o) : life_(o.life_), ptr_(o.ptr_) { Lifeline::Retain(life_); }
    Ref(Ref&& o) noexcept : life_(o.life_), ptr_(o.ptr_) {
        o.life_ = nullptr;
        o.ptr_ = nullptr;
    }
    Ref& operator=(const Ref& o) {
        if (this != &o) Bind(o.ptr_, o.life_);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Lifeline::Release(life_);
            life_ = o.life_;
            ptr_ = o.ptr_;
            o.life_ = nullptr;
            o.ptr_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    ~Ref() { Lifeline::Release(life_); }

    // Refers to `target`, whose lifeline is `life`, without converting it to an Object (which
    // needs T's definition): for the type registry, which has the Object at hand.
    void Bind(T* target, Lifeline* life) {
        Lifeline::Retain(life);
        Lifeline::Release(life_);
        life_ = life;
        ptr_ = target;
    }

    // The target, or nullptr once it has been destroyed.
    T* get() const { return life_ && life_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // The target as an Object, for callers that know it by one of its interfaces only.
    Object* object() const { return life_ ? life_->target : nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    void Reset(T* target) { Bind(target, target ? static_cast<const Object*>(target)->lifeline() : nullptr); }
    Lifeline* life_ = nullptr;
    T* ptr_ = nullptr;
};

}  // namespace engine
