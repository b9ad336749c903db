// The movers run each frame: animation-driven ground moves, slides,
// flight and static monsters, with contact and attack-window handling.
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/moveable/Moveable.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Color.h"

namespace {

// The AI's frame in seconds.
const float AI_FRAME_SECONDS = 16.0f * 0.001f;

// Facing an enemy or an entity, or no command: they do not walk.
bool StandsStill(int moveCommand) {
	// This leans on the order of the enum: a new standing command has to be placed before
	// MOVE_TO_ENEMY, and a walking one not before it.
	return moveCommand < MOVE_TO_ENEMY;
}

}  // namespace

// Aims at the target of a facing command and tells whether it did. When the enemy or entity is
// gone it answers false, and the caller decides about turning.
bool axAI::TurnForFacingCommand() {
	if (move.moveCommand == MOVE_FACE_ENEMY && enemy.GetEntity()) {
		TurnToward(enemySeenPos);
		return true;
	}
	if (move.moveCommand == MOVE_FACE_ENTITY && move.goalEntity.GetEntity()) {
		TurnToward(move.goalEntity.GetEntity()->GetPhysics()->GetOrigin());
		return true;
	}
	return false;
}

// Run at the start of a ground frame. A standing command has its last move position and time
// reset, so time spent standing does not count as a failed walk. True means the facing is settled
// and the caller skips its steering; MOVE_NONE resets too but answers false.
bool axAI::ResetAndFace() {
	move.obstacle = nullptr;
	if (!StandsStill(move.moveCommand)) {
		return false;
	}
	move.lastMovePos.Zero();
	move.lastMoveTime = gameLocal.time;
	return TurnForFacingCommand();
}

bool axAI::StrikeInAttackWindow() {
	// A monster pushing with its figure strikes what the figure touches.
	if (afPushMoveables || !attack.Length() || !TestMelee()) {
		return false;
	}
	DirectDamage(attack.Text(), enemy.GetEntity());
	return true;
}

// Does at most one thing a frame: a strike comes before a kick. FlyMove uses the answer to tell a
// handled contact from a real block.
bool axAI::HandleContact() {
	if (StrikeInAttackWindow()) {
		return true;
	}
	axEntity *blocker = physicsObj.GetSlideMoveEntity();
	if (blocker && blocker->IsType(axMoveable::Type) && blocker->GetPhysics()->IsPushable()) {
		KickObstacles(viewAxis[0], kickForce, blocker);
		return true;
	}
	return false;
}

// The shared end of the ground movers, to be called after RunPhysics because it reads the new
// origin, the contact and the ground state.
void axAI::FinishGroundMove(const axVec3 &oldorigin) {
	const axVec3 &org = physicsObj.GetOrigin();
	if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->DebugLine(kColorCyan, oldorigin, org, 5000, false);
	}
	HandleContact();
	// A negative blockedRadius switches the fail-safe off for this monster.
	if (ai_blockedFailSafe.GetBool() && blockedRadius >= 0.0f) {
		BlockedFailSafe();
	}
	SetScriptBool(AI_ONGROUND, physicsObj.OnGround());
	// Triggers are touched only in a frame that changed the origin.
	if (org != oldorigin) {
		TouchTriggers();
	}
	if (ai_debugMove.GetBool()) {
		DrawMoveDebug();
	}
}

void axAI::DrawMoveDebug() const {
	if (!gameLocal.gameRenderWorld) {
		return;
	}
	const axVec3 &org = physicsObj.GetOrigin();
	gameLocal.gameRenderWorld->DebugBounds(kColorMagenta, physicsObj.GetBounds(), org, 0);
	gameLocal.gameRenderWorld->DebugBounds(kColorYellow, physicsObj.GetBounds(), move.destPos, 0);
	const axVec3 eye = org + EyeOffset();
	gameLocal.gameRenderWorld->DebugLine(kColorOrange, eye, eye + ForwardInPhysicsFrame() * 16.0f, 0, true);
	DrawRoute();
}

// Gives the point where the slide should be now, counted back from the destination. With 500 ms
// left, a moveVector of 100 a second along x and a destination at x 300, the goal is x 250. Once
// the time is up it ends the move and returns the destination.
axVec3 axAI::SlideGoal() {
	const int remaining = move.startTime + move.duration - gameLocal.time;
	if (remaining > 0) {
		return move.destPos - move.moveVector * (static_cast<float>(remaining) * 0.001f);
	}
	// Stopping puts the destination at the origin.
	const axVec3 dest = move.destPos;
	StopMove(MOVE_STATUS_DONE);
	return dest;
}

