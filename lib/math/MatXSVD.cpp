// axMatX's singular value decomposition, its solve and its inverse.
#include <cmath>

#include "lib/core/WorkMemory.h"
#include "lib/math/Math.h"
#include "lib/math/MatX.h"

// Singular value decomposition by Golub and Reinsch: Householder reduction
// to bidiagonal form, accumulation of the transformations, then implicitly
// shifted QR sweeps. The matrix (m x n, m >= n) becomes U; the singular
// values come out unsorted, each non-negative.

namespace {

// Factors a matrix in place into U, the singular values w and V, and uses those factors to solve,
// invert or rebuild. SVD_Factor drives the work: SVD_Bidiagonalize leaves its reflection vectors
// in the matrix and the two diagonals in w and rv1, SVD_AccumulateTransforms turns the vectors
// into U and V, and the sweeps then shrink rv1 to nothing. The solve, inverse and product read the
// matrix as U, so they need a successful SVD_Factor and the w and V it gave.
constexpr int MAX_SVD_PASSES = 30;

// A value is negligible when adding it to the norm, in single precision,
// leaves the norm as it was.
inline bool Negligible(float x, float anorm) {
	const float sum = std::fabs(x) + anorm;
	return sum == anorm;
}

inline float Sign(float magnitude, float sign) {
	return sign >= 0.0f ? std::fabs(magnitude) : -std::fabs(magnitude);
}

// Columns j and i of the rows x stride matrix m: (p, q) becomes
// (p·c + q·s, q·c - p·s).
void RotateColumns(float *m, int rows, int stride, int j, int i, float c, float s) {
	for (int r = 0; r < rows; r++) {
		float *row = m + r * stride;
		const float p = row[j];
		const float q = row[i];
		row[j] = p * c + q * s;
		row[i] = q * c - p * s;
	}
}

}

