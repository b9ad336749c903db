// axPhysics_RigidBody: friction, bounce, mass, forces and impulses, the
// clip model, rest and dropping to the floor, save and snapshot.
#include "game/physics/Physics_RigidBody.h"

#include <cmath>
#include <cstddef>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "game/physics/PhysicsSnapshot.h"
#include "game/physics/Physics_Static.h"
#include "lib/math/Quat.h"
#include "renderer/material/Material.h"

// Holds a rigid body's settings and the calls by which the game moves, pushes, binds, saves and
// sends it over the network. Motion is stored as momentum in `current`, and mass and inertia turn
// it into velocity and back; `saved` is a second copy of that state to fall back to. The calls
// that place the body write its local and world pose, relink the clip model so that queries find
// it there, and wake the body. Forces gather in `current` until a simulation step uses them, while
// impulses change the momenta at once. A clip model has to be set before the body is placed, since
// linking goes through it.
CLASS_DECLARATION(axPhysics_Base, axPhysics_RigidBody)
END_CLASS

using namespace axPhysicsSnapshot;

// From position to angularMomentum lie 3 + 9 + 3 = 15 floats, and angularMomentum adds the last 3.
// Integrate hands the integrator the address of position as a plain array of 18, so a field added
// or moved between these four would corrupt the step.
static_assert(offsetof(axRigidBodyState, angularMomentum) - offsetof(axRigidBodyState, position) == 15 * sizeof(float),
	"the integration state is 18 floats in a row");

namespace {

// The stream carries no field names: the order here must be the order in RestoreBodyState, field
// for field.
void SaveBodyState(axSaveGame *savefile, const axRigidBodyState &state) {
	savefile->WriteInt(state.atRest);
	savefile->WriteFloat(state.lastTimeStep);
	savefile->WriteVec3(state.localOrigin);
	savefile->WriteMat3(state.localAxis);
	savefile->WriteVec6(state.pushVelocity);
	savefile->WriteVec3(state.externalForce);
	savefile->WriteVec3(state.externalTorque);
	savefile->WriteVec3(state.position);
	savefile->WriteMat3(state.orientation);
	savefile->WriteVec3(state.linearMomentum);
	savefile->WriteVec3(state.angularMomentum);
}

void RestoreBodyState(axRestoreGame *savefile, axRigidBodyState &state) {
	savefile->ReadInt(state.atRest);
	savefile->ReadFloat(state.lastTimeStep);
	savefile->ReadVec3(state.localOrigin);
	savefile->ReadMat3(state.localAxis);
	savefile->ReadVec6(state.pushVelocity);
	savefile->ReadVec3(state.externalForce);
	savefile->ReadVec3(state.externalTorque);
	savefile->ReadVec3(state.position);
	savefile->ReadMat3(state.orientation);
	savefile->ReadVec3(state.linearMomentum);
	savefile->ReadVec3(state.angularMomentum);
}

// Scales the true inverse down to a sixth, so a torque turns the body six times less than its
// tensor alone would give. A diagonal entry of 2 becomes 0.5 / 6, about 0.083.
axMat3 InverseOverSix(const axMat3 &m) {
	axMat3 inverse = m;
	inverse.InverseSelf();
	return inverse * (1.0f / 6.0f);
}

bool InUnitRange(float f) {
	// NaN fails both comparisons, so it is refused along with values outside the range.
	return f >= 0.0f && f <= 1.0f;
}

}

axPhysics_RigidBody::axPhysics_RigidBody()
	: linearFriction(0.6f), angularFriction(0.6f), contactFriction(0.0f), bouncyness(0.6f), clipModel(nullptr),
	  mass(1.0f), inverseMass(1.0f), dropToFloor(false), testSolid(false), noImpact(false), noContact(false),
	  hasMaster(false), isOrientated(false) {
	clipMask = CONTENTS_SOLID;
	// Clears the pose, momenta, push velocity and forces together; the fields that must not start
	// at zero are set just below, before `saved` takes its copy.
	std::memset(static_cast<void *>(&current), 0, sizeof(current));
	current.atRest = -1;
	current.lastTimeStep = 16.0f;
	current.orientation.Identity();
	saved = current;
	centerOfMass.Zero();
	inertiaTensor.Identity();
	// Also marks the memo invalid, which the initialiser list leaves unset; without this the first
	// lookup would read an undefined flag.
	SetInverseInertia(axMat3::identity);
	// The integrator gets this object as the user data that ComputeDerivatives casts back, and 18
	// as the length of the state.
	integrator = std::make_unique<axODE_Euler>(18, ComputeDerivatives, this);
}

