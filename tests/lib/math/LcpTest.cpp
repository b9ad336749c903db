// The LCP solvers: bounds, complementarity, failures and their reports.
#include "lib/math/Lcp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "lib/core/WorkMemory.h"
#include "lib/math/MatX.h"
#include "lib/math/Random.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/RecordingCVarSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

constexpr float INF = 1e30f;

using Factory = axLCP *(*)();
const Factory SOLVERS[] = { axLCP::AllocSquare, axLCP::AllocSymmetric };

// A problem of the articulated-figure kind: a symmetric positive definite
// matrix, and bounds mixing unbounded, one-sided and two-sided variables.
struct Problem {
	axMatX A;
	axVecX b, lo, hi;
	std::vector<int> boxIndex;

	explicit Problem(int n, int seed) {
		axRandom random(seed);
		axMatX R(n, n);
		for (int i = 0; i < n * n; i++) {
			R.ToFloatPtr()[i] = random.CRandomFloat();
		}
		A.SetSize(n, n);
		R.TransposeMultiply(A, R);
		for (int i = 0; i < n; i++) {
			A[i][i] += 0.5f;
		}
		b.SetSize(n);
		lo.SetSize(n);
		hi.SetSize(n);
		for (int i = 0; i < n; i++) {
			b[i] = 4.0f * random.CRandomFloat();
			switch (i % 4) {
			case 0: lo[i] = -INF; hi[i] = INF; break;
			case 1: lo[i] = 0.0f; hi[i] = INF; break;
			case 2: lo[i] = -0.5f; hi[i] = 0.5f; break;
			default: lo[i] = -INF; hi[i] = 1.0f; break;
			}
		}
	}
};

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
		if (std::fabs(x[i] - lo[i]) <= tolerance && lo[i] != hi[i]) {
			EXPECT_GE(a[i], -tolerance);
		} else if (std::fabs(x[i] - hi[i]) <= tolerance && lo[i] != hi[i]) {
			EXPECT_LE(a[i], tolerance);
		} else if (lo[i] != hi[i]) {
			EXPECT_NEAR(a[i], 0.0f, tolerance);
		}
	}
}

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
			x[0] = -7.0f;
			ASSERT_TRUE(lcp->Solve(A, x, Values({ 4.0f }), Values({ 0.0f }), Values({ c.hi })));
			EXPECT_FLOAT_EQ(x[0], c.x);
		}
	}
}

TEST(Lcp, StatesWithoutDriving) {
	// Each variable decides at once: lower bound 0 with a >= 0, upper bound
	// 0 with a <= 0, or a = 0 with room on both sides (clamped at force 0).
	for (Factory make : SOLVERS) {
		std::unique_ptr<axLCP> lcp(make());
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
		const int boxIndex[3] = { -1, 0, 0 };
		axVecX x(3);
		ASSERT_TRUE(lcp->Solve(A, x, Values({ 2.0f, 5.0f, -0.5f }), Values({ 0.0f, -0.5f, -2.0f }),
			Values({ INF, 0.5f, 2.0f }), boxIndex));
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
		ASSERT_TRUE(lcp->Solve(A, x, Values({ 1.0f }), Values({ -1.0f }), Values({ 1.0f })));
		EXPECT_EQ(x[0], 0.0f);
	}
}

TEST(Lcp, TheIterationLimitFailsAndPutsTheColumnsBack) {
	// Driving variable 1 first pushes the clamped variable 0 to its lower
	// bound, and only a second step reaches zero acceleration.
	for (Factory make : SOLVERS) {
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
				EXPECT_EQ(x[0], 42.0f);
			} else {
				ASSERT_TRUE(solved);
				EXPECT_FLOAT_EQ(x[0], 0.0f);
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
		EXPECT_FALSE(lcp->Solve(A, x, Values({ 1.0f, 1.0f }), Values({ 0.0f, -INF }), Values({ 1.0f, INF })));
		EXPECT_EQ(common->printed, messages[s]);
		EXPECT_TRUE(SameBits(A, before));
	}
}

TEST(Lcp, AZeroPivotWhileClampingFails) {
	// A variable with zero acceleration and room on both sides is clamped at
	// once, but its diagonal is zero.
	const char *messages[] = { "axLCP_Square::AddClamped: updating factorization failed\n",
		"axLCP_Symmetric::AddClamped: updating factorization failed\n" };
	for (int s = 0; s < 2; s++) {
		axCommonRecording common;
		std::unique_ptr<axLCP> lcp(SOLVERS[s]());
		axMatX A(1, 1);
		A[0][0] = 0.0f;
		axVecX x(1);
		EXPECT_FALSE(lcp->Solve(A, x, Values({ 0.0f }), Values({ -1.0f }), Values({ 1.0f })));
		EXPECT_EQ(common->printed, messages[s]);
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
			ASSERT_TRUE(lcp->Solve(A, x, Values({ 1.0f, 0.0f, 0.0f }), lo, hi));
			lcp->SetMaxIterations(1);
			EXPECT_FALSE(lcp->Solve(A, x, Values({ 1.0f, 1.0f, 3.0f }), lo, hi));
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
			ASSERT_TRUE(lcp->Solve(p.A, x, p.b, p.lo, p.hi));
			axCountingAllocator counting;
			ASSERT_TRUE(lcp->Solve(p.A, x, p.b, p.lo, p.hi));
			EXPECT_EQ(counting.Allocs(), 0) << "stack limit " << limit;
		}
	}
	axWorkMemory::SetStackLimit(axWorkMemory::DEFAULT_STACK_LIMIT);
}

}
