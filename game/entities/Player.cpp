#include "game/entities/Player.h"

CLASS_DECLARATION(axActor, axPlayer)
END_CLASS