// Step i clears column i below the diagonal, then row i beyond the superdiagonal, with one
// reflection each. The diagonal goes to w and the superdiagonal to rv1, rv1[i] standing above
// w[i]; the reflection vectors stay in the cleared places.
void axMatX::SVD_Bidiagonalize(axVecX &w, axVecX &rv1, float &anorm) {
	const int m = numRows;
	const int n = numColumns;
	float g = 0.0f, scale = 0.0f;
	anorm = 0.0f;
	for (int i = 0; i < n; i++) {
		const int l = i + 1;
		// On the first pass both factors are zero, which makes rv1[0] zero; afterwards they come
		// from the previous pass's row step.
		rv1[i] = scale * g;
		g = scale = 0.0f;
		if (i < m) {
			for (int k = i; k < m; k++) {
				scale += std::fabs(mat[k * n + i]);
			}
			if (scale != 0.0f) {
				const float invScale = 1.0f / scale;
				double s = 0.0;
				for (int k = i; k < m; k++) {
					mat[k * n + i] *= invScale;
					s += mat[k * n + i] * mat[k * n + i];
				}
				const float f = mat[i * n + i];
				// g takes the sign opposite to f, so f - g adds magnitudes and loses no digits.
				// For a column (3, 4), scale is 7, f is 3/7 and g is -5/7: w becomes -5 and the
				// stored vector, scaled back, (8, 4).
				g = -Sign(axMath::Sqrt(static_cast<float>(s)), f);
				const float h = static_cast<float>(f * g - s);
				mat[i * n + i] = f - g;
				const float invH = 1.0f / h;
				for (int j = l; j < n; j++) {
					double sum = 0.0;
					for (int k = i; k < m; k++) {
						sum += mat[k * n + i] * mat[k * n + j];
					}
					const float fj = static_cast<float>(sum * invH);
					for (int k = i; k < m; k++) {
						mat[k * n + j] += fj * mat[k * n + i];
					}
				}
				for (int k = i; k < m; k++) {
					mat[k * n + i] *= scale;
				}
			}
		}
		w[i] = scale * g;
		g = scale = 0.0f;
		if (i < m && i != n - 1) {
			float *rowI = mat + i * n;
			for (int k = l; k < n; k++) {
				scale += std::fabs(rowI[k]);
			}
			if (scale != 0.0f) {
				const float invScale = 1.0f / scale;
				double s = 0.0;
				for (int k = l; k < n; k++) {
					rowI[k] *= invScale;
					s += rowI[k] * rowI[k];
				}
				const float f = rowI[l];
				g = -Sign(axMath::Sqrt(static_cast<float>(s)), f);
				const float h = static_cast<float>(f * g - s);
				rowI[l] = f - g;
				const float invH = 1.0f / h;
				for (int k = l; k < n; k++) {
					// From l on rv1 is only scratch here, the row vector over h; the coming passes
					// write the real superdiagonal over it.
					rv1[k] = rowI[k] * invH;
				}
				for (int j = l; j < m; j++) {
					float *rowJ = mat + j * n;
					double sum = 0.0;
					for (int k = l; k < n; k++) {
						sum += rowJ[k] * rowI[k];
					}
					const float sj = static_cast<float>(sum);
					for (int k = l; k < n; k++) {
						rowJ[k] += sj * rv1[k];
					}
				}
				for (int k = l; k < n; k++) {
					rowI[k] *= scale;
				}
			}
		}
		anorm = std::fmax(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
	}
}

void axMatX::SVD_AccumulateTransforms(axVecX &w, axMatX &V, axVecX &rv1) {
	const int m = numRows;
	const int n = numColumns;
	if (n <= 0) {
		return;
	}
	// The right-hand transformations into V.
	V[n - 1][n - 1] = 1.0f;
	float g = rv1[n - 1];
	for (int i = n - 2; i >= 0; i--) {
		const int l = i + 1;
		const float *rowI = mat + i * n;
		if (g != 0.0f) {
			// This is the h of the row reflection times its scale squared, rebuilt from what was
			// stored. Taken in double, the product of two floats cannot overflow.
			const double divisor = static_cast<double>(g) * rowI[l];
			for (int j = l; j < n; j++) {
				V[j][i] = static_cast<float>(rowI[j] / divisor);
			}
			for (int j = l; j < n; j++) {
				double s = 0.0;
				for (int k = l; k < n; k++) {
					s += rowI[k] * V[k][j];
				}
				const float sj = static_cast<float>(s);
				for (int k = l; k < n; k++) {
					V[k][j] += sj * V[k][i];
				}
			}
		}
		for (int j = l; j < n; j++) {
			V[i][j] = V[j][i] = 0.0f;
		}
		V[i][i] = 1.0f;
		g = rv1[i];
	}
	// The left-hand transformations into the matrix itself.
	for (int i = n - 1; i >= 0; i--) {
		const int l = i + 1;
		g = w[i];
		// This wipes the row reflection vectors, so V has to be finished before this loop starts.
		for (int j = l; j < n; j++) {
			mat[i * n + j] = 0.0f;
		}
		if (g != 0.0f) {
			g = 1.0f / g;
			for (int j = l; j < n; j++) {
				double s = 0.0;
				for (int k = l; k < m; k++) {
					s += mat[k * n + i] * mat[k * n + j];
				}
				const float f = static_cast<float>((s / mat[i * n + i]) * g);
				for (int k = i; k < m; k++) {
					mat[k * n + j] += f * mat[k * n + i];
				}
			}
			for (int j = i; j < m; j++) {
				mat[j * n + i] *= g;
			}
		} else {
			for (int j = i; j < m; j++) {
				mat[j * n + i] = 0.0f;
			}
		}
		// Adding the identity's one completes the column. For the single column (3, 4), stored as
		// (8, 4) with w = -5, division gives (-1.6, -0.8) and this (-0.6, -0.8), which times -5 is
		// (3, 4) again.
		mat[i * n + i] += 1.0f;
	}
}

// Returns false with nothing changed when there are fewer rows than columns, and false with the
// matrix, w and V half worked when a value does not converge.
bool axMatX::SVD_Factor(axVecX &w, axMatX &V) {
	const int m = numRows;
	const int n = numColumns;
	if (m < n) {
		return false;
	}
	axWorkScope scope;
	axVecX rv1(n, AX_WORK_FLOATS(scope, n));
	rv1.Zero();
	w.SetSize(n);
	w.Zero();
	V.SetSize(n, n);
	V.Zero();
	float anorm;
	SVD_Bidiagonalize(w, rv1, anorm);
	SVD_AccumulateTransforms(w, V, rv1);
	// Diagonalise the bidiagonal form from the bottom.
	for (int k = n - 1; k >= 0; k--) {
		for (int pass = 1;; pass++) {
			int l;
			bool cancel = true;
			// Walks up to the start l of the block that ends at k. rv1[0] stays zero, so the walk
			// stops at l = 0 before w[l - 1] is read at index -1.
			for (l = k; l >= 0; l--) {
				if (Negligible(rv1[l], anorm)) {
					cancel = false;
					break;
				}
				if (Negligible(w[l - 1], anorm)) {
					break;
				}
			}
			if (cancel) {
				const int nm = l - 1;
				// w[l - 1] is negligible here, so rotations of columns l - 1 and i of U push
				// rv1[l] out of the block until what is left of it is negligible too.
				float c = 0.0f, s = 1.0f;
				for (int i = l; i <= k; i++) {
					const float f = s * rv1[i];
					rv1[i] = c * rv1[i];
					if (Negligible(f, anorm)) {
						break;
					}
					const float g = w[i];
					const float h = Pythag(f, g);
					w[i] = h;
					c = g / h;
					s = -f / h;
					RotateColumns(mat, m, n, nm, i, c, s);
				}
			}
			float z = w[k];
			if (l == k) {
				// Negating column k of V together with the value leaves the product of the factors
				// unchanged.
				if (z < 0.0f) {
					w[k] = -z;
					for (int j = 0; j < n; j++) {
						V[j][k] = -V[j][k];
					}
				}
				break;
			}
			if (pass == MAX_SVD_PASSES) {
				return false;
			}
			// Shift from the bottom 2 x 2 minor.
			float x = w[l];
			float y = w[k - 1];
			float g = rv1[k - 1];
			float h = rv1[k];
			float f = static_cast<float>(((static_cast<double>(y) - z) * (static_cast<double>(y) + z) +
											 (static_cast<double>(g) - h) * (static_cast<double>(g) + h)) *
				0.5 / (static_cast<double>(h) * y));
			g = Pythag(f, 1.0f);
			f = static_cast<float>(((static_cast<double>(x) - z) * (static_cast<double>(x) + z) +
									   h * (y / (f + Sign(g, f)) - static_cast<double>(h))) /
				x);
			// QR sweep.
			float c = 1.0f, s = 1.0f;
			for (int j = l; j < k; j++) {
				const int i = j + 1;
				// Each step rotates twice: the first rotation goes into V, and the second, which
				// removes the entry the first one created, into U.
				g = rv1[i];
				y = w[i];
				h = s * g;
				g = c * g;
				z = Pythag(f, h);
				rv1[j] = z;
				c = f / z;
				s = h / z;
				f = x * c + g * s;
				g = g * c - x * s;
				h = y * s;
				y = y * c;
				RotateColumns(V.ToFloatPtr(), n, V.GetNumColumns(), j, i, c, s);
				z = Pythag(f, h);
				w[j] = z;
				if (z != 0.0f) {
					c = f / z;
					s = h / z;
				}
				f = c * g + s * y;
				x = c * y - s * g;
				RotateColumns(mat, m, n, j, i, c, s);
			}
			rv1[l] = 0.0f;
			rv1[k] = f;
			w[k] = x;
		}
	}
	return true;
}

// Computes V times the reciprocals of w times Uᵀb. A value below FLOAT_EPSILON contributes nothing
// instead of a huge quotient. x must already have room for one entry per column.
void axMatX::SVD_Solve(axVecX &x, const axVecX &b, const axVecX &w, const axMatX &V) const {
	const int m = numRows;
	const int n = numColumns;
	axWorkScope scope;
	float *t = AX_WORK_FLOATS(scope, n);
	for (int i = 0; i < n; i++) {
		t[i] = 0.0f;
		if (w[i] >= axMath::FLOAT_EPSILON) {
			double sum = 0.0;
			for (int k = 0; k < m; k++) {
				sum += mat[k * n + i] * b[k];
			}
			t[i] = static_cast<float>(sum / w[i]);
		}
	}
	for (int j = 0; j < n; j++) {
		double sum = 0.0;
		for (int k = 0; k < n; k++) {
			sum += V[j][k] * t[k];
		}
		x[j] = static_cast<float>(sum);
	}
}

// Divides the columns of a copy of V by w, then multiplies by Uᵀ. Only the first n rows of U are
// read, so the result is an inverse for a square matrix. inv must be another matrix, as U is still
// read while inv is written.
void axMatX::SVD_Inverse(axMatX &inv, const axVecX &w, const axMatX &V) const {
	const int n = numColumns;
	axWorkScope scope;
	axMatX W(V.numRows, V.numColumns, AX_WORK_FLOATS(scope, V.numRows * V.numColumns));
	W = V;
	for (int i = 0; i < n; i++) {
		W.ScaleColumn(i, w[i] < axMath::FLOAT_EPSILON ? 0.0f : 1.0f / w[i]);
	}
	// Sized here so that a wrongly shaped destination is never written past.
	inv.SetSize(n, n);
	for (int i = 0; i < n; i++) {
		for (int j = 0; j < n; j++) {
			double sum = 0.0;
			for (int k = 0; k < n; k++) {
				sum += W[i][k] * mat[j * n + k];
			}
			inv[i][j] = static_cast<float>(sum);
		}
	}
}

void axMatX::SVD_MultiplyFactors(axMatX &m, const axVecX &w, const axMatX &V) const {
	const int n = numColumns;
	m.SetSize(numRows, V.numRows);
	for (int i = 0; i < numRows; i++) {
		for (int j = 0; j < V.numRows; j++) {
			double sum = 0.0;
			for (int k = 0; k < n; k++) {
				if (w[k] >= axMath::FLOAT_EPSILON) {
					sum += mat[i * n + k] * w[k] * V[j][k];
				}
			}
			m[i][j] = static_cast<float>(sum);
		}
	}
}
