// axPhysics_StaticMulti: the clip model slots, their places, linking them
// with a master, and saving and snapshotting every slot.
#include "game/physics/Physics_StaticMulti.h"

#include <cstring>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "game/physics/Force.h"
#include "lib/core/BitMsgDelta.h"

// Places several clip models for one entity, each in a numbered slot with its own placement, and
// gives neutral answers for mass, motion and contacts. The lists clipModels and current run in
// parallel: slot i of one belongs to slot i of the other, so both must change length together.
// Most calls take a slot number, or -1 for the whole set, and moving the whole set keeps the
// slots' arrangement by applying one shift or turn to them all. As with the single body, local
// values are derived once when a master is bound, and Evaluate then turns them back into world
// values and relinks.
CLASS_DECLARATION(axPhysics, axPhysics_StaticMulti)
END_CLASS

namespace {

// The placement of a new slot: world and local alike at zero with no turn.
const axStaticState defaultState = {axVec3(0.0f, 0.0f, 0.0f), axMat3(1, 0, 0, 0, 1, 0, 0, 0, 1),
	axVec3(0.0f, 0.0f, 0.0f), axMat3(1, 0, 0, 0, 1, 0, 0, 0, 1)};

}

// Starts with one empty slot, so GetNumClipModels answers 1 before a model is set, and slot 0 can
// be placed beforehand.
axPhysics_StaticMulti::axPhysics_StaticMulti()
	: self(nullptr), current(16), clipModels(16), hasMaster(false), isOrientated(false) {
	current.Append(defaultState);
	clipModels.Append(nullptr);
}

axPhysics_StaticMulti::~axPhysics_StaticMulti() {
	if (self && self->GetPhysics() == this) {
		self->SetPhysics(nullptr);
	}
	axForce::DeletePhysics(this);
	// The slots own their models; deleting an empty slot's null pointer does nothing.
	for (int i = 0; i < clipModels.Num(); i++) {
		delete clipModels[i];
	}
	clipModels.Clear();
	current.Clear();
}

void axPhysics_StaticMulti::Save(axSaveGame *savefile) const {
	savefile->WriteObject(self);
	savefile->WriteInt(current.Num());
	for (int i = 0; i < current.Num(); i++) {
		axStaticPhysics::SaveState(savefile, current[i]);
	}
	savefile->WriteInt(clipModels.Num());
	for (int i = 0; i < clipModels.Num(); i++) {
		savefile->WriteClipModel(clipModels[i]);
	}
	savefile->WriteBool(hasMaster);
	savefile->WriteBool(isOrientated);
}

// Mirrors Save field by field. The old models are deleted before the lists are cleared, since the
// lists hold bare pointers and would not free them.
void axPhysics_StaticMulti::Restore(axRestoreGame *savefile) {
	self = axStaticPhysics::RestoredSelf(savefile, "axPhysics_StaticMulti::Restore");
	for (int i = 0; i < clipModels.Num(); i++) {
		delete clipModels[i];
	}
	clipModels.Clear();
	current.Clear();
	int num;
	savefile->ReadInt(num);
	// Each state is two vectors and two matrices.
	savefile->CheckCount(num, 96, "axPhysics_StaticMulti::Restore");
	// The count comes from the file and is checked before it sizes a list. The 96 bytes per state
	// are 2 * 12 for the vectors and 2 * 36 for the matrices, at 4 bytes a float.
	current.SetNum(num);
	for (int i = 0; i < num; i++) {
		axStaticPhysics::RestoreState(savefile, current[i]);
	}
	int numClipModels;
	savefile->ReadInt(numClipModels);
	// Slot i is linked with state i: the two lists go together.
	if (numClipModels != num) {
		savefile->Error("axPhysics_StaticMulti::Restore: %d clip models for %d states", numClipModels, num);
	}
	clipModels.SetNum(num);
	// Every slot is made null before the first model is read, so none holds an undefined pointer
	// while the others load.
	for (int i = 0; i < num; i++) {
		clipModels[i] = nullptr;
	}
	for (int i = 0; i < num; i++) {
		savefile->ReadClipModel(clipModels[i]);
	}
	savefile->ReadBool(hasMaster);
	savefile->ReadBool(isOrientated);
}

