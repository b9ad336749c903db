// axAFTree: ordering the bodies root first, factoring the tree's system,
// solving it for the primary forces and the response to an impulse.
#include "game/physics/AFTree.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFBody.h"
#include "game/physics/AFConstraint.h"
#include "renderer/RenderWorld.h"

namespace {

// The products below on row-major arrays of at most 6 x 6 (no constraint
// has more than six rows). Each element is a sum from 0 of its products in
// the order of the shared index, the same order whatever the kernel, so the
// figure moves the same to the bit; the kernels add a whole row at a time (a
// width known when compiled) so that the sums of one row run side by side,
// and the solve reads transposed copies made once by the factorisation.

// s[w] = sum over r < rows of b[r * W + w] * x[r * stride], for w < W.
template <int W>
[[gnu::always_inline]] inline void CombineRows(float *s, const float *b, const float *x, int rows, int stride) {
	float acc[W];
	for (int w = 0; w < W; w++) {
		acc[w] = 0.0f;
	}
	for (int r = 0; r < rows; r++) {
		const float f = x[r * stride];
		for (int w = 0; w < W; w++) {
			acc[w] += b[r * W + w] * f;
		}
	}
	for (int w = 0; w < W; w++) {
		s[w] = acc[w];
	}
}

// Four floats side by side, one operation for the four (the compiler's own
// vectors, written out as separate operations where the processor has none).
typedef float floatLanes4 __attribute__((vector_size(16)));

// A width of 3, the joints' rows: each row but the last is loaded with the
// next row's first float beside it, in a fourth sum that is dropped.
template <> [[gnu::always_inline]] inline void CombineRows<3>(
	float *s, const float *b, const float *x, int rows, int stride) {
	floatLanes4 acc = { 0.0f, 0.0f, 0.0f, 0.0f };
	int r = 0;
	for (; r < rows - 1; r++) {
		floatLanes4 row;
		std::memcpy(&row, b + r * 3, sizeof(row));
		const float f = x[r * stride];
		const floatLanes4 factor = { f, f, f, f };
		acc += row * factor;
	}
	float sums[4];
	std::memcpy(sums, &acc, sizeof(sums));
	for (; r < rows; r++) {
		const float f = x[r * stride];
		for (int w = 0; w < 3; w++) {
			sums[w] += b[r * 3 + w] * f;
		}
	}
	s[0] = sums[0];
	s[1] = sums[1];
	s[2] = sums[2];
}

// CombineRows for a width of 1 to 6, the figure's block sizes.
[[gnu::always_inline]] inline void Combine(
	float *s, const float *b, const float *x, int rows, int width, int stride = 1) {
	switch (width) {
	case 1:
		return CombineRows<1>(s, b, x, rows, stride);
	case 2:
		return CombineRows<2>(s, b, x, rows, stride);
	case 3:
		return CombineRows<3>(s, b, x, rows, stride);
	case 4:
		return CombineRows<4>(s, b, x, rows, stride);
	case 5:
		return CombineRows<5>(s, b, x, rows, stride);
	default:
		return CombineRows<6>(s, b, x, rows, stride);
	}
}

// dst = a * b with a r x k, b k x c.
void Mul(float *dst, const float *a, const float *b, int r, int k, int c) {
	for (int i = 0; i < r; i++) {
		Combine(dst + i * c, b, a + i * k, k, c);
	}
}

// dst = transpose(a) * b with a k x r and b k x c.
void MulTransposed(float *dst, const float *a, const float *b, int k, int r, int c) {
	for (int i = 0; i < r; i++) {
		Combine(dst + i * c, b, a + i, k, c, r);
	}
}

// dst = transpose(m), m r x c.
void Transpose(float *dst, const float *m, int r, int c) {
	for (int i = 0; i < r; i++) {
		for (int j = 0; j < c; j++) {
			dst[j * r + i] = m[i * c + j];
		}
	}
}

// y = m * x (with subtract, y -= m * x) for m rows x columns, given m's
// transpose.
[[gnu::always_inline]] inline void MulVecT(
	float *y, const float *transposed, int rows, int columns, const float *x, bool subtract = false) {
	float s[6];
	Combine(s, transposed, x, columns, rows);
	for (int i = 0; i < rows; i++) {
		y[i] = subtract ? y[i] - s[i] : s[i];
	}
}

// y = m * x for m rows x C, each row's sum from 0 in column order.
template <int C>
[[gnu::always_inline]] inline void MulVecRows(float *y, const float *m, int rows, const float *x) {
	for (int i = 0; i < rows; i++) {
		float s = 0.0f;
		for (int j = 0; j < C; j++) {
			s += m[i * C + j] * x[j];
		}
		y[i] = s;
	}
}

// y = m * x with m r x c (a Jacobian: c is 6 but for hand-made shapes).
void MulVec(float *y, const axMatX &m, const float *x) {
	const int rows = m.GetNumRows(), columns = m.GetNumColumns();
	if (columns == 6) {
		MulVecRows<6>(y, m.ToFloatPtr(), rows, x);
		return;
	}
	float t[36];
	Transpose(t, m.ToFloatPtr(), rows, columns);
	MulVecT(y, t, rows, columns, x);
}

// y += sign * transpose(m) * x, y of m's column count.
[[gnu::always_inline]] inline void MulAddTransposedVec(float *y, const axMatX &m, const float *x, float sign) {
	float s[6];
	const int columns = m.GetNumColumns();
	Combine(s, m.ToFloatPtr(), x, m.GetNumRows(), columns);
	for (int j = 0; j < columns; j++) {
		y[j] += sign * s[j];
	}
}

// Sets the vector's floats to 0 in place; the figure's are at most six, too
// few to hand to the vector processor.
void ZeroVector(axVecX &v) {
	std::fill_n(v.ToFloatPtr(), v.GetSize(), 0.0f);
}

// m = a * m in place, a square of m's row count.
void PreMultiply(const axMatX &a, axMatX &m) {
	float tmp[36];
	const int r = m.GetNumRows(), c = m.GetNumColumns();
	Mul(tmp, a.ToFloatPtr(), m.ToFloatPtr(), r, r, c);
	std::copy(tmp, tmp + r * c, m.ToFloatPtr());
}

// In place; a 1 x 1 block fails below 1e-14; the blocks of 2 to 6 rows take
// the fixed-size partitioned inverses.
bool InvertBlock(axMatX &m) {
	if (m.GetNumRows() == 1) {
		float &f = m[0][0];
		if (std::fabs(f) < 1e-14f) {
			return false;
		}
		f = 1.0f / f;
		return true;
	}
	return m.InverseFastSelf();
}

// The solve's copies of a factored matrix, transposed.
void KeepTransposed(float *dst, const axMatX &m) {
	Transpose(dst, m.ToFloatPtr(), m.GetNumRows(), m.GetNumColumns());
}

}

