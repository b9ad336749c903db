// The spline path's class declaration; its curve lives in its spawn keys.
#include "game/entities/mover/SplinePath.h"

CLASS_DECLARATION(axEntity, axSplinePath)
END_CLASS
