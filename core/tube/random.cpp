#include "tube/random.h"

namespace {
std::uint32_t randomState = 0;
}

void seedRandom(std::uint32_t seed) { randomState = seed; }

std::uint32_t randomGeneratorState() { return randomState; }

int Random() {
    // Unsigned arithmetic wraps modulo 2^32, as the generator requires.
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7fffu);
}
