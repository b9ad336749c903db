#ifndef VORN3_GAME_AI_AITHROWEVENTS_H
#define VORN3_GAME_AI_AITHROWEVENTS_H

#include "game/framework/Event.h"

// The AI's events that kick and throw props, for its event table.
extern const axEventDef AI_KickObstacles;
extern const axEventDef AI_ThrowMoveable;
extern const axEventDef AI_ThrowAF;

#endif
