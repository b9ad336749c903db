// axPhysics_StaticMulti, static physics with several clip models.
#ifndef VORN3_GAME_PHYSICS_PHYSICS_STATICMULTI_H
#define VORN3_GAME_PHYSICS_PHYSICS_STATICMULTI_H

#include "game/physics/Physics_Static.h"
#include "lib/core/List.h"

// Static physics with a clip model per slot, each at its own place; the set
// follows a master when bound. Slot i links its clip model with identifier
// i. A new object has one empty slot.
class axPhysics_StaticMulti : public axPhysics {
	CLASS_PROTOTYPE(axPhysics_StaticMulti);

public:
	axPhysics_StaticMulti();
	~axPhysics_StaticMulti() override;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	// Removes the slot; the later slots move down.
	void RemoveClipModel(int id, bool freeClipModel);

	void SetSelf(axEntity *e) override;

	// The slot has no default here, unlike in the mass, contents and mask setters below, so a
	// caller must name the one it fills.
	void SetClipModel(axClipModel *model, int id, bool freeOld, float density) override;
	axClipModel *GetClipModel(int id = 0) const override;
	int GetNumClipModels() const override;
	// Default arguments come from the static type of the call. A call through an axPhysics pointer
	// takes the default declared there, so a default changed here alone would split the two ways
	// of calling.
	void SetMass(float mass, int id = -1) override;
	float GetMass(int id = -1) const override;
	void SetContents(int contents, int id = -1) override;
	int GetContents(int id = -1) const override;
	void SetClipMask(int mask, int id = -1) override;
	int GetClipMask(int id = -1) const override;
	// Bounds come back by reference, so a result that is computed needs storage that outlives the
	// call.
	const axBounds &GetBounds(int id = -1) const override;
	const axBounds &GetAbsBounds(int id = -1) const override;

	bool Evaluate(int timeStepMSec, int endTimeMSec) override;
	void UpdateTime(int endTimeMSec) override;
	int GetTime() const override;

	axImpactInfo GetImpactInfo(int id, const axVec3 &point) const override;
	void ApplyImpulse(int id, const axVec3 &point, const axVec3 &impulse) override;
	void AddForce(int id, const axVec3 &point, const axVec3 &force) override;
	void Activate() override;
	void PutToRest() override;
	bool IsAtRest() const override;
	int GetRestStartTime() const override;
	// axPush drops an entity whose physics answers false before it tries any move.
	bool IsPushable() const override;

	// axPush calls this before it moves an entity and RestoreState to undo the push, so the pair
	// must cover what Translate and Rotate change.
	void SaveState() override;
	void RestoreState() override;

	// The setters default to -1, which is no slot index, while GetOrigin and GetAxis default to
	// slot 0. A plain set and a plain get therefore do not name the same id.
	void SetOrigin(const axVec3 &newOrigin, int id = -1) override;
	void SetAxis(const axMat3 &newAxis, int id = -1) override;
	void Translate(const axVec3 &translation, int id = -1) override;
	void Rotate(const axRotation &rotation, int id = -1) override;
	const axVec3 &GetOrigin(int id = 0) const override;
	const axMat3 &GetAxis(int id = 0) const override;
	void SetLinearVelocity(const axVec3 &newLinearVelocity, int id = 0) override;
	void SetAngularVelocity(const axVec3 &newAngularVelocity, int id = 0) override;
	const axVec3 &GetLinearVelocity(int id = 0) const override;
	const axVec3 &GetAngularVelocity(int id = 0) const override;

	void SetGravity(const axVec3 &newGravity) override;
	const axVec3 &GetGravity() const override;
	const axVec3 &GetGravityNormal() const override;

	void ClipTranslation(axTraceResult &results, const axVec3 &translation, const axClipModel *model) const override;
	void ClipRotation(axTraceResult &results, const axRotation &rotation, const axClipModel *model) const override;
	int ClipContents(const axClipModel *model) const override;
	void DisableClip() override;
	void EnableClip() override;
	void UnlinkClip() override;
	void LinkClip() override;

	bool EvaluateContacts() override;
	int GetNumContacts() const override;
	const axContactInfo &GetContact(int num) const override;
	void ClearContacts() override;
	void AddContactEntity(axEntity *e) override;
	void RemoveContactEntity(axEntity *e) override;
	bool HasGroundContacts() const override;
	bool IsGroundEntity(int entityNum) const override;
	bool IsGroundClipModel(int entityNum, int id) const override;

	void SetMaster(axEntity *master, bool orientated = true) override;
	void SetPushed(int deltaTime) override;
	const axVec3 &GetPushedLinearVelocity(int id = 0) const override;
	const axVec3 &GetPushedAngularVelocity(int id = 0) const override;
	const axTraceResult *GetBlockingInfo() const override;
	axEntity *GetBlockingEntity() const override;
	int GetLinearEndTime() const override;
	int GetAngularEndTime() const override;

	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;

private:
	axEntity *self;
	// Runs parallel to clipModels: entry i of both describes slot i, so the two must keep equal
	// lengths.
	axList<axStaticState> current;
	// An empty slot has no model to use. Since the index is also the identifier, removing slot 1
	// of 4 turns the former slot 3 into 2, and an identifier kept elsewhere goes stale.
	axList<axClipModel *> clipModels;
	bool hasMaster;
	bool isOrientated;

	// Measures clipModels alone and relies on current being as long. With one slot, 0 passes while
	// -1 and 1 fail, so the default of -1 has to be handled apart before it indexes a list.
	bool InRange(int id) const { return id >= 0 && id < clipModels.Num(); }
	void Relink(int id);
	// Both lists at num slots, new ones empty at the default state.
	void SetNumSlots(int num);
};

#endif
