// axPhysics_Actor: its upright clip model and linking, mass, contents,
// bounds, the bind master and the ground entity.
#include "game/physics/Physics_Actor.h"

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "game/physics/Physics_Static.h"

// Keeps a character's physics around one clip model that also holds its place: origin, axis,
// bounds and contents are answered from it, and LinkAt is the path by which a new place or axis
// reaches the collision world. A change of gravity goes to the base class first, then into a new
// upright axis, then into a relink. While bound, origins are converted between the world and the
// master's frame. SetClipModel and SetClipModelAxis accept that there is no model; the accessors
// and link methods need one.
CLASS_DECLARATION(axPhysics_Base, axPhysics_Actor)
END_CLASS

axPhysics_Actor::axPhysics_Actor()
	: clipModel(nullptr), mass(100.0f), invMass(1.0f / 100.0f), masterEntity(nullptr), masterYaw(0.0f),
	  masterDeltaYaw(0.0f), groundEntityPtr(0) {
	clipModelAxis = AxisForGravity();
}

axPhysics_Actor::~axPhysics_Actor() {
	delete clipModel;
	clipModel = nullptr;
}

void axPhysics_Actor::Save(axSaveGame *savefile) const {
	savefile->WriteClipModel(clipModel);
	savefile->WriteMat3(clipModelAxis);
	savefile->WriteFloat(mass);
	savefile->WriteFloat(invMass);
	savefile->WriteObject(masterEntity);
	savefile->WriteFloat(masterYaw);
	savefile->WriteFloat(masterDeltaYaw);
	savefile->WriteInt(groundEntityPtr);
}

void axPhysics_Actor::Restore(axRestoreGame *savefile) {
	savefile->ReadClipModel(clipModel);
	savefile->ReadMat3(clipModelAxis);
	savefile->ReadFloat(mass);
	savefile->ReadFloat(invMass);
	axClass *obj;
	savefile->ReadObject(obj);
	// Checked before the cast below, which would take any object for an entity; a null object
	// passes and means no master.
	if (obj && !obj->IsType(axEntity::Type)) {
		savefile->Error("axPhysics_Actor::Restore: '%s' is not an entity", obj->GetClassname());
	}
	masterEntity = static_cast<axEntity *>(obj);
	savefile->ReadFloat(masterYaw);
	savefile->ReadFloat(masterDeltaYaw);
	savefile->ReadInt(groundEntityPtr);
}

void axPhysics_Actor::LinkAt(const axVec3 &origin, const axMat3 &axis) {
	clipModel->Link(gameLocal.clip, self, 0, origin, axis);
}

void axPhysics_Actor::SetClipModel(axClipModel *model, int, bool freeOld, float) {
	// Passing the current model again must not delete it, since it is linked again below. With
	// freeOld false the old model is left to the caller.
	if (clipModel && clipModel != model && freeOld) {
		delete clipModel;
	}
	clipModel = model;
	if (clipModel) {
		LinkAt(clipModel->GetOrigin(), clipModelAxis);
	}
}

void axPhysics_Actor::SetMass(float newMass, int) {
	// The two are kept as reciprocals, 100 giving 0.01, so the new mass must not be zero.
	mass = newMass;
	invMass = 1.0f / newMass;
}

void axPhysics_Actor::SetContents(int contents, int) {
	clipModel->SetContents(contents);
}

int axPhysics_Actor::GetContents(int) const {
	return clipModel->GetContents();
}

const axBounds &axPhysics_Actor::GetBounds(int) const {
	return clipModel->GetBounds();
}

const axBounds &axPhysics_Actor::GetAbsBounds(int) const {
	return clipModel->GetAbsBounds();
}

const axVec3 &axPhysics_Actor::GetOrigin(int) const {
	return clipModel->GetOrigin();
}

const axMat3 &axPhysics_Actor::GetAxis(int) const {
	return clipModel->GetAxis();
}

// Builds an axis whose third row points against gravity. Gravity straight down or absent gives the
// identity; for a normal of (1, 0, 0) the rows come out as (0, -1, 0), (0, 0, 1) and (-1, 0, 0).
axMat3 axPhysics_Actor::AxisForGravity() const {
	const axVec3 &g = gravityNormal;
	if (g.z == -1.0f || g == axVec3::origin) {
		return axMat3::identity;
	}
	axMat3 axis;
	axis[2] = -g;
	const float d = g.x * g.x + g.y * g.y;
	// Gravity straight up has no horizontal part to divide by, so a fixed first row is used.
	if (d == 0.0f) {
		axis[0].Set(1.0f, 0.0f, 0.0f);
	} else {
		axis[0] = axVec3(g.y, -g.x, 0.0f) * (1.0f / axMath::Sqrt(d));
	}
	axis[1] = axis[2].Cross(axis[0]);
	return axis;
}

