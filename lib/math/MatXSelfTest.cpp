// axMatX::Test, the self-test of every solver against a plain reference.
#include "framework/Common.h"
#include "lib/math/MatX.h"

// axMatX::Test: every inverse, factorisation, update and eigen solver on
// fixed pseudo-random data, each compared with a reference made by plain
// means (a fresh factorisation or inverse of the changed matrix, the product
// of the factors, or a product with the unchanged matrix).

namespace {

// Runs the solver families of axMatX on small seeded matrices and warns where a result strays from
// its reference. Test builds the inputs once and passes them as const references, so the groups do
// not depend on each other's results. A typical check factors a copy of A, updates the factors,
// and compares them or their product with what the helpers get by changing the plain matrix and
// starting afresh. Row-and-column and decrement checks allow a difference of 1e-3f, the others
// 1e-4f.
constexpr int SIZE = 6;

void Check(bool ok, const char *message) {
	if (!ok) {
		axLib::common->Warning(message);
	}
}

// x + v·wᵀ, element by element.
axMatX PlusOuter(const axMatX &x, const axVecX &v, const axVecX &w) {
	axMatX m = x;
	for (int i = 0; i < m.GetNumRows(); i++) {
		for (int j = 0; j < m.GetNumColumns(); j++) {
			m[i][j] += v[i] * w[j];
		}
	}
	return m;
}

axVecX Row(const axMatX &m, int r) {
	axVecX v(m.GetNumColumns());
	for (int j = 0; j < m.GetNumColumns(); j++) {
		v[j] = m[r][j];
	}
	return v;
}

axVecX Column(const axMatX &m, int c) {
	axVecX v(m.GetNumRows());
	for (int i = 0; i < m.GetNumRows(); i++) {
		v[i] = m[i][c];
	}
	return v;
}

axMatX GaussJordanInverse(const axMatX &x) {
	axMatX m = x;
	m.Inverse_GaussJordan();
	return m;
}

// x rebuilt from its pivoted LU factors.
axMatX LUBack(const axMatX &x, int *index) {
	axMatX factors = x;
	// Pivoting may order the rows differently after an update than in a fresh factoring, so
	// callers compare products, not factors.
	factors.LU_Factor(index);
	axMatX m;
	factors.LU_MultiplyFactors(m, index);
	return m;
}

// QR_Factor works in place and puts part of its result in c and d, so unpacking needs the same
// pair. The caller sizes both for the order of x.
void QRFactors(const axMatX &x, axVecX &c, axVecX &d, axMatX &Q, axMatX &R) {
	axMatX packed = x;
	packed.QR_Factor(c, d);
	packed.QR_UnpackFactors(Q, R, c, d);
}

// Overwrites c and d, so a caller that needs the pair for its own matrix has to factor that again.
axMatX QRBack(const axMatX &x, axVecX &c, axVecX &d) {
	axMatX Q, R;
	QRFactors(x, c, d, Q, R);
	axMatX m;
	m = Q * R;
	return m;
}

enum class Family { Cholesky, LDLT };

// clearUpper zeroes what the in-place factoring leaves above the diagonal, for comparisons that
// should see the lower triangle alone.
axMatX Factored(const axMatX &x, Family family, bool clearUpper) {
	axMatX m = x;
	if (family == Family::Cholesky) {
		m.Cholesky_Factor();
	} else {
		m.LDLT_Factor();
	}
	if (clearUpper) {
		m.ClearUpperTriangle();
	}
	return m;
}

axMatX WithRowColumn(const axMatX &x, const axVecX &v, const axVecX &w, int r) {
	axMatX m = x;
	m.Update_RowColumn(v, w, r);
	return m;
}

axMatX WithRowColumnSymmetric(const axMatX &x, const axVecX &v, int r) {
	axMatX m = x;
	m.Update_RowColumnSymmetric(v, r);
	return m;
}

axMatX WithIncrement(const axMatX &x, const axVecX &v, const axVecX &w) {
	axMatX m = x;
	m.Update_Increment(v, w);
	return m;
}

axMatX WithIncrementSymmetric(const axMatX &x, const axVecX &v) {
	axMatX m = x;
	m.Update_IncrementSymmetric(v);
	return m;
}

axMatX Without(const axMatX &x, int r) {
	axMatX m = x;
	m.RemoveRowColumn(r);
	return m;
}

// Column j of the eigenvectors times its eigenvalue, against the matrix
// times the eigenvectors (the matrix is symmetric, so its transpose does).
bool EigenVectorsHold(const axMatX &x, axMatX &vectors, const axVecX &values) {
	axMatX product(x.GetNumRows(), x.GetNumColumns());
	x.TransposeMultiply(product, vectors);
	for (int i = 0; i < vectors.GetNumRows(); i++) {
		for (int j = 0; j < vectors.GetNumColumns(); j++) {
			// The scaling is done in the caller's matrix, so its eigenvectors are gone afterwards.
			vectors[i][j] *= values[j];
		}
	}
	return vectors.Compare(product, 1e-4f);
}

// Direct inverses are checked against InverseSelf or by multiplying with A, updated ones against a
// full Gauss-Jordan inverse of the changed matrix.
void TestInverses(const axMatX &A, const axVecX &s1, const axVecX &s2, const axVecX &e1, const axVecX &e2) {
	axMatX M1, M2;

	axMatX L = A;
	L.ClearUpperTriangle();
	M1 = L;
	M1.LowerTriangularInverse();
	M2 = L;
	M2.InverseSelf();
	Check(M1.Compare(M2, 1e-4f), "axMatX::LowerTriangularInverse failed");

	axMatX U = A;
	for (int i = 0; i < SIZE; i++) {
		for (int j = 0; j < i; j++) {
			U[i][j] = 0.0f;
		}
	}
	M1 = U;
	M1.UpperTriangularInverse();
	M2 = U;
	M2.InverseSelf();
	Check(M1.Compare(M2, 1e-4f), "axMatX::UpperTriangularInverse failed");

	M1 = A;
	M1.Inverse_GaussJordan();
	M1 *= A;
	Check(M1.IsIdentity(1e-4f), "axMatX::Inverse_GaussJordan failed");

	M1 = GaussJordanInverse(A);
	M1.Inverse_UpdateRankOne(s2, s1, 1.0f);
	Check(M1.Compare(GaussJordanInverse(PlusOuter(A, s2, s1)), 1e-4f), "axMatX::Inverse_UpdateRankOne failed");

	for (int r = 0; r < SIZE; r++) {
		axVecX v = s1, w = s2;
		// Row r and column r share the diagonal element; with w[r] zero, its change comes from v
		// alone.
		w[r] = 0.0f;
		M1 = GaussJordanInverse(A);
		M1.Inverse_UpdateRowColumn(v, w, r);
		Check(M1.Compare(GaussJordanInverse(WithRowColumn(A, v, w, r)), 1e-3f),
			"axMatX::Inverse_UpdateRowColumn failed");
	}

	M1 = GaussJordanInverse(A);
	M1.Inverse_UpdateIncrement(e1, e2);
	Check(M1.Compare(GaussJordanInverse(WithIncrement(A, e1, e2)), 1e-4f), "axMatX::Inverse_UpdateIncrement failed");

	for (int r = 0; r < SIZE; r++) {
		M1 = GaussJordanInverse(A);
		// M1 holds the inverse, so the column and row being taken out have to be read from A.
		M1.Inverse_UpdateDecrement(Column(A, r), Row(A, r), r);
		Check(M1.Compare(GaussJordanInverse(Without(A, r)), 1e-3f), "axMatX::Inverse_UpdateDecrement failed");
	}
}

// idx1 belongs to the updated factors and idx2 to the reference. Their 16 entries leave room for
// the order of SIZE + 1 that the increment reaches.
void TestLU(const axMatX &A, const axVecX &s1, const axVecX &s2, const axVecX &e1, const axVecX &e2) {
	int idx1[16], idx2[16];
	axMatX M1, M2, L, U;

	M1 = A;
	// Without an index there are no row exchanges to undo, so L times U can be compared with A
	// directly.
	M1.LU_Factor(nullptr);
	M1.LU_UnpackFactors(L, U);
	M2 = L * U;
	Check(A.Compare(M2, 1e-4f), "axMatX::LU_Factor failed");

	M1 = A;
	M1.LU_Factor(idx1);
	M1.LU_UpdateRankOne(s2, s1, 1.0f, idx1);
	M1.LU_MultiplyFactors(M2, idx1);
	Check(M2.Compare(LUBack(PlusOuter(A, s2, s1), idx2), 1e-4f), "axMatX::LU_UpdateRankOne failed");

	for (int r = 0; r < SIZE; r++) {
		axVecX v = s1, w = s2;
		w[r] = 0.0f;
		M1 = A;
		M1.LU_Factor(idx1);
		M1.LU_UpdateRowColumn(v, w, r, idx1);
		M1.LU_MultiplyFactors(M2, idx1);
		Check(M2.Compare(LUBack(WithRowColumn(A, v, w, r), idx2), 1e-3f), "axMatX::LU_UpdateRowColumn failed");
	}

	M1 = A;
	M1.LU_Factor(idx1);
	M1.LU_UpdateIncrement(e1, e2, idx1);
	M1.LU_MultiplyFactors(M2, idx1);
	Check(M2.Compare(LUBack(WithIncrement(A, e1, e2), idx2), 1e-4f), "axMatX::LU_UpdateIncrement failed");

	for (int r = 0; r < SIZE; r++) {
		M1 = A;
		M1.LU_Factor(idx1);
		// Read after LU_Factor has filled idx1 and before the update may change it. If idx1[2] is
		// 4, then for r = 2 this is row 4 of A.
		const axVecX u = Row(A, idx1[r]);
		M1.LU_UpdateDecrement(Column(A, r), Row(A, r), u, r, idx1);
		M1.LU_MultiplyFactors(M2, idx1);
		Check(M2.Compare(LUBack(Without(A, r), idx2), 1e-3f), "axMatX::LU_UpdateDecrement failed");
	}

	M2 = A;
	M2.LU_Factor(nullptr);
	M2.LU_Inverse(M1, nullptr);
	M1 *= A;
	Check(M1.IsIdentity(1e-4f), "axMatX::LU_Inverse failed");
}

void TestQR(const axMatX &A, const axVecX &s0, const axVecX &s1, const axVecX &s2, const axVecX &e1,
	const axVecX &e2) {
	axVecX c(SIZE), d(SIZE);
	axMatX M1, M2, Q1, R1;

	QRFactors(A, c, d, Q1, R1);
	M1 = Q1 * R1;
	Check(A.Compare(M1, 1e-4f), "axMatX::QR_Factor failed");

	// The updates change Q1 and R1 in place, so the next check starts from fresh factors of A.
	QRFactors(A, c, d, Q1, R1);
	Q1.QR_UpdateRankOne(R1, s0, s0, 1.0f);
	M1 = Q1 * R1;
	Check(M1.Compare(QRBack(PlusOuter(A, s0, s0), c, d), 1e-4f), "axMatX::QR_UpdateRankOne failed");

	for (int r = 0; r < SIZE; r++) {
		axVecX v = s1, w = s2;
		w[r] = 0.0f;
		QRFactors(A, c, d, Q1, R1);
		Q1.QR_UpdateRowColumn(R1, v, w, r);
		M1 = Q1 * R1;
		Check(M1.Compare(QRBack(WithRowColumn(A, v, w, r), c, d), 1e-3f), "axMatX::QR_UpdateRowColumn failed");
	}

	// The increment gives a matrix of order 7, which QRBack factors with this same c and d.
	c.SetSize(SIZE + 1);
	d.SetSize(SIZE + 1);
	QRFactors(A, c, d, Q1, R1);
	Q1.QR_UpdateIncrement(R1, e1, e2);
	M1 = Q1 * R1;
	Check(M1.Compare(QRBack(WithIncrement(A, e1, e2), c, d), 1e-4f), "axMatX::QR_UpdateIncrement failed");

	for (int r = 0; r < SIZE; r++) {
		QRFactors(A, c, d, Q1, R1);
		Q1.QR_UpdateDecrement(R1, Column(A, r), Row(A, r), r);
		M1 = Q1 * R1;
		Check(M1.Compare(QRBack(Without(A, r), c, d), 1e-3f), "axMatX::QR_UpdateDecrement failed");
	}

	M2 = A;
	M2.QR_Factor(c, d);
	M2.QR_Inverse(M1, c, d);
	M1 *= A;
	Check(M1.IsIdentity(1e-4f), "axMatX::QR_Inverse failed");
}

void TestSVD(const axMatX &A) {
	axMatX M1, M2, V(SIZE, SIZE);
	axVecX w(SIZE);

	M1 = A;
	w.Zero();
	V.Zero();
	M1.SVD_Factor(w, V);
	// The singular values are unsorted and the signs of the vectors are not unique, so the product
	// is compared, not the factors.
	M1.SVD_MultiplyFactors(M2, w, V);
	Check(A.Compare(M2, 1e-4f), "axMatX::SVD_Factor failed");

	M2 = A;
	M2.SVD_Factor(w, V);
	M2.SVD_Inverse(M1, w, V);
	M1 *= A;
	Check(M1.IsIdentity(1e-4f), "axMatX::SVD_Inverse failed");
}

// The Cholesky and LDLT checks share their shape.
struct axSymmetricFamily {
	Family family;
	// The texts for Check, one per method tested. They point to string literals, which live as
	// long as the program, so nothing here owns them.
	const char *rankOneFailed;
	const char *rowColumnFailed;
	const char *incrementFailed;
	const char *decrementFailed;
	const char *inverseFailed;
};

// A7 is of order 6 despite its name: the leading block of a matrix of order 7 whose last row is b.
// rowColumnChanges must point to SIZE vectors, one for each r.
void TestSymmetricUpdates(const axSymmetricFamily &f, const axMatX &A, const axVecX &s0, const axMatX &A7,
	const axVecX &b, const axVecX *rowColumnChanges) {
	const bool cholesky = f.family == Family::Cholesky;
	axMatX M1, M2;

	M1 = Factored(A, f.family, true);
	if (cholesky) {
		M1.Cholesky_UpdateRankOne(s0, 1.0f, 0);
	} else {
		M1.LDLT_UpdateRankOne(s0, 1.0f, 0);
	}
	Check(M1.Compare(Factored(PlusOuter(A, s0, s0), f.family, true), 1e-4f), f.rankOneFailed);

	for (int r = 0; r < SIZE; r++) {
		const axVecX &v = rowColumnChanges[r];
		M1 = Factored(A, f.family, true);
		if (cholesky) {
			M1.Cholesky_UpdateRowColumn(v, r);
		} else {
			M1.LDLT_UpdateRowColumn(v, r);
		}
		Check(M1.Compare(Factored(WithRowColumnSymmetric(A, v, r), f.family, true), 1e-3f), f.rowColumnFailed);
	}

	M1 = Factored(A7, f.family, false);
	if (cholesky) {
		M1.Cholesky_UpdateIncrement(b);
	} else {
		M1.LDLT_UpdateIncrement(b);
	}
	M1.ClearUpperTriangle();
	Check(M1.Compare(Factored(WithIncrementSymmetric(A7, b), f.family, true), 1e-4f), f.incrementFailed);

	for (int r = 0; r < SIZE; r++) {
		M1 = Factored(A, f.family, false);
		if (cholesky) {
			M1.Cholesky_UpdateDecrement(Column(A, r), r);
		} else {
			M1.LDLT_UpdateDecrement(Column(A, r), r);
		}
		Check(M1.Compare(Factored(Without(A, r), f.family, false), 1e-3f), f.decrementFailed);
	}

	M2 = Factored(A, f.family, false);
	if (cholesky) {
		M2.Cholesky_Inverse(M1);
	} else {
		M2.LDLT_Inverse(M1);
	}
	M1 *= A;
	Check(M1.IsIdentity(1e-4f), f.inverseFailed);
}

void TestCholesky(const axMatX &A, const axVecX &s0, const axMatX &A7, const axVecX &b) {
	axMatX M1 = A, M2;
	M1.Cholesky_Factor();
	M1.Cholesky_MultiplyFactors(M2);
	Check(A.Compare(M2, 1e-4f), "axMatX::Cholesky_Factor failed");

	static const int seeds[SIZE] = { 1, 0, 1, 0, 0, 0 };
	axVecX changes[SIZE];
	for (int r = 0; r < SIZE; r++) {
		changes[r].SetSize(SIZE);
		changes[r].Random(seeds[r]);
		// Cholesky needs the changed matrix to stay positive definite, and a tenth of the random
		// vector disturbs A less. The LDLT test, which has no such need, passes s0 at full size.
		changes[r] *= 0.1f;
	}
	const axSymmetricFamily family = { Family::Cholesky, "axMatX::Cholesky_UpdateRankOne failed",
		"axMatX::Cholesky_UpdateRowColumn failed", "axMatX::Cholesky_UpdateIncrement failed",
		"axMatX::Cholesky_UpdateDecrement failed", "axMatX::Cholesky_Inverse failed" };
	TestSymmetricUpdates(family, A, s0, A7, b, changes);
}

void TestLDLT(const axMatX &A, const axVecX &s0, const axMatX &A7, const axVecX &b) {
	axMatX M1 = A, M2, L, D;
	M1.LDLT_Factor();
	M1.LDLT_MultiplyFactors(M2);
	Check(A.Compare(M2, 1e-4f), "axMatX::LDLT_Factor failed");

	M1.LDLT_UnpackFactors(L, D);
	M2 = L * D;
	M2 *= L.Transpose();
	Check(A.Compare(M2, 1e-4f), "axMatX::LDLT_Factor failed");

	const axVecX changes[SIZE] = { s0, s0, s0, s0, s0, s0 };
	const axSymmetricFamily family = { Family::LDLT, "axMatX::LDLT_UpdateRankOne failed",
		"axMatX::LDLT_UpdateRowColumn failed",
		"axMatX::LDLT_UpdateIncrement failed", "axMatX::LDLT_UpdateDecrement failed", "axMatX::LDLT_Inverse failed" };
	TestSymmetricUpdates(family, A, s0, A7, b, changes);
}

void TestEigen(const axMatX &A) {
	axMatX M1;
	axVecX values, imaginary;

	axMatX T = A;
	T.TriDiagonal_ClearTriangles();
	// The solver replaces its matrix with the eigenvectors, so T keeps the original for the check.
	M1 = T;
	M1.Eigen_SolveSymmetricTriDiagonal(values);
	Check(EigenVectorsHold(T, M1, values), "axMatX::Eigen_SolveSymmetricTriDiagonal failed");

	M1 = A;
	M1.Eigen_SolveSymmetric(values);
	Check(EigenVectorsHold(A, M1, values), "axMatX::Eigen_SolveSymmetric failed");

	M1 = A;
	// A symmetric matrix has real eigenvalues, so values is enough for the check and imaginary is
	// not read.
	M1.Eigen_Solve(values, imaginary);
	Check(EigenVectorsHold(A, M1, values), "axMatX::Eigen_Solve failed");
}

}

