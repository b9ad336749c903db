// The plain loops for x86-64-v3 (AVX2 and FMA; the build forbids contraction
// into fused multiply-adds, so the results stay those of the baseline).
#define SIMD_LOOPS_NAME simdLoopsV3
#include "bench/SimdLoops.inc"
