// The frame loop and the scheduling of behaviours and sequences (see Behaviour.h for the order).
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/CoroutineTask.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/core/detail/WorldInternal.h"

namespace engine {

using detail::Describe;
using detail::kTimeTolerance;

// Drives one frame from start to end: Step moves the clocks, then calls services, behaviours and
// sequences in a fixed order, and leaves destruction, scene loading and compaction to the end,
// when no loop over the lists is running. Behaviours are reached through per-phase lists whose
// runs flag is kept up to date by the activation code, while coroutines and Invokes share one task
// list. Stopping a task just marks it, and Compact frees it later. Loops here go by index because
// the callbacks they make can add to the same lists.
void World::Step(double realDeltaTime) {
    ++frameCount_;
    if (paused_) ++pausedFrames_;
    if (timeMode_ == TimeMode::Fixed) {
        deltaTime_ = paused_ ? 0.0 : fixedDeltaTime_;
        // Game time is computed from the frame count instead of summed, so rounding errors don't
        // pile up. At frame 90 with 30 paused frames it is 60 / 60 = 1 s, while realtime_ below is
        // 1.5 s.
        time_ = static_cast<double>(frameCount_ - pausedFrames_) * fixedDeltaTime_;
        realtime_ = static_cast<double>(frameCount_) * fixedDeltaTime_;
    } else {
        // A negative time counts as 0 and a long hitch is cut: after a 2 s stall game time moves
        // by 1/3 s, about 20 fixed steps, but realtime_ takes the full 2 s.
        double dt = paused_ ? 0.0 : std::clamp(realDeltaTime, 0.0, 1.0 / 3.0);
        deltaTime_ = dt;
        time_ += dt;
        realtime_ += realDeltaTime;
    }
    // Whether this frame runs paused is decided once, before anything can change it.
    const bool paused = paused_;
    auto services = [&](const char* phase, auto&& hook) {
        ForEachService([&](Service& s) {
            if (!paused || s.runsWhilePaused()) Guarded(phase, [&] { hook(s); });
        });
    };

    // a. fixed steps
    if (!paused && timeMode_ == TimeMode::Fixed) {
        // Keeps the fixed clock level with game time, so that a switch to Real mode starts without
        // a backlog of fixed steps.
        fixedTime_ = time_;
        RunFixedStep();
    } else if (!paused) {
        // What is left over stays as the gap between the two clocks for the next frame. The small
        // margin keeps a rounding error in the sums from putting off a step that is due.
        while (fixedTime_ + fixedDeltaTime_ <= time_ + 1e-9) {
            fixedTime_ += fixedDeltaTime_;
            RunFixedStep();
        }
    }

    // b. input, scripted actions, Update
    services("input", [](Service& s) { s.PreUpdate(); });
    std::vector<std::function<void()>> actions;
    // Swapped out first, so an action that queues another leaves it for the next frame and doesn't
    // grow the vector being walked.
    actions.swap(actions_);
    for (auto& a : actions) Guarded("input action", a);
    // Catches objects woken by the fixed step, input or actions, so that they get Start and then
    // Update in this same frame. During a pause Starts wait, and a behaviour that hasn't started
    // gets no Update even if it runs while paused.
    if (!paused) RunPendingStarts();
    RunPhase(1, "Update", [paused](Behaviour* b) {
        if (!paused || b->runsWhilePaused) b->Update();
    });
    services("update", [this](Service& s) { s.PostUpdate(deltaTime_); });

    // c. sequences
    if (!paused) RunSequences();

    // d. animation, LateUpdate
    services("animation", [this](Service& s) { s.Animate(deltaTime_); });
    RunPhase(2, "LateUpdate", [paused](Behaviour* b) {
        if (!paused || b->runsWhilePaused) b->LateUpdate();
    });

    // e. drawing, destruction, scene load
    if (drawHook) Guarded("draw", drawHook);
    // Comes after drawing, so an object destroyed in Update is still there for LateUpdate and the
    // draw hook of this frame.
    ProcessDestroys();
    if (hasPendingScene_) {
        // Cleared before the load, so that a request made while the load runs can set it again for
        // the next frame.
        hasPendingScene_ = false;
        std::string error;
        if (!DoSceneLoad(pendingScene_, error)) {
            Debug::LogError(error);
            if (sceneLoadFailed) sceneLoadFailed(pendingScene_, error);
            NotifyListeners(loadFailedListeners_, "scene load failed", pendingScene_, error);
        }
    }
    // Last, because it moves entries: until here slot numbers and list positions hold for the
    // whole frame.
    Compact();
}

template <class F>
void World::RunPhase(int phase, const char* name, F&& call) {
    // Behaviours added during the phase wait for the next one (they need their Start first).
    std::vector<PhaseEntry>& list = phase_[phase];
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        // Read afresh for each entry, so a behaviour switched off by an earlier one is skipped in
        // the same phase. Entries of destroyed behaviours have runs false, so their null pointer
        // is not called.
        if (!list[i].runs) continue;
        Behaviour* b = list[i].behaviour;
        try {
            call(b);
        } catch (const std::exception& e) {
            Debug::LogError(std::string(name) + " of " + Describe(b) + ": " + e.what());
        }
    }
}

