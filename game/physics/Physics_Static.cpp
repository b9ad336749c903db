// axPhysics_Static: one clip model placed or bound to a master, the
// neutral motion answers, and its save and snapshot state.
#include "game/physics/Physics_Static.h"

#include <cstring>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "game/physics/Force.h"
#include "game/physics/PhysicsSnapshot.h"
#include "lib/math/Quat.h"
#include "renderer/material/Material.h"

// Keeps one optional clip model at a fixed place and answers the rest of the physics interface
// with neutral values. The placement is held twice, in world terms and relative to a master. The
// setters write both and end in Relink, so the collision world sees the new place at once.
// SetMaster derives the local pair from the world pair when binding, and from then on Evaluate
// runs the other way and rebuilds the world pair from the master's present position. The
// axStaticPhysics helpers carry a placement through save games and snapshots for the multi-slot
// kind as well.
CLASS_DECLARATION(axPhysics, axPhysics_Static)
END_CLASS

namespace axStaticPhysics {

// The result is filled with zero and identity first, so without an owner ToWorld and ToLocal hand
// a point back unchanged.
axMasterTransform MasterPosition(const axEntity *self) {
	axMasterTransform master = {axVec3::origin, axMat3::identity};
	if (self) {
		self->GetMasterPosition(master.origin, master.axis);
	}
	return master;
}

using namespace axPhysicsSnapshot;

// Sends 12 numbers for the 24 floats of a state: two origins, and two rotations as three
// quaternion components apiece. Three components can hold a rotation but no scale or shear, so
// both axes must be pure rotations. ReadState has to read the same fields in the same order.
void WriteState(axBitMsgDelta &msg, const axStaticState &state) {
	const axCQuat quat = state.axis.ToCQuat();
	const axCQuat localQuat = state.localAxis.ToCQuat();
	for (int i = 0; i < 3; i++) {
		WriteFloat(msg, state.origin[i]);
	}
	for (int i = 0; i < 3; i++) {
		WriteFloat(msg, quat[i]);
	}
	for (int i = 0; i < 3; i++) {
		WriteFloatDelta(msg, state.origin[i], state.localOrigin[i]);
	}
	for (int i = 0; i < 3; i++) {
		WriteFloatDelta(msg, quat[i], localQuat[i]);
	}
}

void ReadState(const axBitMsgDelta &msg, axStaticState &state) {
	axCQuat quat, localQuat;
	for (int i = 0; i < 3; i++) {
		state.origin[i] = ReadFloat(msg);
	}
	for (int i = 0; i < 3; i++) {
		quat[i] = ReadFloat(msg);
	}
	// The local values are coded against the world ones, so origin and quat must already be
	// decoded here.
	for (int i = 0; i < 3; i++) {
		state.localOrigin[i] = ReadFloatDelta(msg, state.origin[i]);
	}
	for (int i = 0; i < 3; i++) {
		localQuat[i] = ReadFloatDelta(msg, quat[i]);
	}
	state.axis = quat.ToMat3();
	state.localAxis = localQuat.ToMat3();
}

void SaveState(axSaveGame *savefile, const axStaticState &state) {
	savefile->WriteVec3(state.origin);
	savefile->WriteMat3(state.axis);
	savefile->WriteVec3(state.localOrigin);
	savefile->WriteMat3(state.localAxis);
}

void RestoreState(axRestoreGame *savefile, axStaticState &state) {
	savefile->ReadVec3(state.origin);
	savefile->ReadMat3(state.axis);
	savefile->ReadVec3(state.localOrigin);
	savefile->ReadMat3(state.localAxis);
}

// A null reference passes, so a body saved without an owner comes back without one.
axEntity *RestoredSelf(axRestoreGame *savefile, const char *what) {
	axClass *obj;
	savefile->ReadObject(obj);
	if (obj && !obj->IsType(axEntity::Type)) {
		savefile->Error("%s: '%s' is not an entity", what, obj->GetClassname());
	}
	return static_cast<axEntity *>(obj);
}

}

axPhysics_Static::axPhysics_Static() : self(nullptr), clipModel(nullptr), hasMaster(false), isOrientated(false) {
	current.origin.Zero();
	current.axis.Identity();
	current.localOrigin.Zero();
	current.localAxis.Identity();
}