axPhysics_RigidBody::~axPhysics_RigidBody() {
	// The body owns its clip model, and deleting null is harmless when none was ever set.
	delete clipModel;
	clipModel = nullptr;
}

// Restore reads in exactly this order, so a field added here must be added there at the same
// place. The world inertia memo is left out because it can be worked out again.
void axPhysics_RigidBody::Save(axSaveGame *savefile) const {
	SaveBodyState(savefile, current);
	SaveBodyState(savefile, saved);
	savefile->WriteFloat(linearFriction);
	savefile->WriteFloat(angularFriction);
	savefile->WriteFloat(contactFriction);
	savefile->WriteFloat(bouncyness);
	savefile->WriteClipModel(clipModel);
	savefile->WriteFloat(mass);
	savefile->WriteFloat(inverseMass);
	savefile->WriteVec3(centerOfMass);
	savefile->WriteMat3(inertiaTensor);
	savefile->WriteMat3(inverseInertiaTensor);
	savefile->WriteBool(dropToFloor);
	savefile->WriteBool(testSolid);
	savefile->WriteBool(noImpact);
	savefile->WriteBool(noContact);
	savefile->WriteBool(hasMaster);
	savefile->WriteBool(isOrientated);
}

void axPhysics_RigidBody::Restore(axRestoreGame *savefile) {
	RestoreBodyState(savefile, current);
	RestoreBodyState(savefile, saved);
	savefile->ReadFloat(linearFriction);
	savefile->ReadFloat(angularFriction);
	savefile->ReadFloat(contactFriction);
	savefile->ReadFloat(bouncyness);
	savefile->ReadClipModel(clipModel);
	savefile->ReadFloat(mass);
	savefile->ReadFloat(inverseMass);
	savefile->ReadVec3(centerOfMass);
	savefile->ReadMat3(inertiaTensor);
	axMat3 inverse;
	savefile->ReadMat3(inverse);
	// The tensor is read into a local and passed through the setter so that a world tensor
	// memoised before the load is dropped.
	SetInverseInertia(inverse);
	savefile->ReadBool(dropToFloor);
	savefile->ReadBool(testSolid);
	savefile->ReadBool(noImpact);
	savefile->ReadBool(noContact);
	savefile->ReadBool(hasMaster);
	savefile->ReadBool(isOrientated);
}

void axPhysics_RigidBody::SetFriction(float linear, float angular, float contact) {
	// All three are checked before one is stored: SetFriction(0.5, 2, 0) leaves the linear value
	// alone too.
	if (!InUnitRange(linear) || !InUnitRange(angular) || !InUnitRange(contact)) {
		return;
	}
	linearFriction = linear;
	angularFriction = angular;
	contactFriction = contact;
}

void axPhysics_RigidBody::SetBouncyness(float b) {
	if (InUnitRange(b)) {
		bouncyness = b;
	}
}

// Only raises flags. Evaluate acts on them in a later step, and not while the body is at rest or
// bound to a master, so a resting body must be activated for the drop to happen.
void axPhysics_RigidBody::DropToFloor() {
	dropToFloor = true;
	testSolid = true;
}

void axPhysics_RigidBody::Link() {
	clipModel->Link(gameLocal.clip, self, clipModel->GetId(), current.position, current.orientation);
}

