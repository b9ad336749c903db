#include <cmath>

#include "game/GameLocal.h"
#include "game/ai/AI.h"

void axAI::UpdateAIScript() {
	UpdateScript();
	// The next hit is caught afresh.
	SetScriptBool(AI_HIT_ENEMY, false);
	if (allowHiddenMovement || !IsHidden()) {
		UpdateAnimState();
	}
}

void axAI::Think() {
	if (CheckDormant()) {
		return;
	}

	if (thinkFlags & THINK_RUN) {
		axActor *enemyEnt = enemy.GetEntity();
		if (enemyEnt && enemyEnt->health <= 0) {
			ClearEnemy();
			SetScriptBool(AI_ENEMY_DEAD, true);
		}

		// Pushers and teleports turn us from outside: at once, not at the
		// turn rate.
		const float deltaYaw = deltaViewAngles.yaw;
		currentYaw += deltaYaw;
		idealYaw += deltaYaw;
		idealYaw -= 360.0f * std::floor(idealYaw / 360.0f);
		if (idealYaw > 180.0f) {
			idealYaw -= 360.0f;
		}
		deltaViewAngles = axAngles(0.0f, 0.0f, 0.0f);
		viewAxis = axAngles(0.0f, currentYaw, 0.0f).ToMat3();

		if (numCinematics) {
			if (!IsHidden() && torsoAnim.AnimDone(0)) {
				PlayCinematic();
			}
			RunPhysics();
		} else if (IsHidden() && !allowHiddenMovement) {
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
		SetScriptBool(AI_PAIN, false);
		if (AI_SPECIAL_DAMAGE) {
			*AI_SPECIAL_DAMAGE = 0.0f;
		}
		SetScriptBool(AI_PUSHED, false);
	} else if (thinkFlags & THINK_PHYSICS) {
		RunPhysics();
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
