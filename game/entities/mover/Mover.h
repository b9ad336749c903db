// axMover, a brush moved and turned by scripts in acceleration, linear and
// deceleration stages, or along a spline.
#ifndef VORN3_GAME_ENTITIES_MOVER_MOVER_H
#define VORN3_GAME_ENTITIES_MOVER_MOVER_H

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/Physics_Parametric.h"

extern const axEventDef EV_FindGuiTargets;
extern const axEventDef EV_InitGuiTargets;
extern const axEventDef EV_Mover_OpenPortal;
extern const axEventDef EV_Mover_ClosePortal;
extern const axEventDef EV_StartSpline;
extern const axEventDef EV_StopSpline;
extern const axEventDef EV_EnableSplineAngles;
extern const axEventDef EV_DisableSplineAngles;
extern const axEventDef EV_RemoveInitialSplineAngles;
extern const axEventDef EV_PostRestore;

// Mover times are whole 16 ms frames, rounded up.
inline int MoverFrameTime(int msec) {
	return (msec + USERCMD_MSEC - 1) / USERCMD_MSEC * USERCMD_MSEC;
}
// Sets the state key on the three GUIs of every GUI target still there, each
// told it changed now, and updates the target's visuals.
void SetGuiTargetsState(const axList<axEntityPtr<axEntity>> &targets, const char *key, const char *text);
// What blocked a mover takes its crush damage, scaled by the mover's damage.
void MoverCrushDamage(axEntity *mover, axEntity *blocker, float damage);
// The render-world portal in the entity's absolute bounds; 0 for none.
int FindMoverPortal(const axEntity *ent);
// Sets up a mover's own parametric physics from its current clip model,
// standing at the origin and angles; "nopush" keeps it from pushing (always
// pushing without a render model when forcePush is set).
void InitMoverPhysics(axEntity *ent, axPhysics_Parametric &physics, const axAngles &angles, bool forcePush);
// A box volume of trigger contents, relative to the entity's origin and
// linked there for it with the identifier.
axClipModel *NewTriggerBox(axEntity *ent, const axBounds &bounds, int id);
// A refused restore of a portal handle the render world does not have.
void CheckRestoredPortal(axRestoreGame *savefile, int portalHandle, const char *who);
// A mover's portal in a save: its handle and, for a portal, its state; the
// restore checks the handle and applies the state.
void SaveMoverPortal(axSaveGame *savefile, int portalHandle);
void RestoreMoverPortal(axRestoreGame *savefile, int &portalHandle, const char *who);

enum axMoveStage {
	STAGE_ACCEL,
	STAGE_LINEAR,
	STAGE_DECEL,
	STAGE_FINISHED,
};

enum axMoverCommand {
	COMMAND_NONE,
	COMMAND_ROTATING,
	COMMAND_MOVING,
	COMMAND_SPLINE,
};

struct axMoverStages {
	int stage = STAGE_FINISHED;
	int acceleration = 0;
	int constantTime = 0;
	int deceleration = 0;
};

// The entity level scripts move and turn: each move and rotation runs an
// acceleration, a constant and a deceleration stage on its parametric
// physics, with start, loop and stop sounds, and wakes the script thread
// waiting for it when it ends.
class axMover : public axEntity {
	CLASS_PROTOTYPE(axMover);

public:
	axMover();

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void Hide() override;
	void Show() override;
	void Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;

	virtual void DoneMoving();
	virtual void DoneRotating();
	virtual void BeginMove(axThread *thread = nullptr);
	virtual void BeginRotation(axThread *thread, bool stopWhenDone);

	// "movestate" on the GUI targets and on the mover's own GUIs.
	void SetGuiStates(const char *state);

	// Follows the carrier's curve, its knots spread evenly over the move
	// time from now; a carrier without one is kept but moves nothing.
	void StartSpline(axEntity *carrier);
	axEntity *GetSplineEntity() const { return splineEntity.GetEntity(); }
	bool UsesSplineAngles() const { return useSplineAngles; }

