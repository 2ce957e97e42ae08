/*
 * Reduces the ring centres, or the front colour planes, to one 64-bit FNV-1a hash of their floats'
 * exact bits.
 */
#include "tube/tube_digest.h"

#include <cstring>

namespace {
struct Fnv1a {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    void add(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        // Shifting takes the low byte first on any machine, whatever its byte order.
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }
};
}  // namespace

std::uint64_t ringCentresDigest() {
    Fnv1a fnv;
    for (int i = 0; i < ringCount; ++i) {
        fnv.add(ringCentres[i].x);
        fnv.add(ringCentres[i].y);
    }
    return fnv.hash;
}

std::uint64_t frontPlanesDigest() {
    Fnv1a fnv;
    forEachFrontCell([&](float value) { fnv.add(value); });
    return fnv.hash;
}
