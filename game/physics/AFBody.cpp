// axAFBody's set-up and mass: clip model, friction, bounce, density and
// inertia, point velocities, added forces and its save and restore.
#include "game/physics/AFBody.h"
#include "game/physics/AFMath.h"

#include <cmath>

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/framework/SaveVersion.h"
#include "game/physics/ClipModel.h"

namespace {

void ZeroState(axAFBodyState &s) {
	s.origin.Zero();
	s.axis.Identity();
	s.spatialVelocity.Zero();
	s.externalForce.Zero();
}

void SizeZero(axVecX &v, int n) {
	v.SetSize(n);
	v.Zero();
}

}

axAFBody::axAFBody() : clipModel(nullptr) {
	Init();
}

// Takes ownership of model, which must not be null because SetDensity and the pose reads go
// straight through it. Init has to run first: it resets name and clipModel, and would wipe them if
// called after the assignments.
axAFBody::axAFBody(const axStr &bodyName, axClipModel *model, float density) : clipModel(nullptr) {
	Init();
	name = bodyName;
	clipModel = model;
	SetDensity(density);
	// The pose comes from the model, and next then copies current, so both states start out equal.
	current->origin = clipModel->GetOrigin();
	current->axis = clipModel->GetAxis();
	*next = *current;
}

axAFBody::~axAFBody() {
	delete clipModel;
}

// Gives every working field a start value, and drops the clipModel pointer without deleting it, so
// it belongs before a model is attached.
void axAFBody::Init() {
	name = "noname";
	parent = nullptr;
	clipModel = nullptr;
	primaryConstraint = nullptr;
	tree = nullptr;
	// Minus one lies below what the setters accept and so marks a value nobody has set. A contact
	// bounces only for a bouncyness above 0, so an unset one gives no bounce.
	linearFriction = angularFriction = contactFriction = bouncyness = -1.0f;
	clipMask = 0;
	frictionDirection.Zero();
	contactMotorDirection.Zero();
	contactMotorVelocity = contactMotorForce = 0.0f;
	mass = inverseMass = 1.0f;
	centerOfMass.Zero();
	inertiaTensor.Identity();
	inverseInertiaTensor.Identity();
	ZeroState(state[0]);
	ZeroState(state[1]);
	ZeroState(saved);
	// The two states are reached through pointers, so code should go through current and next
	// instead of assuming that state[0] is the current one.
	current = &state[0];
	next = &state[1];
	atRestOrigin.Zero();
	atRestAxis.Identity();
	SizeZero(solveVector, 6);
	SizeZero(totalForce, 6);
	SizeZero(auxiliaryForce, 6);
	SizeZero(acceleration, 6);
	responseForces = nullptr;
	responseRows = nullptr;
	numResponses = lastAuxiliaryRow = lastSubtreeAuxiliaryRow = 0;
	treePosition = -1;
	fl = bodyFlags_s{};
	fl.selfCollision = true;
	fl.solveVectorZero = true;
}

// Deletes the model held before, unless the same pointer comes in again, which would otherwise
// leave the body with a deleted model. Mass and inertia stay those of the old model until
// SetDensity is called.
void axAFBody::SetClipModel(axClipModel *model) {
	if (clipModel && clipModel != model) {
		delete clipModel;
	}
	clipModel = model;
}

namespace {

// Whether a value lies in 0 to 1; no number (NaN) lies anywhere.
bool IsFraction(float f) {
	return f >= 0.0f && f <= 1.0f;
}

}

void axAFBody::SetFriction(float linear, float angular, float contact) {
	// Contact friction has no upper limit, unlike the other two. The negated comparison also turns
	// away NaN, and one bad value leaves all three frictions as they were.
	if (!IsFraction(linear) || !IsFraction(angular) || !(contact >= 0.0f)) {
		gameLocal.Warning("axAFBody::SetFriction: friction out of range, linear = %.1f, angular = %.1f, contact = %.1f",
			linear, angular, contact);
		return;
	}
	linearFriction = linear;
	angularFriction = angular;
	contactFriction = contact;
}

void axAFBody::SetBouncyness(float bounce) {
	if (!IsFraction(bounce)) {
		gameLocal.Warning("axAFBody::SetBouncyness: bouncyness out of range, bounce = %.1f", bounce);
		return;
	}
	bouncyness = bounce;
}

