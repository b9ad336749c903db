// axAI_Hurler, a monster class of its own because only it throws props.
#ifndef VORN3_GAME_AI_AI_HURLER_H
#define VORN3_GAME_AI_AI_HURLER_H

#include "game/ai/AI.h"

// A monster that picks up moveable props near it and hurls them at its
// enemy on a trajectory that reaches it.
class axAI_Hurler : public axAI {
	CLASS_PROTOTYPE(axAI_Hurler);

public:
	// The first prop in the box round us, from a random start, that can fly
	// to the enemy without passing through us; none without an enemy.
	axEntity *ChooseObjectToThrow(const axVec3 &mins, const axVec3 &maxs, float speed, float minDist,
		float offset);
	// At the enemy, or straight ahead without one; none does nothing.
	void ThrowObjectAtEnemy(axEntity *ent, float speed);

private:
	void Event_ChooseObjectToThrow(const axVec3 &mins, const axVec3 &maxs, float speed, float minDist,
		float offset);
};

#endif
