// The hinge's rows and axis, its cone limit, steering and friction, the
// hinge angle, debug drawing and save.
#include "game/physics/AFConstraint_Hinge.h"

#include <algorithm>
#include <cmath>

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/physics/AFBody.h"
#include "game/physics/Physics_AF.h"
#include "renderer/RenderWorld.h"

// Lets two bodies turn against each other about one shared axis by removing the other five degrees
// of freedom. Evaluate writes three rows for the joint point and two that line up the axes, then
// adds either the steering or the cone limit as a further row. GetAngle measures the turn from the
// pose stored here at construction, and the steering feeds on that angle. Friction comes in
// separately through AddFrictionConstraint, which the base class calls from ApplyFriction. The
// steering and friction helpers are made on first use, owned by the hinge and point back to it.
axAFConstraint_Hinge::axAFConstraint_Hinge(const axStr &jointName, axAFBody *b1, axAFBody *b2)
	: axAFConstraint_Joint(CONSTRAINT_HINGE, jointName, b1, b2, 5), steering(nullptr), frictionConstraint(nullptr) {
	axis1.Zero();
	axis2.Zero();
	initialAxis = body2 ? body1->current->axis * body2->current->axis.Transpose() : body1->current->axis;
}

axAFConstraint_Hinge::~axAFConstraint_Hinge() {
	delete steering;
	delete frictionConstraint;
}

// The same world axis is stored once in each body's space, so the two copies agree now and drift
// apart only as the joint bends out of line.
void axAFConstraint_Hinge::SetAxis(const axVec3 &axis) {
	axVec3 a = axis;
	a.Normalize();
	axis1 = InBody1(a);
	axis2 = InBody2(a);
}

void axAFConstraint_Hinge::SetLimit(const axVec3 &coneAxis, float coneAngle, const axVec3 &body1Axis) {
	MakeConeLimit()->Setup(body1, body2, anchor2, InBody2(coneAxis), coneAngle, InBody1(body1Axis));
}

// The helper copies the body pointers as they stand at this moment, so both bodies must be set
// before the first call.
axAFConstraint_HingeSteering *axAFConstraint_Hinge::MakeSteering() {
	if (!steering) {
		steering = new axAFConstraint_HingeSteering;
		steering->hinge = this;
		steering->body1 = body1;
		steering->body2 = body2;
	}
	return steering;
}

axAFConstraint_HingeFriction *axAFConstraint_Hinge::MakeFriction() {
	if (!frictionConstraint) {
		frictionConstraint = new axAFConstraint_HingeFriction;
		frictionConstraint->hinge = this;
		frictionConstraint->body1 = body1;
		frictionConstraint->body2 = body2;
	}
	return frictionConstraint;
}

// Creates the steering if needed. From then on Evaluate picks the steering first, so a cone limit
// set later adds no row.
void axAFConstraint_Hinge::SetSteerAngle(float degrees) {
	delete coneLimit;
	coneLimit = nullptr;
	MakeSteering()->steerAngle = degrees;
}

// Does nothing until a steering exists, so SetSteerAngle has to be called first for the speed to
// be kept.
void axAFConstraint_Hinge::SetSteerSpeed(float degreesPerStep) {
	if (steering) {
		steering->steerSpeed = degreesPerStep;
	}
}

float axAFConstraint_Hinge::GetAngle() const {
	if (!body2) {
		return 0.0f;
	}
	// Maps body1's space to what it was at construction, so m is the identity in that pose. The
	// trace of a rotation is 1 + 2 cos(angle): a turn of 60 degrees has trace 2, which gives (2 -
	// 1) * 0.5 = 0.5 and so 60 degrees.
	const axMat3 m = body1->current->axis * body2->current->axis.Transpose() * initialAxis.Transpose();
	const float angle = axAFMath::ClampedAcos((m[0][0] + m[1][1] + m[2][2] - 1.0f) * 0.5f) * axMath::RAD2DEG;
	// The rotation axis of a row-vector matrix, in the sense of axis1.
	const axVec3 axis(m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1]);
	// The arc cosine gives only 0 to 180, so the sign comes from the side axis1 lies on. At
	// exactly 0 or 180 degrees the differences above vanish and the angle stays positive.
	return axis * axis1 < 0.0f ? -angle : angle;
}

void axAFConstraint_Hinge::Evaluate(float invTimeStep) {
	const axAFBody *r = ReferenceBody();
	const axVec3 h1 = axis1 * body1->current->axis;
	const axVec3 h2 = r ? axis2 * r->current->axis : axis2;
	axVec3 u, w;
	// u and w span the plane across the hinge axis. Rows on these two directions stop tilting and
	// leave the spin about h1 free.
	axAFMath::Perpendiculars(h1, u, w);
	const float k = invTimeStep * 0.5f;
	EvaluatePointRows(anchor1, anchor2, k);
	axAFMath::SetRow(jacobian1, 3, axVec3::origin, u);
	axAFMath::SetRow(jacobian1, 4, axVec3::origin, w);
	if (body2) {
		axAFMath::SetRow(jacobian2, 3, axVec3::origin, -u);
		axAFMath::SetRow(jacobian2, 4, axVec3::origin, -w);
	}
	// The cross product is the axis that turns h1 onto h2, with the sine of the error as its
	// length. At 60 steps a second k is 30, so an error of 0.02 radians gives a bias of about 0.6
	// radians a second, half the error in one step.
	const axVec3 c = h1.Cross(h2);
	bias1[3] = -k * (u * c);
	bias1[4] = -k * (w * c);
	ClampBias(5);
	if (steering) {
		steering->Add(physics, invTimeStep);
	} else if (coneLimit) {
		coneLimit->Add(physics, invTimeStep);
	}
}