void axPhysics_RigidBody::SetClipModel(axClipModel *model, int, bool freeOld, float density) {
	// The old model is freed only on request, and never when the same pointer is set again, which
	// would leave the body holding a deleted model.
	if (clipModel && clipModel != model && freeOld) {
		delete clipModel;
	}
	clipModel = model;
	clipModel->Link(gameLocal.clip, self, 0, current.position, current.orientation);
	clipModel->GetMassProperties(density, mass, centerOfMass, inertiaTensor);
	// Written as a negated test so that NaN is caught too. The fallback is a unit mass with its
	// centre at the origin, which keeps the divisions below finite.
	if (!(mass > 0.0f) || !std::isfinite(mass)) {
		gameLocal.Warning("axPhysics_RigidBody::SetClipModel: invalid mass for entity '%s' type '%s'",
			self->GetName(), self->GetClassname());
		mass = 1.0f;
		centerOfMass.Zero();
		inertiaTensor.Identity();
	}
	int minIndex;
	if (inertiaTensor[0][0] < inertiaTensor[1][1]) {
		minIndex = inertiaTensor[0][0] < inertiaTensor[2][2] ? 0 : 2;
	} else {
		minIndex = inertiaTensor[1][1] < inertiaTensor[2][2] ? 1 : 2;
	}
	// The smallest diagonal entry is the measure for the other two, so its own ratio is 1.
	const float smallest = inertiaTensor[minIndex][minIndex];
	axMat3 inertiaScale = axMat3::identity;
	bool unbalanced = false;
	for (int i = 0; i < 3; i++) {
		inertiaScale[i][i] = inertiaTensor[i][i] / smallest;
		unbalanced |= inertiaScale[i][i] > 10.0f;
	}
	// A tensor with one axis over ten times the smallest is evened out: both other diagonal
	// entries become ten times the smallest. With diagonal (1, 4, 50) the ratios are 1, 4 and 50,
	// the scales become 1, 2.5 and 0.2, and the result is (1, 10, 10), so the 4 is raised as well.
	if (unbalanced) {
		gameLocal.DWarning("axPhysics_RigidBody::SetClipModel: unbalanced inertia tensor for entity '%s' type '%s'",
			self->GetName(), self->GetClassname());
		for (int i = 0; i < 3; i++) {
			if (i != minIndex) {
				inertiaScale[i][i] = 10.0f * smallest / inertiaTensor[i][i];
			}
		}
		inertiaTensor *= inertiaScale;
	}
	// Derived after the fallback and the balancing, so that both inverses match the values finally
	// kept.
	inverseMass = 1.0f / mass;
	SetInverseInertia(InverseOverSix(inertiaTensor));
	// The old momenta belonged to the old mass; kept, they would mean another speed under the new
	// one.
	current.linearMomentum.Zero();
	current.angularMomentum.Zero();
}

void axPhysics_RigidBody::SetMass(float newMass, int) {
	if (!(newMass > 0.0f) || !std::isfinite(newMass)) {
		gameLocal.Printf("axPhysics_RigidBody::SetMass: invalid mass %s for entity '%s' type '%s'\n",
			axStr::FloatsToText(&newMass, 1, 2), self->GetName(), self->GetClassname());
		return;
	}
	// Inertia grows in proportion to mass, so the ratio needs the old mass and must be taken
	// before it is overwritten: going from 2 to 6 multiplies the tensor by 3. Momentum is left
	// alone, so a moving body changes speed; a momentum of 20 falls from speed 10 to about 3.3.
	inertiaTensor = inertiaTensor * (newMass / mass);
	SetInverseInertia(InverseOverSix(inertiaTensor));
	mass = newMass;
	inverseMass = 1.0f / newMass;
}

void axPhysics_RigidBody::SetContents(int contents, int) {
	clipModel->SetContents(contents);
}

int axPhysics_RigidBody::GetContents(int) const {
	return clipModel->GetContents();
}

const axBounds &axPhysics_RigidBody::GetBounds(int) const {
	return clipModel->GetBounds();
}

const axBounds &axPhysics_RigidBody::GetAbsBounds(int) const {
	return clipModel->GetAbsBounds();
}

int axPhysics_RigidBody::GetTime() const {
	return gameLocal.time;
}

// Every change of the inverse tensor has to go through here. The memo is matched by orientation
// alone, so a tensor written directly would leave a stale world tensor in use.
void axPhysics_RigidBody::SetInverseInertia(const axMat3 &inverse) {
	inverseInertiaTensor = inverse;
	inertiaMemo.valid = false;
}

