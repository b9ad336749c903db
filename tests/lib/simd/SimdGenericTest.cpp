// The generic SIMD processor's element-wise forms, dots, comparisons, clamps and memory copies.
#include "lib/simd/SimdGeneric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "lib/geometry/DrawVert.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"
#include "lib/simd/SimdDot.h"

namespace {

// Checks the generic processor's array operations against results worked out by hand or by a plain
// reference loop. Array lengths are picked to reach both the grouped part of a loop and its tail,
// and many destinations have one extra element to catch a write past the count. Most operations
// are compared exactly. The float dot product goes further: DotInOrder spells out its order of
// additions, and both the member and the inline functions must match it bit for bit.
axSIMD_Generic generic;

// The smallest value, -5.5, and the largest, 6, stand at indexes 4 and 5, so a MinMax that skips
// the tail after the first four elements gives a wrong answer.
const float A[7] = {1.5f, -2.0f, 3.25f, 4.0f, -5.5f, 6.0f, 0.5f};
const float B[7] = {2.0f, 4.0f, -0.5f, 8.0f, 1.0f, -3.0f, 0.25f};

using ConstantOp = void (axSIMDProcessor::*)(float *, float, const float *, int);
using ArrayOp = void (axSIMDProcessor::*)(float *, const float *, const float *, int);

// Seven elements: one group of four and a tail of three.
TEST(SimdGeneric, ElementWiseForms) {
	struct Case {
		// The operations are overloaded, and the types of these two fields pick which overload
		// each table entry points to.
		ConstantOp constantOp;
		ArrayOp arrayOp;
		// Takes the old destination value as well, because MulAdd and MulSub build on it. The
		// other four ignore it.
		float (*expected)(float dst, float a, float b);
	};
	const Case cases[] = {
		{&axSIMDProcessor::Add, &axSIMDProcessor::Add, [](float, float a, float b) { return a + b; }},
		{&axSIMDProcessor::Sub, &axSIMDProcessor::Sub, [](float, float a, float b) { return a - b; }},
		{&axSIMDProcessor::Mul, &axSIMDProcessor::Mul, [](float, float a, float b) { return a * b; }},
		{&axSIMDProcessor::Div, &axSIMDProcessor::Div, [](float, float a, float b) { return a / b; }},
		{&axSIMDProcessor::MulAdd, &axSIMDProcessor::MulAdd, [](float d, float a, float b) { return d + a * b; }},
		{&axSIMDProcessor::MulSub, &axSIMDProcessor::MulSub, [](float d, float a, float b) { return d - a * b; }},
	};
	for (const Case &c : cases) {
		float constantDst[8], arrayDst[8];
		for (int i = 0; i < 8; i++) {
			// Starts the destinations at 10 to 17, so element 7 holds the guard value 17.
			constantDst[i] = arrayDst[i] = static_cast<float>(i) + 10.0f;
		}
		(generic.*c.constantOp)(constantDst, 3.0f, B, 7);
		(generic.*c.arrayOp)(arrayDst, A, B, 7);
		for (int i = 0; i < 7; i++) {
			const float before = static_cast<float>(i) + 10.0f;
			// For MulAdd at element 0 the constant form gives 10 + 3 * 2 = 16 and the array form
			// 10 + 1.5 * 2 = 13.
			EXPECT_EQ(constantDst[i], c.expected(before, 3.0f, B[i])) << i;
			EXPECT_EQ(arrayDst[i], c.expected(before, A[i], B[i])) << i;
		}
		// The element past the count is untouched.
		EXPECT_EQ(constantDst[7], 17.0f);
		EXPECT_EQ(arrayDst[7], 17.0f);

		// Counts of zero or less write nothing.
		for (const int count : {0, -1}) {
			float dst[2] = {-7.0f, -7.0f};
			(generic.*c.constantOp)(dst, 3.0f, B, count);
			(generic.*c.arrayOp)(dst, A, B, count);
			EXPECT_EQ(dst[0], -7.0f);
		}
	}
}

TEST(SimdGeneric, DestinationMayBeASource) {
	float v[5] = {1, 2, 3, 4, 5};
	// The three calls turn x into 2x, back into x, then into x + x * x; 3 goes to 6, 3 and 12. An
	// element must be read before its own place is overwritten.
	generic.Add(v, v, v, 5);
	generic.Mul(v, 0.5f, v, 5);
	generic.MulAdd(v, v, v, 5);
	for (int i = 0; i < 5; i++) {
		const float x = static_cast<float>(i + 1);
		EXPECT_EQ(v[i], x + x * x);
	}
}

TEST(SimdGeneric, DivisionByZeroGivesSignedInfinity) {
	const float zero[2] = {0.0f, 0.0f};
	float dst[2];
	generic.Div(dst, 2.0f, zero, 2);
	EXPECT_EQ(dst[0], INFINITY);
	generic.Div(dst, -2.0f, zero, 2);
	EXPECT_EQ(dst[1], -INFINITY);
}

TEST(SimdGeneric, VectorAndPlaneDots) {
	const axVec3 v[2] = {axVec3(1, 2, 3), axVec3(-1, 0.5f, 2)};
	const axPlane planes[2] = {axPlane(1, 0, 0, -2), axPlane(0, 1, 1, 3)};
	// The empty braces zero the other vertex fields, and the dots below depend on xyz alone.
	axDrawVert verts[2] = {};
	verts[0].xyz = v[0];
	verts[1].xyz = v[1];
	const axVec3 c(2, -1, 4);
	const axPlane p(0, 0, 1, -1);
	float dst[2];

	// 2*1 - 1*2 + 4*3 = 12 for the first vector and -2 - 0.5 + 8 = 5.5 for the second.
	generic.Dot(dst, c, v, 2);
	EXPECT_EQ(dst[0], 12.0f);
	EXPECT_EQ(dst[1], 5.5f);
	// A vector and planes: the planes' distances of the point, d added once.
	generic.Dot(dst, c, planes, 2);
	// The first plane gives 2 - 2 = 0, the second -1 + 4 + 3 = 6.
	EXPECT_EQ(dst[0], 0.0f);
	EXPECT_EQ(dst[1], 6.0f);
	generic.Dot(dst, c, verts, 2);
	EXPECT_EQ(dst[1], 5.5f);
	// The constant is now the plane, so its -1 is added to each z: 3 - 1 = 2 and 2 - 1 = 1.
	generic.Dot(dst, p, v, 2);
	EXPECT_EQ(dst[0], 2.0f);
	EXPECT_EQ(dst[1], 1.0f);
	// Two planes multiply all four components.
	generic.Dot(dst, p, planes, 2);
	// The fourth components are multiplied here, not added: -1 * -2 = 2, and 1 * 1 + -1 * 3 = -2.
	EXPECT_EQ(dst[0], 2.0f);
	EXPECT_EQ(dst[1], -2.0f);
	generic.Dot(dst, p, verts, 2);
	EXPECT_EQ(dst[1], 1.0f);
	generic.Dot(dst, v, v, 2);
	EXPECT_EQ(dst[0], 14.0f);
	EXPECT_EQ(dst[1], 5.25f);
}

TEST(SimdGeneric, FloatArrayDotOverItsBlockAndRemainderPaths) {
	float a[32], b[32];
	for (int i = 0; i < 32; i++) {
		a[i] = 0.1f * static_cast<float>(i) - 1.3f;
		b[i] = 1.0f / static_cast<float>(i + 1);
	}
	// The first four products and blocks of eight make 4, 12 and 20 come out even. 11, 19 and 27
	// leave the longest remainder of seven, 13 and 21 leave one, and 1 to 3 take the short path.
	for (const int count : {1, 2, 3, 4, 5, 11, 12, 13, 19, 20, 21, 27, 32}) {
		double expected = 0.0;
		for (int i = 0; i < count; i++) {
			// The product is rounded to float before it is widened, as in the reference below.
			expected += static_cast<double>(a[i] * b[i]);
		}
		float dot = -1.0f;
		generic.Dot(dot, a, b, count);
		EXPECT_NEAR(dot, expected, 1e-6) << count;
	}
	// Integers make every sum exact, so every element must be in it once.
	float ones[21];
	float index[21];
	for (int i = 0; i < 21; i++) {
		ones[i] = 1.0f;
		index[i] = static_cast<float>(i + 1);
	}
	for (int count = 1; count <= 21; count++) {
		float dot = 0.0f;
		generic.Dot(dot, ones, index, count);
		// The sum of 1 to count, 231 at most. A missing or doubled element k shifts it by k + 1.
		EXPECT_EQ(dot, static_cast<float>(count * (count + 1) / 2)) << count;
	}

	float dot = 5.0f;
	generic.Dot(dot, a, b, 0);
	EXPECT_EQ(dot, 0.0f);
	dot = 5.0f;
	// A negative count leaves the result as it was, whereas a count of zero stores 0.
	generic.Dot(dot, a, b, -3);
	EXPECT_EQ(dot, 5.0f);
}

// The float dot product's sums one product at a time, in the order it
// promises: below four in float; else four double sums started by the first
// four products, blocks of eight adding products k and k + 4 to sum k, then
// the rest from the highest down, each to the sum the position gives.
float DotInOrder(const float *a, const float *b, int count) {
	if (count < 4) {
		float s = 0.0f;
		for (int k = 0; k < count; k++) {
			// Starts from the first product instead of adding it to 0, which would turn a -0 into
			// +0 and change the bits.
			s = k == 0 ? a[0] * b[0] : s + a[k] * b[k];
		}
		return s;
	}
	// Multiplying in float and then widening matters: a product taken in double would keep bits
	// that this one has rounded away.
	const auto p = [&](int k) { return static_cast<double>(a[k] * b[k]); };
	double s[4] = { p(0), p(1), p(2), p(3) };
	int k0 = 4;
	// For a count of 27 the blocks start at 4 and 12, and k0 ends at 20 with seven products left.
	for (; k0 + 8 <= count; k0 += 8) {
		for (int k = 0; k < 4; k++) {
			// The two products are added to each other first and the pair then joins the sum.
			// Adding them one after the other could round differently.
			s[k] += p(k0 + k) + p(k0 + k + 4);
		}
	}
	// Indexed by the position within the remainder. With one product left, as for 13, it goes to
	// sum 2, not to sum 0.
	const int sumOf[7] = { 2, 1, 0, 3, 2, 1, 0 };
	for (int r = count - k0 - 1; r >= 0; r--) {
		s[sumOf[r]] += p(k0 + r);
	}
	// The sums are folded from left to right in double and rounded to float once, at the end.
	return static_cast<float>(((s[0] + s[1]) + s[2]) + s[3]);
}

// Huge products that cancel among small ones, so that a small one added to a
// sum while it holds a huge one loses bits the other orders keep.
TEST(SimdGeneric, FloatArrayDotSumsInItsOrderToTheBitInlineOrNot) {
	float a[48], b[48];
	for (int i = 0; i < 48; i++) {
		const bool huge = i % 3 == 0;
		// Each third product is 2^40 with alternating sign. A double of that size has a last bit
		// worth 2^-12, so a small product such as 1.37 * 0.25 loses its lower bits when added to
		// it.
		a[i] = huge ? std::ldexp(i % 2 ? -1.0f : 1.0f, 40) : 1.0f + 0.37f * static_cast<float>(i % 7);
		b[i] = huge ? 1.0f : 1.0f / static_cast<float>(i + 3);
	}
	for (int count = 0; count <= 48; count++) {
		const float expected = DotInOrder(a, b, count);
		float dot = -1.0f;
		generic.Dot(dot, a, b, count);
		// Compares bytes because == would accept +0 for -0.
		EXPECT_EQ(std::memcmp(&dot, &expected, sizeof(float)), 0) << count << ": " << dot << " " << expected;
		// The inline function has to give the same bits for the same count, so callers may use
		// either one.
		const float inline_ = axSIMD_Dot(a, b, count);
		EXPECT_EQ(std::memcmp(&inline_, &expected, sizeof(float)), 0) << count << ": " << inline_ << " " << expected;
	}
}

// The rows dotted with one vector: each wanted row gives the dot product in
// its order to the bit, each other row 0, every row once and in turn.
TEST(SimdGeneric, FloatRowsDotTheWantedRowsInTheirOrderAndGiveZeroForTheRest) {
	float rowData[6][40], v[40];
	for (int k = 0; k < 40; k++) {
		v[k] = k % 3 == 0 ? std::ldexp(k % 2 ? -1.0f : 1.0f, 40) : 1.0f / static_cast<float>(k + 3);
		for (int r = 0; r < 6; r++) {
			// Shifting the pattern by the row number makes the rows differ, so a result handed
			// over for the wrong row is noticed.
			rowData[r][k] = k % 3 == 0 ? 1.0f : 1.0f + 0.37f * static_cast<float>((k + r) % 7);
		}
	}
	const float *rows[6];
	for (int r = 0; r < 6; r++) {
		rows[r] = rowData[r];
	}
	for (int count : { 0, 3, 4, 11, 12, 13, 27, 40 }) {
		std::vector<int> seen;
		// Row 0 is outside the range and must not reach the callback. Of the rows inside, 2 and 5
		// are unwanted, one in the middle and one at the end, yet both are still reported with 0.
		axSIMD_DotRows(
			rows, 1, 5, v, count, [](int j) { return j != 2 && j != 5; },
			[&](int j, float dot) {
				seen.push_back(j);
				const float expected = j == 2 || j == 5 ? 0.0f : DotInOrder(rows[j], v, count);
				EXPECT_EQ(std::memcmp(&dot, &expected, sizeof(float)), 0) << count << " row " << j;
			});
		EXPECT_EQ(seen, (std::vector<int>{ 1, 2, 3, 4, 5 })) << count;
	}
}

TEST(SimdGeneric, Comparisons) {
	// The value 0.5 equals the constant exactly, which is what separates CmpGT from CmpGE and
	// CmpLT from CmpLE.
	const float src[5] = {-1.0f, 0.0f, 0.5f, 0.5f, 2.0f};
	using ByteOp = void (axSIMDProcessor::*)(unsigned char *, const float *, float, int);
	using BitOp = void (axSIMDProcessor::*)(unsigned char *, unsigned char, const float *, float, int);
	struct Case {
		ByteOp byteOp;
		BitOp bitOp;
		// Holds 0 or 1 per element. The byte form stores these values, and the bit form is checked
		// against the same values shifted to bit 2.
		unsigned char expected[5];
	};
	const Case cases[] = {
		{&axSIMDProcessor::CmpGT, &axSIMDProcessor::CmpGT, {0, 0, 0, 0, 1}},
		{&axSIMDProcessor::CmpGE, &axSIMDProcessor::CmpGE, {0, 0, 1, 1, 1}},
		{&axSIMDProcessor::CmpLT, &axSIMDProcessor::CmpLT, {1, 1, 0, 0, 0}},
		{&axSIMDProcessor::CmpLE, &axSIMDProcessor::CmpLE, {1, 1, 1, 1, 0}},
	};
	for (const Case &c : cases) {
		unsigned char bytes[6] = {9, 9, 9, 9, 9, 9};
		(generic.*c.byteOp)(bytes, src, 0.5f, 5);
		EXPECT_EQ(std::memcmp(bytes, c.expected, 5), 0);
		EXPECT_EQ(bytes[5], 9);

		// The bit form ORs bit 2 in and keeps every other bit.
		unsigned char bits[5] = {0x00, 0x81, 0x00, 0x40, 0x04};
		(generic.*c.bitOp)(bits, 2, src, 0.5f, 5);
		const unsigned char before[5] = {0x00, 0x81, 0x00, 0x40, 0x04};
		for (int i = 0; i < 5; i++) {
			// 0x81 becomes 0x85 where the comparison holds. The last byte already has the bit, and
			// it stays set even when the comparison is false.
			EXPECT_EQ(bits[i], before[i] | (c.expected[i] << 2)) << i;
		}
	}
}

TEST(SimdGeneric, MinMaxStartsClearedAndCoversEveryComponent) {
	float fMin = 0.0f, fMax = 0.0f;
	axVec2 min2, max2;
	axVec3 min3, max3;
	// With no elements the bounds stay inverted, the minimum at 1e30 and the maximum at -1e30, so
	// any later value would replace both.
	generic.MinMax(fMin, fMax, A, 0);
	EXPECT_EQ(fMin, 1e30f);
	EXPECT_EQ(fMax, -1e30f);
	// The cast picks the axVec3 overload, and the count of -1 means the null pointer must not be
	// read.
	generic.MinMax(min3, max3, static_cast<const axVec3 *>(nullptr), -1);
	EXPECT_EQ(min3, axVec3(1e30f, 1e30f, 1e30f));
	EXPECT_EQ(max3, axVec3(-1e30f, -1e30f, -1e30f));

	// The bounds are outputs and are reset by each call: one element gives 1.5 for both.
	generic.MinMax(fMin, fMax, A, 1);
	EXPECT_EQ(fMin, 1.5f);
	EXPECT_EQ(fMax, 1.5f);
	generic.MinMax(fMin, fMax, A, 7);
	EXPECT_EQ(fMin, -5.5f);
	EXPECT_EQ(fMax, 6.0f);

	const axVec2 v2[3] = {axVec2(1, -1), axVec2(-2, 5), axVec2(0, 0)};
	generic.MinMax(min2, max2, v2, 3);
	EXPECT_EQ(min2, axVec2(-2, -1));
	EXPECT_EQ(max2, axVec2(1, 5));

	axDrawVert verts[3] = {};
	verts[0].xyz = axVec3(1, 2, 3);
	verts[1].xyz = axVec3(-4, 8, 0);
	verts[2].xyz = axVec3(100, -100, 100);
	// The third vertex lies far outside the others, so reading beyond the count of 2 would show at
	// once.
	generic.MinMax(min3, max3, verts, 2);
	EXPECT_EQ(min3, axVec3(-4, 2, 0));
	EXPECT_EQ(max3, axVec3(1, 8, 3));
	// Picks the last vertex and the first and leaves out the middle one, so -4 and 8 must not
	// appear in the bounds.
	const int indexes[2] = {2, 0};
	generic.MinMax(min3, max3, verts, indexes, 2);
	EXPECT_EQ(min3, axVec3(1, -100, 3));
	EXPECT_EQ(max3, axVec3(100, 2, 100));
}

TEST(SimdGeneric, ClampsTestTheLowerBoundFirst) {
	const float src[5] = {-2.0f, -1.0f, 0.5f, 1.0f, 2.0f};
	float dst[5];
	generic.Clamp(dst, src, -1.0f, 1.0f, 5);
	EXPECT_EQ(std::vector<float>(dst, dst + 5), (std::vector<float>{-1, -1, 0.5f, 1, 1}));
	// With min above max everything not below min becomes max.
	generic.Clamp(dst, src, 1.0f, 0.0f, 5);
	EXPECT_EQ(std::vector<float>(dst, dst + 5), (std::vector<float>{1, 1, 1, 0, 0}));
	generic.ClampMin(dst, src, 0.0f, 5);
	EXPECT_EQ(std::vector<float>(dst, dst + 5), (std::vector<float>{0, 0, 0.5f, 1, 2}));
	generic.ClampMax(dst, src, 0.0f, 5);
	EXPECT_EQ(std::vector<float>(dst, dst + 5), (std::vector<float>{-2, -1, 0, 0, 0}));
}

TEST(SimdGeneric, MemoryOperationsIgnoreNegativeCounts) {
	unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
	const unsigned char src[8] = {9, 9, 9, 9, 9, 9, 9, 9};
	// The value is stored as a byte, so -1 becomes 0xFF.
	generic.Memset(bytes, -1, 3);
	EXPECT_EQ(bytes[0], 0xFF);
	EXPECT_EQ(bytes[2], 0xFF);
	EXPECT_EQ(bytes[3], 4);
	generic.Memcpy(bytes, src, 2);
	EXPECT_EQ(bytes[1], 9);
	EXPECT_EQ(bytes[2], 0xFF);

	// The state after the two writes above: two bytes copied, one left from the fill, the rest
	// original. The four calls that follow must not change it.
	const unsigned char kept[8] = {9, 9, 0xFF, 4, 5, 6, 7, 8};
	generic.Memset(bytes, 0, -1);
	generic.Memcpy(bytes, src, -8);
	generic.Memset(bytes, 0, 0);
	generic.Memcpy(bytes, src, 0);
	EXPECT_EQ(std::memcmp(bytes, kept, 8), 0);

	float floats[3] = {1, 2, 3};
	generic.Zero16(floats, -2);
	EXPECT_EQ(floats[0], 1.0f);
	// The count is in floats, not bytes: two are cleared and the third stays.
	generic.Zero16(floats, 2);
	EXPECT_EQ(floats[1], 0.0f);
	EXPECT_EQ(floats[2], 3.0f);
}

TEST(SimdGeneric, SixteenFamily) {
	float dst[5];
	// The checks look at element 4, the first beyond a group of four, where A is -5.5 and B is 1.
	generic.Copy16(dst, A, 5);
	EXPECT_EQ(std::vector<float>(dst, dst + 5), std::vector<float>(A, A + 5));
	generic.Add16(dst, A, B, 5);
	EXPECT_EQ(dst[4], -4.5f);
	generic.Sub16(dst, A, B, 5);
	EXPECT_EQ(dst[4], -6.5f);
	generic.Mul16(dst, A, 2.0f, 5);
	EXPECT_EQ(dst[4], -11.0f);
	// From here each call works on the previous result, so the order matters: -11 goes to -10,
	// back to -11, then to -5.5.
	generic.AddAssign16(dst, B, 5);
	EXPECT_EQ(dst[4], -10.0f);
	generic.SubAssign16(dst, B, 5);
	EXPECT_EQ(dst[4], -11.0f);
	generic.MulAssign16(dst, 0.5f, 5);
	EXPECT_EQ(dst[4], -5.5f);

	// Negation flips the sign bit: +0 and -0 swap.
	float zeros[3] = {0.0f, -0.0f, 1.0f};
	generic.Negate16(zeros, 3);
	// Reads the sign bit, since 0 == -0 would hide a missing flip.
	EXPECT_TRUE(std::signbit(zeros[0]));
	EXPECT_FALSE(std::signbit(zeros[1]));
	EXPECT_EQ(zeros[2], -1.0f);
	generic.Negate16(zeros, 1);
	EXPECT_FALSE(std::signbit(zeros[0]));
}

}
