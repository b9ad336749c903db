// axPhysics_AF, the articulated figure, with its state and stopwatch.
#ifndef VORN3_GAME_PHYSICS_PHYSICS_AF_H
#define VORN3_GAME_PHYSICS_PHYSICS_AF_H

#include <cstdint>
#include <memory>

#include "collision/CollisionModel.h"
#include "game/physics/AFBody.h"
#include "game/physics/AFConstraint.h"
#include "game/physics/Physics_Base.h"
#include "game/physics/ClipModel.h"
#include "lib/math/Lcp.h"

class axAFTree;
class axAFConstraint_Contact;

// The most bodies a figure holds: its snapshot counts them in 8 bits.
const int MAX_AF_BODIES = 255;

// The state of a figure that save games and snapshots carry.
struct axAFPhysicsState {
	int restStartTime;   // game time it came to rest, -1 while moving
	float noMoveElapsed; // seconds into the movement window, 0 = not started
	float activeElapsed; // seconds since it was last activated
	float lastTimeStep;  // seconds of the last step
	axVec6 pushVelocity;
};

// A collision of the last step: the trace and the body that hit.
struct AFCollision_t {
	axTraceResult trace;
	axAFBody *body;
};

// A stopwatch over the platform's clock ticks.
struct axAFStopwatch {
	bool running = false;
	uint64_t start = 0;
	uint64_t count = 0;
	void Start();
	void Stop();
};

// An articulated figure: rigid bodies joined by constraints, stepped
// together. Primary constraints join the bodies into trees solved exactly;
// limits, contacts, friction, loops and ties to the world are solved as one
// bounded problem on top of them.
class axPhysics_AF : public axPhysics_Base {
	CLASS_PROTOTYPE(axPhysics_AF);

public:
	axPhysics_AF();
	~axPhysics_AF() override;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	// Building and editing.
	int AddBody(axAFBody *body);
	void AddConstraint(axAFConstraint *constraint);
	void AddFrameConstraint(axAFConstraint *constraint);
	void ForceBodyId(axAFBody *body, int newId);
	int GetBodyId(axAFBody *body) const;
	int GetBodyId(const char *bodyName) const;
	int GetConstraintId(axAFConstraint *constraint) const;
	int GetConstraintId(const char *constraintName) const;
	int GetNumBodies() const { return bodies.Num(); }
	int GetNumConstraints() const { return constraints.Num(); }
	axAFBody *GetBody(const char *bodyName) const;
	axAFBody *GetBody(int id) const;
	axAFBody *GetMasterBody() const { return masterBody; }
	axAFConstraint *GetConstraint(const char *constraintName) const;
	axAFConstraint *GetConstraint(int id) const;
	void DeleteBody(const char *bodyName);
	void DeleteBody(int id);
	void DeleteConstraint(const char *constraintName);
	void DeleteConstraint(int id);
	int GetBodyContactConstraints(int id, axAFConstraint_Contact *contacts[], int maxContacts) const;
	void SetChanged() { changed = true; }
	bool IsClosedLoop(const axAFBody *body1, const axAFBody *body2) const;
	void BuildTrees();

	// Tuning.
	void SetDefaultFriction(float linear, float angular, float contact);
	void SetSuspendSpeed(const axVec2 &velocity, const axVec2 &acceleration);
	void SetSuspendTolerance(float noMoveTime, float translationTolerance, float rotationTolerance);
	void SetSuspendTime(float minTime, float maxTime);
	void SetTimeScale(float ts) { timeScale = ts; }
	void SetTimeScaleRamp(float start, float end);
	void SetJointFrictionScale(float scale) { jointFrictionScale = scale; }
	void SetJointFrictionDent(float dent, float start, float end);
	float GetJointFrictionScale() const;
	void SetContactFrictionScale(float scale) { contactFrictionScale = scale; }
	void SetContactFrictionDent(float dent, float start, float end);
	float GetContactFrictionScale() const;
	void SetClipMask(int mask, int id = -1) override;
	void SetSelfCollision(bool enable) { selfCollision = enable; }
	void SetComeToRest(bool enable) { comeToRest = enable; }
	void SetImpulseThreshold(float threshold) { impulseThreshold = threshold; }
	void SetForceTotalMass(float mass) { forceTotalMass = mass; }
	void SetWorldConstraintsLocked(bool locked) { worldConstraintsLocked = locked; }
	void SetForcePushable(bool enable) { forcePushable = enable; }
	void EnableCollision(bool enable) { enableCollision = enable; }
	void EnableImpact() { noImpact = false; }
	void DisableImpact() { noImpact = true; }
	// Pushes and impacts move the figure again: a figure placed at rest
	// takes none until it is activated.
	void EnablePushing() { EnableImpact(); }
	float GetTotalMass() const { return totalMass; }
	void UpdateClipModels();
	const axAFPhysicsState &GetState() const { return current; }
	// The rows of the last step, for the statistics.
	int GetPrimaryRows() const { return primaryRows; }
	int GetAuxiliaryRows() const { return auxiliaryRows; }

	// The physics interface.
	void SetClipModel(axClipModel *model, int id, bool freeOld, float density) override;
	axClipModel *GetClipModel(int id = 0) const override;
	int GetNumClipModels() const override;
	void SetMass(float mass, int id = -1) override;
	float GetMass(int id = -1) const override;
	void SetContents(int contents, int id = -1) override;
	int GetContents(int id = -1) const override;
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

