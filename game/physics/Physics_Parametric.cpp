#include "game/physics/Physics_Parametric.h"

CLASS_DECLARATION(axPhysics_Base, axPhysics_Parametric)
END_CLASS
