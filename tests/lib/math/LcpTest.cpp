// The LCP solvers: bounds, complementarity, failures and their reports.
#include "lib/math/Lcp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "lib/core/WorkMemory.h"
#include "lib/math/MatX.h"
#include "lib/math/Random.h"
#include "lib/math/Vector.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/RecordingCVarSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Puts both solvers through the same problems: find forces x within lo and hi so that the
// acceleration a = A*x - b is zero, or pushes against the bound that x rests on. Problems come
// from a seeded generator, from small matrices worked out by hand, or from constraint rows that
// depend on one another. Where the forces are not known beforehand, the tests check the conditions
// on x and a instead. Solve reorders the columns of A while it works, so many tests also compare A
// with a copy taken before the call.
constexpr float INF = 1e30f;

using Factory = axLCP *(*)();
// The order matters: tests that expect printed text use the same index for the solver and for its
// name or message, square first and symmetric second.
const Factory SOLVERS[] = { axLCP::AllocSquare, axLCP::AllocSymmetric };

// A problem of the articulated-figure kind: a symmetric positive definite
// matrix, and bounds mixing unbounded, one-sided and two-sided variables.
struct Problem {
	axMatX A;
	axVecX b, lo, hi;
	std::vector<int> boxIndex;

	// The same n and seed give the same problem again.
	explicit Problem(int n, int seed) {
		axRandom random(seed);
		axMatX R(n, n);
		for (int i = 0; i < n * n; i++) {
			R.ToFloatPtr()[i] = random.CRandomFloat();
		}
		A.SetSize(n, n);
		R.TransposeMultiply(A, R);
		for (int i = 0; i < n; i++) {
			// R transposed times R has no negative eigenvalue but may have one near zero. Adding
			// 0.5 to the diagonal keeps every eigenvalue at 0.5 or more, up to rounding, so the
			// problem has exactly one solution.
			A[i][i] += 0.5f;
		}
		b.SetSize(n);
		lo.SetSize(n);
		hi.SetSize(n);
		for (int i = 0; i < n; i++) {
			b[i] = 4.0f * random.CRandomFloat();
			// The kinds of bounds alternate, so unbounded variables do not all come first: with n
			// = 6 they are 0 and 4, with bounded ones between them. That gives the solver columns
			// to move.
			switch (i % 4) {
			case 0: lo[i] = -INF; hi[i] = INF; break;
			case 1: lo[i] = 0.0f; hi[i] = INF; break;
			case 2: lo[i] = -0.5f; hi[i] = 0.5f; break;
			default: lo[i] = -INF; hi[i] = 1.0f; break;
			}
		}
	}
};

// The acceleration left by the forces x, zero where a variable is free to settle.
axVecX Residual(const axMatX &A, const axVecX &x, const axVecX &b) {
	axVecX a(A.GetNumRows());
	A.Multiply(a, x);
	a -= b;
	return a;
}

// Every variable meets one of its complementarity conditions.
void ExpectComplementary(const axMatX &A, const axVecX &x, const axVecX &b, const axVecX &lo, const axVecX &hi,
	float tolerance) {
	const axVecX a = Residual(A, x, b);
	for (int i = 0; i < A.GetNumRows(); i++) {
		SCOPED_TRACE(i);
		EXPECT_GE(x[i], lo[i] - tolerance);
		EXPECT_LE(x[i], hi[i] + tolerance);
		// At the lower bound the acceleration may only push further up, at the upper bound only
		// further down, and in between it must vanish. A variable with lo equal to hi has no room,
		// so its acceleration may have either sign.
		if (std::fabs(x[i] - lo[i]) <= tolerance && lo[i] != hi[i]) {
			EXPECT_GE(a[i], -tolerance);
		} else if (std::fabs(x[i] - hi[i]) <= tolerance && lo[i] != hi[i]) {
			EXPECT_LE(a[i], tolerance);
		} else if (lo[i] != hi[i]) {
			EXPECT_NEAR(a[i], 0.0f, tolerance);
		}
	}
}

