// The base library core against the obvious alternatives, side by side.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "lib/core/Heap.h"
#include "lib/core/Lib.h"

namespace {

void BM_MemAllocFree(benchmark::State &state) {
	const int size = static_cast<int>(state.range(0));
	for (auto _ : state) {
		void *p = Mem_Alloc(size);
		benchmark::DoNotOptimize(p);
		Mem_Free(p);
	}
}
BENCHMARK(BM_MemAllocFree)->Arg(16)->Arg(4096);

void BM_MallocFree(benchmark::State &state) {
	const size_t size = static_cast<size_t>(state.range(0));
	for (auto _ : state) {
		void *p = std::malloc(size);
		benchmark::DoNotOptimize(p);
		std::free(p);
	}
}
BENCHMARK(BM_MallocFree)->Arg(16)->Arg(4096);

}

int main(int argc, char **argv) {
	axLib::Init();
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	axLib::Shutdown();
	return 0;
}
