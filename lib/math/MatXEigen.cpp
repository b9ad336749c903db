// axMatX's eigen solvers, symmetric and general, and the sort of their results.
#include <algorithm>
#include <cmath>
#include <utility>

#include "lib/core/WorkMemory.h"
#include "lib/math/Math.h"
#include "lib/math/MatX.h"

// Eigen solvers; the matrix receives the eigenvectors in its columns. The
// symmetric ones reduce to tridiagonal form (Householder) and iterate QL with
// implicit shifts; the general one reduces to Hessenberg form and runs the
// double-shift QR algorithm to real Schur form with back substitution
// (orthes, ortran and hqr2 of EISPACK). All in single precision.

namespace {

// Counted afresh for each eigenvalue; reaching the limit fails at once, without another test for
// convergence.
constexpr int MAX_QL_SWEEPS = 32;
// The general solver gives up after this many QR steps per order.
constexpr int MAX_SCHUR_STEPS_PER_ORDER = 30;
// Serves as the relative size below which a subdiagonal element counts as zero and, times the
// norm, as a substitute for a zero divisor.
constexpr float SCHUR_EPSILON = 2e-16f;
// Compared with the square of a component, so a vector is scaled down once a component passes
// about 7e7.
constexpr float SCHUR_INV_EPSILON = 5e15f;

inline float Sqrt(float x) {
	return axMath::Sqrt(x);
}

}

// Reads only the diagonal and the elements just below it. They must be copied out before Identity
// overwrites them, and QL then builds the eigenvectors up from the identity.
bool axMatX::Eigen_SolveSymmetricTriDiagonal(axVecX &eigenValues) {
	const int n = numRows;
	axWorkScope scope;
	axVecX e(n, AX_WORK_FLOATS(scope, n));
	eigenValues.SetSize(n);
	for (int i = 0; i < n; i++) {
		eigenValues[i] = mat[i * numColumns + i];
		e[i] = i < n - 1 ? mat[(i + 1) * numColumns + i] : 0.0f;
	}
	Identity();
	return QL(eigenValues, e);
}

// The reduction sizes both vectors and leaves its transformation in this matrix, which QL rotates
// into the eigenvectors. The values come out unsorted.
bool axMatX::Eigen_SolveSymmetric(axVecX &eigenValues) {
	const int n = numRows;
	axWorkScope scope;
	axVecX e(n, AX_WORK_FLOATS(scope, n));
	HouseholderReduction(eigenValues, e);
	return QL(eigenValues, e);
}