// Compares bit patterns, so 0 and -0 differ, which a comparison of values would miss. The
// dimensions come from a alone, so both matrices must have the same size.
bool SameBits(const axMatX &a, const axMatX &b) {
	for (int i = 0; i < a.GetNumRows() * a.GetNumColumns(); i++) {
		if (std::memcmp(&a.ToFloatPtr()[i], &b.ToFloatPtr()[i], sizeof(float)) != 0) {
			return false;
		}
	}
	return true;
}

axVecX Values(std::initializer_list<float> values) {
	axVecX v(static_cast<int>(values.size()));
	int i = 0;
	for (float f : values) {
		v[i++] = f;
	}
	return v;
}

TEST(Lcp, FactoriesStartWithThirtyTwoIterations) {
	for (Factory make : SOLVERS) {
		std::unique_ptr<axLCP> lcp(make());
		EXPECT_EQ(lcp->GetMaxIterations(), 32);
		lcp->SetMaxIterations(5);
		EXPECT_EQ(lcp->GetMaxIterations(), 5);
	}
}

TEST(Lcp, OneVariableStopsAtZeroAccelerationOrAtItsBound) {
	struct Case {
		float hi, x;
	} cases[] = { { 10.0f, 2.0f }, { 1.0f, 1.0f } };
	for (Factory make : SOLVERS) {
		for (const Case &c : cases) {
			std::unique_ptr<axLCP> lcp(make());
			axMatX A(1, 1);
			A[0][0] = 2.0f;
			axVecX x(1);
			// The old content of x is neither a starting point nor within the bounds; the solve
			// has to replace it.
			x[0] = -7.0f;
			ASSERT_TRUE(lcp->Solve(A, x, Values({ 4.0f }), Values({ 0.0f }), Values({ c.hi })));
			// With 2x = 4 the acceleration is zero at x = 2, which a bound of 10 allows. A bound
			// of 1 stops x there, with a = 2 - 4 = -2 still pulling upwards.
			EXPECT_FLOAT_EQ(x[0], c.x);
		}
	}
}

TEST(Lcp, StatesWithoutDriving) {
	// Each variable decides at once: lower bound 0 with a >= 0, upper bound
	// 0 with a <= 0, or a = 0 with room on both sides (clamped at force 0).
	for (Factory make : SOLVERS) {
		std::unique_ptr<axLCP> lcp(make());
		// No driving step is allowed, so success means that all three settle at force 0, where a =
		// -b = (1, -1, 0).
		lcp->SetMaxIterations(0);
		axMatX A(3, 3);
		A.Identity();
		axVecX x(3);
		ASSERT_TRUE(lcp->Solve(A, x, Values({ -1.0f, 1.0f, 0.0f }), Values({ 0.0f, -5.0f, -1.0f }),
			Values({ 5.0f, 0.0f, 1.0f })));
		EXPECT_EQ(x[0], 0.0f);
		EXPECT_EQ(x[1], 0.0f);
		EXPECT_EQ(x[2], 0.0f);
	}
}

TEST(Lcp, AllUnboundedSolvesTheSystemAndSizesX) {
	for (Factory make : SOLVERS) {
		std::unique_ptr<axLCP> lcp(make());
		Problem p(7, 3);
		// Replaces the generator's mixed bounds. Without bounds only A*x = b remains, so the
		// residual has to vanish for each variable.
		for (int i = 0; i < 7; i++) {
			p.lo[i] = -INF;
			p.hi[i] = INF;
		}
		const axMatX before = p.A;
		axVecX x(7);
		ASSERT_TRUE(lcp->Solve(p.A, x, p.b, p.lo, p.hi));
		EXPECT_EQ(x.GetSize(), 7);
		axVecX a = Residual(p.A, x, p.b);
		for (int i = 0; i < 7; i++) {
			EXPECT_NEAR(a[i], 0.0f, 1e-4f);
		}
		EXPECT_TRUE(SameBits(p.A, before));
	}
}