// The caller must pass an existing slot, as nothing is checked here. The slot number goes into the
// link along with the owner.
void axPhysics_StaticMulti::Relink(int id) {
	if (clipModels[id]) {
		clipModels[id]->Link(gameLocal.clip, self, id, current[id].origin, current[id].axis);
	}
}

// The one place that resizes both lists together. Shrinking does not delete models, so only empty
// slots may be cut off; SetClipModel makes sure of that.
void axPhysics_StaticMulti::SetNumSlots(int num) {
	const int old = clipModels.Num();
	clipModels.SetNum(num, false);
	current.SetNum(num, false);
	for (int i = old; i < num; i++) {
		clipModels[i] = nullptr;
		current[i] = defaultState;
	}
}

void axPhysics_StaticMulti::SetSelf(axEntity *e) {
	self = e;
}

// No caller gives a negative identifier, and none touches a slot.
void axPhysics_StaticMulti::SetClipModel(axClipModel *model, int id, bool freeOld, float) {
	if (id < 0) {
		return;
	}
	// Setting slot 3 when only slot 0 exists makes four slots, with 1 and 2 left empty. A new slot
	// is linked at the default placement, so set the model first and then its origin and axis.
	if (id >= clipModels.Num()) {
		SetNumSlots(id + 1);
	}
	// With freeOld false the replaced model passes to the caller, and setting the same model again
	// must not delete it.
	if (clipModels[id] && clipModels[id] != model && freeOld) {
		delete clipModels[id];
	}
	clipModels[id] = model;
	Relink(id);
	// Empty slots at the end are dropped along with their placements, while gaps in the middle
	// stay so that numbers hold. If slot 2 is cleared and slot 1 is empty too, last goes from 2 to
	// 0 and one slot is left. Slot 0 stays even when empty.
	int last = clipModels.Num() - 1;
	while (last >= 1 && !clipModels[last]) {
		last--;
	}
	SetNumSlots(last + 1);
}

// Takes the slot out altogether, so higher slots move down by one: after removing slot 1, the
// former slot 2 is slot 1. To empty a slot and keep the numbering below the last model, set a null
// model instead. This can leave no slots at all, which is why other methods test current.Num().
void axPhysics_StaticMulti::RemoveClipModel(int id, bool freeClipModel) {
	if (!InRange(id)) {
		return;
	}
	if (clipModels[id] && freeClipModel) {
		delete clipModels[id];
	}
	clipModels.RemoveIndex(id);
	current.RemoveIndex(id);
}

// An empty slot and a bad number get the same default model, so the answer does not show whether
// the slot is filled.
axClipModel *axPhysics_StaticMulti::GetClipModel(int id) const {
	if (InRange(id) && clipModels[id]) {
		return clipModels[id];
	}
	return gameLocal.clip.DefaultClipModel();
}

int axPhysics_StaticMulti::GetNumClipModels() const {
	return clipModels.Num();
}

void axPhysics_StaticMulti::SetMass(float, int) {}

float axPhysics_StaticMulti::GetMass(int) const {
	return 0.0f;
}

void axPhysics_StaticMulti::SetContents(int contents, int id) {
	for (int i = 0; i < clipModels.Num(); i++) {
		if ((id == -1 || id == i) && clipModels[i]) {
			clipModels[i]->SetContents(contents);
		}
	}
}

// For -1 the bits of all models are combined: contents of 1 and 4 give 5. Other numbers without a
// slot give 0.
int axPhysics_StaticMulti::GetContents(int id) const {
	if (InRange(id)) {
		return clipModels[id] ? clipModels[id]->GetContents() : 0;
	}
	int contents = 0;
	if (id == -1) {
		for (int i = 0; i < clipModels.Num(); i++) {
			if (clipModels[i]) {
				contents |= clipModels[i]->GetContents();
			}
		}
	}
	return contents;
}

void axPhysics_StaticMulti::SetClipMask(int, int) {}

int axPhysics_StaticMulti::GetClipMask(int) const {
	return 0;
}

