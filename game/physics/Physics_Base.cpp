// axPhysics_Base: contacts and the entities resting on an object, ground
// tests, gravity, the owner and the neutral answers of the interface.
#include "game/physics/Physics_Base.h"

#include <cmath>
#include <cstring>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "game/physics/Force.h"
#include "renderer/RenderWorld.h"

// Gives physics objects a common base: neutral answers for an object without shape or motion, and
// working code for gravity, contacts, clip tests and debug drawing. Touching is tracked from both
// sides: contacts lists what this object touches, contactEntities holds handles of the entities
// registered as touching it. A derived EvaluateContacts can call ClearContacts,
// GatherGroundContacts and RegisterWithContactEntities, in that order, to keep both sides in step.
// WakeContactEntities later uses the handles to activate those entities. The clip helpers test a
// model against one given model or, without one, against the world.
CLASS_DECLARATION(axPhysics, axPhysics_Base)
END_CLASS

axPhysics_Base::axPhysics_Base() : self(nullptr), clipMask(0), contacts(16), contactEntities(16) {
	// Within a base constructor the call reaches this class's version, even for a derived object,
	// so a derived class must work out for itself what it takes from gravity.
	SetGravity(gameLocal.GetGravity());
}

axPhysics_Base::~axPhysics_Base() {
	// The first two tests must come before GetPhysics is called, since the owner may be null or
	// already deleted. An owner that uses another physics object by now keeps it.
	if (self && !axRestoreGame::DeletedAlready(self) && self->GetPhysics() == this) {
		self->SetPhysics(nullptr);
	}
	axForce::DeletePhysics(this);
	ClearContacts();
	contacts.Clear();
	contactEntities.Clear();
}

void axPhysics_Base::Save(axSaveGame *savefile) const {
	savefile->WriteObject(self);
	savefile->WriteInt(clipMask);
	savefile->WriteVec3(gravityVector);
	savefile->WriteVec3(gravityNormal);
	savefile->WriteInt(contacts.Num());
	for (int i = 0; i < contacts.Num(); i++) {
		savefile->WriteContactInfo(contacts[i]);
	}
	savefile->WriteInt(contactEntities.Num());
	for (int i = 0; i < contactEntities.Num(); i++) {
		savefile->WriteInt(contactEntities[i]);
	}
}

void axPhysics_Base::Restore(axRestoreGame *savefile) {
	axClass *obj;
	savefile->ReadObject(obj);
	if (obj && !obj->IsType(axEntity::Type)) {
		savefile->Error("axPhysics_Base::Restore: '%s' is not an entity", obj->GetClassname());
	}
	self = static_cast<axEntity *>(obj);
	savefile->ReadInt(clipMask);
	savefile->ReadVec3(gravityVector);
	savefile->ReadVec3(gravityNormal);
	int num;
	savefile->ReadInt(num);
	// A contact record is at least its ten fields.
	savefile->CheckCount(num, 40, "axPhysics_Base::Restore");
	// Appended once read whole: a refused record leaves no contact to clear.
	contacts.Clear();
	contacts.Resize(num);
	for (int i = 0; i < num; i++) {
		axContactInfo contact;
		savefile->ReadContactInfo(contact);
		contacts.Append(contact);
	}
	savefile->ReadInt(num);
	savefile->CheckCount(num, 4, "axPhysics_Base::Restore");
	contactEntities.SetNum(num);
	for (int i = 0; i < num; i++) {
		savefile->ReadInt(contactEntities[i]);
	}
}

void axPhysics_Base::SetSelf(axEntity *e) {
	self = e;
}

// An object of this class has no clip model, so the calls that set one, its mass or its contents
// are ignored and the matching getters answer null or zero.
void axPhysics_Base::SetClipModel(axClipModel *, int, bool, float) {}

axClipModel *axPhysics_Base::GetClipModel(int) const {
	return nullptr;
}

int axPhysics_Base::GetNumClipModels() const {
	return 0;
}

void axPhysics_Base::SetMass(float, int) {}

float axPhysics_Base::GetMass(int) const {
	return 0.0f;
}

void axPhysics_Base::SetContents(int, int) {}

int axPhysics_Base::GetContents(int) const {
	return 0;
}

void axPhysics_Base::SetClipMask(int mask, int) {
	clipMask = mask;
}

int axPhysics_Base::GetClipMask(int) const {
	return clipMask;
}

