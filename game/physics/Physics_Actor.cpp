#include "game/physics/Physics_Actor.h"

CLASS_DECLARATION(axPhysics_Base, axPhysics_Actor)
END_CLASS
