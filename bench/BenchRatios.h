// The benchmarks' report: our time over the alternative's for each pair.
#ifndef VORN3_BENCH_BENCHRATIOS_H
#define VORN3_BENCH_BENCHRATIOS_H

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The console report, then for each registered pair the time of our code
// over that of the alternative (below 1: ours is faster); with repetitions
// the medians are compared. A benchmark measured in real time (one that
// waits on another program) is compared by its real time. Every pair says
// what its two sides do alike, printed under its line, and checks what they
// left: sameWork answers empty when both did the same, else why not, and the
// pair prints that instead of a ratio; a pair with no check, or one side with
// no time (not run, or too fast to measure), prints no ratio and says why; a
// pair neither of whose sides ran is left out. A pair may also give figures
// of what both sides made (their sizes, their fidelity), printed after its
// ratio or its reason.
struct axBenchRatio {
	axBenchRatio(std::string ours_, std::string alternative_, std::string alike_,
		std::function<std::string()> sameWork_, std::function<std::string()> figures_ = nullptr)
		: ours(std::move(ours_)), alternative(std::move(alternative_)), alike(std::move(alike_)),
		  sameWork(std::move(sameWork_)), figures(std::move(figures_)) {}
	std::string ours;
	std::string alternative;
	std::string alike;
	std::function<std::string()> sameWork;
	std::function<std::string()> figures;
};

// What a benchmark's last pass left (a count, a sum, the bytes it made), kept
// under its name for the pairs' checks.
inline std::map<std::string, std::string> &axBenchResults() {
	static std::map<std::string, std::string> results;
	return results;
}

inline void axBenchRecord(const std::string &name, const std::string &result) {
	axBenchResults()[name] = result;
}

inline void axBenchRecord(const std::string &name, double result) {
	char text[64];
	std::snprintf(text, sizeof(text), "%.9g", result);
	axBenchRecord(name, std::string(text));
}

// A short print of some bytes (their length and FNV-1a hash), to record
// what a side made.
inline std::string axBenchDigest(const void *data, size_t length) {
	const unsigned char *bytes = static_cast<const unsigned char *>(data);
	uint32_t hash = 2166136261u;
	for (size_t i = 0; i < length; i++) {
		hash = (hash ^ bytes[i]) * 16777619u;
	}
	char text[48];
	std::snprintf(text, sizeof(text), "%zu bytes %08x", length, static_cast<unsigned>(hash));
	return text;
}

// The check of a pair whose sides recorded their results: empty when both
// recorded the same, else what differs.
inline std::function<std::string()> axSameRecorded(const std::string &ours, const std::string &alternative) {
	return [ours, alternative]() -> std::string {
		const std::map<std::string, std::string> &results = axBenchResults();
		const auto a = results.find(ours);
		const auto b = results.find(alternative);
		if (a == results.end() || b == results.end()) {
			return "a side recorded no result";
		}
		if (a->second != b->second) {
			return "results differ (" + a->second + " against " + b->second + ")";
		}
		return std::string();
	};
}

// A pair whose sides recorded their results under their names, checked by them.
inline axBenchRatio axRecordedPair(const std::string &ours, const std::string &alternative, const std::string &alike) {
	return axBenchRatio(ours, alternative, alike, axSameRecorded(ours, alternative));
}

// Numbers a side left, kept under its name for a check within a tolerance.
inline void axBenchRecordNumbers(const std::string &name, const std::vector<double> &numbers) {
	std::string text;
	for (const double number : numbers) {
		char one[32];
		std::snprintf(one, sizeof(one), "%s%.9g", text.empty() ? "" : " ", number);
		text += one;
	}
	axBenchRecord(name, text);
}

// The check of a pair whose sides recorded numbers: empty when both recorded
// as many, each pair of them within the relative tolerance, else what differs.
inline std::function<std::string()> axSameNumbers(
	const std::string &ours, const std::string &alternative, double relative) {
	return [ours, alternative, relative]() -> std::string {
		const std::map<std::string, std::string> &results = axBenchResults();
		const auto a = results.find(ours);
		const auto b = results.find(alternative);
		if (a == results.end() || b == results.end()) {
			return "a side recorded no result";
		}
		auto numbers = [](const std::string &text) {
			std::vector<double> out;
			const char *at = text.c_str();
			for (char *end = nullptr;; at = end) {
				const double value = std::strtod(at, &end);
				if (end == at) {
					return out;
				}
				out.push_back(value);
			}
		};
		const std::vector<double> x = numbers(a->second);
		const std::vector<double> y = numbers(b->second);
		bool same = x.size() == y.size() && !x.empty();
		for (size_t i = 0; same && i < x.size(); i++) {
			const double scale = std::fabs(x[i]) > std::fabs(y[i]) ? std::fabs(x[i]) : std::fabs(y[i]);
			same = std::fabs(x[i] - y[i]) <= relative * scale;
		}
		return same ? std::string() : "results differ (" + a->second + " against " + b->second + ")";
	};
}

// A pair whose sides recorded numbers under their names, alike within a tolerance.
inline axBenchRatio axNearPair(
	const std::string &ours, const std::string &alternative, const std::string &alike, double relative) {
	return axBenchRatio(ours, alternative, alike, axSameNumbers(ours, alternative, relative));
}

// A pair of one benchmark at two sizes: its check wants the first number the
// larger recorded to be factor times that of the smaller (the work grown by
// the factor).
inline axBenchRatio axScaledPair(
	const std::string &larger, const std::string &smaller, const std::string &alike, double factor) {
	return axBenchRatio(larger, smaller, alike, [larger, smaller, factor]() -> std::string {
		const std::map<std::string, std::string> &results = axBenchResults();
		const auto a = results.find(larger);
		const auto b = results.find(smaller);
		if (a == results.end() || b == results.end()) {
			return "a side recorded no result";
		}
		const double x = std::strtod(a->second.c_str(), nullptr);
		const double y = std::strtod(b->second.c_str(), nullptr);
		if (y == 0.0 || std::fabs(x - factor * y) > 1e-9 * std::fabs(x)) {
			return "results differ (" + a->second + " against " + b->second + ")";
		}
		return std::string();
	});
}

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
			const std::string name = pair.ours + " / " + pair.alternative;
			if (ours == times.end() && alternative == times.end()) {
				// Neither side ran (left out by the filter).
				continue;
			}
			std::string different;
			if (ours == times.end() || ours->second <= 0.0) {
				different = pair.ours + " has no time";
			} else if (alternative == times.end() || alternative->second <= 0.0) {
				different = pair.alternative + " has no time";
			} else {
				different = pair.sameWork ? pair.sameWork() : std::string("no check that both sides did the same work");
			}
			const std::string figures = pair.figures ? pair.figures() : std::string();
			const std::string after = figures.empty() ? std::string() : "; " + figures;
			if (!different.empty()) {
				std::printf("%-72s not compared: %s%s\n", name.c_str(), different.c_str(), after.c_str());
			} else {
				std::printf("%-72s %.3g%s\n", name.c_str(), ours->second / alternative->second, after.c_str());
			}
			std::printf("    both: %s\n", pair.alike.c_str());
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
