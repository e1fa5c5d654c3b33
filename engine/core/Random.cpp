/*
 * Turns one shared stream of 32-bit words into integers, floats and points. Each word drawn
 * advances the same state, so the number and order of calls decide all later results until
 * InitState restarts the stream. The circle and sphere functions draw until a point fits, so they
 * use a varying number of words.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <cstdint>

#include "engine/math/Vector.h"

namespace engine::Random {
namespace {

struct Xoshiro128 {
    uint32_t s[4];
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    void Seed(uint32_t seed) {
        // splitmix32 spreads any seed (including 0) over the whole state.
        for (uint32_t& w : s) {
            seed += 0x9e3779b9u;
            uint32_t z = seed;
            z = (z ^ (z >> 16)) * 0x85ebca6bu;
            z = (z ^ (z >> 13)) * 0xc2b2ae35u;
            w = z ^ (z >> 16);
        }
    }
    uint32_t Next() {
        uint32_t result = Rotl(s[1] * 5, 7) * 9;
        uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};

Xoshiro128& gen() {
    // Seeded with 0 on first use, so runs that never call InitState repeat too.
    static Xoshiro128 g = [] {
        Xoshiro128 x;
        x.Seed(0);
        return x;
    }();
    return g;
}

}  // namespace

void InitState(unsigned int seed) { gen().Seed(seed); }

int Range(int min, int max) {
    // An empty range draws nothing and leaves the stream where it was.
    if (max <= min) return min;
    // Widened before subtracting, as max - min can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift keeps the mapping exact and identical on every platform.
    uint64_t r = (static_cast<uint64_t>(gen().Next()) * span) >> 32;
    // For min 3 and max 7 the span is 4; a word of 0x80000000 gives r = 2, so 5.
    return static_cast<int>(min + static_cast<int64_t>(r));
}

float value() { return static_cast<float>(gen().Next() / 4294967295.0); }

float Range(float min, float max) { return min + (max - min) * value(); }

Vector3 insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // A vector this close to zero has no reliable direction, so another is drawn.
        if (v.sqrMagnitude() > 1e-6f) return v.normalized();
    }
}

}  // namespace engine::Random
