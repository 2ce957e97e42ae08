// The relaxation with 256-bit registers. Only the functions marked AVX_TARGET
// are built for AVX, so no shared inline code (nor the header's standard
// library) can end up using it on a processor without.
#include "tube/colour_relax.h"

#if defined(__x86_64__) && !defined(_WIN32)
#include <immintrin.h>

#define AVX_TARGET __attribute__((target("avx")))
#define RELAX_KERNEL_TARGET AVX_TARGET
#include "tube/relax_kernel.h"

bool relaxRowAvxAvailable() { return __builtin_cpu_supports("avx"); }

namespace {
struct AvxLanes {
    static constexpr int width = 4;
    using Doubles = __m256d;
    AVX_TARGET static Doubles broadcast(double value) { return _mm256_set1_pd(value); }
    AVX_TARGET static Doubles load(const float* from) { return _mm256_cvtps_pd(_mm_loadu_ps(from)); }
    AVX_TARGET static Doubles add(Doubles a, Doubles b) { return _mm256_add_pd(a, b); }
    AVX_TARGET static Doubles divide(Doubles a, Doubles b) { return _mm256_div_pd(a, b); }
    AVX_TARGET static void store(float* to, Doubles value) { _mm_storeu_ps(to, _mm256_cvtpd_ps(value)); }
};
}  // namespace

AVX_TARGET void relaxRowAvx(const float* above, const float* row, const float* below, float* out, int rings,
                            double divisor) {
    relaxRow<AvxLanes>(above, row, below, out, rings, divisor);
}

#else
bool relaxRowAvxAvailable() { return false; }
void relaxRowAvx(const float* above, const float* row, const float* below, float* out, int rings, double divisor) {
    relaxRowOneCell(above, row, below, out, rings, divisor);
}
#endif
