/*
 * Registers axSplinePath as an entity class with no event handlers of its own.
 */
#include "game/entities/SplinePath.h"

CLASS_DECLARATION(axEntity, axSplinePath)
END_CLASS
