/*
 * Reduces a tube's floats to 64-bit hashes and prints them as text lines, so runs compare without
 * dumping arrays. Each digest starts a fresh hasher, and the frame line computes both from the
 * tube as it stands.
 */
#include "tube/tube_digest.h"

#include <cinttypes>
#include <cstring>


namespace {
struct Fnv1a {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Hashes the bit pattern, not the value, so 0.0 and -0.0 differ; shifting takes the low byte
    // first on any host.
    void add(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }
};
}  // namespace

std::uint64_t ringCentresDigest(const TubeState& tube) {
    Fnv1a fnv;
    for (int i = 0; i < tube.ringCount; ++i) {
        // Depth is left out because the twist moves only x and y.
        fnv.add(tube.ringCentres[i].x);
        fnv.add(tube.ringCentres[i].y);
    }
    return fnv.hash;
}

std::uint64_t frontPlanesDigest(const TubeState& tube) {
    Fnv1a fnv;
    forEachFrontCell([&](float value) { fnv.add(value); }, tube);
    return fnv.hash;
}

void writeTubeRecord(std::FILE* out, const TubeState& tube) {
    std::fprintf(out, "tube points=%d rings=%d\n", tube.ringPoints, tube.ringCount);
    const float* injection = tube.injectionRate;
    const float* relax = tube.relaxRate;
    // Nine significant digits are enough to restore a float exactly.
    std::fprintf(out, "rates injection=%.9g,%.9g,%.9g relax=%.9g,%.9g,%.9g\n", injection[RedPlane],
                 injection[GreenPlane], injection[BluePlane], relax[RedPlane], relax[GreenPlane], relax[BluePlane]);
}

void writeFrameRecord(std::FILE* out, int frame, float elapsedSeconds, const TubeState& tube) {
    std::fprintf(out, "frame %d t=%.9g phase=%.9g centres=%016" PRIx64 " field=%016" PRIx64 "\n", frame,
                 elapsedSeconds, tube.twistPhase, ringCentresDigest(tube), frontPlanesDigest(tube));
}
