// axAI, the script-driven monster, with its move state, particle emitters,
// predicted paths and the AAS callbacks that find cover and attack spots.
#ifndef VORN3_GAME_AI_AI_H
#define VORN3_GAME_AI_AI_H

#include "game/Pvs.h"
#include "game/aas/AAS.h"
#include "game/ai/GazeAhead.h"
#include "game/ai/GazeAngles.h"
#include "game/ai/HeadMotion.h"
#include "game/anim/JointRotation.h"
#include "game/entities/actor/Actor.h"
#include "game/physics/Physics_Monster.h"
#include "renderer/RenderWorld.h"
#include "lib/geometry/Winding2D.h"
#include "lib/math/Mat3.h"

class axClipModel;
class axPhysics;
class axProjectile;

// Stop events of a predicted move, a mask given by the caller.
constexpr int STOP_BLOCKED = 1;
constexpr int STOP_ENTER_LEDGE_AREA = 2;
constexpr int STOP_ENTER_OBSTACLE = 4;

// Where and why a predicted move stopped.
struct axPredictedPath {
	axVec3 endPos;
	axVec3 endVelocity;
	axVec3 endNormal;
	int endTime = 0;
	int endEvent = 0;
	const axEntity *blockingEntity = nullptr;
};

// The result of a path search around obstacles.
struct axObstaclePath {
	axVec3 seekPos;
	axEntity *firstObstacle = nullptr;
	axVec3 startPosOutsideObstacles;
	axEntity *startPosObstacle = nullptr;
	axVec3 seekPosOutsideObstacles;
	axEntity *seekPosObstacle = nullptr;
};

// How the AI moves each frame.
enum moveType_t {
	MOVETYPE_DEAD,
	MOVETYPE_ANIM,
	MOVETYPE_SLIDE,
	MOVETYPE_FLY,
	MOVETYPE_STATIC,
	NUM_MOVETYPES
};

// What the current move is about.
enum moveCommand_t {
	MOVE_NONE,
	MOVE_FACE_ENEMY,
	MOVE_FACE_ENTITY,
	MOVE_TO_ENEMY,
	MOVE_TO_ENEMYHEIGHT,
	MOVE_TO_ENTITY,
	MOVE_OUT_OF_RANGE,
	MOVE_TO_ATTACK_POSITION,
	MOVE_TO_COVER,
	MOVE_TO_POSITION,
	MOVE_TO_POSITION_DIRECT,
	MOVE_SLIDE_TO_POSITION,
	MOVE_WANDER,
	NUM_MOVE_COMMANDS
};

// How the current or last move went; the script reads it.
enum moveStatus_t {
	MOVE_STATUS_DONE,
	MOVE_STATUS_MOVING,
	MOVE_STATUS_WAITING,
	MOVE_STATUS_DEST_NOT_FOUND,
	MOVE_STATUS_DEST_UNREACHABLE,
	MOVE_STATUS_BLOCKED_BY_WALL,
	MOVE_STATUS_BLOCKED_BY_OBSTACLE,
	MOVE_STATUS_BLOCKED_BY_ENEMY,
	MOVE_STATUS_BLOCKED_BY_MONSTER,
	NUM_MOVE_STATUS
};

// Whether and how a character talks with the player.
enum axTalkState {
	TALK_NONE,
	TALK_DEAD,
	TALK_ALLOWED,
	TALK_REFUSED,
	NUM_TALK_STATES
};

// How the AI reacts to another entity: bits of ReactionTo.
constexpr int ATTACK_IGNORE = 0;
constexpr int ATTACK_ON_DAMAGE = 1;
constexpr int ATTACK_ON_ACTIVATE = 2;
constexpr int ATTACK_ON_SIGHT = 4;

// The names of the move commands, indexed by the command.
extern const char *const moveCommandString[NUM_MOVE_COMMANDS];

// One move command and what steering keeps of it between frames.
class axMoveState {
public:
	void Save(axSaveGame *savefile) const;
	// Refuses a type, command or status outside its range.
	void Restore(axRestoreGame *savefile);

