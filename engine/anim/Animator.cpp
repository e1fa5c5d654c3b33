/*
 * Plays a controller's clips on a hierarchy of transforms. Each Advance picks a state from the
 * parameter values, moves the clip time, collects the events crossed, poses the tracks and then
 * calls the event handlers. Parameter values and playback belong to the bound controller and start
 * over when another one is found assigned. A counter, epoch_, goes up at each state entry or
 * reset, so loops that run foreign code can tell that playback changed under them. Advance needs
 * the service that OnEnable fetches, so it may run only while the animator is enabled.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

#include "engine/anim/AnimatorService.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using Controller = AnimatorController;
using ParamType = Controller::ParamType;

constexpr double kTolerance = AnimatorController::kTimeTolerance;
// Limits the passes CollectEvents makes after a very long step.
constexpr double kMaxLoopsPerFrame = 64;

const char* TypeName(ParamType t) {
    switch (t) {
        case ParamType::Int: return "int";
        case ParamType::Float: return "float";
        case ParamType::Bool: return "bool";
    }
    return "?";
}

std::string ControllerLabel(const Controller& c) {
    return c.assetPath.empty() ? std::string("controller") : "controller '" + c.assetPath + "'";
}

// Identifies a controller in log-once keys: by content path, as a reload is the same controller.
std::string ControllerKey(const Controller& c) {
    return c.assetPath.empty() ? std::to_string(reinterpret_cast<uintptr_t>(&c)) : c.assetPath;
}

}  // namespace

HALVEX_REGISTER(Animator, Component) { HALVEX_FIELDS(controller, speed); }

void Animator::OnEnable() {
    service_ = &World::current()->GetService<AnimatorService>();
    service_->Join(this);
}

// Playback is dropped but the parameter values stay, so after re-enabling the next Advance enters
// the selected state from its start with the values last set.
void Animator::OnDisable() {
    if (service_) service_->Leave(this);
    service_ = nullptr;
    ResetPlayback();
}

// ---------------------------------------------------------------- parameters

void Animator::Bind() {
    // Compares identity, not content: a reloaded controller is a new object and brings back the
    // default values.
    if (bound_ == controller) return;
    bound_ = controller;
    values_.clear();
    if (bound_)
        for (const auto& p : bound_->parameters()) values_.push_back(p.defaultValue);
    ResetPlayback();
}

// Returns the index into values_, or -1 for a missing controller, an unknown name or another type.
// Each name is logged once per animator, so a second, different problem with the same name stays
// silent.
int Animator::Parameter(const std::string& name, ParamType type) const {
    std::string problem;
    int index = controller ? controller->FindParameter(name) : -1;
    if (!controller) {
        problem = "has no controller (parameter '" + name + "')";
    } else if (index < 0) {
        problem = ControllerLabel(*controller) + " has no parameter '" + name + "'";
    } else if (ParamType actual = controller->parameters()[static_cast<size_t>(index)].type; actual != type) {
        problem = ControllerLabel(*controller) + ": parameter '" + name + "' is " + TypeName(actual) + ", not " +
                  TypeName(type);
        index = -1;
    }
    if (index < 0 && std::find(badNamesLogged_.begin(), badNamesLogged_.end(), name) == badNamesLogged_.end()) {
        badNamesLogged_.push_back(name);
        Debug::LogError("Animator on " + transform()->Path() + ": " + problem);
    }
    return index;
}

void Animator::Set(const std::string& name, ParamType type, double value) {
    int i = Parameter(name, type);
    if (i < 0) return;
    // Must come before the write: binding refills values_ from the defaults, which would lose the
    // new value, and sizes it to fit the index.
    Bind();
    values_[static_cast<size_t>(i)] = value;
}

double Animator::Get(const std::string& name, ParamType type) const {
    int i = Parameter(name, type);
    if (i < 0) return 0;
    // Not yet bound to this controller: the values are its defaults.
    if (bound_ != controller) return controller->parameters()[static_cast<size_t>(i)].defaultValue;
    return values_[static_cast<size_t>(i)];
}

// All three kinds share one array of doubles, which holds any int or float exactly; a bool is
// stored as 1 or 0.
void Animator::SetInteger(const std::string& name, int value) { Set(name, ParamType::Int, value); }
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(Get(name, ParamType::Int)); }
void Animator::SetFloat(const std::string& name, float value) { Set(name, ParamType::Float, value); }
float Animator::GetFloat(const std::string& name) const { return static_cast<float>(Get(name, ParamType::Float)); }
void Animator::SetBool(const std::string& name, bool value) { Set(name, ParamType::Bool, value ? 1 : 0); }
bool Animator::GetBool(const std::string& name) const { return Get(name, ParamType::Bool) != 0; }

// Before the first Advance this names the controller's default state, even if the current values
// would select another.
std::string Animator::currentStateName() const {
    if (!controller) return {};
    int s = bound_ == controller && state_ >= 0 ? state_ : controller->defaultState();
    return controller->states()[static_cast<size_t>(s)].name;
}

std::vector<std::pair<AnimatorController::Parameter, double>> Animator::parameterValues() const {
    std::vector<std::pair<AnimatorController::Parameter, double>> out;
    if (!controller) return out;
    const auto& params = controller->parameters();
    for (size_t i = 0; i < params.size(); ++i)
        out.emplace_back(params[i], bound_ == controller ? values_[i] : params[i].defaultValue);
    return out;
}

// An undriven clip counts on past 1: with length 2 and 5 seconds elapsed this is 2.5, whether or
// not it loops. A driven clip stays within 0 to 1.
double Animator::normalizedTime() const { return bound_ == controller && state_ >= 0 ? normalized_ : 0.0; }

// ---------------------------------------------------------------- playback

void Animator::ResetPlayback() {
    // No state has index -1, so the next Advance is bound to enter one.
    state_ = -1;
    time_ = elapsed_ = normalized_ = 0;
    ++epoch_;
    targets_.clear();
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = elapsed_ = 0;
    ++epoch_;
    size_t tracks = bound_->states()[static_cast<size_t>(state)].clip.tracks.size();
    // One empty slot per track; ApplyTracks looks the targets up when it first needs them.
    targets_.assign(tracks, Ref<Transform>());
}

void Animator::Advance(double dt) {
    Bind();
    if (!bound_) return;
    // Held for the whole frame: a handler may assign another controller.
    const std::shared_ptr<Controller> ctrl = bound_;
    // Taken now because a handler may disable the animator, which clears service_.
    AnimatorService& service = *service_;
    const int selected = ctrl->Select(values_);
    const Controller::Clip& clip = ctrl->states()[static_cast<size_t>(selected)].clip;
    const double length = clip.length;

    // `from` and `to` bound the stretch of clip time played this frame; a looping clip's `to`
    // may lie past its length, one length per wrap.
    double from = time_, to = time_;
    bool forward = true;
    if (selected != state_) {
        Enter(selected);
        from = -1;  // just before 0, so that events at 0 fire
        to = 0;
    }
    if (clip.drivenBy >= 0) {
        double x = values_[static_cast<size_t>(clip.drivenBy)];
        x = clip.loop ? x - std::floor(x) : std::clamp(x, 0.0, 1.0);
        to = x * length;
        forward = to >= from;
        time_ = to;
        normalized_ = x;
    } else {
        // False only on the frame that enters a state: an undriven clip then shows time 0 and
        // spends none of dt. A negative speed counts as 0 below.
        if (from >= 0) {
            double step = dt * std::max(0.0f, speed) * clip.speed;
            elapsed_ += step;
            if (clip.loop) {
                // Whole loops are dropped from an oversized step, so their events don't fire;
                // elapsed_ has already taken the full step.
                if (step > kMaxLoopsPerFrame * length) step = std::fmod(step, length);
                to = time_ + step;
                // A time within the tolerance below the end counts as wrapped, and the subtraction
                // then gives slightly less than 0. The clamp matters, as a negative time_ would
                // look like a state entry on the next frame.
                time_ = std::max(0.0, to - std::floor((to + kTolerance) / length) * length);
            } else {
                to = std::min(time_ + step, length);
                time_ = to;
            }
        }
        normalized_ = length > 0 ? elapsed_ / length : 1.0;
    }

    std::vector<const Controller::Event*> events;
    // Collected before the tracks are applied, since those may reset playback; the pointers stay
    // valid because ctrl holds the controller.
    CollectEvents(clip, from, to, forward, events);

    const Ref<Animator> self(this);
    const unsigned epoch = epoch_;
    // self is tested first, as a handler may destroy this animator. The controller is compared
    // too, because assigning one doesn't change epoch_ until the next Bind.
    auto stillPlaying = [&] { return self && isActiveAndEnabled() && epoch_ == epoch && controller == ctrl; };
    ApplyTracks(clip, service);
    for (const Controller::Event* e : events) {
        // Checked between events, not between receivers: once an event has started, its remaining
        // receivers still get it.
        if (!stillPlaying()) return;
        // Receivers are gathered first: a handler may add or remove components.
        std::vector<Ref<Behaviour>> receivers;
        for (const auto& c : gameObject()->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
        int received = 0;
        for (const Ref<Behaviour>& r : receivers) {
            Behaviour* b = r.get();
            if (!b) continue;
            const MethodDesc* m = b->type()->FindMethod(e->function);
            if (!m) continue;
            // Counted before the argument check, so a wrong argument kind isn't also reported as a
            // missing receiver.
            ++received;
            Arg arg;
            if (!CoerceArg(e->argument, m->arg, arg)) {
                service.LogOnce("arg:" + b->type()->name + "." + e->function,
                                "animation event: " + b->type()->name + "." + e->function + " takes " +
                                    ArgKindName(m->arg) + ", the event of " + ControllerLabel(*ctrl) +
                                    " gives another kind");
                continue;
            }
            try {
                m->invoke(b, arg);
            } catch (const std::exception& ex) {
                Debug::LogError("animation event " + e->function + " on " + b->transform()->Path() + ": " + ex.what());
            }
        }
        if (received == 0 && self)
            service.LogOnce("receiver:" + ControllerKey(*ctrl) + ":" + e->function,
                            "animation event: no behaviour on " + transform()->Path() + " has a method '" +
                                e->function + "' (" + ControllerLabel(*ctrl) + ")");
    }
}

void Animator::CollectEvents(const Controller::Clip& clip, double from, double to, bool forward,
                             std::vector<const Controller::Event*>& out) const {
    // Going from 1.5 back to 0.5 fires events at 1 and then 0.5, but not one at 1.5, which fired
    // on arrival. The order relies on the clip's events being sorted by time.
    if (!forward) {
        // A driven clip moving back passes the events in [to, from), latest first.
        for (auto e = clip.events.rbegin(); e != clip.events.rend(); ++e)
            if (e->time < from - kTolerance && e->time >= to - kTolerance) out.push_back(&*e);
        return;
    }
    const bool wraps = clip.loop && clip.drivenBy < 0;
    // With length 1, playing from 0.8 to 2.3 gives two extra passes: an event at 0.1 fires at 1.1
    // and 2.1, one at 0.9 fires at 0.9 and 1.9.
    const int passes = wraps ? static_cast<int>(std::floor((to + kTolerance) / clip.length)) : 0;
    for (int n = 0; n <= passes; ++n) {
        double start = n * clip.length;
        for (const Controller::Event& e : clip.events) {
            double at = start + e.time;
            // Both bounds shift by the same tolerance, so consecutive frames share an edge and an
            // event on it fires once.
            if (at > from + kTolerance && at <= to + kTolerance) out.push_back(&e);
        }
    }
}

void Animator::ApplyTracks(const Controller::Clip& clip, AnimatorService& service) {
    Transform* root = transform();
    const unsigned epoch = epoch_;
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const Controller::Track& track = clip.tracks[i];
        Transform* target = targets_[i].get();
        // Empty on first use or once the target is gone. A child that isn't found is searched for
        // again every frame, so one added later is picked up.
        if (!target) {
            target = track.path.empty() ? root : root->Find(track.path);
            if (!target) {
                service.LogOnce("track:" + ControllerKey(*bound_) + ":" + track.path,
                                "Animator on " + root->Path() + ": no child '" + track.path + "' for a track of " +
                                    ControllerLabel(*bound_));
                continue;
            }
            targets_[i] = target;
        }
        float v[3];
        // Uses time_, which is wrapped into the clip, where the `to` of Advance may lie past its
        // end.
        track.Sample(time_, v);
        switch (track.property) {
            case Controller::Property::LocalPosition: target->SetLocalPosition({v[0], v[1], v[2]}); break;
            case Controller::Property::LocalEulerAngles: target->SetLocalEulerAngles({v[0], v[1], v[2]}); break;
            case Controller::Property::LocalScale: target->SetLocalScale({v[0], v[1], v[2]}); break;
            case Controller::Property::Active:
                // Activation runs the target's lifecycle calls, which may reset or disable this
                // animator (it may even be the target); the remaining tracks then wait.
                target->gameObject()->SetActive(v[0] != 0);
                // Going on after a reset would index targets_, which ResetPlayback has emptied.
                if (epoch_ != epoch || !isActiveAndEnabled()) return;
                break;
        }
    }
}

}  // namespace engine
