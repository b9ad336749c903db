// The text of the fixed-size square matrices.
#include "lib/math/SquareMatrix.h"

#include "lib/core/Str.h"
#include "lib/math/Mat4.h"
#include "lib/math/Mat5.h"
#include "lib/math/Mat6.h"

// Passes the n * n elements to axStr::FloatsToText as one run of floats, row by row.
template <typename Derived, int n, typename Row, int k>
const char *axSquareMat<Derived, n, Row, k>::ToString(int precision) const {
	return axStr::FloatsToText(ToFloatPtr(), n * n, precision);
}

// The header only declares ToString, so each matrix type needs its own instantiation here to link.
template const char *axSquareMat<axMat4, 4, axVec4, 2>::ToString(int) const;
template const char *axSquareMat<axMat5, 5, axVec5, 3>::ToString(int) const;
template const char *axSquareMat<axMat6, 6, axVec6, 3>::ToString(int) const;
