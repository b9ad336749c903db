// The 4 x 4 matrices: identity, products, scales, moves, turns, the
// projections and the look-at view.
#include "port/vitreo/Matrix.h"

#include <cmath>
#include <cstring>

namespace vitreo {

namespace {

// Builds and changes 4 x 4 float matrices that the caller owns. The scale and the move work
// directly on the rows; the turn and the projections fill a local matrix and premultiply it
// through matrixMultiply, so the step added last acts first on a point. The two look-at functions
// replace the matrix instead, from unit vectors made with Cross and Normalised. Projections with
// unusable extents and turns about an axis of length 0 return with the matrix untouched.
struct vec3_t {
	float x, y, z;
};

vec3_t Cross(const vec3_t &a, const vec3_t &b) {
	return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const vec3_t &a, const vec3_t &b) {
	return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The vector of length 1, or as it is when its length is 0.
vec3_t Normalised(const vec3_t &v) {
	const float length = std::sqrt(Dot(v, v));
	if (length == 0.0f) {
		return v;
	}
	const float scale = 1.0f / length;
	return {v.x * scale, v.y * scale, v.z * scale};
}

void Zero(LibMatrix *m) {
	std::memset(m->m, 0, sizeof(m->m));
}

}

void matrixLoadIdentity(LibMatrix *m) {
	Zero(m);
	for (int i = 0; i < 4; i++) {
		m->m[i][i] = 1.0f;
	}
}

void matrixMultiply(LibMatrix *result, const LibMatrix *a, const LibMatrix *b) {
	// The product is built apart because matrixRotate and the projections pass the same matrix as
	// b and as result; writing straight into it would change entries that later sums still read.
	LibMatrix product;
	for (int i = 0; i < 4; i++) {
		for (int j = 0; j < 4; j++) {
			product.m[i][j] =
				a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
		}
	}
	*result = product;
}

// Premultiplying by a diagonal matrix just multiplies each row by its factor, so no full product
// is needed. Row 3, which holds the translation, stays as it is.
void matrixScale(LibMatrix *m, float sx, float sy, float sz) {
	const float scales[3] = {sx, sy, sz};
	for (int row = 0; row < 3; row++) {
		for (int column = 0; column < 4; column++) {
			m->m[row][column] *= scales[row];
		}
	}
}

void matrixTranslate(LibMatrix *m, float tx, float ty, float tz) {
	for (int column = 0; column < 4; column++) {
		// This is the product with a translation matrix cut down to the one row it changes. Rows 0
		// to 2 are only read, so the work can be done in place.
		m->m[3][column] += m->m[0][column] * tx + m->m[1][column] * ty + m->m[2][column] * tz;
	}
}

void matrixRotate(LibMatrix *m, float angle, float x, float y, float z) {
	const float length = std::sqrt(x * x + y * y + z * z);
	if (length == 0.0f) {
		return;
	}
	// The formula below needs an axis of length 1; a longer one would scale and skew as well as
	// turn.
	x /= length;
	y /= length;
	z /= length;
	// The factor is pi / 180.
	const float radians = angle * 0.017453294f;
	const float s = std::sin(radians), c = std::cos(radians), k = 1.0f - c;
	LibMatrix rotation;
	Zero(&rotation);
	rotation.m[0][0] = x * x * k + c;
	rotation.m[0][1] = x * y * k - z * s;
	rotation.m[0][2] = x * z * k + y * s;
	rotation.m[1][0] = x * y * k + z * s;
	rotation.m[1][1] = y * y * k + c;
	rotation.m[1][2] = y * z * k - x * s;
	rotation.m[2][0] = x * z * k - y * s;
	rotation.m[2][1] = y * z * k + x * s;
	rotation.m[2][2] = z * z * k + c;
	rotation.m[3][3] = 1.0f;
	matrixMultiply(m, &rotation, m);
}

void matrixFrustum(LibMatrix *m, float left, float right, float bottom, float top, float nearZ, float farZ) {
	const float width = right - left, height = top - bottom, depth = farZ - nearZ;
	// All five conditions must hold before the divisions below; otherwise m keeps its old value
	// and the caller gets no sign of it.
	if (nearZ <= 0.0f || farZ <= 0.0f || width <= 0.0f || height <= 0.0f || depth <= 0.0f) {
		return;
	}
	LibMatrix frustum;
	Zero(&frustum);
	frustum.m[0][0] = 2.0f * nearZ / width;
	frustum.m[1][1] = 2.0f * nearZ / height;
	frustum.m[2][0] = (right + left) / width;
	frustum.m[2][1] = (top + bottom) / height;
	frustum.m[2][2] = -(nearZ + farZ) / depth;
	// This puts -z into w, so the later division by w shrinks distant points. With near 1 and far
	// 3, row 2 holds -2 and row 3 holds -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
	frustum.m[2][3] = -1.0f;
	frustum.m[3][2] = -2.0f * nearZ * farZ / depth;
	matrixMultiply(m, &frustum, m);
}

void matrixPerspective(LibMatrix *m, float fovy, float aspect, float nearZ, float farZ) {
	if (nearZ <= 0.0f || farZ <= 0.0f) {
		return;
	}
	// The factor is pi / 360, as the tangent needs half the angle. A fovy of 90 with near 1 gives
	// h = 1, and an aspect of 2 then gives w = 2.
	const float h = std::tan(fovy * 0.008726647f) * nearZ;
	const float w = h * aspect;
	const float depth = farZ - nearZ;
	if (2.0f * w <= 0.0f || 2.0f * h <= 0.0f || depth <= 0.0f) {
		return;
	}
	LibMatrix perspective;
	Zero(&perspective);
	perspective.m[0][0] = nearZ / w;
	perspective.m[1][1] = nearZ / h;
	perspective.m[2][2] = -(nearZ + farZ) / depth;
	perspective.m[2][3] = -1.0f;
	perspective.m[3][2] = -2.0f * nearZ * farZ / depth;
	matrixMultiply(m, &perspective, m);
}

void matrixOrtho(LibMatrix *m, float left, float right, float bottom, float top, float nearZ, float farZ) {
	const float width = right - left, height = top - bottom, depth = farZ - nearZ;
	// Only empty extents are refused, since they would divide by 0. Reversed ones pass and flip
	// the axis, for example a top of 0 with a bottom of 480.
	if (width == 0.0f || height == 0.0f || depth == 0.0f) {
		return;
	}
	LibMatrix ortho;
	Zero(&ortho);
	ortho.m[0][0] = 2.0f / width;
	ortho.m[1][1] = 2.0f / height;
	ortho.m[2][2] = -2.0f / depth;
	ortho.m[3][0] = -(right + left) / width;
	ortho.m[3][1] = -(top + bottom) / height;
	ortho.m[3][2] = -(nearZ + farZ) / depth;
	ortho.m[3][3] = 1.0f;
	matrixMultiply(m, &ortho, m);
}

void matrixLookAt(LibMatrix *m, float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
	float upX, float upY, float upZ) {
	const vec3_t eye = {eyeX, eyeY, eyeZ};
	const vec3_t f = Normalised({targetX - eyeX, targetY - eyeY, targetZ - eyeZ});
	// With up first, this product points to the viewer's left, which is why s enters the rows
	// below negated and its dot product with the eye does not.
	const vec3_t s = Normalised(Cross({upX, upY, upZ}, f));
	const vec3_t u = Normalised(Cross(f, s));
	const float rows[4][4] = {
		{-s.x, u.x, -f.x, 0.0f},
		{-s.y, u.y, -f.y, 0.0f},
		{-s.z, u.z, -f.z, 0.0f},
		{Dot(s, eye), -Dot(u, eye), Dot(f, eye), 1.0f},
	};
	std::memcpy(m->m, rows, sizeof(rows));
}

void gluLookAtMatrix(LibMatrix *m, float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
	float upX, float upY, float upZ) {
	const vec3_t f = Normalised({targetX - eyeX, targetY - eyeY, targetZ - eyeZ});
	const vec3_t s = Normalised(Cross(f, {upX, upY, upZ}));
	// s and f are perpendicular and of length 1, so their product needs no normalising.
	const vec3_t u = Cross(s, f);
	const float rows[4][4] = {
		{s.x, u.x, -f.x, 0.0f},
		{s.y, u.y, -f.y, 0.0f},
		{s.z, u.z, -f.z, 0.0f},
		{0.0f, 0.0f, 0.0f, 1.0f},
	};
	std::memcpy(m->m, rows, sizeof(rows));
	// The rows above only turn; moving by the negated eye afterwards makes the eye the origin, as
	// the last row does directly in matrixLookAt.
	matrixTranslate(m, -eyeX, -eyeY, -eyeZ);
}

LibMatrix *matrixTranspose(LibMatrix *destination, const LibMatrix *source) {
	LibMatrix transposed;
	for (int i = 0; i < 4; i++) {
		for (int j = 0; j < 4; j++) {
			transposed.m[i][j] = source->m[j][i];
		}
	}
	*destination = transposed;
	return destination;
}

LibMatrix *matrixInvert3x3(LibMatrix *destination, const LibMatrix *source) {
	const float(*a)[4] = source->m;
	LibMatrix inverse;
	matrixLoadIdentity(&inverse);
	float(*r)[4] = inverse.m;
	// The nine terms form the adjugate, the cofactors already transposed, so dividing by the
	// determinant is all that remains. A scale of 2 on each axis gives 4 on the diagonal and a
	// determinant of 8, hence 0.5.
	r[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
	r[0][1] = a[0][2] * a[2][1] - a[0][1] * a[2][2];
	r[0][2] = a[0][1] * a[1][2] - a[0][2] * a[1][1];
	r[1][0] = a[1][2] * a[2][0] - a[1][0] * a[2][2];
	r[1][1] = a[0][0] * a[2][2] - a[0][2] * a[2][0];
	r[1][2] = a[0][2] * a[1][0] - a[0][0] * a[1][2];
	r[2][0] = a[1][0] * a[2][1] - a[1][1] * a[2][0];
	r[2][1] = a[0][1] * a[2][0] - a[0][0] * a[2][1];
	r[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
	const float determinant = a[0][0] * r[0][0] + a[0][1] * r[1][0] + a[0][2] * r[2][0];
	if (std::fabs(determinant) > 1e-6f) {
		for (int i = 0; i < 3; i++) {
			for (int j = 0; j < 3; j++) {
				r[i][j] /= determinant;
			}
		}
	}
	*destination = inverse;
	return destination;
}

}