void World::RunFixedStep() {
    // Starts go first, so that a behaviour woken since the last step has had Start before its
    // first FixedUpdate.
    RunPendingStarts();
    // While this is set, deltaTime() gives the fixed step. Services step after the behaviours and
    // so see what FixedUpdate changed.
    inFixed_ = true;
    RunPhase(0, "FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
    ForEachService([&](Service& s) { Guarded("physics", [&] { s.FixedStep(fixedDeltaTime_); }); });
    inFixed_ = false;
}

void World::RunPendingStarts() {
    // Starts may wake further objects; their Starts run in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        // Destroyed behaviours are nulled in place. One switched off and on again before its Start
        // is queued twice, and started_ lets the second entry pass. One that is switched off now
        // is dropped, and Activate queues it again later.
        if (!b || b->started_ || !b->live_) continue;
        // Set before the call, so that a behaviour switching itself off and on inside Start isn't
        // queued for a second one.
        b->started_ = true;
        RefreshPhases(b);
        Guarded("Start", [b] { b->Start(); });
    }
    pendingStart_.clear();
}

void World::QueueAction(std::function<void()> action) { actions_.push_back(std::move(action)); }

// ---------------------------------------------------------------- sequences

CoroutineId World::StartCoroutine(Behaviour* owner, Coroutine co) {
    // From here the handle belongs to this function: it must either go to a task or be destroyed,
    // as on the error path below.
    Coroutine::Handle h = co.Release();
    if (!h) return {};
    if (!owner || !owner->gameObject()->activeInHierarchy() || owner->destroying_) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (owner ? owner->gameObject()->name : std::string("?")) + "' is inactive");
        h.destroy();
        return {};
    }
    auto task = std::make_shared<CoroutineTask>();
    task->id = nextTaskSeq_++;
    task->owner = owner;
    task->handle = h;
    // Must be set before Resume, since the body starts running there and then.
    h.promise().task = task.get();
    Track(task);
    // Runs the body up to its first wait within this call, so a short sequence can be finished
    // before the caller gets its id.
    Resume(task);
    return CoroutineId{task->id};
}

std::shared_ptr<CoroutineTask> World::StartNested(CoroutineTask* parent, Coroutine::Handle child) {
    if (!child) return nullptr;
    auto task = std::make_shared<CoroutineTask>();
    task->id = nextTaskSeq_++;
    // The child takes its parent's owner, so stopping the owner's sequences stops both. The
    // returned pointer keeps the task readable for whoever waits on it, even after Compact drops
    // it from the list.
    task->owner = parent ? parent->owner : nullptr;
    task->handle = child;
    child.promise().task = task.get();
    Track(task);
    Resume(task);
    return task;
}

void World::Resume(const std::shared_ptr<CoroutineTask>& task) {
    // While set, RunSequences won't resume the task again and Compact won't destroy its frame, so
    // a body may stop itself.
    task->running = true;
    task->handle.resume();
    task->running = false;
    if (task->handle.done()) {
        task->finished = true;
        // An exception that ended the body is kept in its promise. Rethrowing it here gets its
        // message for the log, and the frame goes on.
        if (auto err = task->handle.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                Debug::LogError("sequence on " + Describe(task->owner) + ": " + e.what());
            } catch (...) {
                Debug::LogError("sequence on " + Describe(task->owner) + " failed");
            }
        }
    }
}

void World::Track(std::shared_ptr<CoroutineTask> task) {
    // The map holds plain pointers into tasks owned by tasks_, so Compact must remove a task from
    // both together. This line comes before the move, which empties the pointer.
    if (task->owner) tasksOf_.emplace(task->owner, task.get());
    tasks_.push_back(std::move(task));
}