void axMatX::Test() {
	axMatX R(SIZE, SIZE);
	R.Random(0);
	axMatX A;
	// A matrix times its own transpose is symmetric and, when the matrix is invertible, positive
	// definite, as the Cholesky and symmetric eigen checks need.
	A = R * R.Transpose();

	axVecX s0(SIZE), s1(SIZE), s2(SIZE);
	s0.Random(0);
	s1.Random(1);
	s2.Random(2);
	// The first values of the seed 1 and seed 2 generators.
	axVecX e1(SIZE + 1), e2(SIZE + 1);
	e1.Zero();
	e2.Zero();
	e1[0] = 3534.0f / 32768.0f;
	e2[0] = 7067.0f / 32768.0f;

	axMatX P(SIZE + 1, SIZE + 1);
	P.Random(0);
	axMatX B;
	B = P * P.Transpose();
	axMatX A7 = B;
	A7.ChangeSize(SIZE, SIZE);
	// b takes all seven entries of the last row, corner included, while A7 keeps the 6 x 6 block.
	// Bordering A7 with b gives B again, so the enlarged matrix still has a Cholesky factor.
	const axVecX b = Row(B, SIZE);

	TestInverses(A, s1, s2, e1, e2);
	TestLU(A, s1, s2, e1, e2);
	TestQR(A, s0, s1, s2, e1, e2);
	TestSVD(A);
	TestCholesky(A, s0, A7, b);
	TestLDLT(A, s0, A7, b);
	TestEigen(A);
}
