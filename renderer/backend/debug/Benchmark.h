// The "benchmark" command.
#ifndef VORN3_RENDERER_BACKEND_DEBUG_BENCHMARK_H
#define VORN3_RENDERER_BACKEND_DEBUG_BENCHMARK_H

class axCmdArgs;

// "benchmark": frames per second of the primary view at screen fractions
// 100 down to 10, with one triangle per primitive and without the context.
void R_Benchmark_f(const axCmdArgs &args);

#endif