// Works from the last row up and takes its input from the lower triangle only. Afterwards d is the
// diagonal, e[i] couples i and i + 1, and this matrix holds the accumulated orthogonal
// transformation.
void axMatX::HouseholderReduction(axVecX &d, axVecX &e) {
	const int n = numRows;
	const int stride = numColumns;
	d.SetSize(n);
	e.SetSize(n);
	if (n <= 0) {
		return;
	}
	float *a = mat;
	for (int i = n - 1; i > 0; i--) {
		const int l = i - 1;
		float h = 0.0f;
		float *rowI = a + i * stride;
		if (l > 0) {
			float scale = 0.0f;
			for (int k = 0; k <= l; k++) {
				scale += std::fabs(rowI[k]);
			}
			// With nothing to eliminate, h stays 0, and the zero stored in d[i] tells the
			// accumulation to skip this row.
			if (scale == 0.0f) {
				e[i] = rowI[l];
			} else {
				const float invScale = 1.0f / scale;
				for (int k = 0; k <= l; k++) {
					rowI[k] *= invScale;
					h += rowI[k] * rowI[k];
				}
				float f = rowI[l];
				// Taking the sign opposite to f keeps f - g0 from cancelling. For a row starting
				// (3, 4), scale is 7, g0 is -5/7 and e[i] becomes -5.
				const float g0 = f > 0.0f ? -Sqrt(h) : Sqrt(h);
				e[i] = scale * g0;
				h -= f * g0;
				rowI[l] = f - g0;
				f = 0.0f;
				for (int j = 0; j <= l; j++) {
					// Column i keeps the reflection vector divided by h, which the accumulation
					// needs later.
					a[j * stride + i] = rowI[j] / h;
					float g = 0.0f;
					for (int k = 0; k <= j; k++) {
						g += a[j * stride + k] * rowI[k];
					}
					// Past the diagonal the product goes down column j instead of along row j,
					// since only the lower triangle is current.
					for (int k = j + 1; k <= l; k++) {
						g += a[k * stride + j] * rowI[k];
					}
					// The lower entries of e are not final yet, so they serve as scratch space
					// here.
					e[j] = g / h;
					f += e[j] * rowI[j];
				}
				const float hh = f / (h + h);
				for (int j = 0; j <= l; j++) {
					f = rowI[j];
					const float g = e[j] - hh * f;
					e[j] = g;
					// e[k] for k up to j has already been corrected by hh, so the symmetric update
					// can be done in the same pass.
					for (int k = 0; k <= j; k++) {
						a[j * stride + k] -= f * e[k] + g * rowI[k];
					}
				}
			}
		} else {
			e[i] = rowI[l];
		}
		d[i] = h;
	}
	d[0] = 0.0f;
	e[0] = 0.0f;
	// Accumulate the transformations.
	for (int i = 0; i < n; i++) {
		const int l = i - 1;
		float *rowI = a + i * stride;
		// The leading block already holds the product of the earlier reflections; this one is
		// applied to it when d[i] shows that there was one.
		if (i > 0 && d[i] != 0.0f) {
			for (int j = 0; j <= l; j++) {
				float g = 0.0f;
				for (int k = 0; k <= l; k++) {
					g += rowI[k] * a[k * stride + j];
				}
				for (int k = 0; k <= l; k++) {
					a[k * stride + j] -= g * a[k * stride + i];
				}
			}
		}
		// The diagonal is saved before row and column i become those of the identity, ready for
		// the next larger block.
		d[i] = rowI[i];
		rowI[i] = 1.0f;
		for (int j = 0; j <= l; j++) {
			a[j * stride + i] = rowI[j] = 0.0f;
		}
	}
	// Shifts the couplings down one place into the layout QL expects.
	for (int i = 1; i < n; i++) {
		e[i - 1] = e[i];
	}
	e[n - 1] = 0.0f;
}

// Takes the diagonal in d and the couplings in e, and applies its rotations to the columns already
// in this matrix. On success d[k] belongs to column k, in no particular order; on failure d and
// the matrix are only partly converged.
bool axMatX::QL(axVecX &d, axVecX &e) {
	const int n = numRows;
	if (n < 1) {
		return true;
	}
	for (int l = 0; l < n; l++) {
		int sweeps = 0;
		for (;;) {
			int m = l;
			for (; m < n - 1; m++) {
				const float dd = std::fabs(d[m]) + std::fabs(d[m + 1]);
				const float sum = std::fabs(e[m]) + dd;
				// The coupling is negligible when adding it does not change the float sum; beside
				// dd = 1, a value of 1e-9 vanishes.
				if (sum == dd) {
					break;
				}
			}
			if (m == l) {
				break;
			}
			// e[l] is not zero here, or the split would have been found at l. For d = (2, 2) and e
			// = 1, g becomes 1, a shift of 1, and this single sweep yields 1 and 3.
			float g = (d[l + 1] - d[l]) * 0.5f / e[l];
			float r = Sqrt(g * g + 1.0f);
			g = d[m] - d[l] + e[l] / (g >= 0.0f ? g + r : g - r);
			float s = 1.0f, c = 1.0f, p = 0.0f;
			for (int i = m - 1; i >= l; i--) {
				float f = s * e[i];
				const float b = c * e[i];
				if (std::fabs(f) >= std::fabs(g)) {
					c = g / f;
					r = Sqrt(c * c + 1.0f);
					e[i + 1] = f * r;
					s = 1.0f / r;
					c *= s;
				} else {
					s = f / g;
					r = Sqrt(s * s + 1.0f);
					e[i + 1] = g * r;
					c = 1.0f / r;
					s *= c;
				}
				g = d[i + 1] - p;
				r = (d[i] - g) * s + 2.0f * c * b;
				p = s * r;
				d[i + 1] = g + p;
				g = c * r - b;
				// Applying the same rotation to columns i and i + 1 keeps the vectors in step with
				// d.
				for (int k = 0; k < n; k++) {
					float *row = mat + k * numColumns;
					f = row[i + 1];
					row[i + 1] = s * row[i] + c * f;
					row[i] = c * row[i] - s * f;
				}
			}
			d[l] -= p;
			e[l] = g;
			// The first rotation wrote into e[m], which lies outside the block and has to be zero
			// again.
			e[m] = 0.0f;
			if (++sweeps == MAX_QL_SWEEPS) {
				return false;
			}
		}
	}
	return true;
}