void axAFTree::SortBodies() {
	axAFBody *root = nullptr;
	for (axAFBody *b : bodies) {
		if (!b->parent) {
			root = b;
			break;
		}
	}
	if (!root) {
		gameLocal.Error("Articulated figure tree has no root.");
	}
	bodies.Clear();
	bodies.Append(root);
	SortChildren(root);
}

void axAFTree::SortChildren(axAFBody *body) {
	for (axAFBody *child : body->children) {
		bodies.Append(child);
	}
	for (axAFBody *child : body->children) {
		SortChildren(child);
	}
}

void axAFTree::Factor() const {
	for (int i = bodies.Num() - 1; i >= 0; i--) {
		axAFBody *body = bodies[i];
		if (body->children.Num() == 0) {
			if (body->primaryConstraint) {
				PreMultiply(body->inverseMassMatrix, body->factoredJacobian);
				KeepTransposed(body->factoredJacobianT, body->factoredJacobian);
			}
			continue;
		}
		for (axAFBody *child : body->children) {
			axAFConstraint *c = child->primaryConstraint;
			const int n = c->jacobian1.GetNumRows();
			float sf[36], k[36], kg[36], gkg[36];
			// K = -transpose(F) S F of the child.
			Mul(sf, child->massBlock.ToFloatPtr(), child->factoredJacobian.ToFloatPtr(), 6, 6, n);
			MulTransposed(k, child->factoredJacobian.ToFloatPtr(), sf, 6, n, n);
			for (int j = 0; j < n * n; j++) {
				k[j] = -k[j];
			}
			c->inverseBlock.SetSize(n, n);
			std::copy(k, k + n * n, c->inverseBlock.ToFloatPtr());
			if (!InvertBlock(c->inverseBlock)) {
				gameLocal.Warning("axAFTree::Factor: couldn't invert %dx%d matrix for constraint '%s'", n, n,
					c->GetName().Text());
			}
			PreMultiply(c->inverseBlock, c->factoredJacobian);
			KeepTransposed(c->inverseBlockT, c->inverseBlock);
			KeepTransposed(c->factoredJacobianT, c->factoredJacobian);
			// S -= transpose(G) K G.
			const float *g = c->factoredJacobian.ToFloatPtr();
			Mul(kg, k, g, n, n, 6);
			MulTransposed(gkg, g, kg, n, 6, 6);
			float *s = body->massBlock.ToFloatPtr();
			for (int j = 0; j < 36; j++) {
				s[j] -= gkg[j];
			}
		}
		body->inverseMassBlock = body->massBlock;
		if (!InvertBlock(body->inverseMassBlock)) {
			gameLocal.Warning("axAFTree::Factor: couldn't invert %dx%d matrix for body %s", 6, 6, body->GetName().Text());
		}
		KeepTransposed(body->inverseMassBlockT, body->inverseMassBlock);
		if (body->primaryConstraint) {
			PreMultiply(body->inverseMassBlock, body->factoredJacobian);
			KeepTransposed(body->factoredJacobianT, body->factoredJacobian);
		}
	}
}

