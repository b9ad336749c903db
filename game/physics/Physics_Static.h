// axPhysics_Static and the static placement its multi-slot kind shares.
#ifndef VORN3_GAME_PHYSICS_PHYSICS_STATIC_H
#define VORN3_GAME_PHYSICS_PHYSICS_STATIC_H

#include "game/physics/Physics.h"

// The placement of a static body; the local values are relative to the
// master while bound, equal to the world values otherwise.
struct axStaticState {
	axVec3 origin;
	axMat3 axis;
	axVec3 localOrigin;
	axMat3 localAxis;
};

// A master position turns local values into world ones and back: a local
// point p is masterOrigin + p * masterAxis in the world.
struct axMasterTransform {
	axVec3 origin;
	axMat3 axis;

	axVec3 ToWorld(const axVec3 &p) const { return origin + p * axis; }
	axVec3 ToLocal(const axVec3 &q) const { return (q - origin) * axis.Transpose(); }
};

// The physics of everything that does not move by itself, and every
// entity's default: one optional clip model at a place, no mass, velocity,
// contacts or clock, following a master when bound.
class axPhysics_Static : public axPhysics {
	CLASS_PROTOTYPE(axPhysics_Static);

public:
	axPhysics_Static();
	~axPhysics_Static() override;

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
	axStaticState current;
	axClipModel *clipModel;
	bool hasMaster;
	bool isOrientated;

	void Relink();
};

// The shared pieces of the static kinds.
namespace axStaticPhysics {
// The owner's bind master position; zero and the identity when unbound.
axMasterTransform MasterPosition(const axEntity *self);
// The snapshot of one state: world values plainly, local ones against them.
void WriteState(axBitMsgDelta &msg, const axStaticState &state);
void ReadState(const axBitMsgDelta &msg, axStaticState &state);
void SaveState(axSaveGame *savefile, const axStaticState &state);
void RestoreState(axRestoreGame *savefile, axStaticState &state);
// The owner's entity reference of a restored object; anything else is damage.
axEntity *RestoredSelf(axRestoreGame *savefile, const char *what);
}

#endif