TEST(Lcp, EmptyProblemLeavesXAlone) {
	for (Factory make : SOLVERS) {
		std::unique_ptr<axLCP> lcp(make());
		axMatX A;
		axVecX x(2), none;
		x[0] = 3.0f;
		// Size zero counts as solved, and x is not even resized: its two elements stay.
		EXPECT_TRUE(lcp->Solve(A, x, none, none, none));
		EXPECT_EQ(x[0], 3.0f);
	}
}

TEST(Lcp, MixedProblemsAreComplementaryAndKeepTheCallersColumns) {
	for (Factory make : SOLVERS) {
		for (int n : { 2, 6, 13, 24, 40 }) {
			for (int seed = 0; seed < 4; seed++) {
				SCOPED_TRACE(testing::Message() << "n " << n << " seed " << seed);
				std::unique_ptr<axLCP> lcp(make());
				// Each pair of size and seed gets a generator seed of its own, for example 6, 37,
				// 68 and 99 for n = 6.
				Problem p(n, seed * 31 + n);
				const axMatX before = p.A;
				axVecX x(n);
				ASSERT_TRUE(lcp->Solve(p.A, x, p.b, p.lo, p.hi));
				EXPECT_TRUE(SameBits(p.A, before));
				ExpectComplementary(p.A, x, p.b, p.lo, p.hi, 2e-3f);
			}
		}
	}
}

// A caller that reads A no more may leave its columns as the solve put
// them: the forces are the same to the bit, each row holding its own
// entries in another order.
TEST(Lcp, ColumnsLeftPermutedGiveTheSameForces) {
	for (Factory make : SOLVERS) {
		for (int n : { 6, 24, 40 }) {
			SCOPED_TRACE(testing::Message() << "n " << n);
			Problem kept(n, n + 7), left = kept;
			std::unique_ptr<axLCP> restoring(make()), leaving(make());
			leaving->SetRestoreColumns(false);
			axVecX xKept(n), xLeft(n);
			ASSERT_TRUE(restoring->Solve(kept.A, xKept, kept.b, kept.lo, kept.hi));
			ASSERT_TRUE(leaving->Solve(left.A, xLeft, left.b, left.lo, left.hi));
			// The forces come back in the caller's order even when the columns do not, so they can
			// be compared directly.
			EXPECT_EQ(std::memcmp(xKept.ToFloatPtr(), xLeft.ToFloatPtr(), n * sizeof(float)), 0);
			// Shows that the switch has an effect. If it were ignored, the comparison of the
			// forces would pass all the same.
			EXPECT_FALSE(SameBits(left.A, kept.A));
			for (int i = 0; i < n; i++) {
				std::vector<float> a(kept.A[i], kept.A[i] + n), b(left.A[i], left.A[i] + n);
				// Sorting removes the order within a row, so the comparison shows that row i still
				// holds its own values and none were lost or overwritten.
				std::sort(a.begin(), a.end());
				std::sort(b.begin(), b.end());
				EXPECT_EQ(a, b) << i;
			}
		}
	}
}

// The matrix is positive definite, so there is only one solution, and two different factorizations
// must reach it up to rounding.
TEST(Lcp, BothSolversAgree) {
	for (int n : { 6, 20, 50 }) {
		Problem p(n, n);
		std::unique_ptr<axLCP> square(axLCP::AllocSquare()), symmetric(axLCP::AllocSymmetric());
		axVecX xSquare(n), xSymmetric(n);
		ASSERT_TRUE(square->Solve(p.A, xSquare, p.b, p.lo, p.hi));
		ASSERT_TRUE(symmetric->Solve(p.A, xSymmetric, p.b, p.lo, p.hi));
		for (int i = 0; i < n; i++) {
			EXPECT_NEAR(xSquare[i], xSymmetric[i], 1e-3f) << i;
		}
	}
}

