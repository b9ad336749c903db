// The self-test of the processor operations: its generator, the checks each
// line prints and the sections in their files.
#ifndef VORN3_LIB_SIMD_SIMDTEST_H
#define VORN3_LIB_SIMD_SIMDTEST_H

#include <cmath>
#include <cstdint>

#include "lib/core/Str.h"
#include "lib/math/Random.h"
#include "lib/math/Vector.h"
#include "lib/simd/Simd.h"

// The self-test behind "testSIMD": every processor operation runs on the
// portable processor and on the processor under test, and each line of the
// tested processor ends in "ok" or "^1X". Sections live in files by topic
// and share this harness; they run on the main thread only.

// The test data generator: the game's linear congruential sequence of
// 15-bit draws, started from a fixed state so that both byte orders draw
// the same data.
class axLinearRandom {
public:
	explicit axLinearRandom(uint32_t state) : random(static_cast<int32_t>(state)) {}

	// 0 ... 32767.
	int NextInt() { return random.RandomInt(); }
	// [0, 1).
	float NextFloat() { return random.RandomFloat(); }
	// [-1, 1).
	float NextSignedFloat() { return random.CRandomFloat(); }

private:
	axRandom random;
};

namespace axSIMDTest {

constexpr int TIMING_RUNS = 2048;
constexpr int TEST_ELEMENTS = 1024;
constexpr uint32_t TEST_SEED = 1013904223;

// The reference and the processor under test while "testSIMD" runs, null otherwise.
extern axSIMDProcessor *testGeneric;
extern axSIMDProcessor *testSimd;
// Clock cost of an empty timed block, taken off every printed count.
extern int timingBaseClocks;
// How often each timed operation runs, TIMING_RUNS unless a test sets it
// lower: under an emulator the runs cost minutes and clocks tell nothing.
extern int timingRuns;

// Runs the tests against the processor class that name gives ("MMX",
// "3DNow", "SSE", "SSE2", "SSE3", "AltiVec"; blanks ignored, case too), or
// against the processor chosen for the CPU when name is null.
void Run(const char *name);

// The label, padded with blanks to column 48 unless it is longer (colour
// escapes take no column), then the count and clock lines.
void PrintTiming(const char *label, int count, int clocks, int referenceClocks = 0);
void PrintSeparator();

// A draw scaled to [-scale, scale).
inline float SignedRandom(axLinearRandom &random, float scale) {
	return random.NextSignedFloat() * scale;
}
// Three draws, x first, each scaled to [-scale, scale).
inline axVec3 RandomVector(axLinearRandom &random, float scale) {
	const float x = SignedRandom(random, scale);
	const float y = SignedRandom(random, scale);
	const float z = SignedRandom(random, scale);
	return axVec3(x, y, z);
}

inline const char *Verdict(bool ok) {
	return ok ? "ok" : "^1X";
}

// Within the tolerance; a NaN on either side fails.
inline bool Near(float a, float b, float tolerance) {
	return std::fabs(a - b) <= tolerance;
}
inline bool AllNear(const float *a, const float *b, int count, float tolerance) {
	for (int i = 0; i < count; i++) {
		if (!Near(a[i], b[i], tolerance)) {
			return false;
		}
	}
	return true;
}
// Arrays of vectors, planes or quaternions, component by component.
template <typename V> bool AllNear(const V *a, const V *b, int count, float tolerance) {
	for (int i = 0; i < count; i++) {
		if (!AllNear(a[i].ToFloatPtr(), b[i].ToFloatPtr(), a[i].GetDimension(), tolerance)) {
			return false;
		}
	}
	return true;
}
// same(i) for every i below count, stopping at the first that fails.
template <typename Same> bool EveryElement(int count, Same same) {
	for (int i = 0; i < count; i++) {
		if (!same(i)) {
			return false;
		}
	}
	return true;
}
// Bitwise-equal results also compare equal; a NaN never does.
inline bool AllEqual(const float *a, const float *b, int count) {
	for (int i = 0; i < count; i++) {
		if (!(a[i] == b[i])) {
			return false;
		}
	}
	return true;
}

// One timed operation: run(processor, result) runs timingRuns times on
// testGeneric with result 0, the generic line "generic-><text>" follows;
// then timingRuns times on testSimd with result 1, and the tested line
// "   simd-><text> <verdict>" with the verdict of same(). Clocks are not
// read on this platform, so every line shows 0.
// The text is kept: it comes from the rotating buffers, which whatever the
// generic line's print formats may fill again.
template <typename Run, typename Same> void TestOperation(const char *text, int count, Run run, Same same) {
	const axStr label = text;
	for (int i = 0; i < timingRuns; i++) {
		run(testGeneric, 0);
	}
	PrintTiming(axStr::FormatRotating("generic->%s", label.Text()), count, 1, 0);
	for (int i = 0; i < timingRuns; i++) {
		run(testSimd, 1);
	}
	const bool ok = same();
	PrintTiming(axStr::FormatRotating("   simd->%s %s", label.Text(), Verdict(ok)), count, 1, 1);
}

// The sections, in the order "testSIMD" runs them.
void TestMathTiming();
void TestArithmetic();
void TestMatXMultiplyVecX();
void TestMatXMultiplyAddVecX();
void TestMatXTransposeMulVecX();
void TestMatXTransposeMulAddVecX();
void TestMatXMultiplyMatX();
void TestMatXTransMultiplyMatX();
void TestMatXLowerTriangularSolve();
void TestMatXLowerTriangularSolveT();
void TestMatXLDLTFactor();
void TestJoints();
void TestGeometry();
void TestSound();

}

#endif
