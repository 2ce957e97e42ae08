#pragma once
// The animation's pseudo-random source: a 32-bit linear congruential generator.
// Each tube holds its own (TubeState::random), so that one tube's draws never
// move another's sequence.
#include <cstdint>

struct RandomSource {
    std::uint32_t state;
};

inline void seedRandom(RandomSource& source, std::uint32_t seed) { source.state = seed; }

// Next value, 0..32767.
inline int Random(RandomSource& source) {
    // Unsigned arithmetic wraps modulo 2^32, as the generator requires.
    source.state = source.state * 214013u + 2531011u;
    return static_cast<int>((source.state >> 16) & 0x7fffu);
}