TEST(Lcp, BoxBoundsScaleWithTheReferencedForce) {
	// Variable 0 is a contact (force >= 0); variables 1 and 2 are friction
	// bounded by 0.5 and by 2 times the contact force.
	for (Factory make : SOLVERS) {
		std::unique_ptr<axLCP> lcp(make());
		axMatX A(3, 3);
		A.Identity();
		// An index of -1 leaves the bounds as given. Any other index names the variable whose
		// force scales them.
		const int boxIndex[3] = { -1, 0, 0 };
		axVecX x(3);
		ASSERT_TRUE(lcp->Solve(A, x, Values({ 2.0f, 5.0f, -0.5f }), Values({ 0.0f, -0.5f, -2.0f }),
			Values({ INF, 0.5f, 2.0f }), boxIndex));
		// The contact settles at 2, which makes the friction bounds 0.5 * 2 = 1 and 2 * 2 = 4.
		// Variable 1 wants 5 and stops at 1; variable 2 wants -0.5 and gets it.
		EXPECT_FLOAT_EQ(x[0], 2.0f);
		EXPECT_FLOAT_EQ(x[1], 1.0f);
		EXPECT_FLOAT_EQ(x[2], -0.5f);

		// A zero referenced force leaves no room at all.
		ASSERT_TRUE(lcp->Solve(A, x, Values({ -1.0f, 5.0f, -0.5f }), Values({ 0.0f, -0.5f, -2.0f }),
			Values({ INF, 0.5f, 2.0f }), boxIndex));
		EXPECT_EQ(x[0], 0.0f);
		EXPECT_EQ(x[1], 0.0f);
		EXPECT_EQ(x[2], 0.0f);

		// Coupled, the friction's push lowers the contact force from 2 to 1.5,
		// but the bound stays 0.5 times the force solved before the friction:
		// the friction ends at 1, at its upper bound, not at 0.75.
		axMatX coupled(2, 2);
		coupled[0][0] = coupled[1][1] = 1.0f;
		coupled[0][1] = coupled[1][0] = 0.5f;
		axVecX y(2);
		ASSERT_TRUE(lcp->Solve(coupled, y, Values({ 2.0f, 5.0f }), Values({ 0.0f, -0.5f }), Values({ INF, 0.5f }),
			boxIndex));
		// With the friction at 1, the contact's row reads x0 + 0.5 * 1 = 2, hence 1.5.
		EXPECT_FLOAT_EQ(y[0], 1.5f);
		EXPECT_FLOAT_EQ(y[1], 1.0f);
	}
}

TEST(Lcp, AVariableThatCannotMoveIsIgnored) {
	for (Factory make : SOLVERS) {
		std::unique_ptr<axLCP> lcp(make());
		axMatX A(1, 1);
		A[0][0] = 0.0f;
		axVecX x(1);
		x[0] = 9.0f;
		// At force 0 the acceleration is -1, which calls for a larger force, but with a zero
		// diagonal no force can change it. The solve still succeeds and leaves 0, not the old 9.
		ASSERT_TRUE(lcp->Solve(A, x, Values({ 1.0f }), Values({ -1.0f }), Values({ 1.0f })));
		EXPECT_EQ(x[0], 0.0f);
	}
}