const axBounds &axPhysics_Base::GetBounds(int) const {
	return axBounds::zero;
}

const axBounds &axPhysics_Base::GetAbsBounds(int) const {
	return axBounds::zero;
}

bool axPhysics_Base::Evaluate(int, int) {
	return false;
}

void axPhysics_Base::UpdateTime(int) {}

int axPhysics_Base::GetTime() const {
	return 0;
}

axImpactInfo axPhysics_Base::GetImpactInfo(int, const axVec3 &) const {
	axImpactInfo info;
	// The inverse mass is zero along with the rest, as for an object that no impulse moves.
	std::memset(static_cast<void *>(&info), 0, sizeof(info));
	return info;
}

void axPhysics_Base::ApplyImpulse(int, const axVec3 &, const axVec3 &) {}

void axPhysics_Base::AddForce(int, const axVec3 &, const axVec3 &) {}

void axPhysics_Base::Activate() {}

void axPhysics_Base::PutToRest() {}

bool axPhysics_Base::IsAtRest() const {
	return true;
}

int axPhysics_Base::GetRestStartTime() const {
	return 0;
}

bool axPhysics_Base::IsPushable() const {
	return true;
}

void axPhysics_Base::SaveState() {}

void axPhysics_Base::RestoreState() {}

void axPhysics_Base::SetOrigin(const axVec3 &, int) {}

void axPhysics_Base::SetAxis(const axMat3 &, int) {}

void axPhysics_Base::Translate(const axVec3 &, int) {}

void axPhysics_Base::Rotate(const axRotation &, int) {}

const axVec3 &axPhysics_Base::GetOrigin(int) const {
	return axVec3::origin;
}

const axMat3 &axPhysics_Base::GetAxis(int) const {
	return axMat3::identity;
}

void axPhysics_Base::SetLinearVelocity(const axVec3 &, int) {}

void axPhysics_Base::SetAngularVelocity(const axVec3 &, int) {}

const axVec3 &axPhysics_Base::GetLinearVelocity(int) const {
	return axVec3::origin;
}

const axVec3 &axPhysics_Base::GetAngularVelocity(int) const {
	return axVec3::origin;
}

void axPhysics_Base::SetGravity(const axVec3 &newGravity) {
	gravityVector = newGravity;
	gravityNormal = newGravity;
	gravityNormal.Normalize();
}

const axVec3 &axPhysics_Base::GetGravity() const {
	return gravityVector;
}

const axVec3 &axPhysics_Base::GetGravityNormal() const {
	return gravityNormal;
}

void axPhysics_Base::ClipTranslation(axTraceResult &results, const axVec3 &, const axClipModel *) const {
	std::memset(static_cast<void *>(&results), 0, sizeof(results));
}

void axPhysics_Base::ClipRotation(axTraceResult &results, const axRotation &, const axClipModel *) const {
	std::memset(static_cast<void *>(&results), 0, sizeof(results));
}

int axPhysics_Base::ClipContents(const axClipModel *) const {
	return 0;
}

void axPhysics_Base::DisableClip() {}

void axPhysics_Base::EnableClip() {}

void axPhysics_Base::UnlinkClip() {}

void axPhysics_Base::LinkClip() {}

bool axPhysics_Base::EvaluateContacts() {
	return false;
}

int axPhysics_Base::GetNumContacts() const {
	return contacts.Num();
}

// Takes an index from 0 to GetNumContacts() - 1. The reference is good until the contact list
// changes.
const axContactInfo &axPhysics_Base::GetContact(int num) const {
	return contacts[num];
}

void axPhysics_Base::ClearContacts() {
	for (int i = 0; i < contacts.Num(); i++) {
		if (axEntity *ent = gameLocal.entities[contacts[i].entityNum]) {
			ent->RemoveContactEntity(self);
		}
	}
	contacts.SetNum(0, false);
}

void axPhysics_Base::AddContactEntity(axEntity *e) {
	bool found = false;
	// Runs on past a match so that each handle is looked at and the dead ones are dropped.
	for (int i = 0; i < contactEntities.Num(); i++) {
		const axEntity *ent = gameLocal.EntityFromHandle(contactEntities[i]);
		if (!ent) {
			// Removal puts another entry at this index, so the index steps back: with the dead
			// handle at 1, i becomes 0 and the loop looks at 1 again.
			contactEntities.RemoveIndex(i--);
		} else if (ent == e) {
			found = true;
		}
	}
	if (!found) {
		// A handle is kept rather than a pointer because the entity may be gone by the next
		// lookup, which then gives null.
		contactEntities.Append(gameLocal.EntityHandle(e));
	}
}

