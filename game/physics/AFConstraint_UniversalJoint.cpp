// The cardan joint's rows from its two shafts, its limits, friction on
// the bending, debug drawing and save.
#include "game/physics/AFConstraint_UniversalJoint.h"

#include <cmath>

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/physics/AFBody.h"
#include "game/physics/Physics_AF.h"
#include "renderer/RenderWorld.h"

// Pins two bodies, or one body and the world, at a point with three rows, while a fourth stops
// them twisting against each other about their shafts. SetShafts stores a shaft and a cross axis
// for each side; Evaluate turns them to world space, compares the cross axes once AlignedCrossAxis
// has taken out the bend, then adds the limits. Without body2 the second side's vectors are world
// vectors. The friction constraint reads the joint's shaft and force, and the joint owns it.
axAFConstraint_UniversalJoint::axAFConstraint_UniversalJoint(const axStr &jointName, axAFBody *b1, axAFBody *b2)
	: axAFConstraint_Joint(CONSTRAINT_UNIVERSALJOINT, jointName, b1, b2, 4), frictionConstraint(nullptr) {
	shaft1.Zero();
	shaft2.Zero();
	axis1.Zero();
	axis2.Zero();
}

axAFConstraint_UniversalJoint::~axAFConstraint_UniversalJoint() {
	delete frictionConstraint;
}

void axAFConstraint_UniversalJoint::SetShafts(const axVec3 &cardanShaft1, const axVec3 &cardanShaft2) {
	axVec3 s1 = cardanShaft1;
	s1.Normalize();
	axVec3 s2 = cardanShaft2;
	s2.Normalize();
	axVec3 c = s1.Cross(s2);
	// Shafts in line, such as (0, 0, 1) and (0, 0, -1), have no cross product, so any direction
	// across the first serves. Both sides store the same world direction, which makes the present
	// pose the untwisted one.
	if (c.Normalize() == 0.0f) {
		c = axAFMath::Perpendicular(s1);
		c.Normalize();
	}
	shaft1 = InBody1(s1);
	axis1 = InBody1(c);
	shaft2 = InBody2(s2);
	axis2 = InBody2(c);
	// Limits set up before this call were given the old shaft1.
	if (coneLimit) {
		coneLimit->SetBodyAxis(shaft1);
	}
	if (pyramidLimit) {
		pyramidLimit->SetBodyAxis(shaft1);
	}
}

void axAFConstraint_UniversalJoint::SetConeLimit(const axVec3 &coneAxis, float coneAngle) {
	MakeConeLimit()->Setup(body1, body2, anchor2, InBody2(coneAxis), coneAngle, shaft1);
}

void axAFConstraint_UniversalJoint::SetPyramidLimit(const axVec3 &pyramidAxis, const axVec3 &baseAxis, float angle1,
	float angle2) {
	MakePyramidLimit()->Setup(body1, body2, anchor2, InBody2(pyramidAxis), InBody2(baseAxis), shaft1, angle1, angle2);
}

axVec3 axAFConstraint_UniversalJoint::AlignedCrossAxis(const axVec3 &s1, const axVec3 &s2, const axVec3 &x2) {
	axVec3 v = s1.Cross(s2);
	// Parallel shafts define no bending axis; for a straight joint, s2 = -s1, no turn is needed.
	if (v.Normalize() == 0.0f) {
		return x2;
	}
	// Columns -s2, v, s2 x v, then rows s1, v, v x s1.
	const axVec3 w = s2.Cross(v);
	// The first product takes x2's components along -s2, v and w, the second rebuilds them along
	// s1, v and v x s1. With s1 = (1, 0, 0) and s2 = (0, 1, 0), x2 = (1, 0, 0) becomes (0, 1, 0).
	const axMat3 toFrame(-s2.x, v.x, w.x, -s2.y, v.y, w.y, -s2.z, v.z, w.z);
	const axMat3 fromFrame(s1, v, v.Cross(s1));
	return x2 * toFrame * fromFrame;
}

void axAFConstraint_UniversalJoint::Evaluate(float invTimeStep) {
	const axAFBody *r = ReferenceBody();
	const axMat3 &axisB1 = body1->current->axis;
	const axVec3 s1 = shaft1 * axisB1;
	const axVec3 x1 = axis1 * axisB1;
	const axVec3 s2 = r ? shaft2 * r->current->axis : shaft2;
	const axVec3 x2 = r ? axis2 * r->current->axis : axis2;
	const float k = invTimeStep * 0.5f;
	EvaluatePointRows(anchor1, anchor2, k);
	axAFMath::SetRow(jacobian1, 3, axVec3::origin, s1);
	if (body2) {
		axAFMath::SetRow(jacobian2, 3, axVec3::origin, s2);
	}
	// Both cross axes now lie across s1, so the product is the sine of the twist between them. At
	// 60 steps a second k is 30, and a sine of 0.1 gives a bias of -3.
	bias1[3] = -k * (AlignedCrossAxis(s1, s2, x2) * s1.Cross(x1));
	ClampBias(4);
	AddLimit(invTimeStep);
}