	int moveType = MOVETYPE_ANIM;
	int moveCommand = MOVE_NONE;
	int moveStatus = MOVE_STATUS_DONE;
	axVec3 destPos = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 moveVector = axVec3(1.0f, 0.0f, 0.0f);
	axEntityPtr<axEntity> goalEntity;
	axVec3 goalEntityPos = axVec3(0.0f, 0.0f, 0.0f);
	int destAreaNum = 0;
	int startTime = 0;
	int duration = 0;
	float speed = 0.0f;
	float range = 0.0f;
	float wanderYaw = 0.0f;
	int nextWanderTime = 0;
	int blockTime = 0;
	axEntityPtr<axEntity> obstacle;
	axVec3 lastMovePos = axVec3(0.0f, 0.0f, 0.0f);
	int lastMoveTime = 0;
	int anim = 0;
};

// A particle system running from one of the AI's joints; a start time of 0
// means stopped.
struct particleEmitter_t {
	const axDeclParticle *particle = nullptr;
	int time = 0;
	int joint = -1;
};

// A monster: an actor whose script decides and whose engine side moves it
// along the navigation data, turns it and steers it round obstacles.
class axAI : public axActor {
	CLASS_PROTOTYPE(axAI);

public:
	axAI();
	~axAI() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void DormantBegin() override;
	void DormantEnd() override;

	// In a network game the server thinks for the monster; its snapshot
	// carries where it stands and faces, and a client only draws it there.
	void WriteToSnapshot(axBitMsgDelta &msg) const override;
	void ReadFromSnapshot(const axBitMsgDelta &msg) override;
	void ClientPredictionThink() override;

	// Simulates a move; true when one of the stop events ended it.
	static bool PredictPath(const axEntity *ent, const axAAS *aas, const axVec3 &start, const axVec3 &velocity,
		int totalTime, int frameTime, int stopEvent, axPredictedPath &path);
	// The launch direction to hit the target; true when the flight is free
	// or hits the target entity.
	static bool PredictTrajectory(const axVec3 &firePos, const axVec3 &target, float projectileSpeed,
		const axVec3 &projGravity, const axClipModel *clip, int clipmask, float maxHeight, const axEntity *ignore,
		const axEntity *targetEntity, int drawtime, axVec3 &aimDir);
	// A way round the creatures and props between start and seek; true
	// when one reaches the seek position.
	static bool FindPathAroundObstacles(const axPhysics *physics, const axAAS *aas, const axEntity *ignore,
		const axVec3 &startPos, const axVec3 &seekPos, axObstaclePath &path);
	// Gives back the path-search node pool's memory.
	static void FreeObstacleAvoidanceNodes();

	// Script variables: found once, written through the links.
	void LinkScriptVariables();

	// Move commands; true on success.
	void StopMove(moveStatus_t status);
	bool MoveDone() const { return move.moveCommand == MOVE_NONE; }
	bool FaceEnemy();
	bool FaceEntity(axEntity *ent);
	bool MoveToEnemyHeight();
	bool MoveToEnemy();
	bool MoveToEntity(axEntity *ent);
	bool MoveOutOfRange(axEntity *ent, float range);
	bool MoveToAttackPosition(axEntity *ent, int attackAnim);
	bool MoveToCover(axEntity *ent, const axVec3 &hidePos);
	bool MoveToPosition(const axVec3 &pos);
	bool DirectMoveToPosition(const axVec3 &pos);
	bool SlideToPosition(const axVec3 &pos, float time);
	bool WanderAround();
	// The move type, and the travel flags that go with it.
	void SetMoveType(int moveType);

	// Navigation queries and steering.
	void SetAAS();
	const axAAS *GetAAS() const { return aas; }
	int PointReachableAreaNum(const axVec3 &pos, float boundsScale = 2.0f) const;
	bool PathToGoal(aasPath_t &path, int areaNum, const axVec3 &origin, int goalAreaNum,
		const axVec3 &goalOrigin) const;
	float TravelDistance(const axVec3 &start, const axVec3 &end) const;
	bool ReachedPos(const axVec3 &pos, int moveCommand) const;
	bool GetMovePos(axVec3 &seekPos);
	bool NewWanderDir(const axVec3 &dest);
	bool StepDirection(float dir);
	void CheckObstacleAvoidance(const axVec3 &goalPos, axVec3 &newPos);
	void BlockedFailSafe();
	void KickObstacles(const axVec3 &dir, float force, axEntity *alwaysKick);
	void DrawRoute() const;