void axPhysics_Actor::SetClipModelAxis() {
	clipModelAxis = AxisForGravity();
	if (clipModel) {
		LinkAt(clipModel->GetOrigin(), clipModelAxis);
	}
}

void axPhysics_Actor::SetGravity(const axVec3 &newGravity) {
	if (newGravity == gravityVector) {
		return;
	}
	// The base must store the new normal before SetClipModelAxis derives the axis from it.
	axPhysics_Base::SetGravity(newGravity);
	SetClipModelAxis();
}

void axPhysics_Actor::ClipTranslation(axTraceResult &results, const axVec3 &translation, const axClipModel *model) const {
	TraceClipModel(results, clipModel, translation, model);
}

void axPhysics_Actor::ClipRotation(axTraceResult &results, const axRotation &rotation, const axClipModel *model) const {
	RotateClipModel(results, clipModel, rotation, model);
}

int axPhysics_Actor::ClipContents(const axClipModel *model) const {
	return ClipModelContents(clipModel, model);
}

void axPhysics_Actor::DisableClip() {
	clipModel->Disable();
}

void axPhysics_Actor::EnableClip() {
	clipModel->Enable();
}

void axPhysics_Actor::UnlinkClip() {
	clipModel->Unlink();
}

void axPhysics_Actor::LinkClip() {
	LinkAt(clipModel->GetOrigin(), clipModel->GetAxis());
}

bool axPhysics_Actor::EvaluateContacts() {
	// Old contacts go first, while the list still names the entities to unregister from;
	// registering comes after gathering, as it walks the new list.
	ClearContacts();
	GatherGroundContacts(clipModel);
	RegisterWithContactEntities();
	return contacts.Num() != 0;
}

axEntity *axPhysics_Actor::GetGroundEntity() const {
	return gameLocal.EntityFromHandle(groundEntityPtr);
}

axVec3 axPhysics_Actor::MasterToWorld(const axVec3 &localOrigin) const {
	return masterEntity ? axStaticPhysics::MasterPosition(self).ToWorld(localOrigin) : localOrigin;
}

void axPhysics_Actor::BindToMaster(axEntity *master, const axVec3 &origin, axVec3 &localOrigin) {
	// The first master is kept: a second call while bound changes neither it nor localOrigin, but
	// still drops the contacts.
	if (!masterEntity) {
		masterEntity = master;
		const axMasterTransform m = axStaticPhysics::MasterPosition(self);
		localOrigin = m.ToLocal(origin);
		masterYaw = m.axis[0].ToYaw();
	}
	ClearContacts();
}

void axPhysics_Actor::FollowMaster(axVec3 &origin, const axVec3 &localOrigin) {
	const axMasterTransform m = axStaticPhysics::MasterPosition(self);
	origin = m.ToWorld(localOrigin);
	LinkAt(origin, clipModel->GetAxis());
	const float yaw = m.axis[0].ToYaw();
	// The master's turn since the last call, or since binding: a yaw going from 30 to 45 gives 15.
	// masterYaw must be updated after the subtraction.
	masterDeltaYaw = yaw - masterYaw;
	masterYaw = yaw;
}

void axPhysics_Actor::RotateOrigin(const axRotation &rotation, axVec3 &origin, axVec3 &localOrigin) {
	origin = (origin - rotation.origin) * rotation.ToMat3() + rotation.origin;
	localOrigin = masterEntity ? axStaticPhysics::MasterPosition(self).ToLocal(origin) : origin;
	LinkAt(origin, clipModel->GetAxis() * rotation.ToMat3());
}

int axPhysics_Actor::GetTime() const {
	return gameLocal.time;
}

axImpactInfo axPhysics_Actor::GetImpactInfo(int, const axVec3 &) const {
	axImpactInfo info;
	info.invMass = invMass;
	info.invInertiaTensor.Zero();
	info.position.Zero();
	info.velocity = GetLinearVelocity();
	return info;
}
