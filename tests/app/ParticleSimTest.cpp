/*
 * Steps the particle simulation at 60 frames a second and checks how many particles live, where
 * they fly and when they vanish. Each step is given the full list of emitters while the sim keeps
 * its particles between calls, so a test can alter or drop an emitter midway and see the effect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/render/ParticleSim.h"

namespace Halvex::App {
namespace {

ParticleEmitter Emitter(const void* key, float rate, float lifetime, bool emitting = true) {
    ParticleEmitter e{key, {0, 0, 0}, {0, 1, 0}, true, 0, 0, 1, 1, engine::Color::white()};
    e.emitting = emitting;
    e.rate = rate;
    e.speed = 2;
    e.lifetime = lifetime;
    return e;
}

// Rounded, not truncated, so 0.6 seconds is 36 steps even if the product lands just below.
void Simulate(ParticleSim& sim, const std::vector<ParticleEmitter>& e, double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) sim.Advance(e, 1.0f / 60);
}

TEST(ParticleSim, EmitsAtTheRateAndKeepsParticlesForTheirLifetime) {
    ParticleSim sim;
    int key = 0;
    Simulate(sim, {Emitter(&key, 30, 5)}, 1);
    EXPECT_NEAR(static_cast<double>(sim.count()), 30, 1);
    // At a steady state, rate x lifetime are alive.
    ParticleSim steady;
    Simulate(steady, {Emitter(&key, 30, 0.5f)}, 3);
    EXPECT_NEAR(static_cast<double>(steady.count()), 15, 2);
    // Emission off: the rest fade out within a lifetime.
    Simulate(steady, {Emitter(&key, 30, 0.5f, false)}, 0.6);
    EXPECT_EQ(steady.count(), 0u);
}

TEST(ParticleSim, ParticlesFlyWithinTheConeAndFade) {
    ParticleSim sim;
    int key = 0;
    Simulate(sim, {Emitter(&key, 200, 2)}, 1);
    ASSERT_GT(sim.count(), 100u);
    for (const ParticleSprite& s : sim.Sprites()) {
        float len = s.position.magnitude();
        // Almost at the emitter there is no direction to measure, and the division could be by
        // zero.
        if (len < 1e-3f) continue;
        EXPECT_LE(std::acos(s.position.y / len), 25.0f * 3.14159265f / 180 + 1e-3f);
        EXPECT_LT(s.color.a, 1.0f);
    }
}

TEST(ParticleSim, SystemsThatAreGoneLoseTheirParticlesAndRatesAreCapped) {
    ParticleSim sim;
    int a = 0, b = 0;
    Simulate(sim, {Emitter(&a, 30, 5), Emitter(&b, 1e7f, 5)}, 0.5);
    // The first emits 30 * 0.5 = 15; the second asks for 5 million and must stop at the cap.
    EXPECT_LE(sim.count(), 15 + ParticleSim::kMaxPerSystem + 1);
    sim.Advance({Emitter(&a, 30, 5)}, 1.0f / 60);
    EXPECT_LT(sim.count(), 20u);
    sim.Advance({}, 1.0f / 60);
    EXPECT_EQ(sim.count(), 0u);
}

}  // namespace
}  // namespace Halvex::App