axPhysics_Static::~axPhysics_Static() {
	// The entity may already use another physics object, and that one must not be cleared.
	if (self && self->GetPhysics() == this) {
		self->SetPhysics(nullptr);
	}
	axForce::DeletePhysics(this);
	delete clipModel;
}

void axPhysics_Static::Save(axSaveGame *savefile) const {
	savefile->WriteObject(self);
	axStaticPhysics::SaveState(savefile, current);
	savefile->WriteClipModel(clipModel);
	savefile->WriteBool(hasMaster);
	savefile->WriteBool(isOrientated);
}

// Reads in exactly the order Save writes. The old model is deleted and its pointer nulled before
// the read, so clipModel never points at freed memory.
void axPhysics_Static::Restore(axRestoreGame *savefile) {
	self = axStaticPhysics::RestoredSelf(savefile, "axPhysics_Static::Restore");
	axStaticPhysics::RestoreState(savefile, current);
	delete clipModel;
	clipModel = nullptr;
	savefile->ReadClipModel(clipModel);
	savefile->ReadBool(hasMaster);
	savefile->ReadBool(isOrientated);
}

// Whatever changes current has to be followed by this call, or traces would still meet the model
// at its old place.
void axPhysics_Static::Relink() {
	if (clipModel) {
		clipModel->Link(gameLocal.clip, self, 0, current.origin, current.axis);
	}
}

void axPhysics_Static::SetSelf(axEntity *e) {
	self = e;
}

// Takes ownership of the model, which the destructor deletes. With freeOld false the previous
// model is left to the caller. Setting the model already held deletes nothing, and null empties
// the body.
void axPhysics_Static::SetClipModel(axClipModel *model, int, bool freeOld, float) {
	if (clipModel && clipModel != model && freeOld) {
		delete clipModel;
	}
	clipModel = model;
	Relink();
}

// The fallback belongs to the clip world, not to this body, so ask GetNumClipModels whether the
// body has a model of its own.
axClipModel *axPhysics_Static::GetClipModel(int) const {
	return clipModel ? clipModel : gameLocal.clip.DefaultClipModel();
}

int axPhysics_Static::GetNumClipModels() const {
	return clipModel != nullptr;
}

void axPhysics_Static::SetMass(float, int) {}

float axPhysics_Static::GetMass(int) const {
	return 0.0f;
}

void axPhysics_Static::SetContents(int contents, int) {
	if (clipModel) {
		clipModel->SetContents(contents);
	}
}

int axPhysics_Static::GetContents(int) const {
	return clipModel ? clipModel->GetContents() : 0;
}

void axPhysics_Static::SetClipMask(int, int) {}

int axPhysics_Static::GetClipMask(int) const {
	return 0;
}

const axBounds &axPhysics_Static::GetBounds(int) const {
	return clipModel ? clipModel->GetBounds() : axBounds::zero;
}

const axBounds &axPhysics_Static::GetAbsBounds(int) const {
	static axBounds absBounds;
	if (clipModel) {
		return clipModel->GetAbsBounds();
	}
	// Without a model the box shrinks to the single point of the origin. The static is shared by
	// all bodies, so copy the result before asking another one.
	absBounds[0] = absBounds[1] = current.origin;
	return absBounds;
}

// Moves a bound body after its master and reports whether the placement changed. With the master
// at (100, 0, 0) and the first row of its axis (0, 1, 0), a local origin of (10, 0, 0) lands at
// (100, 10, 0). Without isOrientated the body still swings round the master like this, but keeps
// its own axis.
bool axPhysics_Static::Evaluate(int, int) {
	if (!hasMaster) {
		return false;
	}
	const axVec3 oldOrigin = current.origin;
	const axMat3 oldAxis = current.axis;
	const axMasterTransform master = axStaticPhysics::MasterPosition(self);
	current.origin = master.ToWorld(current.localOrigin);
	current.axis = isOrientated ? current.localAxis * master.axis : current.localAxis;
	Relink();
	return current.origin != oldOrigin || current.axis != oldAxis;
}

void axPhysics_Static::UpdateTime(int) {}

int axPhysics_Static::GetTime() const {
	return 0;
}

