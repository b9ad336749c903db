// axLiquid and axSpawnableEntity, two entities with nothing of their own.
#ifndef VORN3_GAME_ENTITIES_LIQUID_H
#define VORN3_GAME_ENTITIES_LIQUID_H

#include "game/entities/entity/Entity.h"

// A body of liquid a level places; touching it does nothing yet.
class axLiquid : public axEntity {
	CLASS_PROTOTYPE(axLiquid);

private:
	void Event_Touch(axEntity *other, axTraceResult *trace);
};

// A plain entity spawned by scripts, with nothing of its own.
class axSpawnableEntity : public axEntity {
	CLASS_PROTOTYPE(axSpawnableEntity);
};

#endif
