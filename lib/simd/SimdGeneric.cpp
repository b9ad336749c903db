// The generic processor's element-wise arithmetic, comparisons, clamps,
// copies, the "16" family and the bounds of vertex arrays.
#include "lib/simd/SimdGeneric.h"

#include <cstring>

#include "lib/geometry/DrawVert.h"
#include "lib/math/Math.h"
#include "lib/math/Plane.h"
#include "lib/math/Vector.h"
#include "lib/simd/SimdDot.h"

namespace {

// Runs op(i) for i = 0 ... count - 1 in groups of four, then the rest; the
// elements are independent, so the grouping changes no result.
template <typename Op> inline void Unroll4(int count, Op op) {
	// The index is shared by both loops: a count of 10 runs the groups 0 to 3 and 4 to 7, and the
	// second loop takes 8 and 9. A count of zero or less enters neither loop, so the operations
	// built on this need no test of their own.
	int i = 0;
	for (; i + 4 <= count; i += 4) {
		op(i + 0);
		op(i + 1);
		op(i + 2);
		op(i + 3);
	}
	for (; i < count; i++) {
		op(i);
	}
}

// The same in pairs, as the loops of the "16" family are written.
template <typename Op> inline void Unroll2(int count, Op op) {
	int i = 0;
	for (; i + 2 <= count; i += 2) {
		op(i + 0);
		op(i + 1);
	}
	// After the pairs at most one element is left, so a test does instead of a loop: a count of 5
	// runs 0-1 and 2-3, then 4. A negative count fails here as well, since i is still 0.
	if (i < count) {
		op(i);
	}
}

}

const char *axSIMD_Generic::GetName() const {
	return "generic code";
}

void axSIMD_Generic::Add(float *dst, float constant, const float *src, int count) {
	// Element i is read before it is written and the indexes ascend, so dst may be src itself. A
	// dst that starts one element after src would not do: the result for element 0 would be read
	// back as the source of element 1.
	Unroll4(count, [=](int i) { dst[i] = constant + src[i]; });
}

void axSIMD_Generic::Add(float *dst, const float *src0, const float *src1, int count) {
	Unroll4(count, [=](int i) { dst[i] = src0[i] + src1[i]; });
}

void axSIMD_Generic::Sub(float *dst, float constant, const float *src, int count) {
	Unroll4(count, [=](int i) { dst[i] = constant - src[i]; });
}

void axSIMD_Generic::Sub(float *dst, const float *src0, const float *src1, int count) {
	Unroll4(count, [=](int i) { dst[i] = src0[i] - src1[i]; });
}

void axSIMD_Generic::Mul(float *dst, float constant, const float *src, int count) {
	Unroll4(count, [=](int i) { dst[i] = constant * src[i]; });
}

void axSIMD_Generic::Mul(float *dst, const float *src0, const float *src1, int count) {
	Unroll4(count, [=](int i) { dst[i] = src0[i] * src1[i]; });
}

void axSIMD_Generic::Div(float *dst, float constant, const float *src, int count) {
	// A zero divisor is not tested for. Under IEEE arithmetic it gives an infinity, or a NaN for 0
	// / 0, and the loop goes on with the next element.
	Unroll4(count, [=](int i) { dst[i] = constant / src[i]; });
}

void axSIMD_Generic::Div(float *dst, const float *src0, const float *src1, int count) {
	Unroll4(count, [=](int i) { dst[i] = src0[i] / src1[i]; });
}

void axSIMD_Generic::MulAdd(float *dst, float constant, const float *src, int count) {
	// The old value of dst is one of the inputs, so the caller must have filled the array before
	// the first accumulation.
	Unroll4(count, [=](int i) { dst[i] += constant * src[i]; });
}

void axSIMD_Generic::MulAdd(float *dst, const float *src0, const float *src1, int count) {
	Unroll4(count, [=](int i) { dst[i] += src0[i] * src1[i]; });
}