	// Enemy tracking and talking.
	void SetEnemy(axActor *newEnemy);
	void ClearEnemy();
	// The enemy's floor point this instant, its area and whether a route
	// reaches it, as UpdateEnemyPosition found them.
	struct enemyGoal_t {
		axVec3 pos;
		int areaNum;
		bool routed;
	};
	// Given the goal just found, it is not looked for again.
	void SetEnemyPosition(const enemyGoal_t *found = nullptr);
	void UpdateEnemyPosition();
	bool EnemyPositionValid() const;
	int ReactionTo(const axEntity *ent) const;
	void TalkTo(axActor *actor);
	int GetTalkState() const;
	// Whether the actor at its origin would see the point past us.
	bool EntityCanSeePos(axActor *actor, const axVec3 &actorOrigin, const axVec3 &pos);
	const axVec3 &GetEnemySeenPos() const { return enemySeenPos; }
	const axVec3 &GetEnemyReachablePos() const { return enemyReachablePos; }
	const axVec3 &GetEnemySeenReachablePos() const { return enemySeenReachablePos; }

	// Turning.
	void Turn();
	bool TurnToward(float yaw);
	bool TurnToward(const axVec3 &pos);
	bool FacingIdeal();

	// Flight and animation movement.
	void FlyTurn();
	void AddFlyBob(axVec3 &vel);
	void AdjustFlyHeight(axVec3 &vel, const axVec3 &goalPos);
	void AdjustFlySpeed(axVec3 &vel);
	void FlySeekGoal(axVec3 &vel, const axVec3 &goalPos);
	void AdjustFlyingAngles();
	void GetMoveDelta(const axMat3 &oldaxis, const axMat3 &axis, axVec3 &delta);
	void DeadMove();
	// The script thread, then the animation states unless hidden.
	void UpdateAIScript();
	// The mover of the move type.
	void RunMover();
	// With "af_push_moveables": the figure posed as the animation stands
	// pushes what its bodies touch at 100 units a second, or strikes an
	// actor with the running melee attack; each entity once, projectiles
	// never.
	void PushWithAF();
	// The movers of the move types, one frame each.
	void AnimMove();
	void SlideMove();
	void FlyMove();
	void StaticMove();
	float GetFlyRoll() const { return flyRoll; }
	float GetFlyPitch() const { return flyPitch; }

	const axMoveState &GetMove() const { return move; }
	const axMoveState &GetSavedMove() const { return savedMove; }
	axEntity *GetEnemy() const { return enemy.GetEntity(); }
	axPhysics_Monster &MonsterPhysics() { return physicsObj; }
	float GetIdealYaw() const { return idealYaw; }
	float GetCurrentYaw() const { return currentYaw; }
	float GetTurnVel() const { return turnVel; }
	int GetTravelFlags() const { return travelFlags; }
	bool AllowsMove() const { return allowMove; }
	int GetFlashTime() const { return flashTime; }
	const renderLight_t &GetMuzzleFlash() const { return muzzleFlash; }

	// The light of the weapon's flash, from the spawn keys; not lit.
	void InitMuzzleFlash();
	// The size, speed and gravity of the "def_projectile", from one made
	// and deleted at once.
	void MeasureProjectile();

	// Missile attacks (AIMissile.cpp).
	// The held projectile readied at the position, made first when none is held.
	axProjectile *CreateProjectile(const axVec3 &pos, const axVec3 &dir);
	// Fires "num_projectiles" along the aim at the target (none: ahead);
	// the last one fired, none when none was.
	axProjectile *LaunchProjectile(const char *jointname, axEntity *target, bool clampToAttackCone);
	// The joint's world transform; without a joint, a point ahead of the
	// chest and the axis untouched.
	void GetMuzzle(const char *jointname, axVec3 &muzzle, axMat3 &axis);
	// A flight from the position that reaches the target; false without one.
	bool GetAimDir(const axVec3 &firePos, axEntity *aimAtEnt, const axEntity *ignore, axVec3 &aimDir);
	void CreateProjectileClipModel();
	void TriggerWeaponEffects(const axVec3 &muzzle);
	void UpdateMuzzleFlash();
	// Where a projectile of the bounds starts toward the point so that it
	// never passes through a wall between the body and the point.
	axVec3 ClearLaunchPoint(const axVec3 &rayStart, const axVec3 &point, const axClipModel *clip,
		const axMat3 &clipAxis, int contentMask);
	axEntity *GetProjectile() const { return projectile.GetEntity(); }
	float GetProjectileRadius() const { return projectileRadius; }
	float GetProjectileSpeed() const { return projectileSpeed; }
	int GetMuzzleFlashHandle() const { return muzzleFlashHandle; }
	int GetLastAttackTime() const { return lastAttackTime; }
	// The offset of the animation's launch joint; (0,0,0) for an animation
	// without one.
	axVec3 LaunchOffset(int animNum) const;
	// The joint's position now, through the view axis and the physics frame;
	// false when the animator lacks it.
	bool ModelJointInWorld(int joint, axVec3 &pos);

