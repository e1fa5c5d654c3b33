/*
 * Keeps a list of particles per emitter key and turns them into fading sprites. Advance first ages
 * and moves what exists, then emits what the rate owes, then drops the systems that were not
 * listed; Sprites reads the result without changing it. Every random draw moves the one shared
 * seed on, so the order of emitters affects the scatter.
 */
#include "app/render/ParticleSim.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Halvex::App {
namespace {
constexpr float kConeRadians = 25.0f * 3.14159265f / 180.0f;
}

float ParticleSim::Random01() {
    // xorshift32: plenty for scattering sparks.
    seed_ ^= seed_ << 13;
    // The seed must never be 0, which these shifts would keep at 0 for good.
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

engine::Vector3 ParticleSim::ConeDirection(engine::Vector3 up) {
    // The square root spreads directions evenly over the cone instead of crowding its axis: a draw
    // of 0.25 gives 12.5 degrees, half the full angle.
    float angle = kConeRadians * std::sqrt(Random01());
    float around = 2 * 3.14159265f * Random01();
    // Two axes across `up`.
    engine::Vector3 side =
        std::abs(up.y) < 0.9f ? engine::Vector3::Cross(up, {0, 1, 0}) : engine::Vector3::Cross(up, {1, 0, 0});
    side = side.normalized();
    engine::Vector3 other = engine::Vector3::Cross(up, side);
    return up * std::cos(angle) + (side * std::cos(around) + other * std::sin(around)) * std::sin(angle);
}

void ParticleSim::Advance(const std::vector<ParticleEmitter>& emitters, float dt) {
    dt = std::max(dt, 0.0f);
    std::unordered_set<const void*> seen;
    for (const ParticleEmitter& e : emitters) {
        seen.insert(e.key);
        // A key listed twice in one call would age its particles twice.
        System& s = systems_[e.key];
        for (Particle& p : s.particles) {
            p.age += dt;
            p.position += p.velocity * dt;
        }
        std::erase_if(s.particles, [](const Particle& p) { return p.age >= p.lifetime; });
        if (!e.emitting || e.rate <= 0 || e.lifetime <= 0) {
            // Living particles fly on, but nothing is owed when emission resumes.
            s.carry = 0;
            continue;
        }
        // At 50 per second and steps of 0.016 s, 0.8 is owed, then 1.6: one particle is emitted
        // and 0.6 carried.
        s.carry += static_cast<double>(e.rate) * dt;
        auto due = static_cast<size_t>(s.carry);
        s.carry -= static_cast<double>(due);
        // The inner min keeps the unsigned subtraction from wrapping. Particles over the limit are
        // dropped, not owed.
        due = std::min(due, kMaxPerSystem - std::min(kMaxPerSystem, s.particles.size()));
        for (size_t i = 0; i < due; ++i) {
            // Spread the new ones over the step, so a low frame rate does not emit in clumps.
            float already = dt * Random01();
            engine::Vector3 v = ConeDirection(e.up) * e.speed;
            s.particles.push_back({e.position + v * already, v, already, e.lifetime, e.size, e.color});
        }
    }
    std::erase_if(systems_, [&](const auto& kv) { return !seen.count(kv.first); });
}

std::vector<ParticleSprite> ParticleSim::Sprites() const {
    std::vector<ParticleSprite> out;
    out.reserve(count());
    for (const auto& [key, s] : systems_)
        for (const Particle& p : s.particles) {
            // The clamp matters for a new particle whose head start already exceeds a very short
            // lifetime.
            float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            engine::Color c = p.color;
            c.a *= 1 - t;
            out.push_back({p.position, p.size * (1 - 0.35f * t), c});
        }
    return out;
}

size_t ParticleSim::count() const {
    size_t n = 0;
    for (const auto& [key, s] : systems_) n += s.particles.size();
    return n;
}

}  // namespace Halvex::App
