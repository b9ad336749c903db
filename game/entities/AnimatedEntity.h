#ifndef VORN3_GAME_ENTITIES_ANIMATEDENTITY_H
#define VORN3_GAME_ENTITIES_ANIMATEDENTITY_H

#include "game/entities/Entity.h"

// An entity posed by an animator.
class axAnimatedEntity : public axEntity {
	CLASS_PROTOTYPE(axAnimatedEntity);
};

#endif