// Works in a fixed order: mass properties from the clip model, fallback for a bad mass, centre
// moved to the origin, optional scaling, then the inverse. The inverse must come last so that it
// belongs to the scaled tensor.
void axAFBody::SetDensity(float density, const axMat3 &inertiaScale) {
	clipModel->GetMassProperties(density, mass, centerOfMass, inertiaTensor);
	// Negated so that NaN fails along with zero and negative masses. The fallback of unit mass and
	// identity inertia keeps the divisions below finite.
	if (!(mass > 0.0f) || !std::isfinite(mass)) {
		gameLocal.Warning("axAFBody::SetDensity: invalid mass for body '%s'", name.Text());
		mass = 1.0f;
		centerOfMass.Zero();
		inertiaTensor.Identity();
	}
	for (int i = 0; i < 3; i++) {
		if (std::fabs(centerOfMass[i]) > 1e-4f) {
			gameLocal.Warning("axAFBody::SetDentity: center of mass not at origin for body '%s'", name.Text());
			break;
		}
	}
	// Done whether or not the warning came, so UpdateSpatialInertia finds the mass centred and
	// takes its block-diagonal branch.
	centerOfMass.Zero();
	inverseMass = 1.0f / mass;
	if (!inertiaScale.Compare(axMat3::identity)) {
		inertiaTensor *= inertiaScale;
	}
	// When all six off-diagonal terms are within 0.001 they are dropped and the inverse is taken
	// term by term: a diagonal of 2, 4, 5 gives 0.5, 0.25, 0.2. Otherwise the full matrix is
	// inverted.
	const float off[6] = { inertiaTensor[0][1], inertiaTensor[0][2], inertiaTensor[1][0], inertiaTensor[1][2],
		inertiaTensor[2][0], inertiaTensor[2][1] };
	bool diagonal = true;
	for (float f : off) {
		diagonal &= std::fabs(f) <= 1e-3f;
	}
	if (diagonal) {
		const axVec3 d(inertiaTensor[0][0], inertiaTensor[1][1], inertiaTensor[2][2]);
		inertiaTensor.Zero();
		inverseInertiaTensor.Zero();
		for (int i = 0; i < 3; i++) {
			inertiaTensor[i][i] = d[i];
			inverseInertiaTensor[i][i] = 1.0f / d[i];
		}
	} else {
		inverseInertiaTensor = inertiaTensor;
		inverseInertiaTensor.InverseSelf();
	}
}

namespace {

// A preferred direction kept in body space while its flag says it is set.
void SetBodyDirection(const axMat3 &axis, const axVec3 &dir, axVec3 &stored, bool &flag) {
	stored = axAFMath::ToBody(axis, dir);
	flag = true;
}

// Turns the stored direction back to world space with the axis passed in, so it follows the body's
// rotation since it was set. When the flag is off, dir keeps what the caller had in it.
bool GetBodyDirection(const axMat3 &axis, const axVec3 &stored, bool flag, axVec3 &dir) {
	if (flag) {
		dir = stored * axis;
	}
	return flag;
}

}

void axAFBody::SetFrictionDirection(const axVec3 &dir) {
	SetBodyDirection(current->axis, dir, frictionDirection, fl.useFrictionDirection);
}

bool axAFBody::GetFrictionDirection(axVec3 &dir) const {
	return GetBodyDirection(current->axis, frictionDirection, fl.useFrictionDirection, dir);
}

void axAFBody::SetContactMotorDirection(const axVec3 &dir) {
	SetBodyDirection(current->axis, dir, contactMotorDirection, fl.useContactMotorDirection);
}

bool axAFBody::GetContactMotorDirection(axVec3 &dir) const {
	return GetBodyDirection(current->axis, contactMotorDirection, fl.useContactMotorDirection, dir);
}

// Adds the turning part, angular velocity cross arm, to the linear velocity. With the body at the
// origin, spinning at (0, 0, 2) and not moving, the point (3, 0, 0) has velocity (0, 6, 0).
axVec3 axAFBody::GetPointVelocity(const axVec3 &point) const {
	const axVec3 linear(current->spatialVelocity[0], current->spatialVelocity[1], current->spatialVelocity[2]);
	const axVec3 angular(current->spatialVelocity[3], current->spatialVelocity[4], current->spatialVelocity[5]);
	return linear + angular.Cross(point - current->origin);
}

void axAFBody::AddForce(const axVec3 &point, const axVec3 &force) {
	// A force off the origin also turns the body: (0, 0, 10) at an arm of (2, 0, 0) adds the
	// torque (0, -20, 0).
	const axVec3 torque = (point - current->origin).Cross(force);
	axVec6 &f = current->externalForce;
	for (int i = 0; i < 3; i++) {
		f[i] += force[i];
		f[3 + i] += torque[i];
	}
}

void axAFBody::WarnNotSparse() const {
	gameLocal.Warning("spatial inertia is not sparse for body %s", name.Text());
}

// With axes as rows, the transpose takes a world vector into body space, the tensor acts there,
// and the axis brings the result back.
axMat3 axAFBody::WorldInverseInertia() const {
	return current->axis.Transpose() * inverseInertiaTensor * current->axis;
}

