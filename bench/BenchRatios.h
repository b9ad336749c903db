// The benchmarks' report: our time over the alternative's for each pair.
#ifndef VORN3_BENCH_BENCHRATIOS_H
#define VORN3_BENCH_BENCHRATIOS_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The console report, then for each registered pair the time of our code
// over that of the alternative (below 1: ours is faster); with repetitions
// the medians are compared. A benchmark measured in real time (one that
// waits on another program) is compared by its real time. A pair whose two
// sides could do different work checks what they left first: sameWork
// answers empty when both did the same, else why not, and the pair prints
// that instead of a ratio.
struct axBenchRatio {
	std::string ours;
	std::string alternative;
	std::function<std::string()> sameWork = nullptr;
};

class axBenchRatioReporter : public benchmark::ConsoleReporter {
public:
	void ReportRuns(const std::vector<Run> &runs) override {
		for (const Run &run : runs) {
			if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
				const benchmark::BenchmarkName &name = run.run_name;
				times[name.args.empty() ? name.function_name : name.function_name + "/" + name.args] =
					name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
			}
		}
		ConsoleReporter::ReportRuns(runs);
	}
	void PrintRatios(const std::vector<axBenchRatio> &pairs) const {
		std::printf("\n%-72s %s\n", "ours / alternative", "ratio");
		for (const axBenchRatio &pair : pairs) {
			const auto ours = times.find(pair.ours);
			const auto alternative = times.find(pair.alternative);
			if (ours == times.end() || alternative == times.end() || alternative->second <= 0.0) {
				continue;
			}
			const std::string name = pair.ours + " / " + pair.alternative;
			const std::string different = pair.sameWork ? pair.sameWork() : std::string();
			if (!different.empty()) {
				std::printf("%-72s not compared: %s\n", name.c_str(), different.c_str());
				continue;
			}
			std::printf("%-72s %.2f\n", name.c_str(), ours->second / alternative->second);
		}
	}

private:
	std::map<std::string, double> times;
};

// The pairs of the solver and product benchmarks.
const std::vector<axBenchRatio> &SolverBenchRatios();

// The entry of a benchmark program: starts the base library (then calls
// started, when given), runs the registered benchmarks, prints the ratios of
// the given pairs, calls stopping (when given) and stops the library again.
int axRunBenchmarks(int argc, char **argv, const std::vector<axBenchRatio> &ratios, void (*started)() = nullptr,
	void (*stopping)() = nullptr);

#endif