void axAFTree::Solve(int auxiliaryRow) const {
	const bool useSymmetry = af_useSymmetry.GetBool();
	for (int i = bodies.Num() - 1; i >= 0; i--) {
		axAFBody *body = bodies[i];
		for (axAFBody *child : body->children) {
			axAFConstraint *c = child->primaryConstraint;
			if (!child->fl.solveVectorZero) {
				// y -= transpose(F) x of the child.
				MulAddTransposedVec(c->solveVector.ToFloatPtr(), child->factoredJacobian, child->solveVector.ToFloatPtr(), -1.0f);
				c->fl.solveVectorZero = false;
			} else if (c->fl.solveVectorZero) {
				continue;
			}
			MulAddTransposedVec(body->solveVector.ToFloatPtr(), c->factoredJacobian, c->solveVector.ToFloatPtr(), -1.0f);
			body->fl.solveVectorZero = false;
		}
	}
	for (axAFBody *body : bodies) {
		axAFConstraint *c = body->primaryConstraint;
		if (!c) {
			if (body->children.Num() != 0) {
				float tmp[6];
				MulVecT(tmp, body->inverseMassBlockT, 6, 6, body->solveVector.ToFloatPtr());
				std::copy(tmp, tmp + 6, body->solveVector.ToFloatPtr());
			}
			continue;
		}
		if (useSymmetry && auxiliaryRow > body->parent->lastSubtreeAuxiliaryRow) {
			continue;
		}
		float *y = c->solveVector.ToFloatPtr();
		const int n = c->solveVector.GetSize();
		if (!c->fl.solveVectorZero) {
			float tmp[6];
			MulVecT(tmp, c->inverseBlockT, n, n, y);
			std::copy(tmp, tmp + n, y);
		}
		MulVecT(y, c->factoredJacobianT, n, 6, c->body2->solveVector.ToFloatPtr(), true);
		if (c->multipliers.GetSize() == n) {
			std::copy(y, y + n, c->multipliers.ToFloatPtr());
		} else {
			c->multipliers = c->solveVector;
		}
		if (body->children.Num() == 0 || (useSymmetry && body->lastSubtreeAuxiliaryRow < auxiliaryRow)) {
			continue;
		}
		float *x = body->solveVector.ToFloatPtr();
		if (!body->fl.solveVectorZero) {
			float tmp[6];
			MulVecT(tmp, body->inverseMassBlockT, 6, 6, x);
			std::copy(tmp, tmp + 6, x);
		}
		MulVecT(x, body->factoredJacobianT, 6, n, y, true);
	}
}

void axAFTree::ComputePrimaryForces(float timeStep) {
	for (axAFBody *body : bodies) {
		for (int j = 0; j < 6; j++) {
			body->totalForce[j] = body->auxiliaryForce[j] + body->current->externalForce[j];
		}
	}
	if (bodies.Num() == 1) {
		return;
	}
	const float invStep = 1.0f / timeStep;
	for (axAFBody *body : bodies) {
		body->InverseMassMultiply(body->acceleration.ToFloatPtr(), body->totalForce.ToFloatPtr());
		for (int j = 0; j < 6; j++) {
			body->acceleration[j] += invStep * body->current->spatialVelocity[j];
		}
	}
	for (axAFBody *body : bodies) {
		if (axAFConstraint *c = body->primaryConstraint) {
			float *y = c->solveVector.ToFloatPtr();
			MulVec(y, c->jacobian1, c->body1->acceleration.ToFloatPtr());
			float tmp[6];
			MulVec(tmp, c->jacobian2, c->body2->acceleration.ToFloatPtr());
			for (int r = 0; r < c->solveVector.GetSize(); r++) {
				y[r] += tmp[r] + invStep * (c->bias1[r] + c->bias2[r]);
			}
			c->fl.solveVectorZero = false;
		}
		ZeroVector(body->solveVector);
		body->fl.solveVectorZero = true;
	}
	Solve(0);
	for (axAFBody *body : bodies) {
		if (const axAFConstraint *c = body->primaryConstraint) {
			MulAddTransposedVec(body->totalForce.ToFloatPtr(), c->jacobian1, c->multipliers.ToFloatPtr(), 1.0f);
		}
		for (const axAFBody *child : body->children) {
			const axAFConstraint *c = child->primaryConstraint;
			MulAddTransposedVec(body->totalForce.ToFloatPtr(), c->jacobian2, c->multipliers.ToFloatPtr(), 1.0f);
		}
	}
}

