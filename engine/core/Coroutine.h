#pragma once
// Timed sequences as C++20 coroutines, owned by the behaviour that starts them.
//
//   engine::Coroutine Player::ExitRollingState() {
//       co_await engine::WaitForSeconds(0.4f);
//       miss = false;
//   }
//   StartCoroutine(ExitRollingState());
//
// StartCoroutine runs the body at once up to its first co_await. Every wait lasts at least until
// the next frame; a wait of t seconds started at game time s resumes on the first frame whose
// game time is at least s + t (with a 1e-6 s tolerance), so 0.4 s from frame k is frame k + 24.
// Suspended sequences resume in the coroutine phase of the frame, in the order they were started.
// They stop when the owner's object is deactivated or destroyed, or on StopCoroutine /
// StopAllCoroutines; disabling only the behaviour does not stop them.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
struct CoroutineTask;

struct WaitState {
    enum class Kind { None, Frame, Seconds, RealSeconds, Until, While, Child };
    Kind kind = Kind::None;
    int64_t setFrame = 0;  // frame in which the wait began
    double until = 0;      // Seconds / RealSeconds: resume when the clock reaches this
    std::function<bool()> predicate;
    std::shared_ptr<CoroutineTask> child;
};

class Coroutine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;
        CoroutineTask* task = nullptr;  // set once started
        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    ~Coroutine();

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a sequence runs it nested: the awaiting one resumes after it has finished.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

private:
    Handle h_;
};

namespace detail {
// Current frame and clocks, read by the awaiters.
int64_t CurrentFrame();
double CurrentTime();
double CurrentRealTime();
}  // namespace detail

template <WaitState::Kind K>
struct TimedWait {
    float seconds = 0;
    explicit TimedWait(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        WaitState& w = h.promise().wait;
        w = WaitState{};
        w.kind = K;
        w.setFrame = detail::CurrentFrame();
        w.until = (K == WaitState::Kind::Seconds ? detail::CurrentTime() : detail::CurrentRealTime()) + seconds;
    }
    void await_resume() const noexcept {}
};

// A wait in game seconds. May be kept as a field and awaited many times.
using WaitForSeconds = TimedWait<WaitState::Kind::Seconds>;
// A wait in real seconds since start-up (equal to game time in headless runs).
using WaitForSecondsRealtime = TimedWait<WaitState::Kind::RealSeconds>;

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first later frame on which the predicate holds (WaitWhile: no longer holds).
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Identifies a started sequence for StopCoroutine; stays valid (and harmless) after it ended.
struct CoroutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace engine
