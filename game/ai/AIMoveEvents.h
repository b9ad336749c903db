// Event definitions for the monster's moves, turns and waits.
#ifndef VORN3_GAME_AI_AIMOVEEVENTS_H
#define VORN3_GAME_AI_AIMOVEEVENTS_H

#include "game/framework/Event.h"

// The AI's move, turn and navigation events, for its event table.
extern const axEventDef AI_MoveStatus;
extern const axEventDef AI_StopMove;
extern const axEventDef AI_MoveToCover;
extern const axEventDef AI_MoveToEnemy;
extern const axEventDef AI_MoveToEnemyHeight;
extern const axEventDef AI_MoveOutOfRange;
extern const axEventDef AI_MoveToAttackPosition;
extern const axEventDef AI_Wander;
extern const axEventDef AI_MoveToEntity;
extern const axEventDef AI_MoveToPosition;
extern const axEventDef AI_SlideTo;
// The handler passes this definition's address when it opens and closes the wait, so both calls
// have to name the same object.
extern const axEventDef AI_WaitMove;
extern const axEventDef AI_FacingIdeal;
extern const axEventDef AI_FaceEnemy;
// Starts a standing command: the movers aim at the entity again each frame for as long as it
// exists.
extern const axEventDef AI_FaceEntity;
extern const axEventDef AI_TurnTo;
extern const axEventDef AI_TurnToPos;
// Aims once at the entity's origin at the time of the call and does not follow it afterwards.
extern const axEventDef AI_TurnToEntity;
extern const axEventDef AI_GetCurrentYaw;
extern const axEventDef AI_GetTurnDelta;
extern const axEventDef AI_GetTurnRate;
extern const axEventDef AI_SetTurnRate;
extern const axEventDef AI_AnimTurn;
extern const axEventDef AI_GetMoveType;
extern const axEventDef AI_SetMoveType;
extern const axEventDef AI_SaveMove;
extern const axEventDef AI_RestoreMove;
extern const axEventDef AI_SetFlySpeed;
extern const axEventDef AI_SetFlyOffset;
extern const axEventDef AI_ClearFlyOffset;
extern const axEventDef AI_GetJumpVelocity;
extern const axEventDef AI_TravelDistanceToPoint;
// Answers -1 when no entity is given, so a script should test for a negative distance before
// comparing lengths.
extern const axEventDef AI_TravelDistanceToEntity;
extern const axEventDef AI_TravelDistanceBetweenPoints;
extern const axEventDef AI_TravelDistanceBetweenEntities;
extern const axEventDef AI_CanReachPosition;
extern const axEventDef AI_CanReachEntity;
extern const axEventDef AI_CanReachEnemy;
// A zero vector means that no position was found, for a missing entity or for one without usable
// floor.
extern const axEventDef AI_GetReachableEntityPosition;
extern const axEventDef AI_PushPointIntoAAS;

#endif