	// Melee attacks (AIMelee.cpp).
	// Whether the enemy stands in reach with nothing between the eyes.
	bool TestMelee() const;
	// Strikes the entity with the damage declaration and closes the attack
	// window; one that takes no damage is missed.
	void DirectDamage(const char *meleeDefName, axEntity *ent);
	bool AttackMelee(const char *meleeDefName);
	// The hit sound, then the damage pushed along the declaration's kick.
	void Strike(const axDict &meleeDef, const char *meleeDefName, axEntity *ent);
	void BeginAttack(const char *name);
	void EndAttack();
	const axStr &GetAttack() const { return attack; }

	// Particle emitters on joints, from the spawn keys of the prefix.
	void SpawnParticles(const char *keyPrefix);
	const axDeclParticle *SetupParticle(particleEmitter_t &emitter, const char *particleName, const char *jointName);
	void UpdateParticles();
	// The next animation of the cinematic series, or the series' end.
	void PlayCinematic();
	// Where each animation's "launch_missile" joint stands at its frame.
	void SetupLaunchOffsets();

	// Chatter, hiding and showing.
	void SetChatSound();
	void PlayChatter();
	bool CanPlayChatterSounds() const override;
	void Hide() override;
	void Show() override;

	// Wake-up: by a trigger, a target, the script or a touch.
	void Activate(axEntity *activator);
	void TouchedByFlashlight(axActor *flashlightOwner);
	// The head turns toward the entity (none: nothing) for the seconds.
	void LookAt(axEntity *ent, float duration);
	// idealYaw minus currentYaw, wrapped into -180..180.
	float YawDelta() const;