	// The steps of one evaluation, in their order.
	void UpdateSpatialInertia();
	void SetupContactConstraints();
	void EvaluateConstraints(float timeStep);
	void ApplyFriction(float timeStep, float endTimeMSec);
	void AddFrameConstraintsToAuxiliary();
	void SolveAuxiliary(float timeStep);
	void Integrate(float timeStep);
	void CorrectContactVelocities();
	void RemoveFrameConstraintsFromAuxiliary();
	void CheckForCollisions(float timeStep);
	bool ApplyCollisionImpulse(axAFBody *body, const axTraceResult &collision, float timeStep);
	bool ApplyCollisionImpulses(float timeStep);
	bool TestIfAtRest(float timeStep);
	void Rest();
	void AddPushVelocity(const axVec6 &pushVelocity);
	void DebugDraw();
	// The clip model's trace-model edges that outline it seen from the
	// point, as arrows; a debug aid for any clip model.
	static void DrawTraceModelSilhouette(const axVec3 &projectionOrigin, const axClipModel *clipModel);

	// The contact constraints of the last contact evaluation.
	int GetNumContactConstraints() const { return contactBodies.Num(); }
	axAFConstraint_Contact *GetContactConstraint(int i) const { return contactConstraints[i]; }
	const axList<axAFConstraint *> &GetAuxiliaryConstraints() const { return auxiliaryConstraints; }
	const axList<axAFConstraint *> &GetPrimaryConstraints() const { return primaryConstraints; }
	const axList<axAFTree *> &GetTrees() const { return trees; }
	const axList<AFCollision_t> &GetCollisions() const { return collisions; }
	// Replaces the solver of the bounded rows.
	void SetLCP(axLCP *solver) { lcp.reset(solver); }

	// The statistics of every figure together.
	static axAFStopwatch totalTimer, collisionTimer, primaryTimer, auxiliaryTimer, lcpTimer;
	static int lastTimerReset;
	static int numArticulatedFigures;

	// The widths of the snapshot's small floats.
	static const int VELOCITY_EXPONENT_BITS = 5;
	static const int VELOCITY_MANTISSA_BITS = 10;

private:
	// The trees of the bodies as they weigh now: a restore's, whose masses
	// were scaled to the total before they were saved.
	void BuildTreesKeepingMasses();

	axList<axAFTree *> trees;
	axList<axAFBody *> bodies;
	axList<axAFConstraint *> constraints;
	axList<axAFConstraint *> primaryConstraints;
	axList<axAFConstraint *> auxiliaryConstraints;
	axList<axAFConstraint *> frameConstraints;
	axList<axAFConstraint_Contact *> contactConstraints;
	axList<int> contactBodies;
	// Per contact: how far its body may still close on the surface there.
	axList<float> contactGaps;
	axList<AFCollision_t> collisions;
	// Every body's direction of its contact query and turn of its collision
	// check, worked out for all the bodies ahead of their queries: the
	// square roots and arc cosines of one body then overlap the next's.
	axList<axVec6> contactDirections;
	axList<axRotation> collisionTurns;
	bool changed;

	float linearFriction;
	float angularFriction;
	float contactFriction;
	float bouncyness;
	float totalMass;
	float forceTotalMass;
	axVec2 suspendVelocity;
	axVec2 suspendAcceleration;
	float noMoveTime;
	float noMoveTranslation;
	float noMoveRotation;
	float minMoveTime;
	float maxMoveTime;
	float impulseThreshold;
	float timeScale;
	float timeScaleRampStart;
	float timeScaleRampEnd;
	float jointFrictionScale;
	float jointFrictionDent;
	float jointFrictionDentStart;
	float jointFrictionDentEnd;
	float jointFrictionDentScale;
	float contactFrictionScale;
	float contactFrictionDent;
	float contactFrictionDentStart;
	float contactFrictionDentEnd;
	float contactFrictionDentScale;
	bool enableCollision;
	bool selfCollision;
	bool comeToRest;
	bool linearTime;
	bool noImpact;
	bool worldConstraintsLocked;
	bool forcePushable;

	axAFPhysicsState current;
	axAFPhysicsState saved;
	axAFBody *masterBody;
	std::unique_ptr<axLCP> lcp;
	int primaryRows;
	int auxiliaryRows;
	// Whether the last auxiliary step was refused for its size (said once).
	bool auxiliaryTooLarge = false;

	void DeleteTrees();
	// Deletes a constraint of the figure after taking it out of every list
	// that refers to it: the bodies' lists are read by contact gathering,
	// which a push or a restored state runs before the next step rebuilds them.
	void DeleteOwnedConstraint(axAFConstraint *constraint);
	// Every body's current external force += its weight.
	void AddGravity();
	// Takes the bodies the body may not collide with out of the clip world,
	// and returns the entity its queries pass. allOut starts false for a
	// pass over the bodies and says every body is out already: without
	// self collision they stay out through the pass.
	axEntity *SetupCollisionForBody(axAFBody *body, bool &allOut) const;
	// Whether every body's next origin, axis and velocity are finite.
	bool NextStatesAreFinite() const;
	void PrintTimings(int endTimeMSec) const;
	void LinkBodies() const;
	// The nearest of the traces of every body with a trace model.
	template <class Trace> void NearestTrace(axTraceResult &results, Trace trace) const {
		results.fraction = 1.0f;
		for (const axAFBody *b : bodies) {
			if (!b->clipModel->IsTraceModel()) {
				continue;
			}
			axTraceResult result;
			trace(result, b);
			if (result.fraction < results.fraction) {
				results = result;
			}
		}
	}
	static void WriteState(axSaveGame *savefile, const axAFPhysicsState &state);
	static void ReadState(axRestoreGame *savefile, axAFPhysicsState &state);
};

#endif
