/*
 * Registers axMoveable without event handlers and defines the becomeNonSolid event.
 */
#include "game/entities/Moveable.h"

const axEventDef EV_BecomeNonSolid("becomeNonSolid");

CLASS_DECLARATION(axEntity, axMoveable)
END_CLASS
