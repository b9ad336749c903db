#include "game/entities/Moveable.h"

CLASS_DECLARATION(axEntity, axMoveable)
END_CLASS