void World::StopCoroutine(Behaviour* owner, CoroutineId id) {
    ForEachTaskOf(owner, [&](CoroutineTask& t) {
        // Marks only, since the task may be the one running now. Its frame is destroyed in
        // Compact.
        if (t.id == id.value && !t.isInvoke()) t.stopped = true;
    });
}

void World::StopCoroutines(Behaviour* owner) {
    ForEachTaskOf(owner, [](CoroutineTask& t) {
        if (!t.isInvoke()) t.stopped = true;
    });
}

void World::Invoke(Behaviour* owner, const std::string& method, double delay, double repeat) {
    // Checked up front, because RunSequences uses the method it looks up without a null test.
    if (!owner->type()->FindMethod(method)) {
        Debug::LogError("Trying to Invoke method: " + owner->type()->name + "." + method + " couldn't be called.");
        return;
    }
    auto task = std::make_shared<CoroutineTask>();
    task->id = nextTaskSeq_++;
    task->owner = owner;
    task->method = method;
    task->due = time_ + delay;
    task->repeat = repeat;
    // Holds the call back to a later frame, even with a delay of 0.
    task->setFrame = frameCount_;
    Track(std::move(task));
}

void World::CancelInvoke(Behaviour* owner, const std::string* method) {
    ForEachTaskOf(owner, [&](CoroutineTask& t) {
        if (t.isInvoke() && (!method || t.method == *method)) t.stopped = true;
    });
}

bool World::IsInvoking(const Behaviour* owner, const std::string& method) const {
    bool invoking = false;
    ForEachTaskOf(owner, [&](const CoroutineTask& t) {
        // Ended tasks stay in the map until Compact, so they have to be filtered out here.
        invoking = invoking || (t.isInvoke() && !t.ended() && t.method == method);
    });
    return invoking;
}

void World::RunSequences() {
    // The count is taken once: tasks added during the pass wait for the next frame's pass.
    for (size_t i = 0, n = tasks_.size(); i < n; ++i) {
        // A copy of the pointer, because a callback may start a task and make the vector
        // reallocate.
        std::shared_ptr<CoroutineTask> t = tasks_[i];
        if (t->ended() || t->running) continue;
        if (t->isInvoke()) {
            if (frameCount_ <= t->setFrame || time_ < t->due - kTimeTolerance) continue;
            if (t->repeat > 0) {
                // Counts from the due time, not from now, so late frames cause no drift: a delay
                // of 1 and a repeat of 0.5 fall due at 1, 1.5 and 2 s. With setFrame a late task
                // catches up by one call a frame.
                t->due += t->repeat;
                t->setFrame = frameCount_;
            } else {
                // Marked before the call, so the method can Invoke itself again as a new task.
                t->finished = true;
            }
            // Still alive here: destroying a behaviour cancels its Invokes, and a cancelled task
            // was skipped above. Disabling one leaves them running.
            Behaviour* b = t->owner;
            const MethodDesc* m = b->type()->FindMethod(t->method);
            Guarded("Invoke", [&] { m->invoke(b, Arg{}); });
            continue;
        }
        const WaitState& w = t->handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitState::Kind::None: ready = true; break;
            case WaitState::Kind::Frame: ready = frameCount_ > w.setFrame; break;
            // The frame test makes even a wait of 0 s last until a later frame.
            case WaitState::Kind::Seconds: ready = frameCount_ > w.setFrame && time_ >= w.until - kTimeTolerance; break;
            case WaitState::Kind::RealSeconds:
                ready = frameCount_ > w.setFrame && realtime_ >= w.until - kTimeTolerance;
                break;
            case WaitState::Kind::Until:
                ready = frameCount_ > w.setFrame;
                if (ready) Guarded("WaitUntil", [&] { ready = w.predicate(); });
                break;
            case WaitState::Kind::While:
                ready = frameCount_ > w.setFrame;
                if (ready) Guarded("WaitWhile", [&] { ready = !w.predicate(); });
                break;
            // There is no frame test here. A child started by its running parent comes after it in
            // the list, so when the child ends during this pass the parent goes on in the next
            // frame.
            case WaitState::Kind::Child: ready = !w.child || w.child->ended(); break;
        }
        if (ready) Resume(t);
    }
}

}  // namespace engine