const axMat3 &axPhysics_RigidBody::WorldInverseInertia(const axMat3 &orientation) const {
	// The orientation's bits decide the product: an equal one of other
	// bits (a zero's sign) is worked out afresh.
	const float *a = orientation.ToFloatPtr();
	const float *b = inertiaMemo.orientation.ToFloatPtr();
	bool same = inertiaMemo.valid;
	// The loop does not run while the memo is invalid, so its unset orientation is never compared.
	for (int i = 0; same && i < 9; i++) {
		same = axMath::FloatBits(a[i]) == axMath::FloatBits(b[i]);
	}
	if (!same) {
		// Vectors are multiplied from the left, so the transpose takes a world vector into body
		// space and the orientation brings it back.
		inertiaMemo.world = orientation.Transpose() * inverseInertiaTensor * orientation;
		inertiaMemo.orientation = orientation;
		inertiaMemo.valid = true;
	}
	// The reference points into the memo, and a call with another orientation overwrites it;
	// callers that keep the tensor take a copy.
	return inertiaMemo.world;
}

axImpactInfo axPhysics_RigidBody::GetImpactInfo(int, const axVec3 &point) const {
	axImpactInfo info;
	info.invMass = inverseMass;
	info.invInertiaTensor = WorldInverseInertia();
	// From here on the position is the arm from the centre of mass to the point, not a place in
	// the world; the velocity below is that of the body at this arm, its linear speed plus the
	// part its spin adds.
	info.position = point - WorldCenterOfMass();
	info.velocity = current.linearMomentum * inverseMass +
					(current.angularMomentum * info.invInertiaTensor.Transpose()).Cross(info.position);
	return info;
}

void axPhysics_RigidBody::ApplyImpulse(int, const axVec3 &point, const axVec3 &impulse) {
	if (noImpact) {
		return;
	}
	current.linearMomentum += impulse;
	// An impulse whose line passes through the centre of mass gives a zero cross product and so no
	// spin; off centre it turns the body as well.
	current.angularMomentum += (point - WorldCenterOfMass()).Cross(impulse);
	Activate();
}

void axPhysics_RigidBody::AddForce(int, const axVec3 &point, const axVec3 &force) {
	if (noImpact) {
		return;
	}
	// Added up rather than applied: the integrator reads the sums in the next step, and Evaluate
	// then clears them, so a lasting force has to be added again for each step.
	current.externalForce += force;
	current.externalTorque += (point - WorldCenterOfMass()).Cross(force);
	Activate();
}

void axPhysics_RigidBody::Activate() {
	// Both lines are needed: Evaluate returns early while atRest is zero or more, and the entity
	// must be thinking on physics for a step to come at all.
	current.atRest = -1;
	self->BecomeActive(THINK_PHYSICS);
}

void axPhysics_RigidBody::PutToRest() {
	current.atRest = gameLocal.time;
	current.linearMomentum.Zero();
	current.angularMomentum.Zero();
	self->BecomeInactive(THINK_PHYSICS);
}

void axPhysics_RigidBody::RestoreState() {
	current = saved;
	// Contacts are gathered from the clip model's linked pose, so the link has to come first.
	Link();
	EvaluateContacts();
}

void axPhysics_RigidBody::SetOrigin(const axVec3 &newOrigin, int) {
	current.localOrigin = newOrigin;
	// With a master the argument is in the master's space and is carried out to the world; without
	// one, local and world origin are the same.
	current.position = hasMaster ? axStaticPhysics::MasterPosition(self).ToWorld(newOrigin) : newOrigin;
	clipModel->Link(gameLocal.clip, self, clipModel->GetId(), current.position, clipModel->GetAxis());
	Activate();
}

void axPhysics_RigidBody::SetAxis(const axMat3 &newAxis, int) {
	current.localAxis = newAxis;
	// The master's turn counts only for an orientated binding; otherwise the given axis is already
	// the world one.
	current.orientation = hasMaster && isOrientated ? newAxis * axStaticPhysics::MasterPosition(self).axis : newAxis;
	clipModel->Link(gameLocal.clip, self, clipModel->GetId(), clipModel->GetOrigin(), current.orientation);
	Activate();
}

void axPhysics_RigidBody::Translate(const axVec3 &translation, int) {
	current.localOrigin += translation;
	current.position += translation;
	clipModel->Link(gameLocal.clip, self, clipModel->GetId(), current.position, clipModel->GetAxis());
	Activate();
}

