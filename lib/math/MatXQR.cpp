// axMatX's QR factors: factoring, solving, inversion and the Givens updates.
#include <cmath>

#include "lib/core/WorkMemory.h"
#include "lib/math/Math.h"
#include "lib/math/MatX.h"
#include "lib/simd/Simd.h"

// Householder QR of a square matrix in packed form (the reflection vectors
// on and below the diagonal, their scalars in c, R's diagonal in d), and
// Givens-rotation updates of explicit factors, called on Q with R passed
// along.

namespace {

// √(a² + b²) without overflow, the quotient in float.
float PythagFloat(float a, float b) {
	const float p = std::fabs(a);
	const float q = std::fabs(b);
	// Dividing the smaller by the larger keeps the square at 1 or less: 3 and 4 give 4 · √(1 +
	// 0.75²) = 4 · 1.25 = 5. The zero test below prevents 0 / 0.
	if (p > q) {
		const float r = q / p;
		return p * axMath::Sqrt(1.0f + r * r);
	}
	if (q == 0.0f) {
		return 0.0f;
	}
	const float r = p / q;
	return q * axMath::Sqrt(1.0f + r * r);
}

}

float axMatX::Pythag(float a, float b) {
	const float p = std::fabs(a);
	const float q = std::fabs(b);
	if (p > q) {
		// As in PythagFloat, but the quotient and its square are double and rounded once, for the
		// root.
		const double r = static_cast<double>(q) / p;
		return p * axMath::Sqrt(static_cast<float>(1.0 + r * r));
	}
	if (q == 0.0f) {
		return 0.0f;
	}
	const double r = static_cast<double>(p) / q;
	return q * axMath::Sqrt(static_cast<float>(1.0 + r * r));
}

// Continues past a zero column, so the factors are complete even when false reports a singular
// matrix. c needs n - 1 elements and d needs n.
bool axMatX::QR_Factor(axVecX &c, axVecX &d) {
	const int n = numRows;
	if (n <= 0) {
		return true;
	}
	bool singular = false;
	for (int k = 0; k < n - 1; k++) {
		float scale = 0.0f;
		for (int i = k; i < n; i++) {
			// Scaling by the largest element keeps the squares from overflowing or vanishing. The
			// scale cancels out of the reflection and returns only in d[k].
			scale = std::fmax(scale, std::fabs(mat[i * numColumns + k]));
		}
		if (scale == 0.0f) {
			c[k] = d[k] = 0.0f;
			singular = true;
			continue;
		}
		const double invScale = 1.0 / scale;
		double sum = 0.0;
		for (int i = k; i < n; i++) {
			float &a = mat[i * numColumns + k];
			a = static_cast<float>(a * invScale);
			sum += a * a;
		}
		float &akk = mat[k * numColumns + k];
		float sigma = axMath::Sqrt(static_cast<float>(sum));
		// sigma takes the sign of the diagonal element, so their sum cannot cancel. c[k] is then
		// half the squared length of the reflection vector. A column (3, 4) scales to (0.75, 1),
		// sigma is 1.25, the vector (2, 1), c[k] = 2.5 and d[k] = -4 · 1.25 = -5.
		if (akk < 0.0f) {
			sigma = -sigma;
		}
		akk += sigma;
		c[k] = sigma * akk;
		d[k] = -scale * sigma;
		// Applies the reflection to the columns to the right; column k itself keeps the vector,
		// which is why R's diagonal needs d.
		for (int j = k + 1; j < n; j++) {
			double dot = 0.0;
			for (int i = k; i < n; i++) {
				dot += mat[i * numColumns + k] * mat[i * numColumns + j];
			}
			const double tau = dot / c[k];
			for (int i = k; i < n; i++) {
				float &a = mat[i * numColumns + j];
				a = static_cast<float>(a - tau * mat[i * numColumns + k]);
			}
		}
	}
	// The last column needs no reflection, so its element is R's diagonal as it stands.
	d[n - 1] = mat[(n - 1) * numColumns + n - 1];
	return !singular && d[n - 1] != 0.0f;
}

