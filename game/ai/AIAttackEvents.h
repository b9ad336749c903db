// Event definitions for the monster's missiles, melee and health, kept
// apart so the event table and the attack code share one list.
#ifndef VORN3_GAME_AI_AIATTACKEVENTS_H
#define VORN3_GAME_AI_AIATTACKEVENTS_H

#include "game/framework/Event.h"

// The AI's attack, damage and attack-test events, for its event table.
extern const axEventDef AI_MuzzleFlash;
extern const axEventDef AI_CreateMissile;
extern const axEventDef AI_AttackMissile;
extern const axEventDef AI_FireMissileAtTarget;
extern const axEventDef AI_LaunchMissile;
extern const axEventDef AI_AttackMelee;
extern const axEventDef AI_DirectDamage;
extern const axEventDef AI_RadiusDamageFromJoint;
extern const axEventDef AI_BeginAttack;
extern const axEventDef AI_EndAttack;
extern const axEventDef AI_MeleeAttackToJoint;
extern const axEventDef AI_SetHealth;
extern const axEventDef AI_GetHealth;
extern const axEventDef AI_AllowDamage;
extern const axEventDef AI_IgnoreDamage;
extern const axEventDef AI_ChargeAttack;
extern const axEventDef AI_ThrowMoveable;
extern const axEventDef AI_ThrowAF;
extern const axEventDef AI_Kill;
extern const axEventDef AI_KilledNow;
extern const axEventDef AI_KickObstacles;

extern const axEventDef AI_CanHitEnemy;
extern const axEventDef AI_CanHitEnemyFromAnim;
extern const axEventDef AI_CanHitEnemyFromJoint;
extern const axEventDef AI_TestMeleeAttack;
extern const axEventDef AI_TestChargeAttack;
extern const axEventDef AI_TestAnimAttack;
extern const axEventDef AI_TestAnimMoveTowardEnemy;
extern const axEventDef AI_TestAnimMove;
extern const axEventDef AI_TestMoveToPosition;

#endif
