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
    Ref(const Ref& o) { Reset(o.get()); }
    Ref(Ref&& o) noexcept : life_(o.life_), ptr_(o.ptr_) {
        o.life_ = nullptr;
        o.ptr_ = nullptr;
    }
    Ref& operator=(const Ref& o) {
        if (this != &o) Reset(o.get());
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

    // The target, or nullptr once it has been destroyed.
    T* get() const { return life_ && life_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    void Reset(T* target) {
        Lifeline* l = target ? static_cast<const Object*>(target)->lifeline() : nullptr;
        Lifeline::Retain(l);
        Lifeline::Release(life_);
        life_ = l;
        ptr_ = target;
    }
    Lifeline* life_ = nullptr;
    T* ptr_ = nullptr;
};

}  // namespace engine
