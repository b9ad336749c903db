// axAFTree, the tree of primary constraints solved in linear time.
#ifndef VORN3_GAME_PHYSICS_AFTREE_H
#define VORN3_GAME_PHYSICS_AFTREE_H

#include "lib/core/List.h"
#include "lib/math/Vector.h"

class axAFBody;
class axAFConstraint;

// The bodies of one tree of primary constraints, root first and every body
// after its parent. The system of their inertias and Jacobians is factored
// along the tree and solved from the leaves to the root and back, in time
// linear in the bodies; the results stay in the bodies and constraints.
class axAFTree {
public:
	void SortBodies();
	void Factor() const;
	// Solves for the right-hand side in the bodies' and constraints' solve
	// vectors; with af_useSymmetry only what rows from auxiliaryRow on need.
	void Solve(int auxiliaryRow = 0) const;
	// Leaves every body's totalForce at external + auxiliary + primary force.
	void ComputePrimaryForces(float timeStep);
	// Records in this tree's bodies the force a unit force on row r of the
	// auxiliary constraint causes.
	void ComputeResponse(const axAFConstraint *constraint, int row, int auxiliaryRow);
	void SetLastSubtreeRows() const;
	void DebugDraw(const axVec4 &color) const;

	axList<axAFBody *> bodies;

private:
	void SortChildren(axAFBody *body);
};

#endif
