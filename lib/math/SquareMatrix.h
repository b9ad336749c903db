// The row-major operations and shared members of the 4x4 to 6x6 matrices.
#ifndef VORN3_LIB_MATH_SQUAREMATRIX_H
#define VORN3_LIB_MATH_SQUAREMATRIX_H

#include <cmath>

// The operations of the 4x4 to 6x6 matrices, on row-major float arrays of
// n x n elements, and the members those matrices share.
namespace axSquareMatrix {

// Fixed-size inverses fail below this |determinant|.
constexpr double SINGULAR = 1e-14;

// out (rows x cols) = a (rows x inner) * b (inner x cols).
template <int rows, int inner, int cols> void Multiply(const float *a, const float *b, float *out) {
	for (int r = 0; r < rows; r++) {
		for (int c = 0; c < cols; c++) {
			float sum = a[r * inner] * b[c];
			for (int k = 1; k < inner; k++) {
				sum += a[r * inner + k] * b[k * cols + c];
			}
			out[r * cols + c] = sum;
		}
	}
}

template <int n> void Transpose(const float *m, float *out) {
	for (int r = 0; r < n; r++) {
		for (int c = 0; c < n; c++) {
			out[c * n + r] = m[r * n + c];
		}
	}
}

// Swaps each element above the diagonal with its mirror image, row by row.
template <int n> void TransposeSelf(float *m) {
	for (int r = 0; r < n; r++) {
		for (int c = r + 1; c < n; c++) {
			const float t = m[r * n + c];
			m[r * n + c] = m[c * n + r];
			m[c * n + r] = t;
		}
	}
}

template <int n> bool Compare(const float *a, const float *b, float epsilon) {
	for (int i = 0; i < n * n; i++) {
		if (std::fabs(a[i] - b[i]) > epsilon) {
			return false;
		}
	}
	return true;
}

template <int n> void SetIdentity(float *m) {
	for (int i = 0; i < n * n; i++) {
		m[i] = (i % (n + 1)) == 0 ? 1.0f : 0.0f;
	}
}

// The cofactors of row skipRow, by Laplace expansion over the remaining
// rows in order: the minors of the first of them, then the 2x2 minors of the
// first two, and so on, each expanded along its last row. minor[mask] is the
// determinant over the columns in the bit mask.
template <int n> void RowCofactors(const float *m, int skipRow, float *cofactors) {
	int rows[n - 1];
	for (int i = 0, r = 0; r < n; r++) {
		if (r != skipRow) {
			rows[i++] = r;
		}
	}
	constexpr unsigned full = (1u << n) - 1;
	float minor[1u << n];
	for (unsigned mask = 1; mask < full; mask++) {
		const int level = __builtin_popcount(mask);
		const float *row = m + rows[level - 1] * n;
		if (level == 1) {
			minor[mask] = row[__builtin_ctz(mask)];
			continue;
		}
		float sum = 0.0f;
		int position = 0;
		for (int c = 0; c < n; c++) {
			const unsigned bit = 1u << c;
			if (mask & bit) {
				// The sign of the element in the last row of the minor.
				const float term = row[c] * minor[mask & ~bit];
				sum = ((level - 1 - position) & 1) ? sum - term : sum + term;
				position++;
			}
		}
		minor[mask] = sum;
	}
	for (int c = 0; c < n; c++) {
		const float value = minor[full & ~(1u << c)];
		cofactors[c] = ((skipRow + c) & 1) ? -value : value;
	}
}

// The expansion along the last row.
template <int n> float Determinant(const float *m, const float *lastRowCofactors) {
	float det = m[(n - 1) * n] * lastRowCofactors[0];
	for (int c = 1; c < n; c++) {
		det += m[(n - 1) * n + c] * lastRowCofactors[c];
	}
	return det;
}

template <int n> float Determinant(const float *m) {
	float cofactors[n];
	RowCofactors<n>(m, n - 1, cofactors);
	return Determinant<n>(m, cofactors);
}

// The adjugate over the determinant, scaled in double precision and rounded
// once; the matrix is unchanged when it is singular.
template <int n> bool InverseSelf(float *m) {
	float cofactors[n][n];
	RowCofactors<n>(m, n - 1, cofactors[n - 1]);
	const float det = Determinant<n>(m, cofactors[n - 1]);
	if (std::fabs(det) < SINGULAR) {
		return false;
	}
	for (int r = 0; r < n - 1; r++) {
		RowCofactors<n>(m, r, cofactors[r]);
	}
	const double invDet = 1.0 / det;
	for (int r = 0; r < n; r++) {
		for (int c = 0; c < n; c++) {
			m[r * n + c] = static_cast<float>(cofactors[c][r] * invDet);
		}
	}
	return true;
}

// A 2x2 or 3x3 inverse by cofactors with a single-precision reciprocal.
template <int n> bool SmallInverse(const float *m, float *out) {
	static_assert(n == 2 || n == 3, "blocks are 2x2 or 3x3");
	if constexpr (n == 2) {
		const float det = m[0] * m[3] - m[1] * m[2];
		if (std::fabs(det) < SINGULAR) {
			return false;
		}
		const float invDet = 1.0f / det;
		out[0] = m[3] * invDet;
		out[1] = -m[1] * invDet;
		out[2] = -m[2] * invDet;
		out[3] = m[0] * invDet;
	} else {
		const float c00 = m[4] * m[8] - m[5] * m[7];
		const float c10 = m[5] * m[6] - m[3] * m[8];
		const float c20 = m[3] * m[7] - m[4] * m[6];
		const float det = m[0] * c00 + m[1] * c10 + m[2] * c20;
		if (std::fabs(det) < SINGULAR) {
			return false;
		}
		const float invDet = 1.0f / det;
		out[0] = c00 * invDet;
		out[1] = (m[2] * m[7] - m[1] * m[8]) * invDet;
		out[2] = (m[1] * m[5] - m[2] * m[4]) * invDet;
		out[3] = c10 * invDet;
		out[4] = (m[0] * m[8] - m[2] * m[6]) * invDet;
		out[5] = (m[2] * m[3] - m[0] * m[5]) * invDet;
		out[6] = c20 * invDet;
		out[7] = (m[1] * m[6] - m[0] * m[7]) * invDet;
		out[8] = (m[0] * m[4] - m[1] * m[3]) * invDet;
	}
	return true;
}

// The block inverse of [[E, F], [G, H]] with E of k x k, all in single
// precision: with P = E^-1 F and S = G P - H (the negated Schur
// complement), the inverse is [[E^-1 - P G', P S^-1], [G', -S^-1]] where
// G' = S^-1 G E^-1. Fails, leaving the matrix unchanged, when E or S is
// singular, so also for some invertible matrices.
template <int n, int k> bool InverseFastSelf(float *m) {
	constexpr int l = n - k;
	float e[k * k], f[k * l], g[l * k], h[l * l];
	for (int r = 0; r < n; r++) {
		for (int c = 0; c < n; c++) {
			const float v = m[r * n + c];
			if (r < k) {
				(c < k ? e[r * k + c] : f[r * l + c - k]) = v;
			} else {
				(c < k ? g[(r - k) * k + c] : h[(r - k) * l + c - k]) = v;
			}
		}
	}
	float eInv[k * k];
	if (!SmallInverse<k>(e, eInv)) {
		return false;
	}
	float p[k * l];
	Multiply<k, k, l>(eInv, f, p);
	float s[l * l];
	Multiply<l, k, l>(g, p, s);
	for (int i = 0; i < l * l; i++) {
		s[i] -= h[i];
	}
	float sInv[l * l];
	if (!SmallInverse<l>(s, sInv)) {
		return false;
	}
	float gE[l * k], g2[l * k], pG[k * k], f2[k * l];
	Multiply<l, k, k>(g, eInv, gE);
	Multiply<l, l, k>(sInv, gE, g2);
	Multiply<k, l, k>(p, g2, pG);
	Multiply<k, l, l>(p, sInv, f2);
	for (int r = 0; r < n; r++) {
		for (int c = 0; c < n; c++) {
			float &v = m[r * n + c];
			if (r < k) {
				v = c < k ? eInv[r * k + c] - pG[r * k + c] : f2[r * l + c - k];
			} else {
				v = c < k ? g2[(r - k) * k + c] : -sInv[(r - k) * l + c - k];
			}
		}
	}
	return true;
}



// The 6 x 6 block inverse above with 3 x 3 blocks, each block row a vector
// of four floats (the fourth zero): every element takes the operations it
// takes above in the same order (a 3 x 3 inverse's adjugate columns are
// the cross products of its rows, each element one product minus another),
// so the result is the same to the bit, in a few dozen vector operations
// rather than hundreds of single ones.
namespace block3 {
typedef float row_t __attribute__((vector_size(16)));

// (Vectors go in and out through references only: no function returns
// one, which some processors' conventions would pass differently.)

// Lane i of v in every lane.
[[gnu::always_inline]] inline void Lane(row_t &out, const row_t &v, int i) {
	switch (i) {
	case 0: out = __builtin_shufflevector(v, v, 0, 0, 0, 0); break;
	case 1: out = __builtin_shufflevector(v, v, 1, 1, 1, 1); break;
	default: out = __builtin_shufflevector(v, v, 2, 2, 2, 2); break;
	}
}

// The three floats at p, then a zero.
[[gnu::always_inline]] inline void Load(row_t &out, const float *p) {
	out = row_t{ p[0], p[1], p[2], 0.0f };
}

// out = a * b, out[r] = a[r][0] b[0] + a[r][1] b[1] + a[r][2] b[2].
[[gnu::always_inline]] inline void Multiply(row_t *out, const row_t *a, const row_t *b) {
	for (int r = 0; r < 3; r++) {
		row_t lane, sum;
		Lane(lane, a[r], 0);
		sum = lane * b[0];
		Lane(lane, a[r], 1);
		sum += lane * b[1];
		Lane(lane, a[r], 2);
		sum += lane * b[2];
		out[r] = sum;
	}
}

// a x b lane by lane, as SmallInverse<3> forms each cofactor.
[[gnu::always_inline]] inline void Cross(row_t &out, const row_t &a, const row_t &b) {
	const row_t a1 = __builtin_shufflevector(a, a, 1, 2, 0, 3), b2 = __builtin_shufflevector(b, b, 2, 0, 1, 3);
	const row_t a2 = __builtin_shufflevector(a, a, 2, 0, 1, 3), b1 = __builtin_shufflevector(b, b, 1, 2, 0, 3);
	out = a1 * b2 - a2 * b1;
}

// The adjugate of the rows m (its columns the cross products of the rows,
// each element one product minus another) and the determinant along the
// first row, as SmallInverse<3> and axMat3 form them.
[[gnu::always_inline]] inline void Adjugate(row_t *out, float &det, const row_t *m) {
	row_t c0, c1, c2;
	Cross(c0, m[1], m[2]);
	Cross(c1, m[2], m[0]);
	Cross(c2, m[0], m[1]);
	// Along the first row, the first column's cofactors.
	const row_t products = m[0] * c0;
	det = products[0] + products[1] + products[2];
	// Rows of the transposed columns: element (r, c) is lane r of column c.
	const row_t t01 = __builtin_shufflevector(c0, c1, 0, 4, 1, 5), t23 = __builtin_shufflevector(c0, c1, 2, 6, 3, 7);
	out[0] = __builtin_shufflevector(t01, c2, 0, 1, 4, 7);
	out[1] = __builtin_shufflevector(t01, c2, 2, 3, 5, 7);
	out[2] = __builtin_shufflevector(t23, c2, 0, 1, 6, 7);
}

// SmallInverse<3> of the rows m into out.
[[gnu::always_inline]] inline bool Inverse(row_t *out, const row_t *m) {
	float det;
	Adjugate(out, det, m);
	if (std::fabs(det) < SINGULAR) {
		return false;
	}
	const float invDet = 1.0f / det;
	const row_t scale = { invDet, invDet, invDet, invDet };
	for (int r = 0; r < 3; r++) {
		out[r] *= scale;
	}
	return true;
}
}

template <> [[gnu::always_inline]] inline bool InverseFastSelf<6, 3>(float *m) {
	using namespace block3;
	row_t e[3], f[3], g[3], h[3];
	for (int r = 0; r < 3; r++) {
		Load(e[r], m + r * 6);
		Load(f[r], m + r * 6 + 3);
		Load(g[r], m + (r + 3) * 6);
		Load(h[r], m + (r + 3) * 6 + 3);
	}
	row_t eInv[3];
	if (!Inverse(eInv, e)) {
		return false;
	}
	row_t p[3], s[3];
	Multiply(p, eInv, f);
	Multiply(s, g, p);
	for (int r = 0; r < 3; r++) {
		s[r] -= h[r];
	}
	row_t sInv[3];
	if (!Inverse(sInv, s)) {
		return false;
	}
	row_t gE[3], g2[3], pG[3], f2[3];
	Multiply(gE, g, eInv);
	Multiply(g2, sInv, gE);
	Multiply(pG, p, g2);
	Multiply(f2, p, sInv);
	for (int r = 0; r < 3; r++) {
		const row_t top = eInv[r] - pG[r], bottom = -sInv[r];
		for (int c = 0; c < 3; c++) {
			m[r * 6 + c] = top[c];
			m[r * 6 + 3 + c] = f2[r][c];
			m[(r + 3) * 6 + c] = g2[r][c];
			m[(r + 3) * 6 + 3 + c] = bottom[c];
		}
	}
	return true;
}
}

