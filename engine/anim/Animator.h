#pragma once
// Plays an AnimatorController on its object: selects a state from the parameters, advances the
// state's clip, fires its events and writes its transform tracks. AnimatorService drives every
// active, enabled animator once per frame, before LateUpdate.
//
// Each frame, in this order:
//  1. The state is selected from the current parameter values (see AnimatorController.h). A
//     state other than the current one is entered: its clip restarts at time 0, and that frame
//     plays nothing further, so an event at time t of a state entered at frame k fires at frame
//     k + t / dt (0.4 s at 60 fps: k + 24, like a 0.4 s coroutine wait). Staying in a state,
//     whatever parameters were set to, never restarts it.
//  2. Otherwise playback advances by dt * speed * clip speed (negative speeds count as 0). A
//     looping clip wraps around; a non-looping one stops at its length and stays there.
//     A parameter-driven clip instead jumps to the time its parameter gives.
//  3. The tracks are written at the new time.
//  4. Every event whose time playback passed fires, in time order: an event at e fires when
//     previous < e <= current (1e-6 s tolerance, as for coroutine waits), where entering a state
//     counts as coming from just before 0. So an event at 0 fires on entry and at every wrap, an
//     event at `length` fires when a non-looping clip reaches its end and at every wrap of a
//     looping one (before the next loop's events at 0). A state left before an event's time never
//     fires it. Parameter-driven clips fire the events passed in either direction.
//     At most 64 loops are played per frame; further whole loops are skipped without events.
// Events call the registered method named `function` on every behaviour of this object that has
// one (disabled behaviours included, as SendMessage does), with the event's argument converted by
// CoerceArg; behaviours without it are skipped, and an event nobody receives is logged once per
// controller and function. A handler may set parameters (they take effect at the next frame's
// selection), deactivate, disable or destroy things: once this animator is no longer active and
// enabled, or was reset or given another controller, its remaining events of the frame are
// dropped (the event in hand still reaches the rest of its receivers). Destroy takes effect at
// the end of the frame, so it drops nothing.
//
// Deactivation (of the object or of the animator) resets playback: the animator reports its
// default state at normalized time 0, and on reactivation selects and enters a state afresh (its
// events at 0 fire again). Parameter values are kept. Poses written by tracks are left as they are.
// Assigning another controller resets playback and the parameters to the new defaults.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AnimatorService;

class Animator final : public Component {
    HALVEX_TYPE(Animator)
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    // Parameters by name. An unknown name or a parameter of another type is an error logged once
    // per animator and name; getters then return 0 / false and setters do nothing.
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    // The state being played; the default state before the first frame and after a reset;
    // "" without a controller.
    std::string currentStateName() const;
    // Every parameter of the controller with its current value, in the controller's order;
    // empty without a controller.
    std::vector<std::pair<AnimatorController::Parameter, double>> parameterValues() const;
    // Time in the current state over its clip's length: the integer part counts completed
    // loops, and for a non-looping clip it keeps growing past 1 once the clip has stopped.
    // Parameter-driven clips report their driven normalized time; a clip of length 0 reports 1.
    double normalizedTime() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorService;
    void Advance(double dt);
    // Rebinds to `controller` when it changed since the last call: parameters take the new
    // defaults and playback restarts.
    void Bind();
    void ResetPlayback();
    void Enter(int state);
    void ApplyTracks(const AnimatorController::Clip& clip, AnimatorService& service);
    void CollectEvents(const AnimatorController::Clip& clip, double from, double to, bool forward,
                       std::vector<const AnimatorController::Event*>& out) const;
    // The index of the named parameter of type `type`, or -1 (with the error logged once).
    int Parameter(const std::string& name, AnimatorController::ParamType type) const;
    void Set(const std::string& name, AnimatorController::ParamType type, double value);
    double Get(const std::string& name, AnimatorController::ParamType type) const;

    std::shared_ptr<AnimatorController> bound_;
    std::vector<double> values_;  // one per parameter of bound_
    int state_ = -1;              // -1: nothing entered since the last reset
    double time_ = 0;             // position in the clip, seconds
    double elapsed_ = 0;          // scaled time spent in the state, seconds
    double normalized_ = 0;
    unsigned epoch_ = 0;                   // bumped by every reset and entry, to spot re-entrant changes
    std::vector<Ref<Transform>> targets_;  // one per track of the current clip, found lazily
    mutable std::vector<std::string> badNamesLogged_;
    AnimatorService* service_ = nullptr;
};

}  // namespace engine