TEST(Lcp, TheIterationLimitFailsAndPutsTheColumnsBack) {
	// Driving variable 1 first pushes the clamped variable 0 to its lower
	// bound, and only a second step reaches zero acceleration.
	for (Factory make : SOLVERS) {
		// Variable 0 needs a step of its own to reach force 1, yet a limit of 2 is enough for the
		// whole solve: steps are counted for each driven variable, not in total.
		for (int limit : { 0, 1, 2 }) {
			SCOPED_TRACE(limit);
			std::unique_ptr<axLCP> lcp(make());
			lcp->SetMaxIterations(limit);
			axMatX A(2, 2);
			A[0][0] = A[0][1] = A[1][0] = 1.0f;
			A[1][1] = 2.0f;
			const axMatX before = A;
			axVecX x(2);
			x[0] = x[1] = 42.0f;
			const bool solved =
				lcp->Solve(A, x, Values({ 1.0f, 3.0f }), Values({ 0.0f, 0.0f }), Values({ 10.0f, 10.0f }));
			EXPECT_TRUE(SameBits(A, before));
			if (limit < 2) {
				EXPECT_FALSE(solved);
				// x is written only on success, so after a failure the caller still has its old
				// values.
				EXPECT_EQ(x[0], 42.0f);
			} else {
				ASSERT_TRUE(solved);
				EXPECT_FLOAT_EQ(x[0], 0.0f);
				// Variable 0 is at 1 when variable 1 starts with a = 1 - 3 = -2. Raising x1 to 1
				// lowers x0 to 0, its bound, and leaves a = -1. From there x1 moves alone until 2
				// * x1 = 3, so it ends at 1.5, with a = 0.5 for variable 0.
				EXPECT_FLOAT_EQ(x[1], 1.5f);
			}
		}
	}
}

TEST(Lcp, ASingularUnboundedBlockFails) {
	const char *messages[] = { "axLCP_Square::Solve: unbounded factorization failed\n",
		"axLCP_Symmetric::Solve: unbounded factorization failed\n" };
	for (int s = 0; s < 2; s++) {
		axCommonRecording common;
		std::unique_ptr<axLCP> lcp(SOLVERS[s]());
		axMatX A(2, 2);
		A.Zero();
		A[0][0] = 1.0f;
		const axMatX before = A;
		axVecX x(2);
		// Only variable 1 is unbounded, and its diagonal is zero, so the block to be factorized
		// first is singular. Unlike a bounded variable that cannot move, this fails the whole
		// solve, and the columns must still be put back.
		EXPECT_FALSE(lcp->Solve(A, x, Values({ 1.0f, 1.0f }), Values({ 0.0f, -INF }), Values({ 1.0f, INF })));
		EXPECT_EQ(common->printed, messages[s]);
		EXPECT_TRUE(SameBits(A, before));
	}
}

TEST(Lcp, AZeroPivotWhileClampingHoldsTheVariable) {
	// A variable with zero acceleration and room on both sides comes to be
	// clamped at once, but its diagonal is zero: it keeps its force of 0.
	const char *messages[] = { "axLCP_Square::AddClamped: updating factorization failed\n",
		"axLCP_Symmetric::AddClamped: updating factorization failed\n" };
	for (int s = 0; s < 2; s++) {
		axCommonRecording common;
		std::unique_ptr<axLCP> lcp(SOLVERS[s]());
		axMatX A(1, 1);
		A[0][0] = 0.0f;
		axVecX x(1);
		x[0] = 9.0f;
		// Here b is 0, so no push is needed and the variable goes straight to clamping, where the
		// zero pivot is reported. The report does not make the solve fail.
		EXPECT_TRUE(lcp->Solve(A, x, Values({ 0.0f }), Values({ -1.0f }), Values({ 1.0f })));
		EXPECT_EQ(x[0], 0.0f);
		EXPECT_EQ(common->printed, messages[s]);
	}
}

// A problem whose rows depend on one another: A = J·W·Jᵀ + epsilon·I.
struct DependentCase {
	const char *name;
	axMatX J;
	axVecX w, b, lo, hi;
	float epsilon, tolerance;

	// Without epsilon the rank of A cannot exceed that of J, so dependent rows in J make A
	// singular. Epsilon on the diagonal lifts it slightly out of that state.
	axMatX Matrix() const {
		const int n = J.GetNumRows(), k = J.GetNumColumns();
		axMatX A(n, n);
		for (int i = 0; i < n; i++) {
			for (int j = 0; j < n; j++) {
				float sum = 0.0f;
				for (int c = 0; c < k; c++) {
					sum += J[i][c] * w[c] * J[j][c];
				}
				A[i][j] = sum + (i == j ? epsilon : 0.0f);
			}
		}
		return A;
	}
};

