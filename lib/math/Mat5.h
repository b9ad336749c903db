// axMat5, the 5x5 matrix of the constraint solver.
#ifndef VORN3_LIB_MATH_MAT5_H
#define VORN3_LIB_MATH_MAT5_H

#include "lib/math/SquareMatrix.h"
#include "lib/math/Vector.h"

// A 5x5 float matrix of five rows, stored row-major, mostly for the
// articulated-figure constraint solver; its block inverse splits 3 + 2.
class axMat5 : public axSquareMat<axMat5, 5, axVec5, 3> {
public:
	axMat5() = default;
	constexpr axMat5(const axVec5 &r0, const axVec5 &r1, const axVec5 &r2, const axVec5 &r3, const axVec5 &r4)
		: axSquareMat(r0, r1, r2, r3, r4) {}

	static const axMat5 zero;
	static const axMat5 identity;
};

static_assert(sizeof(axMat5) == 25 * sizeof(float), "axMat5 is 25 floats");

#endif
