/*
 * Defines the two foot-down events and registers axActor without handlers.
 */
#include "game/entities/Actor.h"

const axEventDef EV_LeftFoot("leftFoot", nullptr);
const axEventDef EV_RightFoot("rightFoot", nullptr);

CLASS_DECLARATION(axAFEntity_Gibbable, axActor)
END_CLASS