// The matrices hold for the axis, mass and inertia of this moment; after a change to one of them
// they are stale until this runs again.
void axAFBody::UpdateSpatialInertia() {
	const axMat3 &r = current->axis;
	const axMat3 world = r.Transpose() * inertiaTensor * r;
	massBlock.SetSize(6, 6);
	massBlock.Zero();
	inverseMassMatrix.SetSize(6, 6);
	inverseMassMatrix.Zero();
	bool centred = true;
	for (int i = 0; i < 3; i++) {
		centred &= std::fabs(centerOfMass[i]) <= 1e-4f;
	}
	if (centred) {
		// With the mass centred, linear and angular parts do not mix, so the inverse is built from
		// the known inverses without a 6x6 inversion. The flag set below tells InverseMassMultiply
		// that it may read just these blocks.
		const axMat3 invWorld = r.Transpose() * inverseInertiaTensor * r;
		for (int i = 0; i < 3; i++) {
			massBlock[i][i] = mass;
			inverseMassMatrix[i][i] = inverseMass;
			for (int j = 0; j < 3; j++) {
				massBlock[3 + i][3 + j] = world[i][j];
				inverseMassMatrix[3 + i][3 + j] = invWorld[i][j];
			}
		}
		fl.sparseInertia = true;
	} else {
		const axVec3 &c = centerOfMass;
		// The matrix k holds the cross product with the centre and couples the two parts. The
		// lower left block uses k transposed to keep massBlock symmetric: mass 2 and centre (0, 0,
		// 0.5) put -1 at both [0][4] and [4][0].
		const axMat3 k(0.0f, -c.z, c.y, c.z, 0.0f, -c.x, -c.y, c.x, 0.0f);
		for (int i = 0; i < 3; i++) {
			massBlock[i][i] = mass;
			for (int j = 0; j < 3; j++) {
				massBlock[i][3 + j] = mass * k[i][j];
				massBlock[3 + i][j] = mass * k[j][i];
				massBlock[3 + i][3 + j] = world[i][j];
			}
		}
		inverseMassMatrix = massBlock;
		inverseMassMatrix.InverseSelf();
		fl.sparseInertia = false;
	}
	auxiliaryForce.Zero();
}

// The order of writes is the save format, and Restore must read in the same order. Of the states
// just current is written.
void axAFBody::Save(axSaveGame *savefile) const {
	savefile->WriteFloat(linearFriction);
	savefile->WriteFloat(angularFriction);
	savefile->WriteFloat(contactFriction);
	savefile->WriteFloat(bouncyness);
	savefile->WriteInt(clipMask);
	savefile->WriteVec3(frictionDirection);
	savefile->WriteVec3(contactMotorDirection);
	savefile->WriteFloat(contactMotorVelocity);
	savefile->WriteFloat(contactMotorForce);
	savefile->WriteFloat(mass);
	savefile->WriteFloat(inverseMass);
	savefile->WriteVec3(centerOfMass);
	savefile->WriteMat3(inertiaTensor);
	savefile->WriteMat3(inverseInertiaTensor);
	savefile->WriteVec3(current->origin);
	savefile->WriteMat3(current->axis);
	savefile->WriteVec6(current->spatialVelocity);
	savefile->WriteVec6(current->externalForce);
	savefile->WriteVec3(atRestOrigin);
	savefile->WriteMat3(atRestAxis);
	// What the last step or the entity left solid: a load would otherwise
	// leave the bodies as the figure's load made them.
	savefile->WriteBool(clipModel && clipModel->IsEnabled());
}

void axAFBody::Restore(axRestoreGame *savefile) {
	savefile->ReadFloat(linearFriction);
	savefile->ReadFloat(angularFriction);
	savefile->ReadFloat(contactFriction);
	savefile->ReadFloat(bouncyness);
	savefile->ReadInt(clipMask);
	savefile->ReadVec3(frictionDirection);
	savefile->ReadVec3(contactMotorDirection);
	savefile->ReadFloat(contactMotorVelocity);
	savefile->ReadFloat(contactMotorForce);
	savefile->ReadFloat(mass);
	savefile->ReadFloat(inverseMass);
	savefile->ReadVec3(centerOfMass);
	savefile->ReadMat3(inertiaTensor);
	savefile->ReadMat3(inverseInertiaTensor);
	savefile->ReadVec3(current->origin);
	savefile->ReadMat3(current->axis);
	savefile->ReadVec6(current->spatialVelocity);
	savefile->ReadVec6(current->externalForce);
	savefile->ReadVec3(atRestOrigin);
	savefile->ReadMat3(atRestAxis);
	// A save without this version holds no flag here, and reading one would eat the data that
	// follows; the clip model then stays as it is. The flag is read even when there is no model,
	// to keep the later reads in place.
	if (SaveHasVersion(*savefile, SAVEGAME_VERSION_FIGURE_STEP)) {
		bool enabled;
		savefile->ReadBool(enabled);
		if (clipModel) {
			if (enabled) {
				clipModel->Enable();
			} else {
				clipModel->Disable();
			}
		}
	}
}
