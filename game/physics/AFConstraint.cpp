// The axAFConstraint base: its bodies, row storage, the force it applied,
// the relative pose it measures and its save.
#include "game/physics/AFConstraint.h"

#include <algorithm>
#include <cmath>

#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/physics/AFBody.h"
#include "game/physics/Physics_AF.h"

// Infinite bounds leave a row free to apply whatever force it needs; limits, contacts and friction
// narrow them. A boxIndex of -1 means that the bounds depend on no other row. These arrays have
// six entries, and SetRowCount does not grow them.
axAFConstraint::axAFConstraint()
	: kind(CONSTRAINT_INVALID), name("noname"), body1(nullptr), body2(nullptr), physics(nullptr),
	  boxConstraint(nullptr), firstRow(0), fl{} {
	lowerBound.SetSize(6);
	upperBound.SetSize(6);
	rowEpsilon.SetSize(6);
	for (int i = 0; i < 6; i++) {
		lowerBound[i] = -axMath::INFINITY_VALUE;
		upperBound[i] = axMath::INFINITY_VALUE;
		rowEpsilon[i] = 1e-7f;
		boxIndex[i] = -1;
	}
}

axAFConstraint::~axAFConstraint() = default;

void axAFConstraint::SetBody1(axAFBody *body) {
	if (body1 != body) {
		body1 = body;
		// The figure is told just when the body really changes, and not before the constraint
		// belongs to one.
		if (physics) {
			physics->SetChanged();
		}
	}
}

void axAFConstraint::SetBody2(axAFBody *body) {
	if (body2 != body) {
		body2 = body;
		if (physics) {
			physics->SetChanged();
		}
	}
}

// Sums each row of the body's Jacobian times that row's multiplier: a row with 1 in column 2 and a
// multiplier of 50 adds 50 to the force along z.
void axAFConstraint::GetForce(axAFBody *body, axVec6 &force) {
	const axMatX *j = body == body1 ? &jacobian1 : body == body2 ? &jacobian2 : nullptr;
	force.Zero();
	// A null body equals a null body2 and would pick jacobian2, so it is tested on its own. A body
	// that is on neither side gets a zero force.
	if (!j || !body) {
		return;
	}
	for (int r = 0; r < j->GetNumRows(); r++) {
		for (int c = 0; c < 6; c++) {
			force[c] += (*j)[r][c] * multipliers[r];
		}
	}
}

void axAFConstraint::Save(axSaveGame *savefile) const {
	savefile->WriteInt(kind);
}

// The kind was fixed at construction; the number is read just to move past it, so that derived
// classes find their own data next.
void axAFConstraint::Restore(axRestoreGame *savefile) {
	int ignored;
	savefile->ReadInt(ignored);
}

// Clears all it sizes, the multipliers too, so GetForce yields zero until new ones are found.
// Bounds, epsilons and box indices keep their values.
void axAFConstraint::SetRowCount(int rows) {
	jacobian1.SetSize(rows, 6);
	jacobian1.Zero();
	jacobian2.SetSize(rows, 6);
	jacobian2.Zero();
	bias1.SetSize(rows);
	bias1.Zero();
	bias2.SetSize(rows);
	bias2.Zero();
	solveVector.SetSize(rows);
	solveVector.Zero();
	multipliers.SetSize(rows);
	multipliers.Zero();
}

axAFBody *axAFConstraint::ReferenceBody() const {
	if (body2) {
		return body2;
	}
	return physics ? physics->GetMasterBody() : nullptr;
}

void axAFConstraint::MeasureRelativePose(axVec3 &offset, axMat3 &relativeAxis) const {
	const axAFBodyState *s1 = body1->current;
	if (body2) {
		const axAFBodyState *s2 = body2->current;
		offset = axAFMath::ToBody(s2->axis, s1->origin - s2->origin);
		// Chosen so that relativeAxis times body2's axis gives body1's axis again, which is how
		// RelativeToWorld undoes it.
		relativeAxis = s1->axis * s2->axis.Transpose();
	} else {
		offset = s1->origin;
		relativeAxis = s1->axis;
	}
}