void axSIMD_Generic::MulSub(float *dst, float constant, const float *src, int count) {
	Unroll4(count, [=](int i) { dst[i] -= constant * src[i]; });
}

void axSIMD_Generic::MulSub(float *dst, const float *src0, const float *src1, int count) {
	Unroll4(count, [=](int i) { dst[i] -= src0[i] * src1[i]; });
}

// The constants are copied first: dst might alias them as far as the
// compiler knows, which would reload them for every element.

void axSIMD_Generic::Dot(float *dst, const axVec3 &constant, const axVec3 *src, int count) {
	const axVec3 c = constant;
	for (int i = 0; i < count; i++) {
		dst[i] = c * src[i];
	}
}

void axSIMD_Generic::Dot(float *dst, const axVec3 &constant, const axPlane *src, int count) {
	const axVec3 c = constant;
	for (int i = 0; i < count; i++) {
		// Here the planes vary and the constant is the point, the reverse of the plane-constant
		// forms below.
		dst[i] = src[i].Distance(c);
	}
}

void axSIMD_Generic::Dot(float *dst, const axVec3 &constant, const axDrawVert *src, int count) {
	const axVec3 c = constant;
	for (int i = 0; i < count; i++) {
		dst[i] = c * src[i].xyz;
	}
}

void axSIMD_Generic::Dot(float *dst, const axPlane &constant, const axVec3 *src, int count) {
	const axPlane c = constant;
	for (int i = 0; i < count; i++) {
		dst[i] = c.Distance(src[i]);
	}
}

void axSIMD_Generic::Dot(float *dst, const axPlane &constant, const axPlane *src, int count) {
	const axPlane c = constant;
	for (int i = 0; i < count; i++) {
		// Four-component product: the two d are multiplied together, so this is no distance. The
		// planes (1, 0, 0, 2) and (1, 0, 0, 3) give 1 * 1 + 2 * 3 = 7.
		dst[i] = c.a * src[i].a + c.b * src[i].b + c.c * src[i].c + c.d * src[i].d;
	}
}

void axSIMD_Generic::Dot(float *dst, const axPlane &constant, const axDrawVert *src, int count) {
	const axPlane c = constant;
	for (int i = 0; i < count; i++) {
		dst[i] = c.Distance(src[i].xyz);
	}
}

void axSIMD_Generic::Dot(float *dst, const axVec3 *src0, const axVec3 *src1, int count) {
	for (int i = 0; i < count; i++) {
		dst[i] = src0[i] * src1[i];
	}
}

void axSIMD_Generic::Dot(float &dot, const float *src0, const float *src1, int count) {
	// A count of 0 must pass this test: axSIMD_Dot then reaches the default case of Short, which
	// gives the 0 that is written to dot.
	if (count < 0) {
		return;
	}
	// Sharing axSIMD_Dot keeps this result equal to the bit with the loops that call the inline
	// function directly; a separate loop here with another order of sums could round differently.
	dot = axSIMD_Dot(src0, src1, count);
}

void axSIMD_Generic::CmpGT(unsigned char *dst, const float *src, float constant, int count) {
	// The comparison converts to 1 or 0. A NaN on either side fails it and gives 0.
	Unroll4(count, [=](int i) { dst[i] = src[i] > constant; });
}

void axSIMD_Generic::CmpGT(unsigned char *dst, unsigned char bitNum, const float *src, float constant, int count) {
	// The bits accumulate, so the caller clears the bytes before the first test of a series. With
	// bitNum 3, a byte of 1 becomes 9 where the test holds and stays 1 elsewhere. bitNum must be 0
	// to 7, since a higher bit is lost when the result is stored in a byte.
	Unroll4(count, [=](int i) { dst[i] |= (src[i] > constant) << bitNum; });
}

void axSIMD_Generic::CmpGE(unsigned char *dst, const float *src, float constant, int count) {
	// Not the exact opposite of CmpLT: for a NaN both write 0, so one cannot be replaced by the
	// other inverted.
	Unroll4(count, [=](int i) { dst[i] = src[i] >= constant; });
}