// For -1 the world boxes are joined and then made relative to the first model present, which need
// not be in slot 0. If that model sits at x = 10 and the joined box runs from 8 to 22, the result
// runs from -2 to 12. The box is a static shared by all objects, so the next such call overwrites
// it.
const axBounds &axPhysics_StaticMulti::GetBounds(int id) const {
	static axBounds bounds;
	if (InRange(id) && clipModels[id]) {
		return clipModels[id]->GetBounds();
	}
	if (id != -1) {
		return axBounds::zero;
	}
	bounds.Clear();
	const axClipModel *first = nullptr;
	for (int i = 0; i < clipModels.Num(); i++) {
		if (clipModels[i]) {
			bounds.AddBounds(clipModels[i]->GetAbsBounds());
			if (!first) {
				first = clipModels[i];
			}
		}
	}
	if (first) {
		bounds[0] -= first->GetOrigin();
		bounds[1] -= first->GetOrigin();
	}
	return bounds;
}

const axBounds &axPhysics_StaticMulti::GetAbsBounds(int id) const {
	static axBounds absBounds;
	if (InRange(id) && clipModels[id]) {
		return clipModels[id]->GetAbsBounds();
	}
	if (id != -1) {
		return axBounds::zero;
	}
	// With no model in any slot the box is returned just as Clear leaves it.
	absBounds.Clear();
	for (int i = 0; i < clipModels.Num(); i++) {
		if (clipModels[i]) {
			absBounds.AddBounds(clipModels[i]->GetAbsBounds());
		}
	}
	return absBounds;
}

// Reports a change whenever there is a master, without comparing old and new places as the single
// body does. Empty slots are carried along too, so a model set there later appears in the right
// place.
bool axPhysics_StaticMulti::Evaluate(int, int) {
	if (!hasMaster) {
		return false;
	}
	const axMasterTransform master = axStaticPhysics::MasterPosition(self);
	for (int i = 0; i < clipModels.Num(); i++) {
		current[i].origin = master.ToWorld(current[i].localOrigin);
		current[i].axis = isOrientated ? current[i].localAxis * master.axis : current[i].localAxis;
		Relink(i);
	}
	return true;
}

void axPhysics_StaticMulti::UpdateTime(int) {}

int axPhysics_StaticMulti::GetTime() const {
	return 0;
}

axImpactInfo axPhysics_StaticMulti::GetImpactInfo(int, const axVec3 &) const {
	axImpactInfo info;
	std::memset(static_cast<void *>(&info), 0, sizeof(info));
	return info;
}

void axPhysics_StaticMulti::ApplyImpulse(int, const axVec3 &, const axVec3 &) {}

void axPhysics_StaticMulti::AddForce(int, const axVec3 &, const axVec3 &) {}

void axPhysics_StaticMulti::Activate() {}

void axPhysics_StaticMulti::PutToRest() {}

bool axPhysics_StaticMulti::IsAtRest() const {
	return true;
}

int axPhysics_StaticMulti::GetRestStartTime() const {
	return 0;
}

bool axPhysics_StaticMulti::IsPushable() const {
	return false;
}

void axPhysics_StaticMulti::SaveState() {}

void axPhysics_StaticMulti::RestoreState() {}

// The whole set moves by slot 0's change; with no slot left (every shard
// broke off) there is nothing to move.
void axPhysics_StaticMulti::SetOrigin(const axVec3 &newOrigin, int id) {
	if (InRange(id)) {
		current[id].localOrigin = newOrigin;
		current[id].origin = hasMaster ? axStaticPhysics::MasterPosition(self).ToWorld(newOrigin) : newOrigin;
		Relink(id);
	} else if (id == -1 && current.Num()) {
		// Only the difference to slot 0 is applied. Unbound, with slots at (10, 0, 0) and (14, 0,
		// 0), a new origin of (30, 0, 0) shifts both by 20, and the second ends at (34, 0, 0).
		const axVec3 target = hasMaster ? axStaticPhysics::MasterPosition(self).ToWorld(newOrigin) : newOrigin;
		Translate(target - current[0].origin, -1);
	}
}

void axPhysics_StaticMulti::SetAxis(const axMat3 &newAxis, int id) {
	if (InRange(id)) {
		current[id].localAxis = newAxis;
		current[id].axis = hasMaster && isOrientated ? newAxis * axStaticPhysics::MasterPosition(self).axis : newAxis;
		Relink(id);
	} else if (id == -1 && current.Num()) {
		const axMat3 target = hasMaster ? newAxis * axStaticPhysics::MasterPosition(self).axis : newAxis;
		// Rotate multiplies an axis by r on the right, so the turn that takes slot 0 to target is
		// its transposed axis times target. With slot 0's origin as the pivot, that slot turns on
		// the spot and the others swing round it.
		axRotation rotation = (current[0].axis.Transpose() * target).ToRotation();
		rotation.SetOrigin(current[0].origin);
		Rotate(rotation, -1);
	}
}