// Builds a matrix from its rows; each inner list has to supply one value for each column.
axMatX Rows(int columns, std::initializer_list<std::initializer_list<float>> rows) {
	axMatX m(static_cast<int>(rows.size()), columns);
	int i = 0;
	for (const auto &row : rows) {
		int j = 0;
		for (float f : row) {
			m[i][j++] = f;
		}
		i++;
	}
	return m;
}

// A light body (mass 0.43) pressed down and sideways onto a step's edge:
// a top contact and a side contact at one point, then the top's two
// friction rows, the second along the side's normal.
DependentCase EdgeContacts(float epsilon) {
	const float m = 0.43f, inertia = 0.004f, mu = 40.0f;
	const axVec3 r(0.0f, -1.0f, -1.0f);
	const axVec3 dirs[4] = { axVec3(0, 0, 1), axVec3(0, -1, 0), axVec3(1, 0, 0), axVec3(0, -1, 0) };
	// The weights are the inverse mass for the three linear columns and the inverse inertia for
	// the three angular ones. Directions 1 and 3 are equal, so with epsilon 0 two rows of A are
	// identical.
	DependentCase c{ "edge contacts", axMatX(4, 6), Values({ 1 / m, 1 / m, 1 / m, 1 / inertia, 1 / inertia, 1 / inertia }),
		axVecX(4), Values({ 0.0f, 0.0f, -mu, -mu }), Values({ INF, INF, mu, mu }), epsilon, 1e-3f };
	const float free[6] = { 0.0f, 120.0f, -386.0f, 0.0f, 0.0f, 0.0f };
	for (int i = 0; i < 4; i++) {
		const axVec3 t = r.Cross(dirs[i]);
		const float row[6] = { dirs[i].x, dirs[i].y, dirs[i].z, t.x, t.y, t.z };
		c.b[i] = 0.0f;
		for (int j = 0; j < 6; j++) {
			c.J[i][j] = row[j];
			// b is the negated product of the row and the free motion, here (386, 120, 0, 120).
			c.b[i] -= row[j] * free[j];
		}
	}
	return c;
}

TEST(Lcp, DependentRowsStillGiveComplementaryForces) {
	// The right-hand sides agree with the dependency, as in 3 = 1 + 2 for the summed row, so
	// solutions exist but need not be unique. The repeated row gives A filled with 2 and b = (2,
	// 2), where any split with x0 + x1 = 1 inside the bounds will do. That is why the conditions
	// are checked and not particular forces.
	const DependentCase cases[] = {
		{ "a repeated row", Rows(2, { { 1, 0 }, { 1, 0 } }), Values({ 2, 1 }), Values({ 2, 2 }), Values({ 0, -1 }),
			Values({ INF, 1 }), 0.0f, 1e-4f },
		{ "a row that is the sum of two", Rows(2, { { 1, 0 }, { 0, 1 }, { 1, 1 } }), Values({ 1, 1 }),
			Values({ 1, 2, 3 }), Values({ 0, 0, -1 }), Values({ INF, INF, 1 }), 0.0f, 1e-4f },
		{ "a summed row between boxes", Rows(2, { { 1, 0 }, { 1, 1 }, { 0, 1 } }), Values({ 1, 1 }),
			Values({ 0.3f, 2.0f, 1.7f }), Values({ -1, 0, -1 }), Values({ 1, INF, 1 }), 0.0f, 1e-4f },
		EdgeContacts(0.0f),
		EdgeContacts(6e-5f),
	};
	for (Factory make : SOLVERS) {
		for (const DependentCase &c : cases) {
			SCOPED_TRACE(testing::Message() << c.name << " n " << c.J.GetNumRows() << " epsilon " << c.epsilon);
			axCommonRecording common;
			std::unique_ptr<axLCP> lcp(make());
			axMatX A = c.Matrix();
			const axMatX before = A;
			const int n = A.GetNumRows();
			axVecX x(n);
			const bool solved = lcp->Solve(A, x, c.b, c.lo, c.hi);
			EXPECT_TRUE(solved);
			EXPECT_TRUE(SameBits(A, before));
			// After a failure x holds no result to check, but the remaining cases still run.
			if (!solved) {
				continue;
			}
			// The tolerance grows with the largest entry of b, as rounding errors do: for the edge
			// contacts it is 0.001 * 386 = 0.386. The scale never falls below 1.
			float scale = 1.0f;
			for (int i = 0; i < n; i++) {
				scale = std::max(scale, std::fabs(c.b[i]));
			}
			ExpectComplementary(A, x, c.b, c.lo, c.hi, c.tolerance * scale);
		}
	}
}

