// The benchmarks' main: the library up, the runs, then the ratio table.
#include "bench/BenchRatios.h"

#include "lib/core/Lib.h"

int axRunBenchmarks(int argc, char **argv, const std::vector<axBenchRatio> &ratios, void (*started)(), void (*stopping)()) {
	axLib::Init();
	if (started) {
		started();
	}
	benchmark::Initialize(&argc, argv);
	axBenchRatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	reporter.PrintRatios(ratios);
	benchmark::Shutdown();
	if (stopping) {
		stopping();
	}
	axLib::Shutdown();
	return 0;
}