axImpactInfo axPhysics_Static::GetImpactInfo(int, const axVec3 &) const {
	axImpactInfo info;
	std::memset(static_cast<void *>(&info), 0, sizeof(info));
	return info;
}

void axPhysics_Static::ApplyImpulse(int, const axVec3 &, const axVec3 &) {}

void axPhysics_Static::AddForce(int, const axVec3 &, const axVec3 &) {}

void axPhysics_Static::Activate() {}

void axPhysics_Static::PutToRest() {}

// Holds even for a bound body that Evaluate is moving.
bool axPhysics_Static::IsAtRest() const {
	return true;
}

int axPhysics_Static::GetRestStartTime() const {
	return 0;
}

bool axPhysics_Static::IsPushable() const {
	return false;
}

// These two keep nothing. The save game helpers share their names, which is why Save and Restore
// call those with the axStaticPhysics qualifier.
void axPhysics_Static::SaveState() {}

void axPhysics_Static::RestoreState() {}

// The argument is relative to the master while bound and a world position otherwise. With a master
// at (100, 0, 0) and no turn, (5, 0, 0) puts the body at (105, 0, 0).
void axPhysics_Static::SetOrigin(const axVec3 &newOrigin, int) {
	current.localOrigin = newOrigin;
	current.origin = hasMaster ? axStaticPhysics::MasterPosition(self).ToWorld(newOrigin) : newOrigin;
	Relink();
}

void axPhysics_Static::SetAxis(const axMat3 &newAxis, int) {
	current.localAxis = newAxis;
	current.axis = hasMaster && isOrientated ? newAxis * axStaticPhysics::MasterPosition(self).axis : newAxis;
	Relink();
}

void axPhysics_Static::Translate(const axVec3 &translation, int) {
	current.localOrigin += translation;
	current.origin += translation;
	Relink();
}

// Turns the body about the rotation's own origin, not its own. A half turn about a vertical line
// through (10, 0, 0) takes a body from (12, 0, 0) to (8, 0, 0). The world origin must be updated
// first because localOrigin is derived from it.
void axPhysics_Static::Rotate(const axRotation &rotation, int) {
	const axMat3 &r = rotation.ToMat3();
	current.origin = (current.origin - rotation.origin) * r + rotation.origin;
	current.axis *= r;
	if (hasMaster) {
		current.localAxis *= r;
		current.localOrigin = axStaticPhysics::MasterPosition(self).ToLocal(current.origin);
	} else {
		current.localAxis = current.axis;
		current.localOrigin = current.origin;
	}
	Relink();
}

const axVec3 &axPhysics_Static::GetOrigin(int) const {
	return current.origin;
}

const axMat3 &axPhysics_Static::GetAxis(int) const {
	return current.axis;
}

void axPhysics_Static::SetLinearVelocity(const axVec3 &, int) {}

void axPhysics_Static::SetAngularVelocity(const axVec3 &, int) {}

const axVec3 &axPhysics_Static::GetLinearVelocity(int) const {
	return axVec3::origin;
}

const axVec3 &axPhysics_Static::GetAngularVelocity(int) const {
	return axVec3::origin;
}

void axPhysics_Static::SetGravity(const axVec3 &) {}

const axVec3 &axPhysics_Static::GetGravity() const {
	// The reference returned needs static storage, so g_gravity is read once, at the first call.
	static const axVec3 gravity(0.0f, 0.0f, -g_gravity.GetFloat());
	return gravity;
}

const axVec3 &axPhysics_Static::GetGravityNormal() const {
	static const axVec3 gravityNormal(0.0f, 0.0f, -1.0f);
	return gravityNormal;
}

// Only fills results; the body stays where it is. The mask is fixed at CONTENTS_SOLID since a
// static body stores no clip mask.
void axPhysics_Static::ClipTranslation(
	axTraceResult &results, const axVec3 &translation, const axClipModel *model) const {
	if (model) {
		gameLocal.clip.TranslationModel(results, current.origin, current.origin + translation, clipModel,
			current.axis, CONTENTS_SOLID, model->Handle(), model->GetOrigin(), model->GetAxis());
	} else {
		gameLocal.clip.Translation(
			results, current.origin, current.origin + translation, clipModel, current.axis, CONTENTS_SOLID, self);
	}
}