void axPhysics_RigidBody::Rotate(const axRotation &rotation, int) {
	const axMat3 m = rotation.ToMat3();
	current.orientation *= m;
	// Turns the arm from the rotation's origin to the body, so the body swings round that point
	// instead of turning in place.
	current.position = rotation.origin + (current.position - rotation.origin) * m;
	if (hasMaster) {
		current.localAxis *= m;
		current.localOrigin = axStaticPhysics::MasterPosition(self).ToLocal(current.position);
	} else {
		current.localAxis = current.orientation;
		current.localOrigin = current.position;
	}
	Link();
	Activate();
}

void axPhysics_RigidBody::SetLinearVelocity(const axVec3 &newLinearVelocity, int) {
	// Speed is stored as momentum: 100 at mass 5 is kept as 500.
	current.linearMomentum = newLinearVelocity * mass;
	Activate();
}

void axPhysics_RigidBody::SetAngularVelocity(const axVec3 &newAngularVelocity, int) {
	current.angularMomentum = newAngularVelocity * inertiaTensor;
	Activate();
}

const axVec3 &axPhysics_RigidBody::GetLinearVelocity(int) const {
	// One static serves all bodies, so the reference holds only until the next call on whichever
	// body; copy it to compare two velocities. The angular and pushed getters work the same way.
	static axVec3 curLinearVelocity;
	curLinearVelocity = current.linearMomentum * inverseMass;
	return curLinearVelocity;
}

const axVec3 &axPhysics_RigidBody::GetAngularVelocity(int) const {
	static axVec3 curAngularVelocity;
	curAngularVelocity = current.angularMomentum * WorldInverseInertia().Transpose();
	return curAngularVelocity;
}

void axPhysics_RigidBody::ClipTranslation(axTraceResult &results, const axVec3 &translation, const axClipModel *model) const {
	TraceClipModel(results, clipModel, translation, model);
}

void axPhysics_RigidBody::ClipRotation(axTraceResult &results, const axRotation &rotation, const axClipModel *model) const {
	RotateClipModel(results, clipModel, rotation, model);
}

int axPhysics_RigidBody::ClipContents(const axClipModel *model) const {
	return ClipModelContents(clipModel, model);
}

void axPhysics_RigidBody::DisableClip() {
	clipModel->Disable();
}

void axPhysics_RigidBody::EnableClip() {
	clipModel->Enable();
}

void axPhysics_RigidBody::UnlinkClip() {
	clipModel->Unlink();
}

void axPhysics_RigidBody::LinkClip() {
	Link();
}

void axPhysics_RigidBody::SetMaster(axEntity *master, bool orientated) {
	if (master) {
		// A second master is ignored while bound; the body must be released with a null master
		// first.
		if (hasMaster) {
			return;
		}
		const axMasterTransform m = axStaticPhysics::MasterPosition(self);
		current.localOrigin = m.ToLocal(current.position);
		// The inverse of what Evaluate does each step: local axis times master axis must give back
		// the present orientation, so that binding does not make the body jump.
		current.localAxis = orientated ? current.orientation * m.axis.Transpose() : current.orientation;
		isOrientated = orientated;
		hasMaster = true;
		// A bound body is placed by its master, so contacts from its free motion no longer apply.
		ClearContacts();
	} else if (hasMaster) {
		// Position and momenta stay as the last bound step left them, so the body flies on with
		// the motion its master gave it.
		hasMaster = false;
		Activate();
	}
}

// Measures the push as the way from `saved` to `current`, so SaveState must have been called
// before the pusher moved the body.
void axPhysics_RigidBody::SetPushed(int deltaTime) {
	// A push of no time gives no speed.
	if (deltaTime <= 0) {
		return;
	}
	const float t = deltaTime * 0.001f;
	// Milliseconds became seconds above: 8 units in 16 ms is 8 / 0.016 = 500 units a second.
	const axVec3 linear = (current.position - saved.position) / t;
	const axRotation rotation = (saved.orientation.Transpose() * current.orientation).ToRotation();
	const axVec3 angular = rotation.vec * -(rotation.angle * axMath::DEG2RAD / t);
	for (int i = 0; i < 3; i++) {
		// Added, not set, so several pushes within one step sum up; a free step clears them at its
		// end.
		current.pushVelocity[i] += linear[i];
		current.pushVelocity[3 + i] += angular[i];
	}
}