void axSIMD_Generic::CmpGE(unsigned char *dst, unsigned char bitNum, const float *src, float constant, int count) {
	Unroll4(count, [=](int i) { dst[i] |= (src[i] >= constant) << bitNum; });
}

void axSIMD_Generic::CmpLT(unsigned char *dst, const float *src, float constant, int count) {
	Unroll4(count, [=](int i) { dst[i] = src[i] < constant; });
}

void axSIMD_Generic::CmpLT(unsigned char *dst, unsigned char bitNum, const float *src, float constant, int count) {
	Unroll4(count, [=](int i) { dst[i] |= (src[i] < constant) << bitNum; });
}

void axSIMD_Generic::CmpLE(unsigned char *dst, const float *src, float constant, int count) {
	Unroll4(count, [=](int i) { dst[i] = src[i] <= constant; });
}

void axSIMD_Generic::CmpLE(unsigned char *dst, unsigned char bitNum, const float *src, float constant, int count) {
	Unroll4(count, [=](int i) { dst[i] |= (src[i] <= constant) << bitNum; });
}

namespace {

// Bounds of count elements of n components, component c of element i being
// get(i, c). The bounds are kept in locals, which the compiler may keep in
// registers: the results might alias the source as far as it knows. An
// element that is not below the minimum (a NaN included) leaves it, and so
// for the maximum.
template <int n, typename Get> inline void BoundsOf(float (&lo)[n], float (&hi)[n], int count, Get get) {
	for (int c = 0; c < n; c++) {
		// The bounds start inside out so that an ordinary first element replaces both; with no
		// elements the minimum stays above the maximum, which a caller can test for. A value
		// beyond the start, such as 2e30, raises the maximum but cannot lower the minimum.
		lo[c] = axMath::INFINITY_VALUE;
		hi[c] = -axMath::INFINITY_VALUE;
	}
	for (int i = 0; i < count; i++) {
		for (int c = 0; c < n; c++) {
			const float v = get(i, c);
			// Two independent tests, not an else: the first element has to set both bounds. For 3
			// then -1, both bounds become 3, then the minimum alone drops to -1.
			lo[c] = v < lo[c] ? v : lo[c];
			hi[c] = v > hi[c] ? v : hi[c];
		}
	}
}

template <int n, typename V> inline void StoreBounds(V &min, V &max, const float (&lo)[n], const float (&hi)[n]) {
	for (int c = 0; c < n; c++) {
		// The results are first written here, after the scan has ended, so bounds that lie within
		// the source array do not disturb the elements still to be read.
		min[c] = lo[c];
		max[c] = hi[c];
	}
}

}

void axSIMD_Generic::MinMax(float &min, float &max, const float *src, int count) {
	float lo[1], hi[1];
	// A plain float has no component operator, so the lambda ignores the component number and the
	// single bounds are stored directly, without StoreBounds.
	BoundsOf(lo, hi, count, [=](int i, int) { return src[i]; });
	min = lo[0];
	max = hi[0];
}

void axSIMD_Generic::MinMax(axVec2 &min, axVec2 &max, const axVec2 *src, int count) {
	float lo[2], hi[2];
	BoundsOf(lo, hi, count, [=](int i, int c) { return src[i][c]; });
	StoreBounds(min, max, lo, hi);
}

void axSIMD_Generic::MinMax(axVec3 &min, axVec3 &max, const axVec3 *src, int count) {
	float lo[3], hi[3];
	BoundsOf(lo, hi, count, [=](int i, int c) { return src[i][c]; });
	StoreBounds(min, max, lo, hi);
}

void axSIMD_Generic::MinMax(axVec3 &min, axVec3 &max, const axDrawVert *src, int count) {
	float lo[3], hi[3];
	BoundsOf(lo, hi, count, [=](int i, int c) { return src[i].xyz[c]; });
	StoreBounds(min, max, lo, hi);
}

