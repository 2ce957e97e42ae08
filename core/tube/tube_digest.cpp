#include "tube/tube_digest.h"

#include <cinttypes>
#include <cstring>

#include "tube/twist.h"

namespace {
struct Fnv1a {
    std::uint64_t hash = 0xcbf29ce484222325ull;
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

void writeTubeRecord(std::FILE* out) {
    std::fprintf(out, "tube points=%d rings=%d\n", ringPoints, ringCount);
    std::fprintf(out, "rates injection=%.9g,%.9g,%.9g relax=%.9g,%.9g,%.9g\n", injectionRate[RedPlane],
                 injectionRate[GreenPlane], injectionRate[BluePlane], relaxRate[RedPlane], relaxRate[GreenPlane],
                 relaxRate[BluePlane]);
}

void writeFrameRecord(std::FILE* out, int frame, float elapsedSeconds) {
    std::fprintf(out, "frame %d t=%.9g phase=%.9g centres=%016" PRIx64 " field=%016" PRIx64 "\n", frame,
                 elapsedSeconds, twistPhase, ringCentresDigest(), frontPlanesDigest());
}