const axVec3 &axPhysics_RigidBody::GetPushedLinearVelocity(int) const {
	static axVec3 pushed;
	pushed.Set(current.pushVelocity[0], current.pushVelocity[1], current.pushVelocity[2]);
	return pushed;
}

const axVec3 &axPhysics_RigidBody::GetPushedAngularVelocity(int) const {
	static axVec3 pushed;
	pushed.Set(current.pushVelocity[3], current.pushVelocity[4], current.pushVelocity[5]);
	return pushed;
}

// Order and packing sizes must match ReadFromSnapshot exactly, since the bits carry no names.
// Mass, friction and the flags are not sent.
void axPhysics_RigidBody::WriteToSnapshot(axBitMsgDelta &msg) const {
	const axCQuat quat = current.orientation.ToCQuat();
	const axCQuat localQuat = current.localAxis.ToCQuat();
	msg.WriteBits(current.atRest, 32);
	for (int i = 0; i < 3; i++) {
		WriteFloat(msg, current.position[i]);
	}
	for (int i = 0; i < 3; i++) {
		// Three components are enough, because the fourth follows from the quaternion's unit
		// length.
		WriteFloat(msg, quat[i]);
	}
	for (int i = 0; i < 3; i++) {
		WritePacked(msg, current.linearMomentum[i], 8, 7);
	}
	for (int i = 0; i < 3; i++) {
		WritePacked(msg, current.angularMomentum[i], 8, 7);
	}
	for (int i = 0; i < 3; i++) {
		// Sent as a difference from the position already written, so the reader must have decoded
		// that first; the local quaternion leans on the world one in the same way.
		WriteFloatDelta(msg, current.position[i], current.localOrigin[i]);
	}
	for (int i = 0; i < 3; i++) {
		WriteFloatDelta(msg, quat[i], localQuat[i]);
	}
	for (int i = 0; i < 3; i++) {
		WritePackedDelta(msg, current.pushVelocity[i], 5, 10);
	}
	for (int i = 0; i < 3; i++) {
		WritePackedDelta(msg, current.externalForce[i], 8, 7);
	}
	for (int i = 0; i < 3; i++) {
		WritePackedDelta(msg, current.externalTorque[i], 8, 7);
	}
}

void axPhysics_RigidBody::ReadFromSnapshot(const axBitMsgDelta &msg) {
	axCQuat quat, localQuat;
	// The full 32 bits keep the sign, so the -1 of a moving body arrives as -1.
	current.atRest = msg.ReadBits(32);
	for (int i = 0; i < 3; i++) {
		current.position[i] = ReadFloat(msg);
	}
	for (int i = 0; i < 3; i++) {
		quat[i] = ReadFloat(msg);
	}
	for (int i = 0; i < 3; i++) {
		current.linearMomentum[i] = ReadPacked(msg, 8, 7);
	}
	for (int i = 0; i < 3; i++) {
		current.angularMomentum[i] = ReadPacked(msg, 8, 7);
	}
	for (int i = 0; i < 3; i++) {
		current.localOrigin[i] = ReadFloatDelta(msg, current.position[i]);
	}
	for (int i = 0; i < 3; i++) {
		localQuat[i] = ReadFloatDelta(msg, quat[i]);
	}
	for (int i = 0; i < 3; i++) {
		current.pushVelocity[i] = ReadPackedDelta(msg, 5, 10);
	}
	for (int i = 0; i < 3; i++) {
		current.externalForce[i] = ReadPackedDelta(msg, 8, 7);
	}
	for (int i = 0; i < 3; i++) {
		current.externalTorque[i] = ReadPackedDelta(msg, 8, 7);
	}
	// Converted after the local quaternion's deltas are read, since those need the raw components.
	current.orientation = quat.ToMat3();
	current.localAxis = localQuat.ToMat3();
	// A snapshot may arrive before a clip model is set; the state is taken all the same and only
	// the link is left out.
	if (clipModel) {
		Link();
	}
}
