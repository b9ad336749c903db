// axPhysics_Monster, the physics that walks an AI's wanted displacement.
#ifndef VORN3_GAME_PHYSICS_PHYSICS_MONSTER_H
#define VORN3_GAME_PHYSICS_PHYSICS_MONSTER_H

#include "game/physics/Physics_Actor.h"

struct axMonsterMoveState {
	// The game time the monster came to rest; -1 while it moves.
	int atRest;
	bool onGround;
	axVec3 origin;
	axVec3 velocity;
	axVec3 localOrigin;
	axVec3 pushVelocity;
};

enum axMonsterMoveResult {
	MM_OK,
	MM_SLIDING,
	MM_BLOCKED,
	MM_STEPPED,
	MM_FALLING,
};

// Monster movement: the AI sets the displacement it wants for the next
// step, which is walked along the ground with step-ups, or, airborne or
// flying, the monster moves by its velocity.
class axPhysics_Monster : public axPhysics_Actor {
	CLASS_PROTOTYPE(axPhysics_Monster);

public:
	axPhysics_Monster();

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	bool Evaluate(int timeStepMSec, int endTimeMSec) override;
	void UpdateTime(int) override {}
	void ApplyImpulse(int id, const axVec3 &point, const axVec3 &impulse) override;
	void Activate() override;
	void PutToRest() override;
	bool IsAtRest() const override { return current.atRest >= 0; }
	int GetRestStartTime() const override { return current.atRest; }
	void SaveState() override { saved = current; }
	void RestoreState() override;
	void SetOrigin(const axVec3 &newOrigin, int id = -1) override;
	void SetAxis(const axMat3 &newAxis, int id = -1) override;
	void Translate(const axVec3 &translation, int id = -1) override;
	void Rotate(const axRotation &rotation, int id = -1) override;
	void SetLinearVelocity(const axVec3 &newLinearVelocity, int id = 0) override;
	const axVec3 &GetLinearVelocity(int = 0) const override { return current.velocity; }
	void SetMaster(axEntity *master, bool orientated = true) override;
	void SetPushed(int deltaTime) override;
	const axVec3 &GetPushedLinearVelocity(int = 0) const override { return current.pushVelocity; }
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;

	void SetDelta(const axVec3 &d);
	void SetMaxStepHeight(float newMaxStepHeight) { maxStepHeight = newMaxStepHeight; }
	float GetMaxStepHeight() const { return maxStepHeight; }
	bool OnGround() const { return current.onGround; }
	axEntity *GetSlideMoveEntity() const { return blockingEntity; }
	axMonsterMoveResult GetMoveResult() const { return moveResult; }
	void ForceDeltaMove(bool force) { forceDeltaMove = force; }
	void UseFlyMove(bool flyMove) { fly = flyMove; }
	void UseVelocityMove(bool velocityMove) { useVelocityMove = velocityMove; }
	void EnableImpact() { noImpact = false; }
	void DisableImpact() { noImpact = true; }
	// Links the clip model where the origin stands (a client's, after a snapshot).
	void LinkAtOrigin();

private:
	axMonsterMoveState current;
	axMonsterMoveState saved;
	float maxStepHeight;
	float minFloorCosine;
	axVec3 delta;
	bool forceDeltaMove;
	bool fly;
	bool useVelocityMove;
	bool noImpact;
	axMonsterMoveResult moveResult;
	axEntity *blockingEntity;

	void CheckGround(axMonsterMoveState &state);
	axMonsterMoveResult SlideMove(axVec3 &start, axVec3 &velocity, const axVec3 &delta);
	axMonsterMoveResult StepMove(axVec3 &start, axVec3 &velocity, const axVec3 &delta);
	// A trace of the clip model through the clip world, skipping the owner.
	void Trace(axTraceResult &tr, const axVec3 &start, const axVec3 &end) const;
};

#endif