// Requires that QR_Factor returned true, since it divides by the elements of c and d. x may be the
// same vector as b.
void axMatX::QR_Solve(axVecX &x, const axVecX &b, const axVecX &c, const axVecX &d) const {
	const int n = numRows;
	if (n <= 0) {
		return;
	}
	for (int i = 0; i < n; i++) {
		x[i] = b[i];
	}
	// x = Qᵀ·b, one reflection after the other.
	for (int k = 0; k < n - 1; k++) {
		double dot = 0.0;
		for (int i = k; i < n; i++) {
			dot += mat[i * numColumns + k] * x[i];
		}
		const double tau = dot / c[k];
		for (int i = k; i < n; i++) {
			x[i] = static_cast<float>(x[i] - tau * mat[i * numColumns + k]);
		}
	}
	x[n - 1] /= d[n - 1];
	for (int i = n - 2; i >= 0; i--) {
		double sum = x[i];
		for (int j = i + 1; j < n; j++) {
			sum -= mat[i * numColumns + j] * x[j];
		}
		x[i] = static_cast<float>(sum / d[i]);
	}
}

// For explicit factors, with this matrix as Q: its transpose is its inverse, so only the back
// substitution through R remains. R's diagonal must be nonzero.
void axMatX::QR_Solve(axVecX &x, const axVecX &b, const axMatX &R) const {
	const int n = numRows;
	SIMDProcessor->MatX_TransposeMulVecX(x, *this, b);
	for (int i = n - 1; i >= 0; i--) {
		const float *row = R[i];
		double sum = x[i];
		for (int j = i + 1; j < n; j++) {
			sum -= row[j] * x[j];
		}
		x[i] = static_cast<float>(sum / row[i]);
	}
}

void axMatX::QR_Inverse(axMatX &inv, const axVecX &c, const axVecX &d) const {
	InverseByColumns(inv, [&](axVecX &x, const axVecX &b) {
		QR_Solve(x, b, c, d);
		return true;
	});
}

void axMatX::QR_UnpackFactors(axMatX &Q, axMatX &R, const axVecX &c, const axVecX &d) const {
	const int n = numRows;
	Q.SetSize(numRows, numColumns);
	Q.Zero();
	for (int j = 0; j < numRows; j++) {
		Q[j][j] = 1.0f;
	}
	// Q = H0·H1·..., each reflection applied to every row.
	for (int i = 0; i < n - 1; i++) {
		// A zero marks a column for which QR_Factor made no reflection.
		if (c[i] == 0.0f) {
			continue;
		}
		for (int j = 0; j < numRows; j++) {
			float *q = Q[j];
			double dot = 0.0;
			for (int k = i; k < n; k++) {
				// Row j of Q times the reflection I - u·uᵀ / c[i]. Starting from the identity and
				// going up in i multiplies the reflections in the order that gives Q·R back.
				dot += mat[k * numColumns + i] * q[k];
			}
			const double tau = dot / c[i];
			for (int k = i; k < n; k++) {
				q[k] = static_cast<float>(q[k] - tau * mat[k * numColumns + i]);
			}
		}
	}
	R.SetSize(numRows, numColumns);
	R.Zero();
	for (int k = 0; k < numRows; k++) {
		R[k][k] = d[k];
		for (int j = k + 1; j < numColumns; j++) {
			R[k][j] = mat[k * numColumns + j];
		}
	}
}

void axMatX::QR_MultiplyFactors(axMatX &m, const axVecX &c, const axVecX &d) const {
	axWorkScope scope;
	axMatX Q(numRows, numColumns, AX_WORK_FLOATS(scope, numRows * numColumns));
	axMatX R(numRows, numColumns, AX_WORK_FLOATS(scope, numRows * numColumns));
	// The packed factors are read completely into work memory before m is sized or written.
	QR_UnpackFactors(Q, R, c, d);
	m.SetSize(numRows, numColumns);
	SIMDProcessor->MatX_MultiplyMatX(m, Q, R);
}

// Rotates rows i and i + 1 of R and the same columns of Q, so Q·R is unchanged. c and s are a and
// b over their common length, formed from the smaller quotient. To clear 4 below 3, a = 3 and b =
// -4 give c = 0.6 and s = -0.8, and the rows become 0.6 · 3 + 0.8 · 4 = 5 and -0.8 · 3 + 0.6 · 4 =
// 0.
void axMatX::QR_Rotate(axMatX &R, int i, float a, float b) {
	float c, s;
	if (a == 0.0f) {
		c = 0.0f;
		s = b < 0.0f ? -1.0f : 1.0f;
	} else if (std::fabs(b) < std::fabs(a)) {
		const float t = b / a;
		const float f = 1.0f / axMath::Sqrt(1.0f + t * t);
		c = a < 0.0f ? -f : f;
		s = c * t;
	} else {
		const float t = a / b;
		const float f = 1.0f / axMath::Sqrt(1.0f + t * t);
		s = b < 0.0f ? -f : f;
		c = s * t;
	}
	float *r0 = R[i];
	float *r1 = R[i + 1];
	// Starts at column i, so both rows must be zero to the left of it. The order of rotations in
	// QR_UpdateRankOne keeps this so.
	for (int j = i; j < numRows; j++) {
		const float y = r0[j];
		const float z = r1[j];
		r0[j] = c * y - s * z;
		r1[j] = s * y + c * z;
	}
	for (int k = 0; k < numRows; k++) {
		float *q = mat + k * numColumns;
		const float y = q[i];
		const float z = q[i + 1];
		q[i] = c * y - s * z;
		q[i + 1] = s * y + c * z;
	}
}

