#include "game/physics/Physics_AF.h"

#include <algorithm>

#include "game/GameLocal.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFConstraint_Contact.h"
#include "game/physics/AFTree.h"
#include "lib/core/WorkMemory.h"

namespace {

float Dot6(const float *a, const float *b) {
	return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] + a[4] * b[4] + a[5] * b[5];
}

// One row of A: the response records of a body dotted with t, into the
// columns below limit; the first body writes zeros between its records.
void AddResponses(float *row, const axAFBody *body, const float *t, int limit, bool first) {
	int column = 0;
	for (int k = 0; k < body->numResponses && body->responseRows[k] < limit; k++) {
		const int c = body->responseRows[k];
		if (first) {
			for (; column < c; column++) {
				row[column] = 0.0f;
			}
			row[c] = Dot6(t, body->responseForces + k * 8);
			column = c + 1;
		} else {
			row[c] += Dot6(t, body->responseForces + k * 8);
		}
	}
	if (first) {
		for (; column < limit; column++) {
			row[column] = 0.0f;
		}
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
	int n = 0;
	for (const axAFConstraint *c : auxiliaryConstraints) {
		n += c->Rows();
	}
	if (n == 0) {
		return;
	}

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

	for (int i = 0; i < n; i++) {
		const axAFConstraint *c = rowConstraint[i];
		c->body1->tree->ComputeResponse(c, rowOf[i], i);
		if (c->body2 && c->body2->tree != c->body1->tree) {
			c->body2->tree->ComputeResponse(c, rowOf[i], i);
		}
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