	// Damage: our own projectiles hurt us half; pain and death set the
	// script flags the script reacts to; a corpse only feels pain.
	void DamageFeedback(axEntity *victim, axEntity *inflictor, int &damage) override;
	bool Pain(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;
	void Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;
	// Slide-moving and static monsters are not pushed.
	void ApplyImpulse(axEntity *ent, int id, const axVec3 &point, const axVec3 &impulse) override;
	bool IsDead() const { return AI_DEAD && *AI_DEAD; }

	// The head, the look joints and the eyes turn toward the focus.
	bool UpdateAnimationControllers() override;
	const axAngles &GetLookAngles() const { return lookAngles; }
	const axAngles &GetEyeAngles() const { return eyeAngles; }

	// The emitters on the joint start again.
	void TriggerParticles(const char *jointName);

protected:
	// The AI's forward direction in the physics frame.
	axVec3 ForwardInPhysicsFrame() const;
	// Where an emitter on the joint stands now.
	void EmitterPlace(int joint, axVec3 &origin, axMat3 &axis);
	// Animation, visuals and presentation now, the head's too, so that a
	// cinematic does not start a frame late.
	void PresentAtOnce();
	int NextChatTime() const;
	// The point is routed to when navigation data gives it an area; the
	// point is pushed into that area.
	enum routeResult_t { ROUTE_FOUND, ROUTE_NO_AREA, ROUTE_FAILED };
	routeResult_t RouteTo(axVec3 &pos, int &areaNum);
	// Turns for MOVE_FACE_ENEMY or MOVE_FACE_ENTITY; false when there is
	// nothing to face.
	bool TurnForFacingCommand();
	// A command that does not walk starts its progress check again and
	// faces; true when it faced something.
	bool ResetAndFace();
	// Strikes the enemy once it is in reach of an open attack window.
	bool StrikeInAttackWindow();
	// Strikes the enemy in reach of an open attack window, or else kicks the
	// pushable moveable the last move ran into; false when neither.
	bool HandleContact();
	// What the ground movers do after their physics ran.
	void FinishGroundMove(const axVec3 &oldorigin);
	void DrawMoveDebug() const;
	// Where a slide should be now; stops the slide when its time is up.
	axVec3 SlideGoal();
	// The common end of the chases: routes to the point near the entity,
	// or finds a direction without a route.
	bool FollowTo(axVec3 pos, axEntity *ent, moveCommand_t command);
	// Faces the entity's point; no entity stops the move.
	bool FaceTarget(axEntity *ent, const axVec3 &pos, moveCommand_t command);
	// Common ends of the move set-ups.
	void StartMoving();
	bool FailUnreachable();
	// A move out of range, to an attack position or to cover, after its
	// nearest-goal search.
	bool MoveToGoalArea(axEntity *ent, const axVec3 &targetPos, axAASCallback &callback, moveCommand_t command,
		bool reachedEnds, aasGoal_t &goal);
	// The point near the enemy a route goes to; false on a ladder or with
	// no floor below it.
	bool EnemyGoalPos(axActor *enemyEnt, axVec3 &pos) const;
	bool RouteToEnemyArea(int enemyAreaNum, const axVec3 &pos) const;
	// The searches start from the AI's area; false without one.
	bool FindGoalAvoiding(axEntity *ent, const axVec3 &targetPos, axAASCallback &callback, aasGoal_t &goal);

	// Script events: enemies, perception, talking and looking.
	void Event_Touch(axEntity *other, axTraceResult *trace);
	void Event_FindEnemy(int useFOV);
	void Event_FindEnemyAI(int useFOV);
	axActor *HostileClient(int clientNum) const;
	void Event_FindEnemyInCombatNodes();
	// Of the actors attacking the ally, the nearest we have a route to.
	void Event_ClosestReachableEnemyOfEntity(axEntity *teamMate);
	// The actor that raised an alert within 2048 units, while we are in
	// the player's view.
	void Event_HeardSound(int ignoreTeam);
	void Event_SetEnemy(axEntity *ent);
	void Event_GetEnemy();
	void Event_GetEnemyPos();
	void Event_GetEnemyEyePos();
	void Event_PredictEnemyPos(float time);
	void Event_EnemyRange();
	void Event_EnemyRange2D();
	void Event_EnemyPositionValid();
	void Event_LocateEnemy();
	void Event_CanSee(axEntity *ent);
	void Event_EntityInAttackCone(axEntity *ent);
	void Event_EnemyInCombatCone(axEntity *ent, int useCurrentEnemyLocation);
	void Event_GetCombatNode();
	void Event_FindActorsInBounds(const axVec3 &mins, const axVec3 &maxs);
	void Event_GetRandomTarget(const char *type);
	// The nearest target of the definition the enemy cannot see.
	void Event_GetClosestHiddenTarget(const char *type);
	void Event_RandomPath();
	void Event_GetObstacle();
	void Event_WakeOnFlashlight(int enable);
	void Event_SetTalkTarget(axEntity *target);
	void Event_GetTalkTarget();
	void Event_SetTalkState(int state);
	void Event_LookAt(axEntity *ent, float duration);
	void Event_LookAtEnemy(float duration);

	// Script events: moves, turning, move type and navigation queries.
	void Event_MoveStatus();
	void Event_StopMove();
	void Event_MoveToCover();
	void Event_MoveToEnemy();
	void Event_MoveToEnemyHeight();
	void Event_MoveOutOfRange(axEntity *ent, float range);
	void Event_MoveToAttackPosition(axEntity *ent, const char *attackAnim);
	void Event_Wander();
	void Event_MoveToEntity(axEntity *ent);
	void Event_MoveToPosition(const axVec3 &pos);
	void Event_SlideTo(const axVec3 &pos, float time);
	void Event_WaitMove();
	void Event_FacingIdeal();
	void Event_FaceEnemy();
	void Event_FaceEntity(axEntity *ent);
	void Event_TurnTo(float angle);
	void Event_TurnToPos(const axVec3 &pos);
	void Event_TurnToEntity(axEntity *ent);
	void Event_GetCurrentYaw();
	void Event_GetTurnDelta();
	void Event_GetTurnRate();
	void Event_SetTurnRate(float rate);
	void Event_AnimTurn(float angles);
	void Event_GetAngles();
	void Event_SetAngles(const axVec3 &ang);
	void Event_GetMoveType();
	void Event_SetMoveType(int moveType);
	void Event_SaveMove();
	void Event_RestoreMove();
	void Event_SetFlySpeed(float speed);
	void Event_SetFlyOffset(int offset);
	void Event_ClearFlyOffset();
	// The launch velocity that lands a jump short of the point.
	void Event_GetJumpVelocity(const axVec3 &pos, float speed, float maxHeight);
	void Event_TravelDistanceToPoint(const axVec3 &pos);
	void Event_TravelDistanceToEntity(axEntity *ent);
	void Event_TravelDistanceBetweenPoints(const axVec3 &source, const axVec3 &dest);
	void Event_TravelDistanceBetweenEntities(axEntity *source, axEntity *dest);
	void Event_CanReachPosition(const axVec3 &pos);
	void Event_CanReachEntity(axEntity *ent);
	void Event_CanReachEnemy();
	void Event_GetReachableEntityPosition(axEntity *ent);
	void Event_PushPointIntoAAS(const axVec3 &pos);
	// A path runs from our reachable area to the goal's area (0: none).
	bool CanReachGoal(int goalAreaNum, const axVec3 &goal) const;
	// Where a route toward the entity ends: its origin in flight, else its
	// floor within 64 units; false without floor or on a ladder.
	bool EntityGoalPos(axEntity *ent, axVec3 &pos) const;

	// Head and eyes: the next re-alignment of the head, what they look at,
	// and the eyes' joints aimed along the gaze.
	int NextHeadAlignTime();
	axVec3 FocusPoint(const axVec3 &eyepos, const axMat3 &orientationAxis) const;
	void UpdateEyes(axAFAttachment *headEnt, axAnimator *eyeAnimator, const axVec3 &eyepos,
		const axMat3 &orientationAxis);

	// Script events: body, physics, effects and waiting.
	// The contents of a solid body: none for a big monster.
	int SolidContents() const;
	void Event_CanBecomeSolid();
	void Event_BecomeSolid();
	void Event_BecomeNonSolid();
	void Event_BecomeRagdoll();
	void Event_StopRagdoll();
	void Event_EnableClip();
	void Event_DisableClip();
	void Event_EnableGravity();
	void Event_DisableGravity();
	void Event_EnableAFPush();
	void Event_DisableAFPush();
	void Event_AllowMovement(float allow);
	void Event_AllowHiddenMovement(int allow);
	void Event_JumpFrame();
	void Event_SetBoneMod(int allow);
	void Event_StopThinking();
	void Event_PreBurn();
	void Event_Burn();
	void Event_ClearBurn();
	void Event_Shrivel(float duration);
	void Event_NumSmokeEmitters();
	void Event_SetSmokeVisibility(int num, int on);
	void Event_WaitAction(const char *waitForState);
	// Script events: attacks and damage.
	void Event_MuzzleFlash(const char *jointname);
	void Event_CreateMissile(const char *jointname);
	void Event_AttackMissile(const char *jointname);
	void Event_FireMissileAtTarget(const char *jointname, const char *targetname);
	void Event_LaunchMissile(const axVec3 &muzzle, const axVec3 &ang);
	void Event_AttackMelee(const char *meleeDefName);
	void Event_DirectDamage(axEntity *damageTarget, const char *damageDefName);
	void Event_RadiusDamageFromJoint(const char *jointname, const char *damageDefName);
	void Event_BeginAttack(const char *name);
	void Event_EndAttack();
	void Event_MeleeAttackToJoint(const char *jointname, const char *meleeDefName);
	void Event_ChargeAttack(const char *damageDef);
	void Event_KickObstacles(axEntity *kickEnt, float force);
	void Event_ThrowMoveable();
	void Event_ThrowAF();
	void Event_SetHealth(float newHealth);
	void Event_GetHealth();
	void Event_AllowDamage();
	void Event_IgnoreDamage();
	void Event_Kill();
	void Event_KilledNow();
	// Unbinds the first member of the bind team bound to us that is of the
	// type; it becomes its own after 200 ms.
	void ThrowBound(const axTypeInfo &type);
	// The joint's world position now; an unknown joint is an error.
	axVec3 JointWorldPosition(const char *jointname);
	// Where a charge at the enemy ends: over its eyes in flight, else its origin.
	axVec3 ChargeEnd(const axActor *enemyEnt) const;

	// Script events: attack and move tests.
	void Event_CanHitEnemy();
	void Event_CanHitEnemyFromAnim(const char *animname);
	void Event_CanHitEnemyFromJoint(const char *jointname);
	void Event_TestMeleeAttack();
	void Event_TestChargeAttack();
	void Event_TestAnimAttack(const char *animname);
	void Event_TestAnimMoveTowardEnemy(const char *animname);
	void Event_TestAnimMove(const char *animname);
	void Event_TestMoveToPosition(const axVec3 &position);
	// The enemy when it is seen; none otherwise.
	axActor *VisibleEnemy() const;
	// The seen enemy when this frame has no hit test yet; otherwise none,
	// the answer (0 unseen, else the frame's) already handed to the script.
	axActor *EnemyToHitTest();
	// The legs' animation of the name; 0 with the warning when missing.
	int LegsAnimOrWarn(const char *animname);
	// The predicted move of the displacement over one second; true when
	// nothing stopped it.
	bool TestMove(const axVec3 &displacement, axPredictedPath &path);
	// TestMove drawn with ai_debugMove: the end yellow when clear, else red.
	bool TestAnimMove(const axVec3 &moveVec);
	int MoveTestMask() const;

	// The script variables of the table; null before linking.
	void SetScriptBool(int *var, bool value) { if (var) { *var = value ? 1 : 0; } }

	const axAAS *aas = nullptr;
	int travelFlags = TFL_WALK_MASK;
	axMoveState move;
	axMoveState savedMove;

	float kickForce = 2048.0f;
	bool ignoreObstacles = false;
	float blockedRadius = 0.0f;
	int blockedMoveTime = 750;
	int blockedAttackTime = 750;

	float idealYaw = 0.0f;
	float currentYaw = 0.0f;
	float turnRate = 360.0f;
	float turnVel = 0.0f;
	float animTurnYaw = 0.0f;
	float animTurnAmount = 0.0f;
	float animTurnAngles = 0.0f;

	axPhysics_Monster physicsObj;

	int flyTiltJoint = -1;
	float flySpeed = 0.0f;
	float flyBobStrength = 0.0f;
	float flyBobHorz = 0.0f;
	float flyBobVert = 0.0f;
	int flyOffset = 0;
	float flySeekScale = 1.0f;
	float flyRollScale = 0.0f;
	float flyRollMax = 0.0f;
	float flyRoll = 0.0f;
	float flyPitchScale = 0.0f;
	float flyPitchMax = 0.0f;
	float flyPitch = 0.0f;

	bool allowMove = false;
	bool allowHiddenMovement = false;
	bool animateZ = false;
	bool afPushMoveables = false;
	bool hitCheckResult = false;
	int hitCheckTime = 0;
	int lastAttackTime = 0;
	float meleeRange = 0.0f;
	float projectileHeightToDistanceRatio = 1.0f;
	axList<axVec3> launchOffsets;
	const axDict *projectileDef = nullptr;
	axClipModel *projectileClipModel = nullptr;
	float projectileRadius = 0.0f;
	float projectileSpeed = 0.0f;
	axVec3 projectileVelocity = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 projectileGravity = axVec3(0.0f, 0.0f, 0.0f);
	axEntityPtr<axEntity> projectile;
	axStr attack;

	const axSoundShader *chatSound = nullptr;
	int chatMin = 0;
	int chatMax = 0;
	int chatTime = 0;
	int talkState = 0;
	axEntityPtr<axActor> talkTarget;
	int numCinematics = 0;
	int currentCinematic = 0;

	bool allowJointMod = true;
	axEntityPtr<axEntity> focusEntity;
	axVec3 currentFocusPos = axVec3(0.0f, 0.0f, 0.0f);
	int focusTime = 0;
	int alignHeadTime = 0;
	int forceAlignHeadTime = 0;
	axAngles eyeAngles = axAngles(0.0f, 0.0f, 0.0f);
	axAngles lookAngles = axAngles(0.0f, 0.0f, 0.0f);
	axAngles targetLookAngles = axAngles(0.0f, 0.0f, 0.0f);
	axAngles lookMin = axAngles(0.0f, 0.0f, 0.0f);
	axAngles lookMax = axAngles(0.0f, 0.0f, 0.0f);
	axList<int> lookJoints;
	axList<axAngles> lookJointAngles;
	// The look joints' last rotations, formed again only when their angles
	// change; the gaze's angles, the head's rest and the eyes' targets, kept
	// while what they come from stays.
	axList<axJointRotation> lookJointRotations;
	axGazeAngles gazeAngles;
	axHeadMotion headMotion;
	axGazeAhead gazeAhead;
	float eyeVerticalOffset = 0.0f;
	float eyeHorizontalOffset = 0.0f;
	float eyeFocusRate = 0.0f;
	float headFocusRate = 0.0f;
	int focusAlignTime = 0;

	float shrivelRate = 0.0f;
	int shrivelStart = 0;

	bool restartParticles = true;
	bool useBoneAxis = false;
	axList<particleEmitter_t> particles;

	renderLight_t muzzleFlash;
	int muzzleFlashHandle = -1;
	int flashJoint = -1;
	int muzzleFlashEnd = 0;
	int flashTime = 0;

	axAngles eyeMin = axAngles(0.0f, 0.0f, 0.0f);
	axAngles eyeMax = axAngles(0.0f, 0.0f, 0.0f);
	int focusJoint = -1;
	int orientationJoint = -1;

	axEntityPtr<axActor> enemy;
	axVec3 enemySeenPos = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 enemyEyeOffset = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 enemySeenReachablePos = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 enemyReachablePos = axVec3(0.0f, 0.0f, 0.0f);
	bool wakeOnFlashlight = false;

	int *AI_TALK = nullptr;
	int *AI_DAMAGE = nullptr;
	int *AI_PAIN = nullptr;
	float *AI_SPECIAL_DAMAGE = nullptr;
	int *AI_DEAD = nullptr;
	int *AI_ENEMY_VISIBLE = nullptr;
	int *AI_ENEMY_IN_FOV = nullptr;
	int *AI_ENEMY_DEAD = nullptr;
	int *AI_MOVE_DONE = nullptr;
	int *AI_ONGROUND = nullptr;
	int *AI_ACTIVATED = nullptr;
	int *AI_FORWARD = nullptr;
	int *AI_JUMP = nullptr;
	int *AI_BLOCKED = nullptr;
	int *AI_DEST_UNREACHABLE = nullptr;
	int *AI_HIT_ENEMY = nullptr;
	int *AI_OBSTACLE_IN_PATH = nullptr;
	int *AI_PUSHED = nullptr;
};

// The channel of the monster's looping ambient sound.
const int SND_CHANNEL_AMBIENT = 12;

// An area from which the hide position cannot be seen.
class axAASFindCover : public axAASCallback {
public:
	explicit axAASFindCover(const axVec3 &hidePos);
	~axAASFindCover() override;
	axAASFindCover(const axAASFindCover &) = delete;
	axAASFindCover &operator=(const axAASFindCover &) = delete;
	bool TestArea(const axAAS *aas, int areaNum) override;

private:
	pvsHandle_t hidePVS;
};

// An area at least a range away from a point, in sight of it.
class axAASFindAreaOutOfRange : public axAASCallback {
public:
	axAASFindAreaOutOfRange(const axVec3 &targetPos, float maxDist);
	bool TestArea(const axAAS *aas, int areaNum) override;

private:
	axVec3 targetPos;
	float maxDistSqr;
};

// An area from which the AI's projectile can reach the target.
class axAASFindAttackPosition : public axAASCallback {
public:
	axAASFindAttackPosition(axAI *self, const axMat3 &gravityAxis, axEntity *target, const axVec3 &targetPos,
		const axVec3 &fireOffset);
	~axAASFindAttackPosition() override;
	axAASFindAttackPosition(const axAASFindAttackPosition &) = delete;
	axAASFindAttackPosition &operator=(const axAASFindAttackPosition &) = delete;
	bool TestArea(const axAAS *aas, int areaNum) override;

	const axBounds &GetExcludeBounds() const { return excludeBounds; }
	int NumTargetPVSAreas() const { return numPVSAreas; }

private:
	axAI *self;
	axEntity *target;
	axBounds excludeBounds;
	axVec3 targetPos;
	axVec3 fireOffset;
	axMat3 gravityAxis;
	pvsHandle_t targetPVS;
	int targetPVSAreas[4];
	int numPVSAreas = 0;
};

#endif