void axAFConstraint_Hinge::Rotate(const axRotation &rotation) {
	// axis2 is a world direction only without body2. axis1 lives in body1's space and turns with
	// that body.
	if (!body2) {
		axis2 *= rotation.ToMat3();
	}
	axAFConstraint_Joint::Rotate(rotation);
}

bool axAFConstraint_Hinge::AddFrictionConstraint(float invTimeStep) {
	return MakeFriction()->Add(physics, invTimeStep);
}

void axAFConstraint_Hinge::DebugDraw() {
	if (axRenderWorld *world = gameLocal.gameRenderWorld) {
		const axVec4 blue(0.0f, 0.0f, 1.0f, 1.0f);
		const axVec3 h1 = axis1 * body1->current->axis;
		axVec3 u, w, p;
		axAFMath::Perpendiculars(h1, u, w);
		GetCenter(p);
		world->DebugArrow(blue, p - 4.0f * h1, p + 4.0f * h1, 1, 0);
		world->DebugLine(blue, p - 2.0f * u, p + 2.0f * u, 0, false);
		world->DebugLine(blue, p - 2.0f * w, p + 2.0f * w, 0, false);
	}
	// Stays outside the test above because the limits check the render world themselves.
	DebugDrawLimits();
}

void axAFConstraint_Hinge::Save(axSaveGame *savefile) const {
	axAFConstraint::Save(savefile);
	savefile->WriteVec3(anchor1);
	savefile->WriteVec3(anchor2);
	savefile->WriteVec3(axis1);
	savefile->WriteVec3(axis2);
	savefile->WriteMat3(initialAxis);
	savefile->WriteFloat(friction);
	savefile->WriteBool(coneLimit != nullptr);
	if (coneLimit) {
		coneLimit->Save(savefile);
	}
	savefile->WriteBool(steering != nullptr);
	if (steering) {
		steering->Save(savefile);
	}
	savefile->WriteBool(frictionConstraint != nullptr);
	if (frictionConstraint) {
		frictionConstraint->Save(savefile);
	}
}

// Reads in exactly the order Save writes, with a flag before each optional part. The base goes
// first, since MakeSteering and MakeFriction copy the body pointers when they create their
// objects.
void axAFConstraint_Hinge::Restore(axRestoreGame *savefile) {
	axAFConstraint::Restore(savefile);
	savefile->ReadVec3(anchor1);
	savefile->ReadVec3(anchor2);
	savefile->ReadVec3(axis1);
	savefile->ReadVec3(axis2);
	savefile->ReadMat3(initialAxis);
	savefile->ReadFloat(friction);
	bool has;
	savefile->ReadBool(has);
	if (has) {
		MakeConeLimit()->Restore(savefile);
	}
	savefile->ReadBool(has);
	if (has) {
		MakeSteering()->Restore(savefile);
	}
	savefile->ReadBool(has);
	if (has) {
		MakeFriction()->Restore(savefile);
	}
}

axAFConstraint_HingeFriction::axAFConstraint_HingeFriction()
	: axAFConstraint_JointFriction("hingeFriction", 1), hinge(nullptr) {}

bool axAFConstraint_HingeFriction::Add(axPhysics_AF *phys, float invTimeStep) {
	(void)invTimeStep;
	physics = phys;
	// The bound grows with the load on the joint. A friction of 0.5 with multipliers 3, 4, 0, 0, 0
	// has a force length of 5 and may resist the spin with up to 2.5 either way; an unloaded joint
	// adds no row.
	const float f = hinge->GetFriction() * hinge->ForceLength();
	if (f == 0.0f) {
		return false;
	}
	lowerBound[0] = -f;
	upperBound[0] = f;
	axAFMath::SetRow(jacobian1, 0, axVec3::origin, hinge->axis1 * body1->current->axis);
	if (body2) {
		axAFMath::SetRow(jacobian2, 0, axVec3::origin, -(hinge->axis2 * body2->current->axis));
	}
	AddToFrame(phys);
	return true;
}

axAFConstraint_HingeSteering::axAFConstraint_HingeSteering()
	: hinge(nullptr), steerAngle(0.0f), steerSpeed(0.0f), epsilon(1e-7f) {
	kind = CONSTRAINT_HINGESTEERING;
	name = "hingeFriction";
	SetRowCount(1);
}

void axAFConstraint_HingeSteering::Add(axPhysics_AF *phys, float invTimeStep) {
	physics = phys;
	const float angle = hinge->GetAngle();
	axAFMath::SetRow(jacobian1, 0, axVec3::origin, hinge->axis1 * body1->current->axis);
	if (body2) {
		axAFMath::SetRow(jacobian2, 0, axVec3::origin, -(hinge->axis2 * body2->current->axis));
	}
	// With steerAngle 30, a current angle of 10 and steerSpeed 5, the difference of 20 is cut to 5
	// degrees. At 60 steps a second that makes a bias of about 5.24 radians a second.
	float d = steerAngle - angle;
	if (steerSpeed != 0.0f) {
		d = std::min(steerSpeed, std::max(-steerSpeed, d));
	}
	bias1[0] = invTimeStep * axMath::DEG2RAD * d;
	AddToFrame(phys);
}

// Only the settings are written; the hinge and body pointers are set again by MakeSteering on
// restore.
void axAFConstraint_HingeSteering::Save(axSaveGame *savefile) const {
	savefile->WriteFloat(steerAngle);
	savefile->WriteFloat(steerSpeed);
	savefile->WriteFloat(epsilon);
}

void axAFConstraint_HingeSteering::Restore(axRestoreGame *savefile) {
	savefile->ReadFloat(steerAngle);
	savefile->ReadFloat(steerSpeed);
	savefile->ReadFloat(epsilon);
}
