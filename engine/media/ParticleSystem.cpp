/*
 * Runs particle effects as state on a clock of game time, with no per-particle data. Play, Stop
 * and Pause fan out through ForSystems to PlayOne, StopOne and PauseOne, which change the clock
 * and the started_ and paused_ flags; the queries derive their answers from these. Systems with a
 * stop action also join ParticleService, which polls endedByItself() after updates and acts on the
 * object.
 */
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/World.h"

namespace engine {
namespace {
constexpr double kTolerance = 1e-6;
double Now() { return World::current()->time(); }
}  // namespace

// Applies the stop action of every played system that has ended by itself, once per frame after
// the Update phase. Systems join when they start and leave when they stop or are disabled.
class ParticleService final : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Particles;
    explicit ParticleService(World&) {}
    void Add(ParticleSystem* p) {
        if (std::find(systems_.begin(), systems_.end(), p) == systems_.end()) systems_.push_back(p);
    }
    void Remove(ParticleSystem* p) { std::erase(systems_, p); }
    void PostUpdate(double) override {
        // Stop actions disable or destroy objects, which removes their systems from the list.
        std::vector<ParticleSystem*> now = systems_;
        for (ParticleSystem* p : now) {
            // An earlier stop action in this pass may have removed or destroyed `p`, so membership
            // is tested before the pointer is used.
            if (std::find(systems_.begin(), systems_.end(), p) == systems_.end() || !p->endedByItself()) continue;
            // Leaving the list before acting makes the action apply once per play.
            Remove(p);
            if (p->stopAction == ParticleSystem::StopAction::Disable)
                p->gameObject()->SetActive(false);
            else if (p->stopAction == ParticleSystem::StopAction::Destroy)
                Object::Destroy(p->gameObject());
        }
    }

private:
    std::vector<ParticleSystem*> systems_;
};

HALVEX_REGISTER_RECORD(ParticleSystem::EmissionModule, "ParticleSystem.EmissionModule") {
    HALVEX_FIELDS(enabled, rateOverTime);
}

HALVEX_REGISTER(ParticleSystem, Component) {
    HALVEX_FIELDS(emission, duration, loop, playOnAwake, startLifetime, startSpeed, startSize, startColor, stopAction);
    using Action = void (ParticleSystem::*)();
    // Play, Stop and Pause are overloaded, so the cast selects the version without arguments,
    // which includes the children.
    t.Method("Play", static_cast<Action>(&ParticleSystem::Play));
    t.Method("Stop", static_cast<Action>(&ParticleSystem::Stop));
    t.Method("Pause", static_cast<Action>(&ParticleSystem::Pause));
}

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& f) {
    if (!withChildren) {
        f(this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(p);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem* p) { p->PlayOne(); });
}
void ParticleSystem::Stop(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem* p) { p->StopOne(); });
}
void ParticleSystem::Pause(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem* p) { p->PauseOne(); });
}

void ParticleSystem::PlayOne() {
    if (paused_) {
        paused_ = false;
        // Resumes from the frozen position: paused at 1.5 s and resumed at game time 20, the clock
        // reads 2.0 at 20.5.
        clock_.Start(clock_.Position(Now()), 1, Now());
        return;
    }
    // Playing an already playing system leaves it be.
    if (isPlaying()) return;
    // Also reached by a system that has run out: started_ is still set but isPlaying() is false,
    // so it starts over from 0.
    clock_.Start(0, 1, Now());
    started_ = true;
    // stopAction is read here, so set it before playing for the system to be watched.
    if (stopAction != StopAction::None) World::current()->GetService<ParticleService>().Add(this);
}

void ParticleSystem::StopOne() {
    clock_.Reset();
    started_ = false;
    paused_ = false;
    // A system stopped by hand leaves the list, so its stop action is not applied.
    if (auto* service = World::current()->FindService<ParticleService>()) service->Remove(this);
}

bool ParticleSystem::endedByItself() const { return started_ && !paused_ && !loop && !isPlaying(); }

void ParticleSystem::PauseOne() {
    if (!started_ || paused_) return;
    clock_.Pause(Now());
    paused_ = true;
}

double ParticleSystem::Position() const { return clock_.Position(Now()); }

bool ParticleSystem::isPlaying() const {
    if (!started_ || paused_) return false;
    // With duration 5 and startLifetime 5, a non-looping system plays until 10 s but emits only
    // until 5 s, since the last particles need time to fade out.
    return loop || Position() < static_cast<double>(duration) + startLifetime - kTolerance;
}

bool ParticleSystem::isEmitting() const {
    if (!started_ || paused_ || !emission.enabled) return false;
    return loop || Position() < static_cast<double>(duration) - kTolerance;
}

float ParticleSystem::time() const {
    if (!started_) return 0;
    double pos = Position();
    // Guards the fmod below against a zero cycle. At position 12 with duration 5, a looping system
    // reads 2 and a non-looping one 5.
    if (duration <= 0) return 0;
    return static_cast<float>(loop ? std::fmod(pos, static_cast<double>(duration))
                                   : std::min(pos, static_cast<double>(duration)));
}

void ParticleSystem::OnEnable() {
    // Starts this system alone; child systems start through their own OnEnable.
    if (playOnAwake) PlayOne();
}

void ParticleSystem::OnDisable() { StopOne(); }

}  // namespace engine
