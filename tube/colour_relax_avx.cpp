// The relaxation with 256-bit registers. Every header this file needs comes
// before the target switch, so that no shared inline code is built for AVX.
#include "tube/colour_relax.h"

#if defined(__x86_64__) && !defined(_WIN32)
bool relaxRowAvxAvailable() { return __builtin_cpu_supports("avx"); }

#pragma GCC target("avx")
#include <immintrin.h>

#include "tube/relax_kernel.h"

namespace {
struct AvxLanes {
    static constexpr int width = 4;
    using Doubles = __m256d;
    static Doubles broadcast(double value) { return _mm256_set1_pd(value); }
    static Doubles load(const float* from) { return _mm256_cvtps_pd(_mm_loadu_ps(from)); }
    static Doubles add(Doubles a, Doubles b) { return _mm256_add_pd(a, b); }
    static Doubles divide(Doubles a, Doubles b) { return _mm256_div_pd(a, b); }
    static void store(float* to, Doubles value) { _mm_storeu_ps(to, _mm256_cvtpd_ps(value)); }
};
}  // namespace

void relaxRowAvx(const float* above, const float* row, const float* below, float* out, int rings, double divisor) {
    relaxRow<AvxLanes>(above, row, below, out, rings, divisor);
}

#else
bool relaxRowAvxAvailable() { return false; }
void relaxRowAvx(const float*, const float*, const float*, float*, int, double) {}
#endif