void axPhysics_Static::ClipRotation(axTraceResult &results, const axRotation &rotation, const axClipModel *model) const {
	if (model) {
		gameLocal.clip.RotationModel(results, current.origin, rotation, clipModel, current.axis, CONTENTS_SOLID,
			model->Handle(), model->GetOrigin(), model->GetAxis());
	} else {
		gameLocal.clip.Rotation(results, current.origin, rotation, clipModel, current.axis, CONTENTS_SOLID, self);
	}
}

int axPhysics_Static::ClipContents(const axClipModel *model) const {
	if (!clipModel) {
		return 0;
	}
	// The mask of -1 has all bits set, so no kind of contents is filtered out. The test uses the
	// place where the model was last linked, not current.
	if (model) {
		return gameLocal.clip.ContentsModel(clipModel->GetOrigin(), clipModel, clipModel->GetAxis(), -1,
			model->Handle(), model->GetOrigin(), model->GetAxis());
	}
	return gameLocal.clip.Contents(clipModel->GetOrigin(), clipModel, clipModel->GetAxis(), -1, nullptr);
}

void axPhysics_Static::DisableClip() {
	if (clipModel) {
		clipModel->Disable();
	}
}

void axPhysics_Static::EnableClip() {
	if (clipModel) {
		clipModel->Enable();
	}
}

// Lasts only until the next Relink: moving the body, or evaluating it while bound, links the model
// again.
void axPhysics_Static::UnlinkClip() {
	if (clipModel) {
		clipModel->Unlink();
	}
}

void axPhysics_Static::LinkClip() {
	Relink();
}

bool axPhysics_Static::EvaluateContacts() {
	return false;
}

int axPhysics_Static::GetNumContacts() const {
	return 0;
}

const axContactInfo &axPhysics_Static::GetContact(int) const {
	static axContactInfo info;
	std::memset(static_cast<void *>(&info), 0, sizeof(info));
	return info;
}

void axPhysics_Static::ClearContacts() {}

void axPhysics_Static::AddContactEntity(axEntity *) {}

void axPhysics_Static::RemoveContactEntity(axEntity *) {}

bool axPhysics_Static::HasGroundContacts() const {
	return false;
}

bool axPhysics_Static::IsGroundEntity(int) const {
	return false;
}

bool axPhysics_Static::IsGroundClipModel(int, int) const {
	return false;
}

// The master argument only tells binding from unbinding; the transform comes through self, so the
// owner must already know its master. A second master is ignored until the first is released with
// null, which leaves the world placement as it was.
void axPhysics_Static::SetMaster(axEntity *master, bool orientated) {
	if (!master) {
		hasMaster = false;
		return;
	}
	if (hasMaster) {
		return;
	}
	const axMasterTransform m = axStaticPhysics::MasterPosition(self);
	current.localOrigin = m.ToLocal(current.origin);
	// Evaluate computes axis = localAxis * master.axis, so the transpose, the inverse of a
	// rotation, undoes the master's part.
	current.localAxis = orientated ? current.axis * m.axis.Transpose() : current.axis;
	hasMaster = true;
	isOrientated = orientated;
}

void axPhysics_Static::SetPushed(int) {}

const axVec3 &axPhysics_Static::GetPushedLinearVelocity(int) const {
	return axVec3::origin;
}

const axVec3 &axPhysics_Static::GetPushedAngularVelocity(int) const {
	return axVec3::origin;
}

const axTraceResult *axPhysics_Static::GetBlockingInfo() const {
	return nullptr;
}

axEntity *axPhysics_Static::GetBlockingEntity() const {
	return nullptr;
}

int axPhysics_Static::GetLinearEndTime() const {
	return 0;
}

int axPhysics_Static::GetAngularEndTime() const {
	return 0;
}

// Only the placement travels; the model and the binding flags are not in the message.
void axPhysics_Static::WriteToSnapshot(axBitMsgDelta &msg) const {
	axStaticPhysics::WriteState(msg, current);
}

void axPhysics_Static::ReadFromSnapshot(const axBitMsgDelta &msg) {
	axStaticPhysics::ReadState(msg, current);
}