// Works on a copy, as this matrix collects the transformation. A complex pair takes two
// neighbouring entries, the positive imaginary part first; its two columns are the real and
// imaginary parts of the vector for that first value. The vectors are not normalised.
bool axMatX::Eigen_Solve(axVecX &realEigenValues, axVecX &imaginaryEigenValues) {
	realEigenValues.SetSize(numRows);
	imaginaryEigenValues.SetSize(numRows);
	axWorkScope scope;
	axMatX H(numRows, numColumns, AX_WORK_FLOATS(scope, numRows * numColumns));
	H = *this;
	HessenbergReduction(H);
	return HessenbergToRealSchur(H, realEigenValues, imaginaryEigenValues);
}

// H must enter as a copy of this matrix. It becomes upper Hessenberg apart from the reflection
// vectors left below the subdiagonal, while this matrix is overwritten with the orthogonal
// transformation.
void axMatX::HessenbergReduction(axMatX &H) {
	const int n = numRows;
	const int high = n - 1;
	axWorkScope scope;
	float *ort = AX_WORK_FLOATS(scope, n);
	std::fill(ort, ort + n, 0.0f);
	for (int m = 1; m < high; m++) {
		float scale = 0.0f;
		for (int i = m; i <= high; i++) {
			scale += std::fabs(H[i][m - 1]);
		}
		if (scale == 0.0f) {
			continue;
		}
		float h = 0.0f;
		for (int i = high; i >= m; i--) {
			ort[i] = H[i][m - 1] / scale;
			h += ort[i] * ort[i];
		}
		float g = Sqrt(h);
		if (ort[m] > 0.0f) {
			g = -g;
		}
		h -= ort[m] * g;
		ort[m] -= g;
		// Column m - 1 is left out because its result is known and set directly below; its lower
		// elements stay as part of the reflection vector.
		for (int j = m; j < n; j++) {
			float f = 0.0f;
			for (int i = high; i >= m; i--) {
				f += ort[i] * H[i][j];
			}
			f /= h;
			for (int i = m; i <= high; i++) {
				H[i][j] -= f * ort[i];
			}
		}
		for (int i = 0; i <= high; i++) {
			float f = 0.0f;
			for (int j = high; j >= m; j--) {
				f += ort[j] * H[i][j];
			}
			f /= h;
			for (int j = m; j <= high; j++) {
				H[i][j] -= f * ort[j];
			}
		}
		// Scaled back to match the elements still in H. ort[m] survives the later steps, which
		// write only higher entries.
		ort[m] *= scale;
		H[m][m - 1] = scale * g;
	}
	// Accumulate the transformations into this matrix.
	Identity();
	// Going downwards leaves the lower ort[m] intact until they are used.
	for (int m = high - 1; m >= 1; m--) {
		if (H[m][m - 1] == 0.0f) {
			continue;
		}
		for (int i = m + 1; i <= high; i++) {
			ort[i] = H[i][m - 1];
		}
		for (int j = m; j <= high; j++) {
			float g = 0.0f;
			for (int i = m; i <= high; i++) {
				g += ort[i] * mat[i * numColumns + j];
			}
			// The divisor is minus half the squared length of the vector, hence the addition
			// below. A column (3, 4) gives ort[m] = 8 and H = -5, so -40 against (64 + 16) / 2.
			g /= ort[m] * H[m][m - 1];
			for (int i = m; i <= high; i++) {
				mat[i * numColumns + j] += g * ort[i];
			}
		}
	}
}