void axPhysics_StaticMulti::Translate(const axVec3 &translation, int id) {
	for (int i = 0; i < clipModels.Num(); i++) {
		if (id == -1 || id == i) {
			current[i].localOrigin += translation;
			current[i].origin += translation;
			Relink(i);
		}
	}
}

// All chosen slots turn about the one pivot in the rotation, so the set turns as a rigid whole. A
// number that matches no slot changes nothing.
void axPhysics_StaticMulti::Rotate(const axRotation &rotation, int id) {
	const axMat3 &r = rotation.ToMat3();
	for (int i = 0; i < clipModels.Num(); i++) {
		if (id != -1 && id != i) {
			continue;
		}
		axStaticState &state = current[i];
		state.origin = (state.origin - rotation.origin) * r + rotation.origin;
		state.axis *= r;
		if (hasMaster) {
			state.localAxis *= r;
			state.localOrigin = axStaticPhysics::MasterPosition(self).ToLocal(state.origin);
		} else {
			state.localAxis = state.axis;
			state.localOrigin = state.origin;
		}
		Relink(i);
	}
}

// Any number without a slot, -1 included, gets slot 0's origin, or the zero vector when no slots
// are left. GetAxis falls back the same way.
const axVec3 &axPhysics_StaticMulti::GetOrigin(int id) const {
	if (InRange(id)) {
		return current[id].origin;
	}
	return current.Num() > 0 ? current[0].origin : axVec3::origin;
}

const axMat3 &axPhysics_StaticMulti::GetAxis(int id) const {
	if (InRange(id)) {
		return current[id].axis;
	}
	return current.Num() > 0 ? current[0].axis : axMat3::identity;
}

void axPhysics_StaticMulti::SetLinearVelocity(const axVec3 &, int) {}

void axPhysics_StaticMulti::SetAngularVelocity(const axVec3 &, int) {}

const axVec3 &axPhysics_StaticMulti::GetLinearVelocity(int) const {
	return axVec3::origin;
}

const axVec3 &axPhysics_StaticMulti::GetAngularVelocity(int) const {
	return axVec3::origin;
}

void axPhysics_StaticMulti::SetGravity(const axVec3 &) {}

const axVec3 &axPhysics_StaticMulti::GetGravity() const {
	static const axVec3 gravity(0.0f, 0.0f, -g_gravity.GetFloat());
	return gravity;
}

const axVec3 &axPhysics_StaticMulti::GetGravityNormal() const {
	static const axVec3 gravityNormal(0.0f, 0.0f, -1.0f);
	return gravityNormal;
}

// No trace is made for a set of models. The results are zeroed so that the caller does not read
// leftover values.
void axPhysics_StaticMulti::ClipTranslation(axTraceResult &results, const axVec3 &, const axClipModel *) const {
	std::memset(static_cast<void *>(&results), 0, sizeof(results));
	gameLocal.Warning("axPhysics_StaticMulti::ClipTranslation called");
}

void axPhysics_StaticMulti::ClipRotation(axTraceResult &results, const axRotation &, const axClipModel *) const {
	std::memset(static_cast<void *>(&results), 0, sizeof(results));
	gameLocal.Warning("axPhysics_StaticMulti::ClipRotation called");
}

// Combines what each model touches, tested where it was last linked and with a mask of -1, so no
// contents bit is filtered out.
int axPhysics_StaticMulti::ClipContents(const axClipModel *model) const {
	int contents = 0;
	for (int i = 0; i < clipModels.Num(); i++) {
		const axClipModel *clip = clipModels[i];
		if (!clip) {
			continue;
		}
		if (model) {
			contents |= gameLocal.clip.ContentsModel(clip->GetOrigin(), clip, clip->GetAxis(), -1, model->Handle(),
				model->GetOrigin(), model->GetAxis());
		} else {
			contents |= gameLocal.clip.Contents(clip->GetOrigin(), clip, clip->GetAxis(), -1, nullptr);
		}
	}
	return contents;
}

