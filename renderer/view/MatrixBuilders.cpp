// Inverses, projections, box scalings and row forms of 4 x 4 matrices.
#include "renderer/view/MatrixBuilders.h"

#include <cmath>
#include <cstring>

#include "framework/Common.h"
#include "lib/math/Mat4.h"
#include "renderer/view/ClipSpaceClip.h"
#include "renderer/view/MatrixHelpers.h"

namespace {

// Builds and inverts 4 x 4 matrices and splits them into rows. The box functions form a scaling
// matrix and multiply it before or after the source, while both projections check their input,
// clear the output and share one helper for depth. The row functions chain: a product or box
// scaling is formed, copied into rows, and its determinant's sign taken from those rows. No state
// is kept between calls. The constant below is the distance at which R_HomogeneousToPoint places
// points at infinity.
constexpr float INFINITE_EXTENT = 1e30f;

// The determinant by the cofactors of the last row.
template <typename T> T Determinant(const T m[16]) {
	T det = 0;
	for (int c = 0; c < 4; c++) {
		T minor[9];
		int k = 0;
		for (int r = 0; r < 3; r++) {
			for (int cc = 0; cc < 4; cc++) {
				if (cc != c) {
					minor[k++] = m[r * 4 + cc];
				}
			}
		}
		const T d3 = minor[0] * (minor[4] * minor[8] - minor[5] * minor[7]) -
					 minor[1] * (minor[3] * minor[8] - minor[5] * minor[6]) +
					 minor[2] * (minor[3] * minor[7] - minor[4] * minor[6]);
		// Cofactor signs alternate along the last row and begin with minus, as 3 + 0 is odd.
		det += ((3 + c) & 1 ? -1 : 1) * m[12 + c] * d3;
	}
	return det;
}

// The 3 x 3 minor of m without row r and column c.
double Minor(const double m[16], int r, int c) {
	double e[9];
	int k = 0;
	for (int i = 0; i < 4; i++) {
		for (int j = 0; j < 4; j++) {
			if (i != r && j != c) {
				e[k++] = m[i * 4 + j];
			}
		}
	}
	return e[0] * (e[4] * e[8] - e[5] * e[7]) - e[1] * (e[3] * e[8] - e[5] * e[6]) + e[2] * (e[3] * e[7] - e[4] * e[6]);
}

// The matrix that takes -1..1 onto the bounds, and its inverse.
void BoundsScale(const axBounds &bounds, float m[16]) {
	std::memset(m, 0, 16 * sizeof(float));
	for (int i = 0; i < 3; i++) {
		m[i * 5] = 0.5f * (bounds[1][i] - bounds[0][i]);
		m[i * 4 + 3] = 0.5f * (bounds[1][i] + bounds[0][i]);
	}
	m[15] = 1.0f;
}

void BoundsInverseScale(const axBounds &bounds, float m[16]) {
	std::memset(m, 0, 16 * sizeof(float));
	for (int i = 0; i < 3; i++) {
		const float half = 0.5f * (bounds[1][i] - bounds[0][i]);
		// A flat axis has no inverse scale; its row stays zero from the memset, which avoids the
		// division. For bounds 2 to 6 the row holds 0.5 and -2, so 6 goes to 1.
		if (std::fabs(half) > r_divisionGuard) {
			m[i * 5] = 1.0f / half;
			m[i * 4 + 3] = -0.5f * (bounds[1][i] + bounds[0][i]) / half;
		}
	}
	m[15] = 1.0f;
}

// The depth rows of a projection onto -1..1.
void DepthRows(float out[16], float zNear, float zFar) {
	// Near 1 and far 3 give -2 and -3: z = -1 yields -1 / 1 = -1, and z = -3 yields 3 / 3 = 1.
	// Without a far plane beyond the near one, the other branch holds the limit for an endless far
	// distance, where depth approaches 1. The rest of these rows must already be zero.
	if (zNear < zFar) {
		out[10] = (zNear + zFar) / (zNear - zFar);
		out[11] = 2.0f * zFar * zNear / (zNear - zFar);
	} else {
		out[10] = -1.0f;
		out[11] = -2.0f * zNear;
	}
	out[14] = -1.0f;
}

}  // namespace

bool R_MatrixFullInverse(const float in[16], float out[16]) {
	double m[16];
	for (int i = 0; i < 16; i++) {
		m[i] = in[i];
	}
	const double det = Determinant(m);
	if (det == 0.0) {
		return false;
	}
	const double inv = 1.0 / det;
	for (int r = 0; r < 4; r++) {
		for (int c = 0; c < 4; c++) {
			// The adjugate is the transposed cofactor matrix.
			const double sign = (r + c) & 1 ? -1.0 : 1.0;
			// Minor gets row and column swapped, which does the transposing. The result is rounded
			// to float only here, after the work in double.
			out[r * 4 + c] = static_cast<float>(sign * Minor(m, c, r) * inv);
		}
	}
	return true;
}

