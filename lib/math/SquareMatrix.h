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