void axAFConstraint::RelativeToWorld(const axVec3 &offset, const axMat3 &relativeAxis, axVec3 &origin,
	axMat3 &axis) const {
	if (const axAFBody *r = ReferenceBody()) {
		origin = r->current->origin + offset * r->current->axis;
		axis = relativeAxis * r->current->axis;
	} else {
		origin = offset;
		axis = relativeAxis;
	}
}

void axAFConstraint::ClampBias(int rows) {
	for (int i = 0; i < rows; i++) {
		// Limits how hard a large error is corrected: an error of 20 scaled by 30 would ask for
		// 600 and gets 256.
		bias1[i] = std::min(256.0f, std::max(-256.0f, bias1[i]));
	}
}

void axAFConstraint::EvaluatePointRows(const axVec3 &anchor1, const axVec3 &anchor2, float k) {
	const axAFBody *r = ReferenceBody();
	const axVec3 a1 = anchor1 * body1->current->axis;
	axVec3 error;
	// Only a body2, which is then the reference body, reads it.
	axVec3 a2(0.0f, 0.0f, 0.0f);
	if (r) {
		a2 = anchor2 * r->current->axis;
		error = body1->current->origin + a1 - r->current->origin - a2;
	} else {
		error = body1->current->origin + a1 - anchor2;
	}
	for (int i = 0; i < 3; i++) {
		bias1[i] = error[i] * k;
	}
	// Each angular part is the arm a1 crossed with a unit axis, so row i times body1's velocity is
	// the anchor's velocity along world axis i.
	const axVec3 cross1[3] = { axVec3(0.0f, a1.z, -a1.y), axVec3(-a1.z, 0.0f, a1.x), axVec3(a1.y, -a1.x, 0.0f) };
	for (int i = 0; i < 3; i++) {
		axVec3 unit(0.0f, 0.0f, 0.0f);
		unit[i] = 1.0f;
		axAFMath::SetRow(jacobian1, i, unit, cross1[i]);
	}
	// Opposite signs make each row measure the relative velocity of the two anchors. A master body
	// standing in for body2 shifts the error above but gets no row, hence no reaction force.
	if (body2) {
		const axVec3 cross2[3] = { axVec3(0.0f, -a2.z, a2.y), axVec3(a2.z, 0.0f, -a2.x), axVec3(-a2.y, a2.x, 0.0f) };
		for (int i = 0; i < 3; i++) {
			axVec3 unit(0.0f, 0.0f, 0.0f);
			unit[i] = -1.0f;
			axAFMath::SetRow(jacobian2, i, unit, cross2[i]);
		}
	} else {
		jacobian2.Zero();
	}
}

float axAFConstraint::ScaledJointFriction(float friction) const {
	if (af_forceFriction.GetFloat() > 0.0f) {
		return af_forceFriction.GetFloat();
	}
	return friction * (physics ? physics->GetJointFrictionScale() : 1.0f);
}

void axAFConstraint::ApplyImpulseFriction(float f) {
	const float m1 = body1->inverseMass;
	axVec6 &v1 = body1->current->spatialVelocity;
	const axVec3 w1(v1[3], v1[4], v1[5]);
	float d = m1;
	axVec3 dw = w1;
	if (body2) {
		const axVec6 &v2 = body2->current->spatialVelocity;
		d += body2->inverseMass;
		dw -= axVec3(v2[3], v2[4], v2[5]);
	}
	// The shares add up so that the difference in angular velocity shrinks by the fraction f. With
	// both inverse masses 0.5, f 0.2 and a difference of 10, s is 0.2, body1 loses 1, body2 gains
	// 1, and 8 remains. The difference dw was taken before either velocity changed, so both use
	// the same one.
	const float s = f / d;
	for (int i = 0; i < 3; i++) {
		v1[3 + i] -= s * m1 * dw[i];
	}
	if (body2) {
		axVec6 &v2 = body2->current->spatialVelocity;
		for (int i = 0; i < 3; i++) {
			v2[3 + i] += s * body2->inverseMass * dw[i];
		}
	}
}

void axAFConstraint::AddToFrame(axPhysics_AF *phys) {
	physics = phys;
	phys->AddFrameConstraint(this);
}

axAFConstraint_JointFriction::axAFConstraint_JointFriction(const char *frictionName, int rows) {
	kind = CONSTRAINT_FRICTION;
	name = frictionName;
	SetRowCount(rows);
}
