// The base library mathematics against the obvious alternatives, side by side.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"
#include "lib/math/Math.h"
#include "lib/math/Quat.h"

namespace {

// Squared lengths over many octaves, as normalisation sees them.
std::vector<float> SquaredLengths() {
	std::vector<float> values(1024);
	float x = 1e-3f;
	for (float &v : values) {
		v = x;
		x *= 1.013f;
	}
	return values;
}

// Empty when the engine's inverse square root gives the library's to the
// table's precision for every value, else the first that differs.
std::string SameInvSqrt() {
	for (const float v : SquaredLengths()) {
		const float ours = axMath::InvSqrt(v), library = 1.0f / std::sqrt(v);
		if (!(std::fabs(ours - library) <= 1e-4f * library)) {
			return axStr::FormatRotating("1/sqrt(%g) is %g, the library's %g", v, ours, library);
		}
	}
	return "";
}

void BM_InvSqrtTable(benchmark::State &state) {
	const std::vector<float> values = SquaredLengths();
	for (auto _ : state) {
		float sum = 0.0f;
		for (float v : values) {
			sum += axMath::InvSqrt(v);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_InvSqrtTable);

void BM_InvSqrtLibrary(benchmark::State &state) {
	const std::vector<float> values = SquaredLengths();
	for (auto _ : state) {
		float sum = 0.0f;
		for (float v : values) {
			sum += 1.0f / std::sqrt(v);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_InvSqrtLibrary);

// Orientations spread over the sphere, as entities and joints hold them.
std::vector<axMat3> Orientations() {
	std::vector<axMat3> axes;
	for (int i = 0; i < 256; i++) {
		axes.push_back(axAngles(static_cast<float>(i * 37 % 180) - 90.0f, static_cast<float>(i * 53 % 360),
								static_cast<float>(i * 11 % 360))
						   .ToMat3());
	}
	return axes;
}

void BM_Mat3ToQuat(benchmark::State &state) {
	const std::vector<axMat3> axes = Orientations();
	for (auto _ : state) {
		for (const axMat3 &m : axes) {
			benchmark::DoNotOptimize(m.ToQuat());
		}
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(axes.size()));
}
BENCHMARK(BM_Mat3ToQuat);

// The textbook conversion with the library square root.
axQuat LibraryToQuat(const axMat3 &m) {
	const float trace = m[0][0] + m[1][1] + m[2][2];
	if (trace > 0.0f) {
		const float s = 0.5f / std::sqrt(trace + 1.0f);
		return axQuat((m[2][1] - m[1][2]) * s, (m[0][2] - m[2][0]) * s, (m[1][0] - m[0][1]) * s, 0.25f / s);
	}
	static const int next[3] = { 1, 2, 0 };
	int i = m[1][1] > m[0][0] ? 1 : 0;
	if (m[2][2] > m[i][i]) {
		i = 2;
	}
	const int j = next[i];
	const int k = next[j];
	const float s = 2.0f * std::sqrt(1.0f + m[i][i] - m[j][j] - m[k][k]);
	axQuat q;
	q[i] = 0.25f * s;
	q[j] = (m[i][j] + m[j][i]) / s;
	q[k] = (m[i][k] + m[k][i]) / s;
	q.w = (m[k][j] - m[j][k]) / s;
	return q;
}

// Empty when both conversions give the same rotation for every orientation
// (q and -q are one rotation), else the first that differs.
std::string SameQuats() {
	const std::vector<axMat3> axes = Orientations();
	for (size_t i = 0; i < axes.size(); i++) {
		const axQuat a = axes[i].ToQuat(), b = LibraryToQuat(axes[i]);
		const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
		if (!(std::fabs(std::fabs(dot) - 1.0f) <= 1e-4f)) {
			return axStr::FormatRotating("orientation %d turns into different rotations", static_cast<int>(i));
		}
	}
	return "";
}

void BM_Mat3ToQuatLibrary(benchmark::State &state) {
	const std::vector<axMat3> axes = Orientations();
	for (auto _ : state) {
		for (const axMat3 &m : axes) {
			benchmark::DoNotOptimize(LibraryToQuat(m));
		}
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(axes.size()));
}
BENCHMARK(BM_Mat3ToQuatLibrary);

void BM_QuatToMat3(benchmark::State &state) {
	std::vector<axQuat> quats;
	for (const axMat3 &m : Orientations()) {
		quats.push_back(m.ToQuat());
	}
	for (auto _ : state) {
		for (const axQuat &q : quats) {
			benchmark::DoNotOptimize(q.ToMat3());
		}
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(quats.size()));
}
BENCHMARK(BM_QuatToMat3);

// Through the angles, the other way the engine turns orientations into axes.
void BM_AnglesToMat3(benchmark::State &state) {
	std::vector<axAngles> angles;
	for (const axMat3 &m : Orientations()) {
		angles.push_back(m.ToAngles());
	}
	for (auto _ : state) {
		for (const axAngles &a : angles) {
			benchmark::DoNotOptimize(a.ToMat3());
		}
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(angles.size()));
}
BENCHMARK(BM_AnglesToMat3);

}

int main(int argc, char **argv) {
	std::vector<axBenchRatio> pairs = { {"BM_InvSqrtTable", "BM_InvSqrtLibrary",
		"inverse square roots of the same 1024 values, alike to a ten-thousandth", SameInvSqrt},
		{"BM_Mat3ToQuat", "BM_Mat3ToQuatLibrary",
		"the same 256 orientations turned into quaternions, each the same rotation", SameQuats} };
	const std::vector<axBenchRatio> &solvers = SolverBenchRatios();
	pairs.insert(pairs.end(), solvers.begin(), solvers.end());
	return axRunBenchmarks(argc, argv, pairs);
}
