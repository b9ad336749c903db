// axPhysics_Player, the physics of the player's movement, with its flags.
#ifndef VORN3_GAME_PHYSICS_PHYSICS_PLAYER_H
#define VORN3_GAME_PHYSICS_PHYSICS_PLAYER_H

#include "framework/UsercmdGen.h"
#include "game/physics/Physics_Actor.h"
#include "lib/math/Angles.h"

// Holds the state the player carries between tics and the working values that a move derives
// afresh. Evaluate passes the time step to MovePlayer, which samples water, ground, ladder and
// stance and then runs one movement mode. The order matters, because the checks write walking,
// groundPlane, ladder and playerSpeed and the mode that follows reads them. Position, velocity,
// flags and the timer sit together in axPlayerMoveState, so SaveState copies them in one
// assignment.
class axMaterial;

enum axPlayerMovementType {
	PM_NORMAL,
	PM_DEAD,
	PM_SPECTATOR,
	PM_FREEZE,
	PM_NOCLIP,
};

// The values count as numbers, not just names: the move compares them with > and both Friction and
// WalkMove calculate with them, so renumbering would change speeds.
enum axWaterLevel {
	WATERLEVEL_NONE,
	WATERLEVEL_FEET,
	WATERLEVEL_WAIST,
	WATERLEVEL_HEAD,
};

// Movement flags, 8 bits on the network.
const int PMF_DUCKED = 0x01;
const int PMF_JUMPED = 0x02;
const int PMF_STEPPED_UP = 0x04;
const int PMF_STEPPED_DOWN = 0x08;
// Stays set after a jump until upMove falls below the jump threshold, so holding the key gives one
// jump, not a series.
const int PMF_JUMP_HELD = 0x10;
const int PMF_TIME_LAND = 0x20;
const int PMF_TIME_KNOCKBACK = 0x40;
const int PMF_TIME_WATERJUMP = 0x80;
// The three flags share the single movementTime, so DropTimers ends them together.
const int PMF_ALL_TIMES = PMF_TIME_WATERJUMP | PMF_TIME_LAND | PMF_TIME_KNOCKBACK;

struct axPlayerMoveState {
	axVec3 origin;
	axVec3 velocity;
	axVec3 localOrigin;
	// Taken out of velocity before the player's own move, then added back and zeroed after the
	// final ground check.
	axVec3 pushVelocity;
	// Net height gained by steps in this tic, measured against gravity; a step down counts as
	// negative.
	float stepUp;
	int movementType;
	int movementFlags;
	// Milliseconds left on the timer the time flags name.
	int movementTime;
};

// Player movement: one user command a tic turned into walking, running,
// jumping, crouching, swimming, climbing, stepping, sliding along walls and
// pushing light objects.
class axPhysics_Player : public axPhysics_Actor {
	CLASS_PROTOTYPE(axPhysics_Player);

public:
	axPhysics_Player();

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void SetPlayerInput(const axUsercmd &cmd, const axAngles &newViewAngles);
	void SetSpeed(float newWalkSpeed, float newCrouchSpeed);
	void SetMaxStepHeight(float newMaxStepHeight) { maxStepHeight = newMaxStepHeight; }
	float GetMaxStepHeight() const { return maxStepHeight; }
	void SetMaxJumpHeight(float newMaxJumpHeight) { maxJumpHeight = newMaxJumpHeight; }
	void SetMovementType(int type) { current.movementType = type; }
	// Starts a knock-back only when no timer runs.
	void SetKnockBack(int knockBackTime);
	void SetDebugLevel(int level) { debugLevel = level; }
	const axVec3 &PlayerGetOrigin() const { return current.origin; }
	void ClearPushedVelocity() { current.pushVelocity.Zero(); }
	int GetWaterLevel() const { return waterLevel; }
	int GetWaterType() const { return waterType; }
	bool HasJumped() const { return (current.movementFlags & PMF_JUMPED) != 0; }
	// True for a step down as well; the sign of GetStepUp gives the net direction.
	bool HasSteppedUp() const { return (current.movementFlags & (PMF_STEPPED_UP | PMF_STEPPED_DOWN)) != 0; }
	float GetStepUp() const { return current.stepUp; }
	bool IsCrouching() const { return (current.movementFlags & PMF_DUCKED) != 0; }
	bool OnLadder() const { return ladder; }
	int GetMovementFlags() const { return current.movementFlags; }
	int GetMovementTime() const { return current.movementTime; }

	bool Evaluate(int timeStepMSec, int endTimeMSec) override;
	void UpdateTime(int) override {}
	void ApplyImpulse(int id, const axVec3 &point, const axVec3 &impulse) override;
	// Reports motion even while the player stands still.
	bool IsAtRest() const override { return false; }
	int GetRestStartTime() const override { return -1; }
	void SaveState() override { saved = current; }
	void RestoreState() override;
	void SetOrigin(const axVec3 &newOrigin, int id = -1) override;
	void SetAxis(const axMat3 &newAxis, int id = -1) override;
	void Translate(const axVec3 &translation, int id = -1) override;
	void Rotate(const axRotation &rotation, int id = -1) override;
	void SetLinearVelocity(const axVec3 &newLinearVelocity, int = 0) override { current.velocity = newLinearVelocity; }
	const axVec3 &GetLinearVelocity(int = 0) const override { return current.velocity; }
	void SetMaster(axEntity *master, bool orientated = true) override;
	void SetPushed(int deltaTime) override;
	const axVec3 &GetPushedLinearVelocity(int = 0) const override { return current.pushVelocity; }
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;

private:
	axPlayerMoveState current;
	axPlayerMoveState saved;
	float walkSpeed;
	float crouchSpeed;
	float maxStepHeight;
	float maxJumpHeight;
	int debugLevel;
	axUsercmd command;
	axAngles viewAngles;
	// Length of the current move in milliseconds; frametime is the same span in seconds.
	int framemsec;
	float frametime;
	// Reset to walkSpeed at the start of each move; CheckDuck replaces it with crouchSpeed while
	// ducked.
	float playerSpeed;
	axVec3 viewForward;
	axVec3 viewRight;
	// Implies groundPlane. A slope too steep to walk on sets groundPlane alone.
	bool walking;
	bool groundPlane;
	// With several contacts the normal is their normalised sum, while the entity, point and
	// material come from the first.
	axTraceResult groundTrace;
	// Can be null, so test it before reading surface flags.
	const axMaterial *groundMaterial;
	bool ladder;
	// Meaningful only while ladder is true; points away from the ladder.
	axVec3 ladderNormal;
	int waterLevel;
	int waterType;

	float CmdScale(const axUsercmd &cmd) const;
	void Accelerate(const axVec3 &wishdir, float wishspeed, float accel);
	bool SlideMove(bool gravity, bool stepUp, bool stepDown, bool push);
	void Friction();
	void WaterJumpMove();
	void WaterMove();
	void AirMove();
	void WalkMove();
	void DeadMove();
	void NoclipMove();
	void SpectatorMove();
	void LadderMove();
	void CorrectAllSolid(axTraceResult &trace, int contents);
	void CheckGround();
	void CheckDuck();
	void CheckLadder();
	bool CheckJump();
	bool CheckWaterJump();
	void SetWaterLevel();
	void DropTimers();
	void MovePlayer(int msec);
	void Trace(axTraceResult &tr, const axVec3 &start, const axVec3 &end) const;
	void DebugPrint(const char *what) const;
	void LinkAtOrigin();
};

#endif
