/*
 * Reduces a tube's state to text lines by which two runs can be compared. One record holds the
 * counts and rates, and one per frame holds the clock, the twist phase and two hashes, each
 * computed from scratch over the tube's current contents. The tube is only read, so the caller
 * advances it before writing a frame's record.
 */
#include "tube/tube_digest.h"

#include <cinttypes>
#include <cstring>

namespace {
struct Fnv1a {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    void add(float value) {
        std::uint32_t bits;
        // Hashes the bit pattern, not the value: 0.0 and -0.0 compare equal but give different
        // digests.
        std::memcpy(&bits, &value, sizeof bits);
        for (int byte = 0; byte < 4; ++byte) {
            // Shifting takes the lowest byte first whatever the machine's byte order: 1.0f,
            // 0x3f800000, feeds 00, 00, 80, 3f.
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }
};
}  // namespace

std::uint64_t ringCentresDigest(const TubeState& tube) {
    Fnv1a fnv;
    for (int i = 0; i < tube.ringCount; ++i) {
        fnv.add(tube.ringCentres[i].x);
        fnv.add(tube.ringCentres[i].y);
    }
    return fnv.hash;
}

std::uint64_t frontPlanesDigest(const TubeState& tube) {
    Fnv1a fnv;
    // Captured by reference, so that the cells all feed one running hash, whose result depends on
    // the order of the visits.
    forEachFrontCell([&](float value) { fnv.add(value); }, tube);
    return fnv.hash;
}

const char* const kDigestLinesText =
    "The digest: once, at the start,\n"
    "  tube points=P rings=N\n"
    "    points     points on each ring, 30..150 (from XRes)\n"
    "    rings      rings along the tube, 30..150 (from YRes)\n"
    "  rates injection=R,G,B relax=R,G,B\n"
    "    injection  per colour, the rate of the swing of the amount poured in past the last ring\n"
    "    relax      per colour, the rate of the swing of the relaxation's divisor\n"
    "then one line per frame clock reading,\n"
    "  frame F t=T phase=D centres=HEX field=HEX\n"
    "    frame      the frame's number, from 1\n"
    "    t          seconds since the start, as the saver computes them (a float)\n"
    "    phase      the twist's phase after the frame, whole degrees -359..359\n"
    "    centres    FNV-1a 64-bit digest of the ring centres' x and y floats\n"
    "    field      FNV-1a 64-bit digest of the front colour planes, red, green, blue: in\n"
    "               each, every ring point's row of the rings and the column past them\n"
    "Floats print with 9 significant digits, which tells any two floats apart: two runs\n"
    "compute the same frames, bit for bit, exactly when they print the same lines.\n";

void writeTubeRecord(std::FILE* out, const TubeState& tube) {
    std::fprintf(out, "tube points=%d rings=%d\n", tube.ringPoints, tube.ringCount);
    const float* injection = tube.injectionRate;
    const float* relax = tube.relaxRate;
    std::fprintf(out, "rates injection=%.9g,%.9g,%.9g relax=%.9g,%.9g,%.9g\n", injection[RedPlane],
                 injection[GreenPlane], injection[BluePlane], relax[RedPlane], relax[GreenPlane], relax[BluePlane]);
}

void writeFrameRecord(std::FILE* out, int frame, float elapsedSeconds, const TubeState& tube) {
    // Digests are zero-padded to 16 digits, so a hash of 0xab still prints at full width.
    std::fprintf(out, "frame %d t=%.9g phase=%.9g centres=%016" PRIx64 " field=%016" PRIx64 "\n", frame,
                 elapsedSeconds, tube.twistPhase, ringCentresDigest(tube), frontPlanesDigest(tube));
}
