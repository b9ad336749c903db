// axPathCorner, one point of a path monsters walk.
#ifndef VORN3_GAME_ENTITIES_MOVER_PATHCORNER_H
#define VORN3_GAME_ENTITIES_MOVER_PATHCORNER_H

#include "game/entities/entity/Entity.h"

extern const axEventDef EV_RandomPath;

// A point of a path a monster walks; its targets are the corners that may
// follow it.
class axPathCorner : public axEntity {
	CLASS_PROTOTYPE(axPathCorner);

public:
	// A random path corner among the source's targets but the ignored one;
	// none when there is none.
	static axPathCorner *RandomPath(const axEntity *source, const axEntity *ignore);
	// Marks every path corner of the level for this frame.
	static void DrawDebugInfo();

private:
	void Event_RandomPath();
};

#endif