void axSIMD_Generic::MinMax(axVec3 &min, axVec3 &max, const axDrawVert *src, const int *indexes, int count) {
	float lo[3], hi[3];
	// count is the number of indexes, not of vertices. A vertex named twice is read twice and
	// changes nothing; one that no index names has no part in the bounds.
	BoundsOf(lo, hi, count, [=](int i, int c) { return src[indexes[i]].xyz[c]; });
	StoreBounds(min, max, lo, hi);
}

void axSIMD_Generic::Clamp(float *dst, const float *src, float min, float max, int count) {
	// The order shows when the bounds are crossed: with min 5 and max 1, 3 becomes 5 but 7 becomes
	// 1. A NaN fails both tests and is passed through.
	Unroll4(count, [=](int i) { dst[i] = src[i] < min ? min : (src[i] > max ? max : src[i]); });
}

void axSIMD_Generic::ClampMin(float *dst, const float *src, float min, int count) {
	// An element equal to the bound is kept as it is, so -0 stays -0 for a min of 0.
	Unroll2(count, [=](int i) { dst[i] = src[i] < min ? min : src[i]; });
}

void axSIMD_Generic::ClampMax(float *dst, const float *src, float max, int count) {
	Unroll2(count, [=](int i) { dst[i] = src[i] > max ? max : src[i]; });
}

void axSIMD_Generic::Memcpy(void *dst, const void *src, int count) {
	// Without this test a negative count would turn into an enormous size_t in the cast.
	if (count > 0) {
		std::memcpy(dst, src, static_cast<size_t>(count));
	}
}

void axSIMD_Generic::Memset(void *dst, int value, int count) {
	if (count > 0) {
		// memset stores the low byte of value: 257 fills with 1.
		std::memset(dst, value, static_cast<size_t>(count));
	}
}

void axSIMD_Generic::Zero16(float *dst, int count) {
	if (count > 0) {
		// Zero bytes are +0 in IEEE floats. The size is converted to bytes here, as count is in
		// floats.
		std::memset(dst, 0, static_cast<size_t>(count) * sizeof(float));
	}
}

// IEEE negation flips the sign bit and nothing else, NaNs and zeros included.
void axSIMD_Generic::Negate16(float *dst, int count) {
	Unroll2(count, [=](int i) { dst[i] = -dst[i]; });
}

void axSIMD_Generic::Copy16(float *dst, const float *src, int count) {
	if (count > 0) {
		// memmove, unlike the memcpy in Memcpy, gives the right result when the two ranges
		// overlap.
		std::memmove(dst, src, static_cast<size_t>(count) * sizeof(float));
	}
}

void axSIMD_Generic::Add16(float *dst, const float *src1, const float *src2, int count) {
	// Neither alignment nor padding is relied on: a count of 5 writes five floats and leaves the
	// padding behind them as it was.
	Unroll2(count, [=](int i) { dst[i] = src1[i] + src2[i]; });
}

void axSIMD_Generic::Sub16(float *dst, const float *src1, const float *src2, int count) {
	Unroll2(count, [=](int i) { dst[i] = src1[i] - src2[i]; });
}

void axSIMD_Generic::Mul16(float *dst, const float *src, float constant, int count) {
	Unroll2(count, [=](int i) { dst[i] = src[i] * constant; });
}

void axSIMD_Generic::AddAssign16(float *dst, const float *src, int count) {
	Unroll2(count, [=](int i) { dst[i] += src[i]; });
}

void axSIMD_Generic::SubAssign16(float *dst, const float *src, int count) {
	Unroll2(count, [=](int i) { dst[i] -= src[i]; });
}

void axSIMD_Generic::MulAssign16(float *dst, float constant, int count) {
	// A constant of 0 does not replace Zero16: -3 becomes -0, and an infinity or NaN becomes NaN.
	Unroll2(count, [=](int i) { dst[i] *= constant; });
}