void axAFTree::ComputeResponse(const axAFConstraint *constraint, int row, int auxiliaryRow) {
	axAFBody *body1 = constraint->body1;
	axAFBody *body2 = constraint->body2;
	if (bodies.Num() == 1) {
		const bool first = body1->tree == this;
		axAFBody *body = first ? body1 : body2;
		const float *j = first ? constraint->jacobian1[row] : constraint->jacobian2[row];
		float *record = body->Response(body->numResponses);
		std::copy(j, j + 6, record);
		record[6] = record[7] = 0.0f;
		body->responseRows[body->numResponses++] = auxiliaryRow;
		return;
	}
	for (axAFBody *body : bodies) {
		if (axAFConstraint *p = body->primaryConstraint) {
			ZeroVector(p->solveVector);
			p->fl.solveVectorZero = true;
		}
		ZeroVector(body->solveVector);
		body->fl.solveVectorZero = true;
		std::fill(body->Response(body->numResponses), body->Response(body->numResponses) + 8, 0.0f);
	}
	// Seeds the right-hand side at one end of the auxiliary row.
	auto seed = [](axAFBody *body, const float *j, bool add) {
		float t[6];
		body->InverseMassMultiply(t, j);
		if (axAFConstraint *p = body->primaryConstraint) {
			float y[6];
			MulVec(y, p->jacobian1, t);
			for (int r = 0; r < p->solveVector.GetSize(); r++) {
				p->solveVector[r] = add ? p->solveVector[r] + y[r] : y[r];
			}
			p->fl.solveVectorZero = false;
		}
		for (axAFBody *child : body->children) {
			axAFConstraint *q = child->primaryConstraint;
			float y[6];
			MulVec(y, q->jacobian2, t);
			for (int r = 0; r < q->solveVector.GetSize(); r++) {
				q->solveVector[r] = add ? q->solveVector[r] + y[r] : y[r];
			}
			q->fl.solveVectorZero = false;
		}
		std::copy(j, j + 6, body->Response(body->numResponses));
	};
	if (body1->tree == this) {
		seed(body1, constraint->jacobian1[row], false);
	}
	if (body2 && body2->tree == this) {
		seed(body2, constraint->jacobian2[row], true);
	}
	Solve(auxiliaryRow);
	const bool useSymmetry = af_useSymmetry.GetBool();
	for (axAFBody *body : bodies) {
		if (useSymmetry && auxiliaryRow > body->lastAuxiliaryRow) {
			continue;
		}
		float *record = body->Response(body->numResponses);
		record[6] = record[7] = 0.0f;
		if (const axAFConstraint *p = body->primaryConstraint) {
			MulAddTransposedVec(record, p->jacobian1, p->multipliers.ToFloatPtr(), 1.0f);
		}
		for (const axAFBody *child : body->children) {
			const axAFConstraint *q = child->primaryConstraint;
			MulAddTransposedVec(record, q->jacobian2, q->multipliers.ToFloatPtr(), 1.0f);
		}
		body->responseRows[body->numResponses++] = auxiliaryRow;
	}
}

void axAFTree::SetLastSubtreeRows() const {
	for (int i = bodies.Num() - 1; i >= 0; i--) {
		axAFBody *body = bodies[i];
		body->lastSubtreeAuxiliaryRow = body->lastAuxiliaryRow;
		for (const axAFBody *child : body->children) {
			if (child->lastSubtreeAuxiliaryRow > body->lastSubtreeAuxiliaryRow) {
				body->lastSubtreeAuxiliaryRow = child->lastSubtreeAuxiliaryRow;
			}
		}
	}
}

void axAFTree::DebugDraw(const axVec4 &color) const {
	if (!gameLocal.gameRenderWorld) {
		return;
	}
	for (int i = 1; i < bodies.Num(); i++) {
		const axAFBody *body = bodies[i];
		gameLocal.gameRenderWorld->DebugArrow(color, body->parent->current->origin, body->current->origin, 1, 0);
	}
}
