// The self-test of the arithmetic, comparison, clamp, copy and fill operations.
#include "lib/simd/SimdTest.h"

#include <cstring>
#include <vector>

#include "framework/Common.h"
#include "lib/geometry/DrawVert.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"

namespace axSIMDTest {

namespace {

// Checks the element-wise float operations and the block copy and fill by running them on two
// processors and comparing the results. Tests draw their input from a generator started at
// TEST_SEED, keep a pair of outputs indexed by r, and hand TestOperation one lambda that runs the
// operation and one that compares: r is 0 for testGeneric and 1 for testSimd. The copy and fill
// checks differ, since they call testSimd directly and compare with known bytes. Both processor
// pointers must be set before TestArithmetic is entered, which Run does. Everything a test
// allocates is local, so no test depends on another having run.
constexpr int N = TEST_ELEMENTS;
// The sized forms run every count below this one.
constexpr int SIZED_COUNTS = 50;
// Bounds the block sizes tried as well as the buffers: starting at 5 in steps of 31, the last size
// below it is 8189.
constexpr int MEMORY_BYTES = 8192;

// Gives values in [-10, 10), so signs are mixed and a magnitude never exceeds 10.
float TestValue(axLinearRandom &random) {
	return SignedRandom(random, 10.0f);
}

// Byte test data, never 255.
unsigned char TestByte(axLinearRandom &random) {
	// The remainder keeps the result in 0 to 254: a draw of 254 stays 254, 255 becomes 0 and 32767
	// becomes 127.
	return static_cast<unsigned char>(random.NextInt() % 255);
}

using ConstantOp = void (axSIMDProcessor::*)(float *, float, const float *, int);
using ArrayOp = void (axSIMDProcessor::*)(float *, const float *, const float *, int);

// The constant form with 4 and src1, then the array form with src0 and
// src1. Divisors keep a magnitude of at least 0.1.
void TestBinary(const char *constantText, ConstantOp constantOp, const char *arrayText, ArrayOp arrayOp,
	bool divisors, float arrayTolerance) {
	// Restarting from the seed in every test makes the data independent of which tests ran
	// earlier, so a failure repeats with the same numbers.
	axLinearRandom random(TEST_SEED);
	std::vector<float> src0(N), src1(N);
	for (int i = 0; i < N; i++) {
		src0[i] = TestValue(random);
		// Only src1 is redrawn. With divisors set, a quotient stays within 10 / 0.1 = 100 for the
		// array form and 4 / 0.1 = 40 for the constant form. Neighbouring floats just below 100
		// are about 0.0000076 apart, which is why the array division is given a wider tolerance
		// than 0.00001. Without divisors the loop body runs once.
		do {
			src1[i] = TestValue(random);
		} while (divisors && std::fabs(src1[i]) < 0.1f);
	}
	// One output per processor. The constant form is compared before the array form writes over
	// the same pair, so the two calls below must stay in sequence.
	std::vector<float> dst[2] = {std::vector<float>(N), std::vector<float>(N)};
	PrintSeparator();
	TestOperation(
		constantText, N, [&](axSIMDProcessor *p, int r) { (p->*constantOp)(dst[r].data(), 4.0f, src1.data(), N); },
		[&]() { return AllNear(dst[0].data(), dst[1].data(), N, 0.00001f); });
	TestOperation(
		arrayText, N,
		[&](axSIMDProcessor *p, int r) { (p->*arrayOp)(dst[r].data(), src0.data(), src1.data(), N); },
		[&]() { return AllNear(dst[0].data(), dst[1].data(), N, arrayTolerance); });
}

// Every count below SIZED_COUNTS over a destination that holds its indexes.
void TestMulAddSized(const char *textFormat, ConstantOp op) {
	axLinearRandom random(TEST_SEED);
	std::vector<float> src(N);
	for (float &s : src) {
		s = TestValue(random);
	}
	std::vector<float> dst[2] = {std::vector<float>(N), std::vector<float>(N)};
	PrintSeparator();
	// Small counts exercise the leftover elements that a processor working in groups must treat
	// apart, and count 0 checks the empty array. The comparison still covers all N elements: with
	// count 3, elements 3 and up should keep their indexes, so a stray write there by one
	// processor alone shows as a difference.
	for (int count = 0; count < SIZED_COUNTS; count++) {
		TestOperation(
			axStr::FormatRotating(textFormat, count), 1,
			[&](axSIMDProcessor *p, int r) {
				// Refilled in every run, because an operation that accumulates into dst would
				// otherwise build on its own last result and the outcome would depend on
				// timingRuns.
				for (int j = 0; j < N; j++) {
					dst[r][j] = static_cast<float>(j);
				}
				(p->*op)(dst[r].data(), 0.123f, src.data(), count);
			},
			[&]() { return AllNear(dst[0].data(), dst[1].data(), N, 0.00001f); });
	}
}

void TestDot() {
	axLinearRandom random(TEST_SEED);
	std::vector<float> f0(N), f1(N);
	std::vector<axVec3> a(N), b(N);
	std::vector<axPlane> planes(N);
	std::vector<axDrawVert> verts(N);
	for (int i = 0; i < N; i++) {
		f0[i] = TestValue(random);
		f1[i] = TestValue(random);
		a[i] = RandomVector(random, 10.0f);
		b[i] = RandomVector(random, 10.0f);
		const float d = TestValue(random);
		// The planes and vertices take their vectors from a[i], so the three array layouts carry
		// the same components at different strides.
		planes[i] = axPlane(a[i].x, a[i].y, a[i].z, d);
		verts[i].xyz = a[i];
	}
	const axVec3 vector(1.0f, 2.0f, 3.0f);
	const axPlane plane(1.0f, 2.0f, 3.0f, 4.0f);
	std::vector<float> dst[2] = {std::vector<float>(N), std::vector<float>(N)};
	// Shared by the seven array forms. It captures dst by reference and is called after both
	// processors have run, so it sees the results of the operation just finished.
	auto same = [&]() { return AllNear(dst[0].data(), dst[1].data(), N, 0.00001f); };

	PrintSeparator();
	TestOperation(
		"Dot( axVec3 * axVec3[] )", N, [&](axSIMDProcessor *p, int r) { p->Dot(dst[r].data(), vector, a.data(), N); },
		same);
	TestOperation(
		"Dot( axVec3 * axPlane[] )", N,
		[&](axSIMDProcessor *p, int r) { p->Dot(dst[r].data(), vector, planes.data(), N); }, same);
	TestOperation(
		"Dot( axVec3 * axDrawVert[] )", N,
		[&](axSIMDProcessor *p, int r) { p->Dot(dst[r].data(), vector, verts.data(), N); }, same);
	TestOperation(
		"Dot( axPlane * axVec3[] )", N, [&](axSIMDProcessor *p, int r) { p->Dot(dst[r].data(), plane, a.data(), N); },
		same);
	TestOperation(
		"Dot( axPlane * axPlane[] )", N,
		[&](axSIMDProcessor *p, int r) { p->Dot(dst[r].data(), plane, planes.data(), N); }, same);
	TestOperation(
		"Dot( axPlane * axDrawVert[] )", N,
		[&](axSIMDProcessor *p, int r) { p->Dot(dst[r].data(), plane, verts.data(), N); }, same);
	TestOperation(
		"Dot( axVec3[] * axVec3[] )", N,
		[&](axSIMDProcessor *p, int r) { p->Dot(dst[r].data(), a.data(), b.data(), N); }, same);

	PrintSeparator();
	for (int count = 0; count < SIZED_COUNTS; count++) {
		// This form yields a single sum instead of an array. The pair is new for each count, and
		// the strict comparison below fails on a NaN.
		float dot[2] = {0.0f, 0.0f};
		TestOperation(
			axStr::FormatRotating("Dot( float[%2d] * float[%2d] )", count, count), 1,
			[&](axSIMDProcessor *p, int r) { p->Dot(dot[r], f0.data(), f1.data(), count); },
			[&]() { return std::fabs(dot[0] - dot[1]) < 0.00001f; });
	}
}

using ByteCompareOp = void (axSIMDProcessor::*)(unsigned char *, const float *, float, int);
using BitCompareOp = void (axSIMDProcessor::*)(unsigned char *, unsigned char, const float *, float, int);

void TestCompare() {
	axLinearRandom random(TEST_SEED);
	std::vector<float> src(N);
	for (float &s : src) {
		s = TestValue(random);
	}
	// CmpGT and its siblings are overloaded, and the type of the field decides which overload an
	// initialiser in the table picks: byteOp the four-argument form, bitOp the one with the extra
	// leading byte.
	struct axCompare {
		const char *name;
		ByteCompareOp byteOp;
		BitCompareOp bitOp;
	};
	const axCompare compares[] = {
		{"CmpGT", &axSIMDProcessor::CmpGT, &axSIMDProcessor::CmpGT},
		{"CmpGE", &axSIMDProcessor::CmpGE, &axSIMDProcessor::CmpGE},
		{"CmpLT", &axSIMDProcessor::CmpLT, &axSIMDProcessor::CmpLT},
		{"CmpLE", &axSIMDProcessor::CmpLE, &axSIMDProcessor::CmpLE},
	};
	std::vector<unsigned char> dst[2] = {std::vector<unsigned char>(N), std::vector<unsigned char>(N)};
	// Compares the bytes exactly, all N of them, since a comparison result has no rounding to
	// allow for.
	auto same = [&]() { return dst[0] == dst[1]; };
	PrintSeparator();
	for (const axCompare &c : compares) {
		// Every label reads ">=", whatever the test.
		TestOperation(
			axStr::FormatRotating("%s( float[] >= float )", c.name), N,
			[&](axSIMDProcessor *p, int r) { (p->*c.byteOp)(dst[r].data(), src.data(), 0.0f, N); }, same);
		// The byte form has just filled both arrays. Clearing them gives the bit form the same
		// known start on both sides, so that bits it leaves alone cannot carry over from the
		// previous operation.
		std::memset(dst[0].data(), 0, N);
		std::memset(dst[1].data(), 0, N);
		TestOperation(
			axStr::FormatRotating("%s( 2, float[] >= float )", c.name), N,
			[&](axSIMDProcessor *p, int r) { (p->*c.bitOp)(dst[r].data(), 2, src.data(), 0.0f, N); }, same);
	}
}

void TestMinMax() {
	axLinearRandom random(TEST_SEED);
	std::vector<float> f(N);
	std::vector<axVec2> v2(N);
	std::vector<axVec3> v3(N);
	std::vector<axDrawVert> verts(N);
	std::vector<int> indexes(N);
	for (int i = 0; i < N; i++) {
		f[i] = TestValue(random);
		v2[i].x = TestValue(random);
		v2[i].y = TestValue(random);
		v3[i] = RandomVector(random, 10.0f);
		verts[i].xyz = v3[i];
		// An identity index list, so the indexed form covers the same vertices as the plain one.
		indexes[i] = i;
	}
	PrintSeparator();

	// Minimum and maximum are picked from the input and not computed, so the checks in this test
	// use plain equality instead of a tolerance.
	float fMin[2], fMax[2];
	TestOperation(
		"MinMax( float[] )", N, [&](axSIMDProcessor *p, int r) { p->MinMax(fMin[r], fMax[r], f.data(), N); },
		[&]() { return fMin[0] == fMin[1] && fMax[0] == fMax[1]; });

	axVec2 min2[2], max2[2];
	TestOperation(
		"MinMax( axVec2[] )", N, [&](axSIMDProcessor *p, int r) { p->MinMax(min2[r], max2[r], v2.data(), N); },
		[&]() { return min2[0] == min2[1] && max2[0] == max2[1]; });

	axVec3 min3[2], max3[2];
	auto same3 = [&]() { return min3[0] == min3[1] && max3[0] == max3[1]; };
	TestOperation(
		"MinMax( axVec3[] )", N, [&](axSIMDProcessor *p, int r) { p->MinMax(min3[r], max3[r], v3.data(), N); },
		same3);
	TestOperation(
		"MinMax( axDrawVert[] )", N,
		[&](axSIMDProcessor *p, int r) { p->MinMax(min3[r], max3[r], verts.data(), N); }, same3);
	TestOperation(
		"MinMax( axDrawVert[], indexes[] )", N,
		[&](axSIMDProcessor *p, int r) { p->MinMax(min3[r], max3[r], verts.data(), indexes.data(), N); }, same3);
}

void TestClamp() {
	axLinearRandom random(TEST_SEED);
	std::vector<float> src(N);
	for (float &s : src) {
		s = TestValue(random);
	}
	std::vector<float> dst[2] = {std::vector<float>(N), std::vector<float>(N)};
	// A clamped value is either the input or one of the bounds, so no rounding is involved and the
	// results must be equal. With inputs in [-10, 10) and bounds at -1 and 1, values fall below,
	// between and above them.
	auto same = [&]() { return AllEqual(dst[0].data(), dst[1].data(), N); };
	PrintSeparator();
	TestOperation(
		"Clamp( float[] )", N,
		[&](axSIMDProcessor *p, int r) { p->Clamp(dst[r].data(), src.data(), -1.0f, 1.0f, N); }, same);
	TestOperation(
		"ClampMin( float[] )", N, [&](axSIMDProcessor *p, int r) { p->ClampMin(dst[r].data(), src.data(), -1.0f, N); },
		same);
	TestOperation(
		"ClampMax( float[] )", N, [&](axSIMDProcessor *p, int r) { p->ClampMax(dst[r].data(), src.data(), 1.0f, N); },
		same);
}

// Untimed, on the processor under test alone.
void TestMemcpy() {
	axLinearRandom random(TEST_SEED);
	std::vector<unsigned char> src(MEMORY_BYTES), dst(MEMORY_BYTES);
	PrintSeparator();
	for (int size = 5; size < MEMORY_BYTES; size += 31) {
		for (int i = 0; i < size; i++) {
			src[i] = TestByte(random);
		}
		testSimd->Memcpy(dst.data(), src.data(), MEMORY_BYTES);
		if (std::memcmp(dst.data(), src.data(), static_cast<size_t>(size)) != 0) {
			axLib::common->Printf("   simd->Memcpy() ^1X\n");
			return;
		}
	}
	axLib::common->Printf("   simd->Memcpy() ok\n");
}

// Untimed, on the processor under test alone.
void TestMemset() {
	std::vector<unsigned char> dst(MEMORY_BYTES);
	std::memset(dst.data(), 0, MEMORY_BYTES);
	// The step is one short of 32, so successive sizes 5, 36, 67 leave remainders 5, 4, 3 when
	// divided by 32, and over the loop every remainder comes up.
	for (int size = 5; size < MEMORY_BYTES; size += 31) {
		// Neighbouring fills use different bytes, 255, 0, 1 and then 255 again for the next size,
		// so a fill that wrote nothing would be noticed.
		for (int value = -1; value <= 1; value++) {
			testSimd->Memset(dst.data(), value, size);
			for (int i = 0; i < size; i++) {
				// The mask turns -1 into 255. The byte is promoted to an int from 0 to 255 for the
				// comparison and could never equal -1 itself.
				if (dst[i] != (value & 0xFF)) {
					axLib::common->Printf("   simd->Memset() ^1X\n");
					return;
				}
			}
		}
	}
	axLib::common->Printf("   simd->Memset() ok\n");
}

void TestNegate16() {
	axLinearRandom random(TEST_SEED);
	std::vector<float> src(N);
	std::vector<float> work[2] = {std::vector<float>(N), std::vector<float>(N)};
	for (int i = 0; i < N; i++) {
		src[i] = work[0][i] = work[1][i] = TestValue(random);
	}
	PrintSeparator();
	TestOperation(
		"Negate16( float[] )", N,
		[&](axSIMDProcessor *p, int r) {
			// The operation works in place, so the source is restored before each run. Without
			// this an even number of runs, such as 2048, would flip every sign back, and an
			// operation that did nothing would pass as well.
			std::memcpy(work[r].data(), src.data(), N * sizeof(float));
			p->Negate16(work[r].data(), N);
		},
		[&]() { return AllEqual(work[0].data(), work[1].data(), N); });
}

}

// The parameter types ConstantOp and ArrayOp select the overload, which is why the same name can
// be passed twice in one call. Division alone asks for bounded divisors.
void TestArithmetic() {
	TestBinary("Add( float + float[] )", &axSIMDProcessor::Add, "Add( float[] + float[] )", &axSIMDProcessor::Add,
		false, 0.00001f);
	TestBinary("Sub( float + float[] )", &axSIMDProcessor::Sub, "Sub( float[] + float[] )", &axSIMDProcessor::Sub,
		false, 0.00001f);
	TestBinary("Mul( float * float[] )", &axSIMDProcessor::Mul, "Mul( float[] * float[] )", &axSIMDProcessor::Mul,
		false, 0.00001f);
	TestBinary("Div( float * float[] )", &axSIMDProcessor::Div, "Div( float[] * float[] )", &axSIMDProcessor::Div,
		true, 0.001f);
	TestMulAddSized("MulAdd( float * float[%2d] )", &axSIMDProcessor::MulAdd);
	TestMulAddSized("MulSub( float * float[%2d] )", &axSIMDProcessor::MulSub);
	TestDot();
	TestCompare();
	TestMinMax();
	TestClamp();
	TestMemcpy();
	TestMemset();
	TestNegate16();
}

}
