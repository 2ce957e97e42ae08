// The relaxation two cells at a time, where the compiler targets SSE2.
#include "tube/colour_relax.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "tube/relax_kernel.h"

// Needs no processor query: this branch exists only where the compiler may already use SSE2
// anywhere.
bool relaxRowSse2Available() { return true; }

namespace {
struct Sse2Lanes {
    static constexpr int width = 2;
    using Doubles = __m128d;
    static Doubles broadcast(double value) { return _mm_set1_pd(value); }
    static Doubles load(const float* from) {
        // Loads exactly two floats, at any alignment. The kernel's last load can start at cell
        // rings - 1 and end on the injection cell, rings; a 16-byte load would read two cells
        // further.
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from))));
    }
    static Doubles add(Doubles a, Doubles b) { return _mm_add_pd(a, b); }
    static Doubles divide(Doubles a, Doubles b) { return _mm_div_pd(a, b); }
    static void store(float* to, Doubles value) {
        // Writes only the low two floats; a full store at column rings - 3 would spill over cells
        // rings - 1 and rings.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_castps_si128(_mm_cvtpd_ps(value)));
    }
};
}  // namespace

void relaxRowSse2(const float* above, const float* row, const float* below, float* out, int rings, double divisor) {
    relaxRow<Sse2Lanes>(above, row, below, out, rings, divisor);
}

#else
bool relaxRowSse2Available() { return false; }
void relaxRowSse2(const float* above, const float* row, const float* below, float* out, int rings, double divisor) {
    relaxRowOneCell(above, row, below, out, rings, divisor);
}
#endif
