/*
 * Defines the activate event and registers axEntity with no event handlers of its own.
 */
#include "game/Entity.h"

const axEventDef EV_Activate("activate", "e");

CLASS_DECLARATION(axClass, axEntity)
END_CLASS