TEST(Lcp, FailureReportsFollowLcpShowFailures) {
	// Variable 0 cannot move and is ignored; driving variable 2 needs a
	// second step, which a limit of one step refuses.
	const char *names[] = { "axLCP_Square", "axLCP_Symmetric" };
	for (int s = 0; s < 2; s++) {
		for (const char *show : { "0", "1" }) {
			axRecordingCVarSystem cvars;
			cvars.values["lcp_showFailures"] = show;
			axCommonRecording common;
			std::unique_ptr<axLCP> lcp(SOLVERS[s]());
			axMatX A(3, 3);
			A.Zero();
			A[1][1] = A[1][2] = A[2][1] = 1.0f;
			A[2][2] = 2.0f;
			const axVecX lo = Values({ -1.0f, 0.0f, 0.0f }), hi = Values({ 1.0f, 10.0f, 10.0f });
			axVecX x(3);
			// Variables 1 and 2 have b = 0 and need no driving, so this solve succeeds although
			// variable 0 is ignored.
			ASSERT_TRUE(lcp->Solve(A, x, Values({ 1.0f, 0.0f, 0.0f }), lo, hi));
			lcp->SetMaxIterations(1);
			// Variables 1 and 2 now form the same 2x2 problem as in the iteration limit test,
			// whose second variable needs two steps.
			EXPECT_FALSE(lcp->Solve(A, x, Values({ 1.0f, 1.0f, 3.0f }), lo, hi));
			// With the setting on, the two solves print three lines together, and the failure
			// repeats the count of ignored variables. With it off, even the failed solve prints
			// nothing.
			const std::string expected = *show == '1'
				? std::string(names[s]) + "::Solve: 1 of 3 bounded variables ignored\n" + names[s] +
					"::Solve: 1 of 3 bounded variables ignored\n" + names[s] +
					"::Solve: max iterations 1 (1 of 3 bounded variables ignored)\n"
				: "";
			EXPECT_EQ(common->printed, expected);
		}
	}
}

TEST(Lcp, RepeatedSolvesAllocateNothing) {
	for (int limit : { axWorkMemory::DEFAULT_STACK_LIMIT, 0 }) {
		axWorkMemory::SetStackLimit(limit);
		for (Factory make : SOLVERS) {
			std::unique_ptr<axLCP> lcp(make());
			Problem p(60, 1);
			axVecX x(60);
			// The first solve may allocate whatever the solver keeps. Counting starts after it, so
			// only the repeated solve of the same size has to do without allocations.
			ASSERT_TRUE(lcp->Solve(p.A, x, p.b, p.lo, p.hi));
			axCountingAllocator counting;
			ASSERT_TRUE(lcp->Solve(p.A, x, p.b, p.lo, p.hi));
			EXPECT_EQ(counting.Allocs(), 0) << "stack limit " << limit;
		}
	}
	// The limit is shared state that outlives this test, so the default is put back for the tests
	// that follow.
	axWorkMemory::SetStackLimit(axWorkMemory::DEFAULT_STACK_LIMIT);
}

}
