// axPhysics_RigidBody, one entity simulated as a single rigid body.
#ifndef VORN3_GAME_PHYSICS_PHYSICS_RIGIDBODY_H
#define VORN3_GAME_PHYSICS_PHYSICS_RIGIDBODY_H

#include <memory>

#include "game/physics/Physics_Base.h"
#include "lib/math/Ode.h"
#include "lib/math/Vector.h"

struct clipGathering_t;

struct axRigidBodyState {
	// The game time the body came to rest; -1 while it moves.
	int atRest;
	float lastTimeStep;
	axVec3 localOrigin;
	axMat3 localAxis;
	// Linear velocity in the first three, angular in the last three.
	axVec6 pushVelocity;
	axVec3 externalForce;
	axVec3 externalTorque;
	// The integration state, 18 floats in a row.
	axVec3 position;
	axMat3 orientation;
	axVec3 linearMomentum;
	axVec3 angularMomentum;
};

// One entity as one free rigid body: a convex clip model with mass, centre
// of mass and inertia that falls, collides, slides with friction, rests on
// three or more contacts and wakes when something moves it.
class axPhysics_RigidBody : public axPhysics_Base {
	CLASS_PROTOTYPE(axPhysics_RigidBody);

public:
	axPhysics_RigidBody();
	~axPhysics_RigidBody() override;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	// Each value is taken only in [0, 1]; otherwise nothing changes.
	void SetFriction(float linear, float angular, float contact);
	void SetBouncyness(float b);
	float GetBouncyness() const { return bouncyness; }
	float GetContactFriction() const { return contactFriction; }
	// The next step drops the body along gravity and puts it to rest.
	void DropToFloor();
	void NoContact() { noContact = true; }
	void EnableImpact() { noImpact = false; }
	void DisableImpact() { noImpact = true; }

	void SetClipModel(axClipModel *model, int id, bool freeOld, float density) override;
	axClipModel *GetClipModel(int = 0) const override { return clipModel; }
	int GetNumClipModels() const override { return 1; }
	// A mass that is not positive and finite is refused with a message.
	void SetMass(float mass, int id = -1) override;
	float GetMass(int = -1) const override { return mass; }
	void SetContents(int contents, int id = -1) override;
	int GetContents(int id = -1) const override;
	const axBounds &GetBounds(int id = -1) const override;
	const axBounds &GetAbsBounds(int id = -1) const override;
	bool Evaluate(int timeStepMSec, int endTimeMSec) override;
	void UpdateTime(int) override {}
	int GetTime() const override;
	axImpactInfo GetImpactInfo(int id, const axVec3 &point) const override;
	void ApplyImpulse(int id, const axVec3 &point, const axVec3 &impulse) override;
	void AddForce(int id, const axVec3 &point, const axVec3 &force) override;
	void Activate() override;
	void PutToRest() override;
	bool IsAtRest() const override { return current.atRest >= 0; }
	int GetRestStartTime() const override { return current.atRest; }
	bool IsPushable() const override { return !noImpact && !hasMaster; }
	void SaveState() override { saved = current; }
	void RestoreState() override;
	void SetOrigin(const axVec3 &newOrigin, int id = -1) override;
	void SetAxis(const axMat3 &newAxis, int id = -1) override;
	void Translate(const axVec3 &translation, int id = -1) override;
	void Rotate(const axRotation &rotation, int id = -1) override;
	const axVec3 &GetOrigin(int = 0) const override { return current.position; }
	const axMat3 &GetAxis(int = 0) const override { return current.orientation; }
	void SetLinearVelocity(const axVec3 &newLinearVelocity, int id = 0) override;
	void SetAngularVelocity(const axVec3 &newAngularVelocity, int id = 0) override;
	const axVec3 &GetLinearVelocity(int id = 0) const override;
	const axVec3 &GetAngularVelocity(int id = 0) const override;
	void ClipTranslation(axTraceResult &results, const axVec3 &translation, const axClipModel *model) const override;
	void ClipRotation(axTraceResult &results, const axRotation &rotation, const axClipModel *model) const override;
	int ClipContents(const axClipModel *model) const override;
	void DisableClip() override;
	void EnableClip() override;
	void UnlinkClip() override;
	void LinkClip() override;
	bool EvaluateContacts() override;
	void SetMaster(axEntity *master, bool orientated = true) override;
	void SetPushed(int deltaTime) override;
	const axVec3 &GetPushedLinearVelocity(int id = 0) const override;
	const axVec3 &GetPushedAngularVelocity(int id = 0) const override;
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;

	// The pieces of a step, public for the tests that check them one by one.
	float ImpulseNumerator(float normalVelocity) const;
	bool TestIfAtRest() const;

private:
	axRigidBodyState current;
	axRigidBodyState saved;
	float linearFriction;
	float angularFriction;
	float contactFriction;
	float bouncyness;
	axClipModel *clipModel;
	float mass;
	float inverseMass;
	axVec3 centerOfMass;
	axMat3 inertiaTensor;
	axMat3 inverseInertiaTensor;
	// The world inverse inertia of the orientation last asked of, kept with
	// its bits: the step's derivative, impulse and friction ask of one
	// orientation, and the next step's derivative of the same again.
	struct inertiaMemo_t {
		bool valid;
		axMat3 orientation;
		axMat3 world;
	};
	mutable inertiaMemo_t inertiaMemo;
	std::unique_ptr<axODE> integrator;
	bool dropToFloor;
	bool testSolid;
	bool noImpact;
	bool noContact;
	bool hasMaster;
	bool isOrientated;

	static void ComputeDerivatives(const float t, const void *userData, const float *state, float *derivatives);
	void Integrate(float deltaTime, axRigidBodyState &next);
	// Fills the gathering the step's contact query takes on.
	bool CheckForCollisions(float deltaTime, axRigidBodyState &next, axTraceResult &collision, clipGathering_t &near);
	bool GatherContacts(const clipGathering_t *near);
	// Whether the last contacts found the world: it is near, and the clip
	// world's tests for a query far from it would only be lost work.
	bool TouchesWorld() const;
	bool CollisionImpulse(const axTraceResult &collision, axVec3 &impulse);
	void ContactFriction(float deltaTime);
	void DropToFloorAndRest();
	void DebugDraw() const;
	void Link();
	// The world inverse inertia for the current orientation, and for another.
	const axMat3 &WorldInverseInertia() const { return WorldInverseInertia(current.orientation); }
	const axMat3 &WorldInverseInertia(const axMat3 &orientation) const;
	// Sets the body-space inverse inertia and forgets the world one.
	void SetInverseInertia(const axMat3 &inverse);
	axVec3 WorldCenterOfMass() const { return current.position + centerOfMass * current.orientation; }
	void Rest();
	// Whether the clip model overlaps solid where it stands, with the
	// developer warning when it does.
	bool InSolid() const;
	// A body in solid cannot move out: it rests there, with no momentum,
	// and true is returned.
	bool RestIfInSolid();
};

#endif