// Divides x by y through the larger part of y, so the ratio r stays within 1 and y is not squared.
// (1 + 2i) / (3 + 4i) takes r = 0.75 and d = 6.25, giving 0.44 + 0.08i. y must not be zero.
void axMatX::ComplexDivision(float xr, float xi, float yr, float yi, float &cdivr, float &cdivi) {
	if (std::fabs(yr) > std::fabs(yi)) {
		const float r = yi / yr;
		const float d = yr + r * yi;
		cdivr = (xr + r * xi) / d;
		cdivi = (xi - r * xr) / d;
	} else {
		const float r = yr / yi;
		const float d = yi + r * yr;
		cdivr = (r * xr + xi) / d;
		cdivi = (r * xi - xr) / d;
	}
}

// First deflates H from the bottom to real Schur form, collecting the rotations in this matrix,
// then solves for the vectors of that form and multiplies them back. This matrix must hold the
// reduction's transformation on entry, and H is destroyed.
bool axMatX::HessenbergToRealSchur(axMatX &H, axVecX &realEigenValues, axVecX &imaginaryEigenValues) {
	const int nn = numRows;
	const int high = nn - 1;
	axVecX &d = realEigenValues;
	axVecX &e = imaginaryEigenValues;
	axMatX &V = *this;
	const float eps = SCHUR_EPSILON;

	// Starts one left of the diagonal, since the elements further left still hold reflection
	// vectors.
	float norm = 0.0f;
	for (int i = 0; i < nn; i++) {
		for (int j = std::max(i - 1, 0); j < nn; j++) {
			norm += std::fabs(H[i][j]);
		}
	}
	// A zero matrix never deflates: its eigenvalues are all zero and there
	// are no eigenvectors to find.
	if (norm == 0.0f) {
		// An order of zero also ends here and answers false.
		for (int i = 0; i < nn; i++) {
			d[i] = H[i][i];
			e[i] = 0.0f;
		}
		return false;
	}

	int n = nn - 1;
	// Sum of the exceptional shifts taken off the diagonal, added back when a root is split off.
	float exshift = 0.0f;
	float p = 0.0f, q = 0.0f, r = 0.0f, s = 0.0f, z = 0.0f, t, w, x, y;
	int iter = 0;
	int steps = 0;
	while (n >= 0) {
		// The last negligible subdiagonal element.
		int l = n;
		while (l > 0) {
			s = std::fabs(H[l - 1][l - 1]) + std::fabs(H[l][l]);
			// With both diagonal neighbours zero the norm supplies the scale for the test.
			if (s == 0.0f) {
				s = norm;
			}
			if (std::fabs(H[l][l - 1]) < eps * s) {
				break;
			}
			l--;
		}
		if (l == n) {
			// One root.
			H[n][n] += exshift;
			d[n] = H[n][n];
			e[n] = 0.0f;
			n--;
			iter = 0;
		} else if (l == n - 1) {
			// Two roots.
			w = H[n][n - 1] * H[n - 1][n];
			// The block (1, 2; 3, 2) has w = 6, p = -0.5 and q = 6.25, so z becomes -3 and the
			// roots are 2 - 3 = -1 and 2 + 6/3 = 4.
			p = (H[n - 1][n - 1] - H[n][n]) / 2.0f;
			q = p * p + w;
			z = Sqrt(std::fabs(q));
			H[n][n] += exshift;
			H[n - 1][n - 1] += exshift;
			x = H[n][n];
			if (q >= 0.0f) {
				// Adding z with the sign of p avoids cancellation; the other root then follows
				// from w / z.
				z = p >= 0.0f ? p + z : p - z;
				d[n - 1] = x + z;
				d[n] = d[n - 1];
				if (z != 0.0f) {
					d[n] = x - w / z;
				}
				e[n - 1] = 0.0f;
				e[n] = 0.0f;
				x = H[n][n - 1];
				s = std::fabs(x) + std::fabs(z);
				p = x / s;
				q = z / s;
				r = Sqrt(p * p + q * q);
				p /= r;
				q /= r;
				// This rotation clears H[n][n - 1], so a real pair becomes triangular. It goes
				// over rows, columns and the collected vectors alike.
				for (int j = n - 1; j < nn; j++) {
					z = H[n - 1][j];
					H[n - 1][j] = q * z + p * H[n][j];
					H[n][j] = q * H[n][j] - p * z;
				}
				for (int i = 0; i <= n; i++) {
					z = H[i][n - 1];
					H[i][n - 1] = q * z + p * H[i][n];
					H[i][n] = q * H[i][n] - p * z;
				}
				for (int i = 0; i <= high; i++) {
					z = V[i][n - 1];
					V[i][n - 1] = q * z + p * V[i][n];
					V[i][n] = q * V[i][n] - p * z;
				}
			} else {
				// A complex pair stays as a two-by-two block. The back substitution recognises the
				// lower row by its negative imaginary part, so this order matters.
				d[n - 1] = x + p;
				d[n] = x + p;
				e[n - 1] = z;
				e[n] = -z;
			}
			n -= 2;
			iter = 0;
		} else {
			// steps runs over the whole solve while iter restarts at each deflation; order 4
			// allows 120 steps.
			if (++steps > MAX_SCHUR_STEPS_PER_ORDER * nn) {
				return false;
			}
			// The shift, with the exceptional ones when convergence is slow.
			x = H[n][n];
			y = 0.0f;
			w = 0.0f;
			if (l < n) {
				y = H[n - 1][n - 1];
				w = H[n][n - 1] * H[n - 1][n];
			}
			if (iter == 10) {
				// Taking x off the whole active diagonal moves the eigenvalues by x, which exshift
				// remembers.
				exshift += x;
				for (int i = 0; i <= n; i++) {
					H[i][i] -= x;
				}
				s = std::fabs(H[n][n - 1]) + std::fabs(H[n - 1][n - 2]);
				x = y = 0.75f * s;
				w = -0.4375f * s * s;
			}
			if (iter == 30) {
				s = (y - x) / 2.0f;
				s = s * s + w;
				if (s > 0.0f) {
					s = Sqrt(s);
					if (y < x) {
						s = -s;
					}
					s = x - w / ((y - x) / 2.0f + s);
					for (int i = 0; i <= n; i++) {
						H[i][i] -= s;
					}
					exshift += s;
					x = y = w = 0.964f;
				}
			}
			iter++;
			// Two consecutive small subdiagonal elements.
			int m = n - 2;
			while (m >= l) {
				z = H[m][m];
				r = x - z;
				s = y - z;
				// p, q and r are proportional to the first column of the double-shifted product.
				// Both shifts enter through x, y and w, so complex ones need no complex
				// arithmetic.
				p = (r * s - w) / H[m + 1][m] + H[m][m + 1];
				q = H[m + 1][m + 1] - z - r - s;
				r = H[m + 2][m + 1];
				s = std::fabs(p) + std::fabs(q) + std::fabs(r);
				p /= s;
				q /= s;
				r /= s;
				if (m == l) {
					break;
				}
				// A step may start below l when the coupling above row m is negligible against its
				// neighbours.
				if (std::fabs(H[m][m - 1]) * (std::fabs(q) + std::fabs(r)) <
					eps * (std::fabs(p) * (std::fabs(H[m - 1][m - 1]) + std::fabs(z) + std::fabs(H[m + 1][m + 1])))) {
					break;
				}
				m--;
			}
			// Clears reflection vectors and remains of earlier steps, which the step would
			// otherwise read as matrix elements.
			for (int i = m + 2; i <= n; i++) {
				H[i][i - 2] = 0.0f;
				if (i > m + 2) {
					H[i][i - 3] = 0.0f;
				}
			}
			// Double-shift QR step on rows l ... n and columns m ... n.
			for (int k = m; k <= n - 1; k++) {
				// The last reflection spans two rows instead of three, so row k + 2 must not be
				// touched.
				const bool notlast = k != n - 1;
				if (k != m) {
					p = H[k][k - 1];
					q = H[k + 1][k - 1];
					r = notlast ? H[k + 2][k - 1] : 0.0f;
					x = std::fabs(p) + std::fabs(q) + std::fabs(r);
					if (x != 0.0f) {
						p /= x;
						q /= x;
						r /= x;
					}
				}
				if (x == 0.0f) {
					break;
				}
				s = Sqrt(p * p + q * q + r * r);
				// Giving s the sign of p keeps p + s from cancelling.
				if (p < 0.0f) {
					s = -s;
				}
				if (s == 0.0f) {
					continue;
				}
				if (k != m) {
					H[k][k - 1] = -s * x;
				} else if (l != m) {
					H[k][k - 1] = -H[k][k - 1];
				}
				// The reflection is the identity minus (x, y, z)ᵀ·(1, q, r). For p = 3, q = 4, r =
				// 0, s is 5 and the factors are (1.6, 0.8) and (1, 0.5), which turn (3, 4) into
				// (-5, 0).
				p += s;
				x = p / s;
				y = q / s;
				z = r / s;
				q /= p;
				r /= p;
				// Runs to the last column, beyond the active block, because the back substitution
				// needs the full triangular form.
				for (int j = k; j < nn; j++) {
					p = H[k][j] + q * H[k + 1][j];
					if (notlast) {
						p += r * H[k + 2][j];
						H[k + 2][j] -= p * z;
					}
					H[k][j] -= p * x;
					H[k + 1][j] -= p * y;
				}
				for (int i = 0; i <= std::min(n, k + 3); i++) {
					p = x * H[i][k] + y * H[i][k + 1];
					if (notlast) {
						p += z * H[i][k + 2];
						H[i][k + 2] -= p * r;
					}
					H[i][k] -= p;
					H[i][k + 1] -= p * q;
				}
				for (int i = 0; i <= high; i++) {
					p = x * V[i][k] + y * V[i][k + 1];
					if (notlast) {
						p += z * V[i][k + 2];
						V[i][k + 2] -= p * r;
					}
					V[i][k] -= p;
					V[i][k + 1] -= p * q;
				}
			}
		}
	}

	// Back substitution of the eigenvectors of the upper triangular form.
	for (n = nn - 1; n >= 0; n--) {
		p = d[n];
		q = e[n];
		// A positive imaginary part is passed over: its vector is found together with that of its
		// partner at the next higher index.
		if (q == 0.0f) {
			int l = n;
			H[n][n] = 1.0f;
			for (int i = n - 1; i >= 0; i--) {
				w = H[i][i] - p;
				r = 0.0f;
				for (int j = l; j <= n; j++) {
					r += H[i][j] * H[j][n];
				}
				// Lower row of a complex block: its coefficients wait until row i - 1 supplies the
				// second equation.
				if (e[i] < 0.0f) {
					z = w;
					s = r;
					continue;
				}
				l = i;
				if (e[i] == 0.0f) {
					// A zero w means a repeated eigenvalue, so a tiny divisor stands in for it.
					H[i][n] = w != 0.0f ? -r / w : -r / (eps * norm);
				} else {
					x = H[i][i + 1];
					y = H[i + 1][i];
					q = (d[i] - p) * (d[i] - p) + e[i] * e[i];
					t = (x * s - z * r) / q;
					H[i][n] = t;
					// The second unknown comes from the row whose coefficient is larger.
					H[i + 1][n] = std::fabs(x) > std::fabs(z) ? (-r - w * t) / x : (-s - y * t) / z;
				}
				t = std::fabs(H[i][n]);
				// Scaling the whole column is allowed, since a multiple of an eigenvector is still
				// one.
				if (t * t > SCHUR_INV_EPSILON) {
					for (int j = i; j <= n; j++) {
						H[j][n] /= t;
					}
				}
			}
		} else if (q < 0.0f) {
			int l = n - 1;
			// The last component imaginary, so the system is triangular.
			if (std::fabs(H[n][n - 1]) > std::fabs(H[n - 1][n])) {
				H[n - 1][n - 1] = q / H[n][n - 1];
				H[n - 1][n] = -(H[n][n] - p) / H[n][n - 1];
			} else {
				ComplexDivision(0.0f, -H[n - 1][n], H[n - 1][n - 1] - p, q, H[n - 1][n - 1], H[n - 1][n]);
			}
			// Fixes the last component at 0 + 1i, after the lines above have read the old
			// elements.
			H[n][n - 1] = 0.0f;
			H[n][n] = 1.0f;
			for (int i = n - 2; i >= 0; i--) {
				float ra = 0.0f, sa = 0.0f;
				for (int j = l; j <= n; j++) {
					ra += H[i][j] * H[j][n - 1];
					sa += H[i][j] * H[j][n];
				}
				w = H[i][i] - p;
				if (e[i] < 0.0f) {
					z = w;
					r = ra;
					s = sa;
					continue;
				}
				l = i;
				if (e[i] == 0.0f) {
					ComplexDivision(-ra, -sa, w, q, H[i][n - 1], H[i][n]);
				} else {
					x = H[i][i + 1];
					y = H[i + 1][i];
					// vr and vi form the complex determinant of the two-by-two block; if both are
					// zero, a small value replaces it.
					float vr = (d[i] - p) * (d[i] - p) + e[i] * e[i] - q * q;
					const float vi = (d[i] - p) * 2.0f * q;
					if (vr == 0.0f && vi == 0.0f) {
						vr = eps * norm * (std::fabs(w) + std::fabs(q) + std::fabs(x) + std::fabs(y) + std::fabs(z));
					}
					ComplexDivision(x * r - z * ra + q * sa, x * s - z * sa - q * ra, vr, vi, H[i][n - 1], H[i][n]);
					if (std::fabs(x) > std::fabs(z) + std::fabs(q)) {
						H[i + 1][n - 1] = (-ra - w * H[i][n - 1] + q * H[i][n]) / x;
						H[i + 1][n] = (-sa - w * H[i][n] - q * H[i][n - 1]) / x;
					} else {
						ComplexDivision(-r - y * H[i][n - 1], -s - y * H[i][n], z, q, H[i + 1][n - 1], H[i + 1][n]);
					}
				}
				// Both columns share one divisor, which preserves the ratio of real to imaginary
				// part.
				t = std::max(std::fabs(H[i][n - 1]), std::fabs(H[i][n]));
				if (t * t > SCHUR_INV_EPSILON) {
					for (int j = i; j <= n; j++) {
						H[j][n - 1] /= t;
						H[j][n] /= t;
					}
				}
			}
		}
	}

	// Back to the eigenvectors of the original matrix.
	for (int j = nn - 1; j >= 0; j--) {
		// Column j needs only columns 0 to j of V, so going from right to left overwrites none
		// that is still needed.
		for (int i = 0; i <= high; i++) {
			z = 0.0f;
			for (int k = 0; k <= j; k++) {
				z += V[i][k] * H[k][j];
			}
			V[i][j] = z;
		}
	}
	return true;
}

// Selection sort, which moves columns at most n - 1 times. Only the vector passed in is reordered
// with the columns, so imaginary parts held elsewhere would no longer match.
void axMatX::SortEigen(axVecX &eigenValues, bool increasing) {
	const int n = eigenValues.GetSize();
	for (int i = 0; i < n - 1; i++) {
		int best = i;
		for (int j = i + 1; j < n; j++) {
			if (increasing ? eigenValues[j] < eigenValues[best] : eigenValues[j] > eigenValues[best]) {
				best = j;
			}
		}
		if (best != i) {
			std::swap(eigenValues[i], eigenValues[best]);
			SwapColumns(i, best);
		}
	}
}

void axMatX::Eigen_SortIncreasing(axVecX &eigenValues) {
	SortEigen(eigenValues, true);
}

void axMatX::Eigen_SortDecreasing(axVecX &eigenValues) {
	SortEigen(eigenValues, false);
}