void axAFConstraint_UniversalJoint::Rotate(const axRotation &rotation) {
	// With a body2 these are in its space and turn with it.
	if (!body2) {
		shaft2 *= rotation.ToMat3();
		axis2 *= rotation.ToMat3();
	}
	axAFConstraint_Joint::Rotate(rotation);
}

bool axAFConstraint_UniversalJoint::AddFrictionConstraint(float invTimeStep) {
	if (!frictionConstraint) {
		frictionConstraint = new axAFConstraint_UniversalJointFriction;
		frictionConstraint->joint = this;
		frictionConstraint->body1 = body1;
		frictionConstraint->body2 = body2;
	}
	return frictionConstraint->Add(physics, invTimeStep);
}

void axAFConstraint_UniversalJoint::DebugDraw() {
	if (axRenderWorld *world = gameLocal.gameRenderWorld) {
		const axAFBody *r = ReferenceBody();
		const axVec3 s1 = shaft1 * body1->current->axis;
		const axVec3 x1 = axis1 * body1->current->axis;
		const axVec3 s2 = r ? shaft2 * r->current->axis : shaft2;
		// Aligned first, so that the angle between the green lines shows twist alone, not bend.
		const axVec3 x2 = AlignedCrossAxis(s1, s2, r ? axis2 * r->current->axis : axis2);
		axVec3 p1;
		GetCenter(p1);
		const axVec3 p2 = r ? r->current->origin + anchor2 * r->current->axis : anchor2;
		const axVec4 cyan(0.0f, 1.0f, 1.0f, 1.0f), blue(0.0f, 0.0f, 1.0f, 1.0f), green(0.0f, 1.0f, 0.0f, 1.0f);
		world->DebugArrow(cyan, p1, p1 + 5.0f * s1, 1, 0);
		world->DebugArrow(blue, p2, p2 + 5.0f * s2, 1, 0);
		world->DebugLine(green, p1, p1 + 5.0f * x1, 0, false);
		world->DebugLine(green, p2, p2 + 5.0f * x2, 0, false);
	}
	DebugDrawLimits();
}

void axAFConstraint_UniversalJoint::Save(axSaveGame *savefile) const {
	axAFConstraint::Save(savefile);
	savefile->WriteVec3(anchor1);
	savefile->WriteVec3(anchor2);
	savefile->WriteVec3(shaft1);
	savefile->WriteVec3(shaft2);
	savefile->WriteVec3(axis1);
	savefile->WriteVec3(axis2);
	savefile->WriteFloat(friction);
	if (coneLimit) {
		coneLimit->Save(savefile);
	}
	if (pyramidLimit) {
		pyramidLimit->Save(savefile);
	}
}

void axAFConstraint_UniversalJoint::Restore(axRestoreGame *savefile) {
	axAFConstraint::Restore(savefile);
	savefile->ReadVec3(anchor1);
	savefile->ReadVec3(anchor2);
	savefile->ReadVec3(shaft1);
	savefile->ReadVec3(shaft2);
	savefile->ReadVec3(axis1);
	savefile->ReadVec3(axis2);
	savefile->ReadFloat(friction);
	// No flag in the save tells which limits follow, so the joint must already have the same
	// limits as when saved. The reads keep Save's order.
	if (coneLimit) {
		coneLimit->Restore(savefile);
	}
	if (pyramidLimit) {
		pyramidLimit->Restore(savefile);
	}
}

axAFConstraint_UniversalJointFriction::axAFConstraint_UniversalJointFriction()
	: axAFConstraint_JointFriction("universalJointFriction", 2), joint(nullptr) {}

bool axAFConstraint_UniversalJointFriction::Add(axPhysics_AF *phys, float invTimeStep) {
	(void)invTimeStep;
	physics = phys;
	// The bound grows with the joint's load: friction 0.1 under a force of 200 allows 20 either
	// way on each row.
	const float f = joint->GetFriction() * joint->ForceLength();
	if (f == 0.0f) {
		return false;
	}
	for (int i = 0; i < 2; i++) {
		lowerBound[i] = -f;
		upperBound[i] = f;
	}
	const axVec3 s = joint->shaft1 * body1->current->axis;
	const float xy = s.x * s.x + s.y * s.y;
	axVec3 u, w;
	// A shaft along z would put a zero into InvSqrt below, so its two directions are fixed ones.
	if (xy == 0.0f) {
		u.Set(1.0f, 0.0f, 0.0f);
		w.Set(0.0f, -s.z, 0.0f);
	} else {
		const float g = axMath::InvSqrt(xy);
		u.Set(-s.y * g, s.x * g, 0.0f);
		w.Set(s.x * s.z * g, s.y * s.z * g, -xy * g);
	}
	axAFMath::SetRow(jacobian1, 0, axVec3::origin, u);
	axAFMath::SetRow(jacobian1, 1, axVec3::origin, w);
	if (body2) {
		// Opposite signs make the rows act on the relative turning of the bodies.
		axAFMath::SetRow(jacobian2, 0, axVec3::origin, -u);
		axAFMath::SetRow(jacobian2, 1, axVec3::origin, -w);
	}
	AddToFrame(phys);
	return true;
}