	const axMoverStages &GetMoveStages() const { return move; }
	const axMoverStages &GetRotationStages() const { return rot; }
	int GetLastCommand() const { return lastCommand; }
	int GetMoveTime() const { return moveTime; }
	int GetAccelTime() const { return accelTime; }
	int GetDecelTime() const { return decelTime; }

protected:
	axPhysics_Parametric physics;
	axMoverStages move;
	axVec3 moveVelocity = axVec3(0.0f, 0.0f, 0.0f);
	axMoverStages rot;
	axAngles rotVelocity = axAngles(0.0f, 0.0f, 0.0f);
	int moveThread = 0;
	int rotateThread = 0;
	axAngles targetAngles = axAngles(0.0f, 0.0f, 0.0f);
	axAngles angleDelta = axAngles(0.0f, 0.0f, 0.0f);
	axVec3 targetPosition = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 moveDelta = axVec3(0.0f, 0.0f, 0.0f);
	float moveSpeed = 0.0f;
	int moveTime = 0;
	int decelTime = 0;
	int accelTime = 0;
	bool stopRotation = false;
	bool useSplineAngles = true;
	int lastCommand = COMMAND_NONE;
	float damage = 0.0f;
	int portalHandle = 0;
	axList<axEntityPtr<axEntity>> guiTargetList;
	axEntityPtr<axEntity> splineEntity;
	// A restored spline run, taken up before the first move after the load.
	struct axRestoredSplineRun {
		bool pending = false;
		int start = 0;
		int total = 0;
		int accel = 0;
		int decel = 0;
		int useAngles = 0;
	} restoredRun;

private:
	axVec3 LocalOrigin() const;
	axAngles LocalAngles() const;
	// The unit vector of a "move" direction code.
	axVec3 MoveDirection(float dir) const;
	void StageSounds(int stage);
	// Rounds the acceleration and deceleration to whole frames, moveTime
	// growing by what they grew.
	void RoundStageTimes();
	// The carrier's curve spread over the total from the start time, handed
	// to the physics standing still (a restored one stands already); false
	// when it gives no path to move along.
	bool FollowCurve(axCurve_Spline<axVec3> *spline, int start, int total, int accel, int decel, bool angles,
		bool restored);
	void SaveSpline(axSaveGame *savefile) const;
	void RestoreSpline(axRestoreGame *savefile);
	void ResumeSpline();

	void Event_SetSpeed(float speed);
	void Event_SetTime(float time);
	void Event_SetAccelTime(float time);
	void Event_SetDecelTime(float time);
	void Event_MoveTo(axEntity *ent);
	void Event_MoveToPos(const axVec3 &pos);
	void Event_MoveDir(float dir, float dist);
	void Event_MoveAccelerateTo(float speed, float time);
	void Event_MoveDecelerateTo(float speed, float time);
	void Event_RotateTo(const axVec3 &angles);
	void Event_RotateDownTo(int axis, float angle);
	void Event_RotateUpTo(int axis, float angle);
	void Event_Rotate(const axVec3 &speed);
	void Event_RotateOnce(const axVec3 &angles);
	void Event_Bob(float speed, float phase, const axVec3 &depth);
	void Event_Sway(float speed, float phase, const axVec3 &depth);
	void Event_StopMoving();
	void Event_StopRotating();
	void Event_IsMoving();
	void Event_IsRotating();
	void Event_SetCallback();
	void Event_UpdateMove();
	void Event_UpdateRotation();
	void Event_TeamBlocked(axEntity *blockedEntity, axEntity *blockingEntity);
	void Event_PartBlocked(axEntity *blockingEntity);
	void Event_OpenPortal();
	void Event_ClosePortal();
	void Event_FindGuiTargets();
	void Event_InitGuiTargets();
	void Event_SetSound(const char *soundName);
	void Event_StartSpline(axEntity *carrier);
	void Event_StopSpline();
	void Event_EnableSplineAngles() { useSplineAngles = true; }
	void Event_DisableSplineAngles() { useSplineAngles = false; }
	void Event_RemoveInitialSplineAngles();
	void Event_Activate(axEntity *activator);
	void Event_PostRestore(int start, int total, int accel, int decel, int useAngles);
};

#endif
