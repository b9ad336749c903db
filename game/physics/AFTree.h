// axAFTree, the tree of primary constraints solved in linear time.
#ifndef VORN3_GAME_PHYSICS_AFTREE_H
#define VORN3_GAME_PHYSICS_AFTREE_H

#include <cstdint>

#include "lib/core/List.h"
#include "lib/math/Vector.h"

class axAFBody;
class axAFConstraint;

// Eight floats side by side, one operation for the eight (or two of four
// where the processor has no wider registers).
typedef float axAFLanes __attribute__((vector_size(32)));

// out[i] = element i of the four vectors at in, in the low half, and
// element i + 4 of them in the high half: four transposes of four floats
// in a few shuffles. (Through pointers: no vector of eight floats is passed
// to or from a function the form without wide registers calls.)
[[gnu::always_inline]] inline void axAFTransposeHalves(axAFLanes *out, const axAFLanes *in) {
	const axAFLanes low01 = __builtin_shufflevector(in[0], in[1], 0, 8, 1, 9, 4, 12, 5, 13);
	const axAFLanes high01 = __builtin_shufflevector(in[0], in[1], 2, 10, 3, 11, 6, 14, 7, 15);
	const axAFLanes low23 = __builtin_shufflevector(in[2], in[3], 0, 8, 1, 9, 4, 12, 5, 13);
	const axAFLanes high23 = __builtin_shufflevector(in[2], in[3], 2, 10, 3, 11, 6, 14, 7, 15);
	out[0] = __builtin_shufflevector(low01, low23, 0, 1, 8, 9, 4, 5, 12, 13);
	out[1] = __builtin_shufflevector(low01, low23, 2, 3, 10, 11, 6, 7, 14, 15);
	out[2] = __builtin_shufflevector(high01, high23, 0, 1, 8, 9, 4, 5, 12, 13);
	out[3] = __builtin_shufflevector(high01, high23, 2, 3, 10, 11, 6, 7, 14, 15);
}

// The bodies of one tree of primary constraints, root first and every body
// after its parent. The system of their inertias and Jacobians is factored
// along the tree and solved from the leaves to the root and back, in time
// linear in the bodies; the results stay in the bodies and constraints.
class axAFTree {
public:
	// The most auxiliary rows whose responses are found side by side.
	static const int RESPONSE_LANES = 8;

	void SortBodies();
	void Factor();
	// Solves for the right-hand side in the bodies' and constraints' solve
	// vectors; with af_useSymmetry only what rows from auxiliaryRow on need.
	void Solve(int auxiliaryRow = 0);
	// Leaves every body's totalForce at external + auxiliary + primary force.
	void ComputePrimaryForces(float timeStep);
	// Records in this tree's bodies the force a unit force on row r of the
	// auxiliary constraint causes.
	void ComputeResponse(const axAFConstraint *constraint, int row, int auxiliaryRow);
	// The same for the auxiliary rows queued since the last flush, in the
	// order queued (rising row numbers), up to RESPONSE_LANES of them solved
	// together: each body gets its records as one by one.
	void QueueResponse(const axAFConstraint *constraint, int row, int auxiliaryRow);
	void FlushResponses();
	void SetLastSubtreeRows() const;
	void DebugDraw(const axVec4 &color) const;

	axList<axAFBody *> bodies;

private:
	// The solve's working vectors of a body (x) and of its primary
	// constraint (y), each entry RESPONSE_LANES right-hand sides wide, the
	// lanes whose vector is all zeros, the lanes of the responses whose row
	// has an end at the body, and where the body's children start and its
	// parent stands in the sorted bodies.
	struct slot_t {
		alignas(32) float x[6][RESPONSE_LANES];
		alignas(32) float y[6][RESPONSE_LANES];
		uint32_t xZero;
		uint32_t yZero;
		uint32_t endLanes;
		int firstChild;
		int parent;
		// Where the body's factored blocks start in factoredBlocks.
		int blocks;
	};
	struct queuedRow_t {
		const axAFConstraint *constraint;
		int row;
		int auxiliaryRow;
	};

	void SortChildren(axAFBody *body, int position);
	void ClearSlots();
	void Seed(int lane, int position, const float *row, bool add);
	// The public steps compiled twice, which their plain forms call.
	void FactorClones();
	void SolveClones(int auxiliaryRow);
	void ComputePrimaryForcesClones(float timeStep);
	void SolveLanes(const int *auxiliaryRows, int lanes);
	void ComputeResponses(const queuedRow_t *queued, int lanes);

	template <int N> void FactorChild(axAFBody *body, const axAFBody *child);
	void GatherBlocks();

	axList<slot_t> slots;
	// The factored blocks the solve reads, side by side in the order it
	// reads them, per body: F, G, D⁻¹ of its primary constraint of n rows
	// (6n, 6n, n² entries), then S⁻¹ (36) when it has children. Each entry
	// is loaded to every lane as it is multiplied: copies broadcast ahead
	// would take eight times the room, more than the processor's nearest
	// cache holds for a long chain.
	axList<float> factoredBlocks;
	queuedRow_t queue[RESPONSE_LANES] = {};
	int numQueued = 0;
};

#endif