void axPhysics_StaticMulti::DisableClip() {
	for (int i = 0; i < clipModels.Num(); i++) {
		if (clipModels[i]) {
			clipModels[i]->Disable();
		}
	}
}

void axPhysics_StaticMulti::EnableClip() {
	for (int i = 0; i < clipModels.Num(); i++) {
		if (clipModels[i]) {
			clipModels[i]->Enable();
		}
	}
}

// Moving a slot afterwards links its model again, as does Evaluate under a master.
void axPhysics_StaticMulti::UnlinkClip() {
	for (int i = 0; i < clipModels.Num(); i++) {
		if (clipModels[i]) {
			clipModels[i]->Unlink();
		}
	}
}

void axPhysics_StaticMulti::LinkClip() {
	for (int i = 0; i < clipModels.Num(); i++) {
		Relink(i);
	}
}

bool axPhysics_StaticMulti::EvaluateContacts() {
	return false;
}

int axPhysics_StaticMulti::GetNumContacts() const {
	return 0;
}

const axContactInfo &axPhysics_StaticMulti::GetContact(int) const {
	static axContactInfo info;
	std::memset(static_cast<void *>(&info), 0, sizeof(info));
	return info;
}

void axPhysics_StaticMulti::ClearContacts() {}

void axPhysics_StaticMulti::AddContactEntity(axEntity *) {}

void axPhysics_StaticMulti::RemoveContactEntity(axEntity *) {}

bool axPhysics_StaticMulti::HasGroundContacts() const {
	return false;
}

bool axPhysics_StaticMulti::IsGroundEntity(int) const {
	return false;
}

bool axPhysics_StaticMulti::IsGroundClipModel(int, int) const {
	return false;
}

// The slots share one master and one orientation flag, and the master is read once, so they are
// all converted against the same transform. While bound, another master is ignored; null releases
// the set and leaves the world placements alone.
void axPhysics_StaticMulti::SetMaster(axEntity *master, bool orientated) {
	if (!master) {
		hasMaster = false;
		return;
	}
	if (hasMaster) {
		return;
	}
	const axMasterTransform m = axStaticPhysics::MasterPosition(self);
	for (int i = 0; i < current.Num(); i++) {
		current[i].localOrigin = m.ToLocal(current[i].origin);
		current[i].localAxis = orientated ? current[i].axis * m.axis.Transpose() : current[i].axis;
	}
	hasMaster = true;
	isOrientated = orientated;
}

void axPhysics_StaticMulti::SetPushed(int) {}

const axVec3 &axPhysics_StaticMulti::GetPushedLinearVelocity(int) const {
	return axVec3::origin;
}

const axVec3 &axPhysics_StaticMulti::GetPushedAngularVelocity(int) const {
	return axVec3::origin;
}

const axTraceResult *axPhysics_StaticMulti::GetBlockingInfo() const {
	return nullptr;
}

axEntity *axPhysics_StaticMulti::GetBlockingEntity() const {
	return nullptr;
}

int axPhysics_StaticMulti::GetLinearEndTime() const {
	return 0;
}

int axPhysics_StaticMulti::GetAngularEndTime() const {
	return 0;
}

// The count goes first because the reader needs it to know how many states follow. Empty slots are
// sent too, so a record's position is its slot number.
void axPhysics_StaticMulti::WriteToSnapshot(axBitMsgDelta &msg) const {
	msg.WriteBits(current.Num(), 8);
	for (int i = 0; i < current.Num(); i++) {
		axStaticPhysics::WriteState(msg, current[i]);
	}
}

// Every record the count announces is read, so the rest of the entity is
// read where it lies; only those of existing slots are kept.
void axPhysics_StaticMulti::ReadFromSnapshot(const axBitMsgDelta &msg) {
	const int num = msg.ReadBits(8);
	for (int i = 0; i < num; i++) {
		axStaticState state;
		axStaticPhysics::ReadState(msg, state);
		// If five records arrive for three slots, the last two are decoded and dropped. If fewer
		// arrive than there are slots, the remaining slots keep their placement.
		if (i < current.Num()) {
			current[i] = state;
		}
	}
}
