// The plain loops for the baseline x86-64 instruction set.
#define SIMD_LOOPS_NAME simdLoopsBaseline
#include "bench/SimdLoops.inc"

const int simdLoopCount = static_cast<int>(sizeof(simdLoopsBaseline) / sizeof(simdLoopsBaseline[0]));
