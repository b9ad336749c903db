// axCombatNode, a map entity marking where a monster may fight from.
#ifndef VORN3_GAME_AI_COMBATNODE_H
#define VORN3_GAME_AI_COMBATNODE_H

#include "game/entities/entity/Entity.h"

class axActor;

extern const axEventDef EV_CombatNode_MarkUsed;

// A place an AI may fight from: useful while an enemy stands inside its
// view volume, a distance band in front of it, a height band and a cone
// around its facing.
class axCombatNode : public axEntity {
	CLASS_PROTOTYPE(axCombatNode);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	bool IsDisabled() const { return disabled; }
	// Whether the actor placed at the position stands in the view volume.
	bool EntityInView(const axActor *actor, const axVec3 &pos) const;
	// Draws every combat node's volume for one frame.
	static void DrawDebugInfo();

	float minDist = 0.0f;
	float maxDist = 0.0f;
	float coneDist = 0.0f;
	float minHeight = 0.0f;
	float maxHeight = 0.0f;
	axVec3 coneLeft = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 coneRight = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 offset = axVec3(0.0f, 0.0f, 0.0f);
	bool disabled = false;

private:
	void Event_Activate(axEntity *activator);
	void Event_MarkUsed();
};

#endif
