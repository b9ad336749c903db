// axPhysics_Base, the base class of the physics kinds that move.
#ifndef VORN3_GAME_PHYSICS_PHYSICS_BASE_H
#define VORN3_GAME_PHYSICS_PHYSICS_BASE_H

#include "game/physics/Physics.h"
#include "lib/core/List.h"

// What the moving kinds share: the owner, the clip mask, gravity, the
// contacts and the entities resting on the object, with the contact
// bookkeeping they all inherit and neutral defaults for the rest.
class axPhysics_Base : public axPhysics {
	CLASS_PROTOTYPE(axPhysics_Base);

public:
	axPhysics_Base();
	~axPhysics_Base() override;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void SetSelf(axEntity *e) override;

	void SetClipModel(axClipModel *model, int id, bool freeOld, float density) override;
	axClipModel *GetClipModel(int id = 0) const override;
	int GetNumClipModels() const override;
	void SetMass(float mass, int id = -1) override;
	float GetMass(int id = -1) const override;
	void SetContents(int contents, int id = -1) override;
	int GetContents(int id = -1) const override;
	void SetClipMask(int mask, int id = -1) override;
	int GetClipMask(int id = -1) const override;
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
	bool IsPushable() const override;

	void SaveState() override;
	void RestoreState() override;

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

protected:
	axEntity *self;
	int clipMask;
	axVec3 gravityVector;
	axVec3 gravityNormal;
	axList<axContactInfo> contacts;
	// The entities resting on this object, as entity handles: a handle whose
	// entity is gone is dropped by the next walk.
	axList<int> contactEntities;

	// Appends up to 10 contacts of the clip model along gravity.
	void GatherGroundContacts(const axClipModel *clipModel);
	// Tells every entity this object touches that it rests on it.
	void RegisterWithContactEntities();
	// Wakes every entity resting on this object.
	void WakeContactEntities();
	// Whether the object has left the world's bounds widened by 128.
	bool IsOutsideWorldBounds() const;
	void DebugDrawVelocity(int id, float linearScale, float angularScale) const;
	// The clip queries of one clip model at its place with the clip mask (or
	// the mask given, a figure's body's own): against the model alone, or
	// against the world and the entities but the owner.
	void TraceClipModel(axTraceResult &results, const axClipModel *own, const axVec3 &translation,
		const axClipModel *model) const {
		TraceClipModel(results, own, translation, model, clipMask);
	}
	void TraceClipModel(axTraceResult &results, const axClipModel *own, const axVec3 &translation,
		const axClipModel *model, int mask) const;
	void RotateClipModel(axTraceResult &results, const axClipModel *own, const axRotation &rotation,
		const axClipModel *model) const {
		RotateClipModel(results, own, rotation, model, clipMask);
	}
	void RotateClipModel(axTraceResult &results, const axClipModel *own, const axRotation &rotation,
		const axClipModel *model, int mask) const;
	int ClipModelContents(const axClipModel *own, const axClipModel *model) const;

private:
	// Whether a contact holds the object against gravity.
	bool IsGroundContact(const axContactInfo &contact) const { return contact.normal * gravityNormal < 0.0f; }
};

#endif