// The members the 4x4 to 6x6 matrices share: n rows of the vector type Row,
// block inverses split after k rows and columns.
template <typename Derived, int n, typename Row, int k> class axSquareMat {
public:
	axSquareMat() = default;
	template <typename... Rows> constexpr explicit axSquareMat(const Rows &...rows) : mat{ rows... } {}

	const Row &operator[](int index) const { return mat[index]; }
	Row &operator[](int index) { return mat[index]; }
	Derived operator*(const Derived &a) const {
		Derived r;
		axSquareMatrix::Multiply<n, n, n>(ToFloatPtr(), a.ToFloatPtr(), r.ToFloatPtr());
		return r;
	}

	bool Compare(const Derived &a) const { return Compare(a, 0.0f); }
	bool Compare(const Derived &a, float epsilon) const {
		return axSquareMatrix::Compare<n>(ToFloatPtr(), a.ToFloatPtr(), epsilon);
	}
	bool operator==(const Derived &a) const { return Compare(a); }
	bool operator!=(const Derived &a) const { return !Compare(a); }

	void Zero() { Self() = Derived::zero; }
	void Identity() { Self() = Derived::identity; }
	bool IsIdentity(float epsilon = 1e-6f) const { return Compare(Derived::identity, epsilon); }

	float Determinant() const { return axSquareMatrix::Determinant<n>(ToFloatPtr()); }
	Derived Transpose() const {
		Derived t;
		axSquareMatrix::Transpose<n>(ToFloatPtr(), t.ToFloatPtr());
		return t;
	}
	Derived &TransposeSelf() {
		axSquareMatrix::TransposeSelf<n>(ToFloatPtr());
		return Self();
	}
	// By cofactors; false, leaving the matrix unchanged, when
	// |determinant| < 1e-14.
	bool InverseSelf() { return axSquareMatrix::InverseSelf<n>(ToFloatPtr()); }
	// By blocks; also false when the upper-left k x k block is singular.
	bool InverseFastSelf() { return axSquareMatrix::InverseFastSelf<n, k>(ToFloatPtr()); }

	int GetDimension() const { return n * n; }
	const float *ToFloatPtr() const { return mat[0].ToFloatPtr(); }
	float *ToFloatPtr() { return mat[0].ToFloatPtr(); }
	// The elements in storage order as text.
	const char *ToString(int precision = 2) const;

protected:
	Row mat[n];

private:
	Derived &Self() { return static_cast<Derived &>(*this); }
};

#endif