void axPhysics_Base::RemoveContactEntity(axEntity *e) {
	for (int i = 0; i < contactEntities.Num(); i++) {
		const axEntity *ent = gameLocal.EntityFromHandle(contactEntities[i]);
		if (!ent) {
			contactEntities.RemoveIndex(i--);
		} else if (ent == e) {
			// One removal is enough, as AddContactEntity lets no entity in twice.
			contactEntities.RemoveIndex(i);
			return;
		}
	}
}

bool axPhysics_Base::HasGroundContacts() const {
	for (int i = 0; i < contacts.Num(); i++) {
		if (IsGroundContact(contacts[i])) {
			return true;
		}
	}
	return false;
}

bool axPhysics_Base::IsGroundEntity(int entityNum) const {
	for (int i = 0; i < contacts.Num(); i++) {
		if (contacts[i].entityNum == entityNum && IsGroundContact(contacts[i])) {
			return true;
		}
	}
	return false;
}

bool axPhysics_Base::IsGroundClipModel(int entityNum, int id) const {
	for (int i = 0; i < contacts.Num(); i++) {
		if (contacts[i].entityNum == entityNum && contacts[i].clipIdentifier == id && IsGroundContact(contacts[i])) {
			return true;
		}
	}
	return false;
}

void axPhysics_Base::SetMaster(axEntity *, bool) {}

void axPhysics_Base::SetPushed(int) {}

const axVec3 &axPhysics_Base::GetPushedLinearVelocity(int) const {
	return axVec3::origin;
}

const axVec3 &axPhysics_Base::GetPushedAngularVelocity(int) const {
	return axVec3::origin;
}

const axTraceResult *axPhysics_Base::GetBlockingInfo() const {
	return nullptr;
}

axEntity *axPhysics_Base::GetBlockingEntity() const {
	return nullptr;
}

int axPhysics_Base::GetLinearEndTime() const {
	return 0;
}

int axPhysics_Base::GetAngularEndTime() const {
	return 0;
}

void axPhysics_Base::WriteToSnapshot(axBitMsgDelta &) const {}

void axPhysics_Base::ReadFromSnapshot(const axBitMsgDelta &) {}

// Appends to contacts rather than replacing them, so a caller wanting a fresh list clears it
// first, as axPhysics_Actor::EvaluateContacts does.
void axPhysics_Base::GatherGroundContacts(const axClipModel *clipModel) {
	const int index = contacts.Num();
	// Room for ten is made so that the search can write straight into the list, which is then cut
	// to what was found: 3 contacts become 13, and 4 found leave 7.
	contacts.SetNum(index + 10, false);
	const axVec6 dir(gravityNormal[0], gravityNormal[1], gravityNormal[2], 0.0f, 0.0f, 0.0f);
	const int num = gameLocal.clip.Contacts(&contacts[index], 10, clipModel->GetOrigin(), dir, 0.25f, clipModel,
		clipModel->GetAxis(), clipMask, self);
	contacts.SetNum(index + num, false);
}

void axPhysics_Base::RegisterWithContactEntities() {
	for (int i = 0; i < contacts.Num(); i++) {
		axEntity *ent = gameLocal.entities[contacts[i].entityNum];
		if (ent && ent != self) {
			ent->AddContactEntity(self);
		}
	}
}

void axPhysics_Base::WakeContactEntities() {
	for (int i = 0; i < contactEntities.Num(); i++) {
		axEntity *ent = gameLocal.EntityFromHandle(contactEntities[i]);
		if (ent) {
			ent->ActivatePhysics(self);
		} else {
			contactEntities.RemoveIndex(i--);
		}
	}
}

// True once the object lies wholly beyond the world bounds, grown by 128 units, on some axis;
// touching the edge does not count. With a world ending at x = 1000, an object whose lowest x is
// 1129 is outside, one at 1128 is not.
bool axPhysics_Base::IsOutsideWorldBounds() const {
	axBounds world = gameLocal.clip.GetWorldBounds();
	world[0] -= axVec3(128.0f, 128.0f, 128.0f);
	world[1] += axVec3(128.0f, 128.0f, 128.0f);
	const axBounds &b = GetAbsBounds(-1);
	for (int i = 0; i < 3; i++) {
		if (b[1][i] < world[0][i] || b[0][i] > world[1][i]) {
			return true;
		}
	}
	return false;
}

