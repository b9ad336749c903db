// Event definitions for the monster's searches for enemies and hiding spots.
#ifndef VORN3_GAME_AI_AISEARCHEVENTS_H
#define VORN3_GAME_AI_AISEARCHEVENTS_H

#include "game/framework/Event.h"

// The AI's searches for an enemy it can reach or hear and for a target to
// hide at, for its event table.
extern const axEventDef AI_ClosestReachableEnemyOfEntity;
extern const axEventDef AI_HeardSound;
extern const axEventDef AI_GetClosestHiddenTarget;

#endif
