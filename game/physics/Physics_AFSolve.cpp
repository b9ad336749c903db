// Solving a figure's constraints: spatial inertia, the primary trees and
// the bounded auxiliary problem within its work-memory cap.
#include "game/physics/Physics_AF.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/AFConstraint_Contact.h"
#include "game/physics/AFTree.h"
#include "lib/core/WorkMemory.h"

namespace {

// The most work memory one auxiliary step takes; a figure whose rows need
// more (the matrix grows with the square of its rows, the responses with
// rows times bodies) gets no auxiliary forces, as when the solver fails.
constexpr int64_t MAX_AUXILIARY_WORK_BYTES = 64 << 20;

float Dot6(const float *a, const float *b) {
	return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] + a[4] * b[4] + a[5] * b[5];
}

#if defined(__x86_64__)
// Compiled twice, for processors with eight-float registers and for the
// rest, the form the processor runs chosen when the program starts; a
// lane's operations are the same in both, so are its bits.
#define RESPONSE_CLONES __attribute__((target_clones("avx", "default")))
#else
#define RESPONSE_CLONES
#endif

// Eight and four floats side by side (the compiler's own vectors, written
// out as separate operations where the processor has none).
typedef float floats8_t __attribute__((vector_size(32)));
typedef float floats4_t __attribute__((vector_size(16)));

// v = the four floats at a beside the four at b. (Written through a
// pointer: no vector of eight floats is passed to or from a function that
// the form without wide registers calls.)
[[gnu::always_inline]] inline void LoadHalves(floats8_t *v, const float *a, const float *b) {
	floats4_t low, high;
	std::memcpy(&low, a, sizeof(low));
	std::memcpy(&high, b, sizeof(high));
	*v = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

// dots[l] = t · record l of the eight at r, each summed as Dot6 sums: the
// records' floats turned into columns, records l and l + 4 in the two
// halves of each.
[[gnu::always_inline]] inline void DotEightRecords(float *dots, const float *r, const float *t) {
	floats8_t x[4], y[4];
	for (int i = 0; i < 4; i++) {
		LoadHalves(&x[i], r + i * 8, r + (i + 4) * 8);
		LoadHalves(&y[i], r + i * 8 + 4, r + (i + 4) * 8 + 4);
	}
	// Each half transposed as four records of four floats.
	floats8_t c[8];
	axAFTransposeHalves(c, x);
	axAFTransposeHalves(c + 4, y);
	floats8_t s = c[0] * t[0];
	for (int w = 1; w < 6; w++) {
		s += c[w] * t[w];
	}
	std::memcpy(dots, &s, sizeof(s));
}

// The first count response records at records dotted with t, each into
// the column of its row: stored there (SET), or added to what is there.
template <bool SET>
[[gnu::always_inline]] inline void PutResponses(
	float *row, const float *records, const int *rows, int count, const float *t) {
	const auto put = [&](int k, float dot) {
		if (SET) {
			row[rows[k]] = dot;
		} else {
			row[rows[k]] += dot;
		}
	};
	int k = 0;
	for (; k + 8 <= count; k += 8) {
		alignas(32) float dots[8];
		DotEightRecords(dots, records + k * 8, t);
		for (int l = 0; l < 8; l++) {
			put(k + l, dots[l]);
		}
	}
#if defined(__SSE2__)
	// Four records side by side, their floats turned into columns, each
	// lane summing as Dot6 does.
	if (k + 4 <= count) {
		const float *r = records + k * 8;
		__m128 c0 = _mm_loadu_ps(r), c1 = _mm_loadu_ps(r + 8), c2 = _mm_loadu_ps(r + 16), c3 = _mm_loadu_ps(r + 24);
		_MM_TRANSPOSE4_PS(c0, c1, c2, c3);
		const __m128 low = _mm_unpacklo_ps(_mm_loadu_ps(r + 4), _mm_loadu_ps(r + 12));
		const __m128 high = _mm_unpacklo_ps(_mm_loadu_ps(r + 20), _mm_loadu_ps(r + 28));
		__m128 s = _mm_mul_ps(_mm_set1_ps(t[0]), c0);
		s = _mm_add_ps(s, _mm_mul_ps(_mm_set1_ps(t[1]), c1));
		s = _mm_add_ps(s, _mm_mul_ps(_mm_set1_ps(t[2]), c2));
		s = _mm_add_ps(s, _mm_mul_ps(_mm_set1_ps(t[3]), c3));
		s = _mm_add_ps(s, _mm_mul_ps(_mm_set1_ps(t[4]), _mm_movelh_ps(low, high)));
		s = _mm_add_ps(s, _mm_mul_ps(_mm_set1_ps(t[5]), _mm_movehl_ps(high, low)));
		alignas(16) float dots[4];
		_mm_store_ps(dots, s);
		for (int l = 0; l < 4; l++) {
			put(k + l, dots[l]);
		}
		k += 4;
	}
#endif
	for (; k < count; k++) {
		put(k, Dot6(t, records + k * 8));
	}
}

// One row of A: the response records of a body dotted with t, into the
// columns below limit; the first body writes zeros between its records.
RESPONSE_CLONES void AddResponses(float *row, const axAFBody *body, const float *t, int limit, bool first) {
	const int *rows = body->responseRows;
	// The records' rows rise.
	const int count = static_cast<int>(std::lower_bound(rows, rows + body->numResponses, limit) - rows);
	if (first) {
		std::fill_n(row, limit, 0.0f);
		PutResponses<true>(row, body->responseForces, rows, count, t);
	} else {
		PutResponses<false>(row, body->responseForces, rows, count, t);
	}
}

}