// Transposing inverts the upper 3 x 3 part only if its axes are unit length and perpendicular, so
// a matrix from R_ScaledAxisToMatrix does not qualify unless its scales are 1 or -1.
void R_MatrixAffineInverse(const float in[16], float out[16]) {
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			out[r * 4 + c] = in[c * 4 + r];
		}
	}
	for (int r = 0; r < 3; r++) {
		// Uses the rotation written just above, so this loop must come second: the new translation
		// is the old one turned back and negated.
		out[r * 4 + 3] = -(out[r * 4 + 0] * in[3] + out[r * 4 + 1] * in[7] + out[r * 4 + 2] * in[11]);
	}
	out[12] = out[13] = out[14] = 0.0f;
	out[15] = 1.0f;
}

// The inverse of a transpose is the transpose of the inverse, so transposing on the way in and out
// returns the result in the input's own order.
void R_InvertMatrixOrError(const float in[16], float out[16]) {
	axMat4 m;
	R_MatrixTranspose(in, m.ToFloatPtr());
	if (!m.InverseSelf()) {
		axLib::common->Error("Invert failed");
	}
	R_MatrixTranspose(m.ToFloatPtr(), out);
}

void R_ScaledAxisToMatrix(const axVec3 &origin, const axMat3 &axis, const axVec3 &scale, float out[16]) {
	R_AxisOriginToMatrix(origin, axis, out);
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			// Column c holds axis[c], so a whole axis gets one factor; the translation in column 3
			// stays unscaled.
			out[r * 4 + c] *= scale[c];
		}
	}
}

bool R_OffCenterProjection(float out[16], float left, float right, float bottom, float top, float zNear, float zFar) {
	// Written as a negated condition so that a near distance that is not a number fails too.
	if (!(right - left != 0.0f && top - bottom != 0.0f && zNear > 0.0f)) {
		return false;
	}
	std::memset(out, 0, 16 * sizeof(float));
	out[0] = 2.0f * zNear / (right - left);
	out[2] = (right + left) / (right - left);
	out[5] = 2.0f * zNear / (top - bottom);
	out[6] = (top + bottom) / (top - bottom);
	DepthRows(out, zNear, zFar);
	return true;
}

bool R_FovProjection(float out[16], float fovX, float fovY, float zNear, float zFar, float offsetX, float offsetY) {
	if (!(fovX > 0.0f && fovX < 180.0f && fovY > 0.0f && fovY < 180.0f && zNear > 0.0f)) {
		return false;
	}
	// Dividing by 360 halves the angle while turning it into radians: 90 degrees gives the tangent
	// of 45, which is 1.
	const float tx = std::tan(fovX * axMath::PI / 360.0f);
	const float ty = std::tan(fovY * axMath::PI / 360.0f);
	std::memset(out, 0, 16 * sizeof(float));
	out[0] = 1.0f / tx;
	out[2] = offsetX / (zNear * tx);
	out[5] = 1.0f / ty;
	out[6] = offsetY / (zNear * ty);
	DepthRows(out, zNear, zFar);
	return true;
}

void R_BoundsScaleMatrix(const float src[16], const axBounds &bounds, float dst[16]) {
	float scale[16];
	BoundsScale(bounds, scale);
	// The box scaling acts first, so dst takes the -1..1 cube to where src puts the box. The
	// inverse version below multiplies on the other side and acts after src.
	R_MatrixMultiply(src, scale, dst);
}

void R_BoundsInverseScaleMatrix(const float src[16], const axBounds &bounds, float dst[16]) {
	float scale[16];
	BoundsInverseScale(bounds, scale);
	R_MatrixMultiply(scale, src, dst);
}

void R_MatrixToRows(const float m[16], axVec4 rows[4]) {
	for (int r = 0; r < 4; r++) {
		rows[r].Set(m[r * 4 + 0], m[r * 4 + 1], m[r * 4 + 2], m[r * 4 + 3]);
	}
}

void R_RowsDeterminantSign(bool &negative, const axVec4 rows[4]) {
	float m[16];
	for (int r = 0; r < 4; r++) {
		for (int c = 0; c < 4; c++) {
			m[r * 4 + c] = rows[r][c];
		}
	}
	// A determinant of zero counts as not negative.
	negative = Determinant(m) < 0.0f;
}

void R_MatrixToRowsDeterminantSign(const float m[16], axVec4 rows[4], bool &negative) {
	R_MatrixToRows(m, rows);
	R_RowsDeterminantSign(negative, rows);
}

void R_BoundsMatrixToRows(const float m[16], const axBounds &bounds, axVec4 rows[4], bool &negative) {
	float scaled[16];
	R_BoundsScaleMatrix(m, bounds, scaled);
	R_MatrixToRowsDeterminantSign(scaled, rows, negative);
}

void R_ProductToRows(const float a[16], const float b[16], axVec4 rows[4], bool &negative) {
	float product[16];
	R_MatrixMultiply(a, b, product);
	R_MatrixToRowsDeterminantSign(product, rows, negative);
}

void R_HomogeneousToPoint(const axVec4 &v, axVec3 &point) {
	if (std::fabs(v.w) > r_divisionGuard) {
		const float inv = 1.0f / v.w;
		point.Set(v.x * inv, v.y * inv, v.z * inv);
		return;
	}
	axVec3 direction(v.x, v.y, v.z);
	// Normalizing needs a length, so the zero vector is answered first. A vector (0, 3, 0) with w
	// = 0 ends up at (0, 1e30, 0).
	if (direction.LengthSqr() == 0.0f) {
		point.Zero();
		return;
	}
	direction.Normalize();
	point = direction * INFINITE_EXTENT;
}
