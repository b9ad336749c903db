// axSplinePath, the invisible curve that movers follow.
#ifndef VORN3_GAME_ENTITIES_MOVER_SPLINEPATH_H
#define VORN3_GAME_ENTITIES_MOVER_SPLINEPATH_H

#include "game/entities/entity/Entity.h"

// An invisible carrier of a curve ("curve_" keys) that movers follow.
class axSplinePath : public axEntity {
	CLASS_PROTOTYPE(axSplinePath);
};

#endif