void axPhysics_AF::UpdateSpatialInertia() {
	for (axAFBody *b : bodies) {
		b->UpdateSpatialInertia();
	}
}

void axPhysics_AF::EvaluateConstraints(float timeStep) {
	const float invStep = 1.0f / timeStep;
	for (axAFConstraint *c : primaryConstraints) {
		c->Evaluate(invStep);
		c->factoredJacobian = c->jacobian2;
	}
	for (axAFConstraint *c : auxiliaryConstraints) {
		c->Evaluate(invStep);
	}
	for (int i = 0; i < contactBodies.Num(); i++) {
		AddFrameConstraint(contactConstraints[i]);
	}
	for (axAFBody *b : bodies) {
		if (const axAFConstraint *p = b->primaryConstraint) {
			const int rows = p->Rows();
			b->factoredJacobian.SetSize(6, rows);
			for (int r = 0; r < rows; r++) {
				for (int c = 0; c < 6; c++) {
					b->factoredJacobian[c][r] = p->jacobian1[r][c];
				}
			}
		}
	}
}

void axPhysics_AF::AddFrameConstraintsToAuxiliary() {
	for (axAFConstraint *c : frameConstraints) {
		auxiliaryConstraints.Append(c);
	}
}

void axPhysics_AF::RemoveFrameConstraintsFromAuxiliary() {
	auxiliaryConstraints.SetNum(auxiliaryConstraints.Num() - frameConstraints.Num(), false);
	frameConstraints.SetNum(0, false);
}

