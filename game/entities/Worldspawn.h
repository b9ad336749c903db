// axWorldspawn, the world entity every trace into the level hits.
#ifndef VORN3_GAME_ENTITIES_WORLDSPAWN_H
#define VORN3_GAME_ENTITIES_WORLDSPAWN_H

#include "game/entities/entity/Entity.h"

// The world entity, spawned from the level's first map entity into slot
// ENTITYNUM_WORLD: what a trace that hits the level names. It sets the
// level's gravity and stamina, compiles the level's script and starts its
// "main" and the functions its "call" keys name; it cannot be removed.
class axWorldspawn : public axEntity {
	CLASS_PROTOTYPE(axWorldspawn);

public:
	~axWorldspawn() override;

	void Spawn();
	void Restore(axRestoreGame *savefile);

private:
	void Event_Remove();
};

#endif