// Turns first and moves afterwards, since the animation's delta depends on the view axis both
// before and after the turn. The finished delta is handed to the physics, which does the moving.
void axAI::AnimMove() {
	const axVec3 oldorigin = physicsObj.GetOrigin();
	const axMat3 oldaxis = viewAxis;
	SetScriptBool(AI_BLOCKED, false);

	const bool faced = ResetAndFace();
	axVec3 goalPos;
	if (!faced && GetMovePos(goalPos)) {
		// Wandering heads straight for its move position; other moves are steered around obstacles
		// first.
		if (move.moveCommand != MOVE_WANDER) {
			axVec3 newDest;
			CheckObstacleAvoidance(goalPos, newDest);
			TurnToward(newDest);
		} else {
			TurnToward(goalPos);
		}
	}

	Turn();

	axVec3 delta(0.0f, 0.0f, 0.0f);
	if (move.moveCommand == MOVE_SLIDE_TO_POSITION) {
		const axVec3 goal = SlideGoal();
		delta = goal - oldorigin;
		// The slide sets only the horizontal part; the height is left to the physics.
		delta.z = 0.0f;
	} else if (allowMove) {
		GetMoveDelta(oldaxis, viewAxis, delta);
	}
	if (move.moveCommand == MOVE_TO_POSITION) {
		// No overshoot of the destination.
		const axVec3 rest = move.destPos - oldorigin;
		// With 3 units to go and an animation step of 5, the step becomes the remaining 3.
		if (rest.Length() < delta.Length()) {
			delta = rest;
		}
	}

	physicsObj.SetDelta(delta);
	physicsObj.ForceDeltaMove(animateZ);
	RunPhysics();
	FinishGroundMove(oldorigin);
}

// Moves by velocity instead of by animation: it is pulled towards the goal, damped and capped. The
// turn comes after the physics, so that the monster can face the way the new velocity points.
void axAI::SlideMove() {
	const axVec3 oldorigin = physicsObj.GetOrigin();
	SetScriptBool(AI_BLOCKED, false);

	// This stays the goal when GetMovePos gives none.
	axVec3 goalPos = move.destPos;
	const bool faced = ResetAndFace();
	if (!faced && GetMovePos(goalPos)) {
		axVec3 newDest;
		CheckObstacleAvoidance(goalPos, newDest);
		TurnToward(newDest);
		goalPos = newDest;
	}
	if (move.moveCommand == MOVE_SLIDE_TO_POSITION) {
		goalPos = SlideGoal();
	}

	const axVec3 vel = physicsObj.GetLinearVelocity();
	const axVec3 toGoal = goalPos - oldorigin;
	// Drag and a pull towards the goal, scaled to one frame. At a speed of 100 with the goal 200
	// ahead, drag takes 0.24 and the pull adds (200 - 30) * 0.016 = 2.72, which gives 102.48.
	axVec3 newVel = vel - vel * (AI_FRAME_SECONDS * 0.15f) + (toGoal - vel * 0.3f) * AI_FRAME_SECONDS;
	if (flySpeed == 0.0f) {
		newVel.x = newVel.y = 0.0f;
	} else {
		const float speed = newVel.Length();
		// The length still includes the vertical part here, but only x and y are scaled. At twice
		// flySpeed both are halved.
		if (speed > flySpeed) {
			newVel.x *= flySpeed / speed;
			newVel.y *= flySpeed / speed;
		}
	}
	// The physics keeps the fall.
	newVel.z = vel.z;
	physicsObj.SetLinearVelocity(newVel);
	physicsObj.UseVelocityMove(true);
	RunPhysics();

	// Below a horizontal speed of about 0.32 the direction means little, so the heading is kept. A
	// facing command takes precedence over the direction of travel.
	if (!TurnForFacingCommand() && move.moveCommand != MOVE_NONE && newVel.ToVec2().LengthSqr() > 0.1f) {
		TurnToward(newVel.ToYaw());
	}
	Turn();
	FinishGroundMove(oldorigin);
}