void axPhysics_AF::SolveAuxiliary(float timeStep) {
	const float invStep = 1.0f / timeStep;
	const bool useSymmetry = af_useSymmetry.GetBool();
	int64_t rows = 0;
	for (const axAFConstraint *c : auxiliaryConstraints) {
		rows += c->Rows();
	}
	if (rows == 0) {
		return;
	}
	// Counted wide: thousands of bodies and rows wrap an int.
	const int64_t bodyCount = bodies.Num();
	// The matrix and four vectors of floats, two ints and a pointer a row,
	// and every body's response records of eight floats and an int a row.
	const int64_t workBytes = 4 * (rows * rows + 4 * rows) + (8 + static_cast<int64_t>(sizeof(void *))) * rows +
		4 * 9 * bodyCount * rows;
	if (workBytes > MAX_AUXILIARY_WORK_BYTES) {
		if (!auxiliaryTooLarge) {
			gameLocal.Printf("axPhysics_AF::SolveAuxiliary: '%s': %lld auxiliary rows of %lld bodies need %lld bytes, "
							 "more than %lld: no auxiliary forces\n",
				self ? self->GetName() : "", static_cast<long long>(rows), static_cast<long long>(bodyCount),
				static_cast<long long>(workBytes), static_cast<long long>(MAX_AUXILIARY_WORK_BYTES));
		}
		auxiliaryTooLarge = true;
		return;
	}
	auxiliaryTooLarge = false;
	const int n = static_cast<int>(rows);

	// Every work array is sized by the rows: the stack while it lasts, then
	// the work arena, which keeps its blocks from step to step.
	axWorkScope scope;
	axMatX A(n, n, AX_WORK_FLOATS(scope, n * n));
	axVecX x(n, AX_WORK_FLOATS(scope, n));
	axVecX b(n, AX_WORK_FLOATS(scope, n));
	axVecX lo(n, AX_WORK_FLOATS(scope, n));
	axVecX hi(n, AX_WORK_FLOATS(scope, n));
	int *boxIndex = AX_WORK_INTS(scope, n);
	// The constraint and its row of every auxiliary row.
	axAFConstraint **rowConstraint = AX_WORK_ARRAY(scope, axAFConstraint *, n);
	int *rowOf = AX_WORK_INTS(scope, n);
	float *responses = AX_WORK_FLOATS(scope, bodies.Num() * n * 8);
	int *responseRows = AX_WORK_INTS(scope, bodies.Num() * n);

	int row = 0;
	for (axAFConstraint *c : auxiliaryConstraints) {
		for (int r = 0; r < c->Rows(); r++, row++) {
			rowConstraint[row] = c;
			rowOf[row] = r;
		}
	}
	for (int i = 0; i < bodies.Num(); i++) {
		axAFBody *body = bodies[i];
		body->responseForces = responses + i * n * 8;
		body->responseRows = responseRows + i * n;
		body->numResponses = 0;
		body->lastAuxiliaryRow = 0;
	}
	if (useSymmetry) {
		for (int i = 0; i < n; i++) {
			const axAFConstraint *c = rowConstraint[i];
			c->body1->lastAuxiliaryRow = std::max(c->body1->lastAuxiliaryRow, i);
			if (c->body2) {
				c->body2->lastAuxiliaryRow = std::max(c->body2->lastAuxiliaryRow, i);
			}
		}
		for (const axAFTree *tree : trees) {
			tree->SetLastSubtreeRows();
		}
	}

	// Each tree solves its rows several side by side.
	for (int i = 0; i < n; i++) {
		const axAFConstraint *c = rowConstraint[i];
		c->body1->tree->QueueResponse(c, rowOf[i], i);
		if (c->body2 && c->body2->tree != c->body1->tree) {
			c->body2->tree->QueueResponse(c, rowOf[i], i);
		}
	}
	for (axAFTree *tree : trees) {
		tree->FlushResponses();
	}

	for (int i = 0; i < n; i++) {
		const axAFConstraint *c = rowConstraint[i];
		const int limit = useSymmetry ? i + 1 : n;
		float t[6];
		c->body1->InverseMassMultiply(t, c->jacobian1[rowOf[i]]);
		AddResponses(A[i], c->body1, t, limit, true);
		if (c->body2) {
			c->body2->InverseMassMultiply(t, c->jacobian2[rowOf[i]]);
			AddResponses(A[i], c->body2, t, limit, false);
		}
	}
	if (useSymmetry) {
		for (int i = 0; i < n; i++) {
			for (int j = 0; j < i; j++) {
				A[j][i] = A[i][j];
			}
		}
	}

	for (axAFBody *body : bodies) {
		body->InverseMassMultiply(body->acceleration.ToFloatPtr(), body->totalForce.ToFloatPtr());
		for (int j = 0; j < 6; j++) {
			body->acceleration[j] += invStep * body->current->spatialVelocity[j];
		}
	}

	row = 0;
	for (axAFConstraint *c : auxiliaryConstraints) {
		c->firstRow = row;
		row += c->Rows();
	}

	for (int i = 0; i < n; i++) {
		const axAFConstraint *c = rowConstraint[i];
		const int r = rowOf[i];
		float rhs = Dot6(c->jacobian1[r], c->body1->acceleration.ToFloatPtr()) + invStep * c->bias1[r];
		if (c->body2) {
			rhs += Dot6(c->jacobian2[r], c->body2->acceleration.ToFloatPtr()) + invStep * c->bias2[r];
		}
		b[i] = -rhs;
		lo[i] = c->lowerBound[r];
		hi[i] = c->upperBound[r];
		boxIndex[i] = -1;
		if (c->boxIndex[r] >= 0) {
			const axAFConstraint *box = c->boxConstraint;
			if (box && box->fl.isPrimary) {
				gameLocal.Error("cannot reference primary constraints for the box index");
			}
			// Only a row of this step's bounded problem may scale the bounds:
			// a stale or foreign box constraint leaves them as they stand.
			const int index = box ? box->firstRow + c->boxIndex[r] : -1;
			if (index >= 0 && index < n && rowConstraint[index] == box && rowOf[index] == c->boxIndex[r]) {
				boxIndex[i] = index;
			}
		}
		A[i][i] += c->rowEpsilon[r] * invStep;
	}
	// The solver scales by a row that is itself unboxed.
	for (int i = 0; i < n; i++) {
		if (boxIndex[i] >= 0 && boxIndex[boxIndex[i]] >= 0) {
			boxIndex[i] = -1;
		}
	}

	lcpTimer.Start();
	// A is built afresh every step and read no more after the solve.
	lcp->SetRestoreColumns(false);
	if (!lcp->Solve(A, x, b, lo, hi, boxIndex)) {
		lcpTimer.running = false;
		for (axAFBody *body : bodies) {
			body->responseForces = nullptr;
			body->responseRows = nullptr;
		}
		return;
	}
	lcpTimer.Stop();

	for (int i = 0; i < n; i++) {
		axAFConstraint *c = rowConstraint[i];
		const int r = rowOf[i];
		c->multipliers[r] = x[i];
		for (int j = 0; j < 6; j++) {
			c->body1->auxiliaryForce[j] += x[i] * c->jacobian1[r][j];
		}
		if (c->body2) {
			for (int j = 0; j < 6; j++) {
				c->body2->auxiliaryForce[j] += x[i] * c->jacobian2[r][j];
			}
		}
	}
	for (axAFTree *tree : trees) {
		tree->ComputePrimaryForces(timeStep);
	}
	for (axAFBody *body : bodies) {
		body->responseForces = nullptr;
		body->responseRows = nullptr;
	}
}
