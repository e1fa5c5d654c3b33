#pragma once
// The particles of the world's particle systems, simulated for the eye only: the game sees just
// each system's playback state (ParticleSystem), so this uses its own random numbers and never
// touches the game's. Particles leave the emitter within a 25 degree cone around its transform's
// up axis at startSpeed, live startLifetime seconds and fade out as they age.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"

namespace Halvex::App {

struct ParticleEmitter {
    const void* key;  // the system this emitter stands for
    engine::Vector3 position;
    engine::Vector3 up;  // unit length
    bool emitting = false;
    float rate = 0;      // particles per second
    float speed = 0;     // world units per second
    float size = 1;      // world units
    float lifetime = 1;  // seconds
    engine::Color color;
};

struct ParticleSprite {
    engine::Vector3 position;
    float size;
    engine::Color color;
};

class ParticleSim {
public:
    static constexpr size_t kMaxPerSystem = 2000;

    // Moves time on by `dt` seconds for the systems listed; systems missing from the list (gone
    // or inactive) lose their particles.
    void Advance(const std::vector<ParticleEmitter>& emitters, float dt);
    std::vector<ParticleSprite> Sprites() const;
    size_t count() const;

private:
    struct Particle {
        engine::Vector3 position, velocity;
        float age, lifetime, size;
        engine::Color color;
    };
    struct System {
        std::vector<Particle> particles;
        double carry = 0;  // fraction of a particle owed by the emission rate
    };
    float Random01();
    engine::Vector3 ConeDirection(engine::Vector3 up);

    std::unordered_map<const void*, System> systems_;
    uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace Halvex::App
