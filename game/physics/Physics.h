// axPhysics, the abstract interface of every entity's physics.
#ifndef VORN3_GAME_PHYSICS_PHYSICS_H
#define VORN3_GAME_PHYSICS_PHYSICS_H

#include "collision/CollisionModel.h"
#include "game/framework/Class.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/Mat3.h"
#include "lib/math/Rotation.h"
#include "lib/math/Vector.h"

class axBitMsgDelta;
class axClipModel;
class axEntity;

// What collision response needs of a body at a point: all zero for an
// immovable body.
struct axImpactInfo {
	float invMass;
	axMat3 invInertiaTensor;
	// The point relative to the centre of mass, in world space.
	axVec3 position;
	axVec3 velocity;
};

// The physical presence of an entity: position and shape (clip models
// linked into the clip world), motion and its clock, contacts, binding to a
// master, snapshot and save state. Body identifiers address one body; kinds
// with one body ignore them, kinds with several take -1 for all. Getters
// return references that stay valid until the object changes and may point
// at shared constants.
class axPhysics : public axClass {
	CLASS_PROTOTYPE(axPhysics);

public:
	~axPhysics() override;

	// A positive time rounds up to whole 16 ms frames.
	static int RoundTimeToFrame(int timeMSec);

	virtual void SetSelf(axEntity *e) = 0;

	// The object owns the clip model; with freeOld a different old one is deleted.
	virtual void SetClipModel(axClipModel *model, int id, bool freeOld, float density) = 0;
	// Replaces the shape by a box clip model of the bounds.
	void SetClipBox(const axBounds &bounds, float density);
	virtual axClipModel *GetClipModel(int id = 0) const = 0;
	virtual int GetNumClipModels() const = 0;
	virtual void SetMass(float mass, int id = -1) = 0;
	virtual float GetMass(int id = -1) const = 0;
	virtual void SetContents(int contents, int id = -1) = 0;
	virtual int GetContents(int id = -1) const = 0;
	virtual void SetClipMask(int mask, int id = -1) = 0;
	virtual int GetClipMask(int id = -1) const = 0;
	virtual const axBounds &GetBounds(int id = -1) const = 0;
	virtual const axBounds &GetAbsBounds(int id = -1) const = 0;

	virtual bool Evaluate(int timeStepMSec, int endTimeMSec) = 0;
	virtual void UpdateTime(int endTimeMSec) = 0;
	virtual int GetTime() const = 0;

	virtual axImpactInfo GetImpactInfo(int id, const axVec3 &point) const = 0;
	virtual void ApplyImpulse(int id, const axVec3 &point, const axVec3 &impulse) = 0;
	virtual void AddForce(int id, const axVec3 &point, const axVec3 &force) = 0;
	virtual void Activate() = 0;
	virtual void PutToRest() = 0;
	virtual bool IsAtRest() const = 0;
	virtual int GetRestStartTime() const = 0;
	virtual bool IsPushable() const = 0;

	virtual void SaveState() = 0;
	virtual void RestoreState() = 0;

	virtual void SetOrigin(const axVec3 &newOrigin, int id = -1) = 0;
	virtual void SetAxis(const axMat3 &newAxis, int id = -1) = 0;
	virtual void Translate(const axVec3 &translation, int id = -1) = 0;
	virtual void Rotate(const axRotation &rotation, int id = -1) = 0;
	virtual const axVec3 &GetOrigin(int id = 0) const = 0;
	virtual const axMat3 &GetAxis(int id = 0) const = 0;
	virtual void SetLinearVelocity(const axVec3 &newLinearVelocity, int id = 0) = 0;
	virtual void SetAngularVelocity(const axVec3 &newAngularVelocity, int id = 0) = 0;
	virtual const axVec3 &GetLinearVelocity(int id = 0) const = 0;
	virtual const axVec3 &GetAngularVelocity(int id = 0) const = 0;

	virtual void SetGravity(const axVec3 &newGravity) = 0;
	virtual const axVec3 &GetGravity() const = 0;
	virtual const axVec3 &GetGravityNormal() const = 0;

	// With a model, only against that clip model; otherwise against the
	// world and the entities.
	virtual void ClipTranslation(axTraceResult &results, const axVec3 &translation, const axClipModel *model) const = 0;
	virtual void ClipRotation(axTraceResult &results, const axRotation &rotation, const axClipModel *model) const = 0;
	virtual int ClipContents(const axClipModel *model) const = 0;
	virtual void DisableClip() = 0;
	virtual void EnableClip() = 0;
	virtual void UnlinkClip() = 0;
	virtual void LinkClip() = 0;

	virtual bool EvaluateContacts() = 0;
	virtual int GetNumContacts() const = 0;
	virtual const axContactInfo &GetContact(int num) const = 0;
	virtual void ClearContacts() = 0;
	virtual void AddContactEntity(axEntity *e) = 0;
	virtual void RemoveContactEntity(axEntity *e) = 0;
	virtual bool HasGroundContacts() const = 0;
	virtual bool IsGroundEntity(int entityNum) const = 0;
	virtual bool IsGroundClipModel(int entityNum, int id) const = 0;

	virtual void SetMaster(axEntity *master, bool orientated = true) = 0;
	virtual void SetPushed(int deltaTime) = 0;
	virtual const axVec3 &GetPushedLinearVelocity(int id = 0) const = 0;
	virtual const axVec3 &GetPushedAngularVelocity(int id = 0) const = 0;
	virtual const axTraceResult *GetBlockingInfo() const = 0;
	virtual axEntity *GetBlockingEntity() const = 0;
	virtual int GetLinearEndTime() const = 0;
	virtual int GetAngularEndTime() const = 0;

	virtual void WriteToSnapshot(axBitMsgDelta &msg) const = 0;
	virtual void ReadFromSnapshot(const axBitMsgDelta &msg) = 0;
};

#endif
