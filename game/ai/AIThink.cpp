// The monster's frame: running its script state, its mover, and pushing
// with its articulated figure.
#include <algorithm>
#include <cmath>

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "lib/core/WorkMemory.h"

// The hit flag is cleared only after the script has run, so the script sees a hit made since its
// last run.
void axAI::UpdateAIScript() {
	UpdateScript();
	// The next hit is caught afresh.
	SetScriptBool(AI_HIT_ENEMY, false);
	if (allowHiddenMovement || !IsHidden()) {
		UpdateAnimState();
	}
}

// Runs one frame: script and mover first, then the pushing, and last the animation and drawing,
// which so show the new position.
void axAI::Think() {
	if (CheckDormant()) {
		return;
	}
	// Nothing thinks, moves or animates behind the end-of-level statistics.
	if (const axPlayer *player = gameLocal.GetLocalPlayer(); player && player->statsScreenOpen) {
		return;
	}

	if (thinkFlags & THINK_RUN) {
		axActor *enemyEnt = enemy.GetEntity();
		// A dead enemy is dropped before the script runs, so the script learns of it in this
		// frame.
		if (enemyEnt && enemyEnt->health <= 0) {
			ClearEnemy();
			SetScriptBool(AI_ENEMY_DEAD, true);
		}

		// Pushers and teleports turn us from outside: at once, not at the
		// turn rate.
		const float deltaYaw = deltaViewAngles.yaw;
		currentYaw += deltaYaw;
		idealYaw += deltaYaw;
		// Brings the yaw into the range above -180 up to 180: 190 becomes -170, and -190 becomes
		// 170.
		idealYaw -= 360.0f * std::floor(idealYaw / 360.0f);
		if (idealYaw > 180.0f) {
			idealYaw -= 360.0f;
		}
		// The turn is used up; left in place it would be added again next frame.
		deltaViewAngles = axAngles(0.0f, 0.0f, 0.0f);
		viewAxis = axAngles(0.0f, currentYaw, 0.0f).ToMat3();

		// During a cinematic neither the script nor the mover runs, only the physics.
		if (numCinematics) {
			if (!IsHidden() && torsoAnim.AnimDone(0)) {
				PlayCinematic();
			}
			RunPhysics();
		} else if (IsHidden() && !allowHiddenMovement) {
			// A hidden monster stays still, but its script goes on and can react.
			UpdateAIScript();
		} else {
			walkIK.ClearJointMods();
			switch (move.moveType) {
			case MOVETYPE_DEAD:
				UpdateAIScript();
				DeadMove();
				break;
			case MOVETYPE_ANIM:
			case MOVETYPE_SLIDE:
			case MOVETYPE_FLY:
			case MOVETYPE_STATIC:
				// The script needs the enemy's current position, and the mover needs the script's
				// orders. RunMover reads moveType afresh, so a change by the script counts at
				// once.
				UpdateEnemyPosition();
				UpdateAIScript();
				RunMover();
				PlayChatter();
				CheckBlink();
				break;
			default:
				break;
			}
		}
		// Pain and push flags last for one run of the script.
		SetScriptBool(AI_PAIN, false);
		if (AI_SPECIAL_DAMAGE) {
			*AI_SPECIAL_DAMAGE = 0.0f;
		}
		SetScriptBool(AI_PUSHED, false);
	} else if (thinkFlags & THINK_PHYSICS) {
		RunPhysics();
	}

	if (afPushMoveables) {
		PushWithAF();
	}
	if (IsHidden() && allowHiddenMovement) {
		// Hidden monsters get no animation update otherwise.
		animator.ServiceAnims(gameLocal.previousTime, gameLocal.time);
	}
	UpdateMuzzleFlash();
	UpdateAnimation();
	if (thinkFlags & THINK_PARTICLES) {
		UpdateParticles();
	}
	Present();
	UpdateDamageEffects();
	LinkCombat();
}

void axAI::RunMover() {
	switch (move.moveType) {
	case MOVETYPE_ANIM:
		AnimMove();
		break;
	case MOVETYPE_SLIDE:
		SlideMove();
		break;
	case MOVETYPE_FLY:
		FlyMove();
		break;
	case MOVETYPE_STATIC:
		StaticMove();
		break;
	default:
		break;
	}
}

// Pushes or hurts what the articulated figure touches.
void axAI::PushWithAF() {
	axWorkScope scope;
	afTouch_t *touchList = AX_WORK_ARRAY(scope, afTouch_t, MAX_GENTITIES);
	axEntity **pushed = AX_WORK_ARRAY(scope, axEntity *, MAX_GENTITIES);
	int numPushed = 0;
	// The figure must take this frame's pose before its contacts are gathered.
	af.ChangePose(this, gameLocal.time);
	const int num = af.GetTouchingEntities(touchList);
	for (int i = 0; i < num; i++) {
		axEntity *ent = touchList[i].entity;
		// One entity can touch several bodies; only its first contact counts, or it would be
		// damaged repeatedly in a frame.
		if (ent->IsType(axProjectile::Type) || std::find(pushed, pushed + numPushed, ent) != pushed + numPushed) {
			continue;
		}
		if (numPushed < MAX_GENTITIES) {
			pushed[numPushed++] = ent;
		}
		axVec3 dir = ent->GetPhysics()->GetAbsBounds().GetCenter() - touchList[i].body->GetClipModel()->GetOrigin();
		dir.Normalize();
		// With an attack set, actors take its damage; anything else is sent off at speed 100, away
		// from the touching body.
		if (attack.Length() && ent->IsType(axActor::Type)) {
			ent->Damage(this, this, dir, attack.Text(), 1.0f, -1);
		} else {
			ent->GetPhysics()->SetLinearVelocity(dir * 100.0f, touchList[i].clipModel->GetId());
		}
	}
}
