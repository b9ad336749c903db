// What the point joints share in code: the anchor, making and adding the
// cone or pyramid limit, moving with the figure and applying friction.
#include "game/physics/AFConstraint_Joint.h"

#include <cmath>

#include "game/framework/GameCVars.h"
#include "game/physics/AFBody.h"
#include "game/physics/Physics_AF.h"

// Keeps a point of body1 tied to a point of body2 or the world, and looks after the limit and
// friction that go with it. SetAnchor stores the point once per side, and the limit holds its own
// copy of anchor2 that has to follow each change. The two Make functions keep at most one limit
// alive by deleting the other kind. ApplyFriction chooses between impulses and a constraint row,
// which the derived joint supplies.
axAFConstraint_Joint::axAFConstraint_Joint(constraintType_t jointKind, const axStr &jointName, axAFBody *b1,
	axAFBody *b2, int rows)
	: friction(0.0f), coneLimit(nullptr), pyramidLimit(nullptr) {
	kind = jointKind;
	name = jointName;
	body1 = b1;
	body2 = b2;
	SetRowCount(rows);
	fl.primaryAllowed = true;
	fl.noCollision = true;
	anchor1.Zero();
	anchor2.Zero();
}

axAFConstraint_Joint::~axAFConstraint_Joint() {
	delete coneLimit;
	delete pyramidLimit;
}

void axAFConstraint_Joint::SetAnchor(const axVec3 &worldPosition) {
	anchor1 = axAFMath::ToBody(body1->current->axis, worldPosition - body1->current->origin);
	anchor2 = body2 ? axAFMath::ToBody(body2->current->axis, worldPosition - body2->current->origin) : worldPosition;
	if (coneLimit) {
		coneLimit->SetAnchor(anchor2);
	}
	if (pyramidLimit) {
		pyramidLimit->SetAnchor(anchor2);
	}
}

axVec3 axAFConstraint_Joint::GetAnchor() const {
	return body2 ? body2->current->origin + anchor2 * body2->current->axis : anchor2;
}

void axAFConstraint_Joint::SetNoLimit() {
	delete coneLimit;
	coneLimit = nullptr;
	delete pyramidLimit;
	pyramidLimit = nullptr;
}

// A new limit gets only the physics pointer here, so the caller must follow with Setup or Restore
// before the limit is added.
axAFConstraint_ConeLimit *axAFConstraint_Joint::MakeConeLimit() {
	delete pyramidLimit;
	pyramidLimit = nullptr;
	if (!coneLimit) {
		coneLimit = new axAFConstraint_ConeLimit;
		coneLimit->SetPhysics(physics);
	}
	return coneLimit;
}

axAFConstraint_PyramidLimit *axAFConstraint_Joint::MakePyramidLimit() {
	delete coneLimit;
	coneLimit = nullptr;
	if (!pyramidLimit) {
		pyramidLimit = new axAFConstraint_PyramidLimit;
		pyramidLimit->SetPhysics(physics);
	}
	return pyramidLimit;
}

void axAFConstraint_Joint::AddLimit(float invTimeStep) {
	if (coneLimit) {
		coneLimit->Add(physics, invTimeStep);
	} else if (pyramidLimit) {
		pyramidLimit->Add(physics, invTimeStep);
	}
}

void axAFConstraint_Joint::DebugDrawLimits() const {
	if (!af_showLimits.GetBool()) {
		return;
	}
	if (coneLimit) {
		coneLimit->DebugDraw();
	}
	if (pyramidLimit) {
		pyramidLimit->DebugDraw();
	}
}

// The limit has its own anchor, so it must be moved along with anchor2 or its apex would leave the
// joint.
void axAFConstraint_Joint::Translate(const axVec3 &translation) {
	if (!body2) {
		anchor2 += translation;
	}
	if (coneLimit) {
		coneLimit->Translate(translation);
	} else if (pyramidLimit) {
		pyramidLimit->Translate(translation);
	}
}

void axAFConstraint_Joint::Rotate(const axRotation &rotation) {
	if (!body2) {
		anchor2 = axAFMath::RotatePoint(anchor2, rotation);
	}
	if (coneLimit) {
		coneLimit->Rotate(rotation);
	} else if (pyramidLimit) {
		pyramidLimit->Rotate(rotation);
	}
}

// Uses body1's side of the joint, while GetAnchor uses body2's. The two points differ by whatever
// error the joint has at that moment.
void axAFConstraint_Joint::GetCenter(axVec3 &center) {
	center = body1->current->origin + anchor1 * body1->current->axis;
}

// Takes the root of the summed squares over every row of the joint, so multipliers of 3 and 4 give
// 5.
float axAFConstraint_Joint::ForceLength() const {
	float sum = 0.0f;
	for (int i = 0; i < multipliers.GetSize(); i++) {
		sum += multipliers[i] * multipliers[i];
	}
	return std::sqrt(sum);
}

void axAFConstraint_Joint::ApplyFriction(float invTimeStep) {
	const float f = GetFriction();
	// Written as a negated test so that a NaN friction also ends here.
	if (!(f > 0.0f)) {
		return;
	}
	if (af_useImpulseFriction.GetBool() || af_useJointImpulseFriction.GetBool()) {
		ApplyImpulseFriction(f);
	} else {
		AddFrictionConstraint(invTimeStep);
	}
}
