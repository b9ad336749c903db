/*
 * Registers the player start, which handles no events of its own.
 */
#include "game/entities/PlayerStart.h"

CLASS_DECLARATION(axEntity, axPlayerStart)
END_CLASS
