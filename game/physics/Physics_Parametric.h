#ifndef VORN3_GAME_PHYSICS_PHYSICS_PARAMETRIC_H
#define VORN3_GAME_PHYSICS_PHYSICS_PARAMETRIC_H

#include "game/physics/Physics_Base.h"

// The physics of movers: position and orientation as functions of game time.
class axPhysics_Parametric : public axPhysics_Base {
	CLASS_PROTOTYPE(axPhysics_Parametric);

public:
	// Whether it pushes what stands in its way: nothing moves it before movers do.
	bool IsPusher() const { return false; }
};

#endif
