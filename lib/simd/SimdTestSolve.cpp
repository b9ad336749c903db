// The self-test of the triangular solves and the LDLT factorisation.
#include "lib/simd/SimdTest.h"

#include "lib/math/MatX.h"

// The triangular solves and the LDLT factorisation of the symmetric LCP
// solver, over every size of a random matrix. Their generators start at 0.

namespace axSIMDTest {

namespace {

constexpr int SOLVE_SIZE = 100;
constexpr int FACTOR_SIZE = 64;

void FillSigned(float *values, int count) {
	axLinearRandom random(0);
	for (int i = 0; i < count; i++) {
		values[i] = random.NextSignedFloat();
	}
}

using SolveRun = void (*)(axSIMDProcessor *p, const axMatX &L, float *x, const float *b, int n);

// L random everywhere: the solves never read its diagonal or upper triangle.
void TestSolve(const char *name, SolveRun solve) {
	axMatX L(SOLVE_SIZE, SOLVE_SIZE);
	FillSigned(L.ToFloatPtr(), SOLVE_SIZE * SOLVE_SIZE);
	axVecX b(SOLVE_SIZE);
	FillSigned(b.ToFloatPtr(), SOLVE_SIZE);
	axVecX x[2] = { axVecX(SOLVE_SIZE), axVecX(SOLVE_SIZE) };
	PrintSeparator();
	for (int n = 1; n < SOLVE_SIZE; n++) {
		x[0].Zero();
		x[1].Zero();
		TestOperation(
			axStr::FormatRotating("%s %dx%d", name, n, n), 1,
			[&](axSIMDProcessor *p, int r) { solve(p, L, x[r].ToFloatPtr(), b.ToFloatPtr(), n); },
			[&]() { return AllNear(x[1].ToFloatPtr(), x[0].ToFloatPtr(), n, 1.0f); });
	}
}

}

void TestMatXLowerTriangularSolve() {
	TestSolve("MatX_LowerTriangularSolve", [](axSIMDProcessor *p, const axMatX &L, float *x, const float *b, int n) {
		p->MatX_LowerTriangularSolve(L, x, b, n, 0);
	});
}

void TestMatXLowerTriangularSolveT() {
	TestSolve("MatX_LowerTriangularSolveT", [](axSIMDProcessor *p, const axMatX &L, float *x, const float *b, int n) {
		p->MatX_LowerTriangularSolveT(L, x, b, n);
	});
}

void TestMatXLDLTFactor() {
	axMatX src(FACTOR_SIZE, FACTOR_SIZE);
	FillSigned(src.ToFloatPtr(), FACTOR_SIZE * FACTOR_SIZE);
	// Symmetric positive definite.
	axMatX A(FACTOR_SIZE, FACTOR_SIZE);
	SIMDProcessor->MatX_TransMultiplyMatX(A, src, src);
	axMatX factors[2] = { axMatX(FACTOR_SIZE, FACTOR_SIZE), axMatX(FACTOR_SIZE, FACTOR_SIZE) };
	axVecX invDiagonal[2] = { axVecX(FACTOR_SIZE), axVecX(FACTOR_SIZE) };
	PrintSeparator();
	for (int n = 1; n < FACTOR_SIZE; n++) {
		TestOperation(
			axStr::FormatRotating("MatX_LDLTFactor %dx%d", n, n), 1,
			[&](axSIMDProcessor *p, int r) {
				factors[r] = A;
				invDiagonal[r].Zero();
				p->MatX_LDLTFactor(factors[r], invDiagonal[r], n);
			},
			[&]() {
				return AllNear(factors[1].ToFloatPtr(), factors[0].ToFloatPtr(), FACTOR_SIZE * FACTOR_SIZE, 0.1f) &&
					AllNear(invDiagonal[1].ToFloatPtr(), invDiagonal[0].ToFloatPtr(), FACTOR_SIZE, 0.1f);
			});
	}
}

}
