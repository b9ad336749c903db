// axMat6, the 6x6 matrix of the constraint solver.
#ifndef VORN3_LIB_MATH_MAT6_H
#define VORN3_LIB_MATH_MAT6_H

#include "lib/math/SquareMatrix.h"
#include "lib/math/Vector.h"

// A 6x6 float matrix of six rows, stored row-major, mostly for the
// articulated-figure constraint solver; its block inverse splits 3 + 3.
class axMat6 : public axSquareMat<axMat6, 6, axVec6, 3> {
public:
	axMat6() = default;
	constexpr axMat6(const axVec6 &r0, const axVec6 &r1, const axVec6 &r2, const axVec6 &r3, const axVec6 &r4,
					 const axVec6 &r5)
		: axSquareMat(r0, r1, r2, r3, r4, r5) {}

	static const axMat6 zero;
	static const axMat6 identity;
};

static_assert(sizeof(axMat6) == 36 * sizeof(float), "axMat6 is 36 floats");

#endif