void axPhysics_Base::DebugDrawVelocity(int id, float linearScale, float angularScale) const {
	axRenderWorld *world = gameLocal.gameRenderWorld;
	if (!world) {
		return;
	}
	const axVec4 red(1.0f, 0.0f, 0.0f, 1.0f);
	const axVec4 blue(0.0f, 0.0f, 1.0f, 1.0f);
	const axVec3 &origin = GetOrigin(id);
	axVec3 v = GetLinearVelocity(id) * linearScale;
	if (v.LengthSqr() > 0.1f * 0.1f) {
		// Squares are compared, so 100 stands for a length of 10: a scaled velocity of 50 still
		// draws an arrow of 10.
		if (v.LengthSqr() > 100.0f) {
			v.Normalize();
			v *= 10.0f;
		}
		world->DebugArrow(red, origin, origin + v, 1, 0);
	}
	const axVec3 &w = GetAngularVelocity(id);
	const float length = w.Length();
	float a = angularScale * length;
	// Written as a negation so that a NaN stops here too. It also keeps a zero length from
	// reaching the division below.
	if (!(a > 0.1f)) {
		return;
	}
	const axVec3 dir = w * (1.0f / length);
	// The arc's angle in degrees is held between 60 and 360: slow turns stay visible and fast ones
	// make one full circle at most.
	a = a < 60.0f ? 60.0f : (a > 360.0f ? 360.0f : a);
	const axMat3 &axis = GetAxis(id);
	// The arm must not lie along the spin axis, or turning it would trace no arc; when the third
	// axis nearly does, the first one is taken.
	axVec3 r = std::fabs(axis[2] * dir) > 0.99f ? axis[0] : axis[2];
	r.Normalize();
	r *= 4.0f;
	axVec3 start = origin + r;
	// Draws the arc in steps of 20 degrees and leaves the last piece to the arrow: for 60, lines
	// end at 20 and 40 and the arrow runs from 40 to 60.
	for (float b = 20.0f; b < a; b += 20.0f) {
		const axVec3 end = origin + r * axRotation(axVec3::origin, dir, -b).ToMat3();
		world->DebugLine(blue, start, end, 1, false);
		start = end;
	}
	world->DebugArrow(blue, start, origin + r * axRotation(axVec3::origin, dir, -a).ToMat3(), 1, 0);
}

void axPhysics_Base::TraceClipModel(axTraceResult &results, const axClipModel *own, const axVec3 &translation,
	const axClipModel *model, int mask) const {
	const axVec3 &start = own->GetOrigin();
	// With a model given, that one alone is tested, at its own place; without one the move is
	// tested against the world, and self is handed over with it.
	if (model) {
		gameLocal.clip.TranslationModel(results, start, start + translation, own, own->GetAxis(), mask,
			model->Handle(), model->GetOrigin(), model->GetAxis());
	} else {
		gameLocal.clip.Translation(results, start, start + translation, own, own->GetAxis(), mask, self);
	}
}

void axPhysics_Base::RotateClipModel(axTraceResult &results, const axClipModel *own, const axRotation &rotation,
	const axClipModel *model, int mask) const {
	if (model) {
		gameLocal.clip.RotationModel(results, own->GetOrigin(), rotation, own, own->GetAxis(), mask,
			model->Handle(), model->GetOrigin(), model->GetAxis());
	} else {
		gameLocal.clip.Rotation(results, own->GetOrigin(), rotation, own, own->GetAxis(), mask, self);
	}
}

int axPhysics_Base::ClipModelContents(const axClipModel *own, const axClipModel *model) const {
	if (model) {
		// The mask -1 has all bits set, so no kind of contents is left out, unlike the traces
		// above, which take the caller's mask.
		return gameLocal.clip.ContentsModel(own->GetOrigin(), own, own->GetAxis(), -1, model->Handle(),
			model->GetOrigin(), model->GetAxis());
	}
	return gameLocal.clip.Contents(own->GetOrigin(), own, own->GetAxis(), -1, nullptr);
}
