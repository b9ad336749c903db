#ifndef VORN3_GAME_ENTITY_H
#define VORN3_GAME_ENTITY_H

#include "game/framework/Class.h"
#include "lib/core/Dict.h"
#include "lib/core/Str.h"

extern const axEventDef EV_Activate;

// The base class of all entities: its slot number, name, spawn arguments and
// health, and the two steps that rebuild its visuals after a load.
class axEntity : public axClass {
	CLASS_PROTOTYPE(axEntity);

public:
	int entityNumber = 0;
	axStr name;
	axDict spawnArgs;
	int health = 0;

	const char *GetName() const { return name.Text(); }

	// Updates the entity's model and sound from its state.
	virtual void UpdateVisuals() {}
	// Hands the entity's render entity to the render world when it needs an update.
	virtual void Present() {}
};

#endif
