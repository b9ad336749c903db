#ifndef VORN3_GAME_ENTITIES_WORLDSPAWN_H
#define VORN3_GAME_ENTITIES_WORLDSPAWN_H

#include "game/entities/Entity.h"

// The world entity, spawned from the level's first map entity into slot
// ENTITYNUM_WORLD: what a trace that hits the level names.
class axWorldspawn : public axEntity {
	CLASS_PROTOTYPE(axWorldspawn);
};

#endif