// Flies by velocity: seek, bob, height and speed each change vel in turn, and the result is set
// before the physics runs. AdjustFlySpeed comes last, so it sees the sum of the others.
void axAI::FlyMove() {
	SetScriptBool(AI_BLOCKED, false);
	if (move.moveCommand != MOVE_NONE && ReachedPos(move.destPos, move.moveCommand)) {
		StopMove(MOVE_STATUS_DONE);
	}
	if (ai_debugMove.GetBool()) {
		gameLocal.Printf("%d: %s: %s, vel = %.2f, sp = %.2f, maxsp = %.2f\n", gameLocal.time, GetName(),
			moveCommandString[move.moveCommand], physicsObj.GetLinearVelocity().Length(), move.speed, flySpeed);
	}

	const axVec3 oldorigin = physicsObj.GetOrigin();
	axVec3 goalPos = oldorigin;
	// A direct move keeps the velocity it already has and skips all steering.
	if (move.moveCommand != MOVE_TO_POSITION_DIRECT) {
		axVec3 vel = physicsObj.GetLinearVelocity();
		if (GetMovePos(goalPos)) {
			axVec3 newDest;
			CheckObstacleAvoidance(goalPos, newDest);
			goalPos = newDest;
		}
		// A move speed of zero drops the seeking, but bobbing and the speed adjustment go on.
		if (move.speed != 0.0f) {
			FlySeekGoal(vel, goalPos);
		}
		AddFlyBob(vel);
		// On a move to a position the destination decides the height, so the enemy does not.
		if (enemy.GetEntity() && move.moveCommand != MOVE_TO_POSITION) {
			AdjustFlyHeight(vel, goalPos);
		}
		AdjustFlySpeed(vel);
		physicsObj.SetLinearVelocity(vel);
	}

	FlyTurn();

	physicsObj.UseFlyMove(true);
	physicsObj.UseVelocityMove(false);
	physicsObj.SetDelta(axVec3(0.0f, 0.0f, 0.0f));
	physicsObj.ForceDeltaMove(animateZ);
	RunPhysics();

	// HandleContact runs in any case. A frame that struck or kicked something does not count as
	// blocked; otherwise blockTime is set half a second ahead.
	if (!HandleContact() && physicsObj.GetMoveResult() == MM_BLOCKED) {
		move.blockTime = gameLocal.time + 500;
		SetScriptBool(AI_BLOCKED, true);
	}

	const axVec3 &org = physicsObj.GetOrigin();
	if (org != oldorigin) {
		TouchTriggers();
	}
	if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->DebugLine(kColorCyan, oldorigin, org, 4000, false);
		gameLocal.gameRenderWorld->DebugLine(kColorOrange, org, org + physicsObj.GetLinearVelocity(), 0, false);
		gameLocal.gameRenderWorld->DebugLine(kColorYellow, org, goalPos, 0, false);
		DrawMoveDebug();
	}
}

void axAI::StaticMove() {
	// The script variable may not be linked yet, so the pointer is tested before its value.
	if (AI_DEAD && *AI_DEAD) {
		return;
	}
	axEntity *goal = move.goalEntity.GetEntity();
	if (move.moveCommand == MOVE_FACE_ENEMY) {
		// When the enemy is gone, the monster faces the stored destination instead.
		TurnToward(enemy.GetEntity() ? enemySeenPos : move.destPos);
	} else if (move.moveCommand == MOVE_FACE_ENTITY) {
		TurnToward(goal ? goal->GetPhysics()->GetOrigin() : move.destPos);
	} else if (move.moveCommand != MOVE_NONE) {
		TurnToward(move.destPos);
	}
	Turn();
	physicsObj.ForceDeltaMove(true);
	RunPhysics();
	SetScriptBool(AI_ONGROUND, false);
	// It strikes but does not kick, since HandleContact is not used here.
	StrikeInAttackWindow();

	if (ai_debugMove.GetBool() && gameLocal.gameRenderWorld) {
		const axVec3 &org = physicsObj.GetOrigin();
		gameLocal.gameRenderWorld->DebugBounds(kColorMagenta, physicsObj.GetBounds(), org, 0);
		gameLocal.gameRenderWorld->DebugLine(kColorYellow, org, move.destPos, 0, false);
		const axVec3 eye = org + EyeOffset();
		gameLocal.gameRenderWorld->DebugLine(kColorOrange, eye, eye + ForwardInPhysicsFrame() * 16.0f, 0, true);
	}
}
