/*
 * Holds the owning side of the coroutine handle and the awaiters that record what a sequence waits
 * for. Each await_suspend that suspends fills the WaitState in the promise with a kind, the
 * current frame and, where needed, a predicate or child. A Coroutine still holding its handle
 * destroys the frame; Release gives that duty away.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/CoroutineTask.h"
#include "engine/core/World.h"
#include "engine/core/detail/WorldPlumbing.h"

namespace engine {

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (h_) h_.destroy();
}

bool Coroutine::NestedAwaiter::await_suspend(Handle parent) {
    CoroutineTask* task = parent.promise().task;
    std::shared_ptr<CoroutineTask> c = detail::WorldPlumbing::StartNested(*World::current(), task, child);
    child = {};
    // Returning false resumes the parent at once, as when the child finished before its first
    // wait; true leaves it suspended on the child.
    if (!c || c->ended()) return false;
    WaitState& w = parent.promise().wait;
    // Resetting first drops any predicate or child left from the previous wait.
    w = WaitState{};
    w.kind = WaitState::Kind::Child;
    w.setFrame = detail::CurrentFrame();
    w.child = std::move(c);
    return true;
}

void NextFrame::await_suspend(Coroutine::Handle h) const {
    WaitState& w = h.promise().wait;
    w = WaitState{};
    w.kind = WaitState::Kind::Frame;
    w.setFrame = detail::CurrentFrame();
}

void WaitUntil::await_suspend(Coroutine::Handle h) const {
    WaitState& w = h.promise().wait;
    w = WaitState{};
    w.kind = WaitState::Kind::Until;
    w.setFrame = detail::CurrentFrame();
    // Copied, not moved, so the same WaitUntil can be awaited again.
    w.predicate = predicate;
}

void WaitWhile::await_suspend(Coroutine::Handle h) const {
    WaitState& w = h.promise().wait;
    w = WaitState{};
    w.kind = WaitState::Kind::While;
    w.setFrame = detail::CurrentFrame();
    w.predicate = predicate;
}

namespace detail {
int64_t CurrentFrame() { return World::current()->frameCount(); }
double CurrentTime() { return World::current()->time(); }
double CurrentRealTime() { return World::current()->realtimeSinceStartup(); }
}  // namespace detail

}  // namespace engine