// Uses Q·R + alpha·v·wᵀ = Q·(R + u·wᵀ) with u = alpha·Qᵀ·v. It reports true in each case; a
// singular result shows as a zero on R's diagonal.
bool axMatX::QR_UpdateRankOne(axMatX &R, const axVecX &v, const axVecX &w, float alpha) {
	axWorkScope scope;
	axVecX u(v.GetSize(), AX_WORK_FLOATS(scope, v.GetSize()));
	SIMDProcessor->MatX_TransposeMulVecX(u, *this, v);
	u *= alpha;
	int k = 0;
	// Elements of u after the last nonzero one need no rotation, which saves work when u ends in
	// zeros.
	for (int i = v.GetSize() - 1; i > 0; i--) {
		if (u[i] != 0.0f) {
			k = i;
			break;
		}
	}
	// Rotate u onto its first element, R into upper Hessenberg form ...
	for (int i = k - 1; i >= 0; i--) {
		QR_Rotate(R, i, u[i], -u[i + 1]);
		// Follows what the rotation did to u: its element i takes the length of the pair and
		// element i + 1 counts as zero.
		u[i] = u[i] == 0.0f ? std::fabs(u[i + 1]) : PythagFloat(u[i], u[i + 1]);
	}
	// u now has only its first element, so the change reaches only R's first row and the
	// Hessenberg form holds.
	for (int j = 0; j < v.GetSize(); j++) {
		R[0][j] += u[0] * w[j];
	}
	// ... then back to upper triangular.
	for (int i = 0; i < k; i++) {
		QR_Rotate(R, i, R[i][i], -R[i + 1][i]);
	}
	return true;
}

bool axMatX::QR_UpdateRowColumn(axMatX &R, const axVecX &v, const axVecX &w, int r) {
	const int n = numRows > numColumns ? numRows : numColumns;
	axWorkScope scope;
	axVecX e(n, AX_WORK_FLOATS(scope, n));
	e.Zero();
	e[r] = 1.0f;
	// The second update works on Q and R as the first left them.
	return QR_UpdateRankOne(R, v, e, 1.0f) && QR_UpdateRankOne(R, e, w, 1.0f);
}

bool axMatX::QR_UpdateIncrement(axMatX &R, const axVecX &v, const axVecX &w) {
	const int n = numRows;
	// Q and R grow by a border that must be zero except for the 1 in the corner, so their product
	// is the old matrix with a unit row and column added.
	ChangeSize(n + 1, n + 1, true);
	mat[n * numColumns + n] = 1.0f;
	R.ChangeSize(n + 1, n + 1, true);
	R[n][n] = 1.0f;
	axWorkScope scope;
	axVecX t(v.GetSize(), AX_WORK_FLOATS(scope, v.GetSize()));
	t = v;
	// Takes out the 1 that the border put in the corner. With v[n] = 3 and w[n] = 0 the corner is
	// 1 + 2 + 0 = 3.
	t[n] -= 1.0f;
	return QR_UpdateRowColumn(R, t, w, n);
}

bool axMatX::QR_UpdateDecrement(axMatX &R, const axVecX &v, const axVecX &w, int r) {
	axWorkScope scope;
	axVecX a(v.GetSize(), AX_WORK_FLOATS(scope, v.GetSize()));
	axVecX b(w.GetSize(), AX_WORK_FLOATS(scope, w.GetSize()));
	DecouplingChange(v, w, r, a, b);
	if (!QR_UpdateRowColumn(R, a, b, r)) {
		return false;
	}
	// With row and column r decoupled in an invertible matrix, Q and R each have only a 1 or -1 on
	// the diagonal in row and column r, up to rounding. Both must lose them to stay factors of the
	// smaller matrix.
	RemoveRowColumn(r);
	R.RemoveRowColumn(r);
	return true;
}
