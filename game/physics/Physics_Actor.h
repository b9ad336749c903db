#ifndef VORN3_GAME_PHYSICS_PHYSICS_ACTOR_H
#define VORN3_GAME_PHYSICS_PHYSICS_ACTOR_H

#include "game/physics/Physics_Base.h"

// The common part of monster and player movement: an upright box that a
// turning floor does not tilt.
class axPhysics_Actor : public axPhysics_Base {
	CLASS_PROTOTYPE(axPhysics_Actor);
};

#endif
