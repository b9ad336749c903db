// axMat2's constants, inverses and text.
#include "lib/math/Mat2.h"

#include "lib/core/Str.h"
const axMat2 axMat2::zero(0.0f, 0.0f, 0.0f, 0.0f);
const axMat2 axMat2::identity(1.0f, 0.0f, 0.0f, 1.0f);

bool axMat2::InverseSelf() {
	const float det = Determinant();
	if (std::fabs(det) < 1e-14) {
		return false;
	}
	const double invDet = 1.0 / det;
	// The first element is overwritten next, yet the last line still needs its old value.
	const float a = mat[0].x;
	mat[0].x = static_cast<float>(mat[1].y * invDet);
	mat[0].y = static_cast<float>(-mat[0].y * invDet);
	mat[1].x = static_cast<float>(-mat[1].x * invDet);
	mat[1].y = static_cast<float>(a * invDet);
	return true;
}

bool axMat2::InverseFastSelf() {
	return InverseSelf();
}

const char *axMat2::ToString(int precision) const {
	return axStr::FloatsToText(ToFloatPtr(), GetDimension(), precision);
}
