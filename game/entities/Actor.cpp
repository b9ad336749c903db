#include "game/entities/Actor.h"

CLASS_DECLARATION(axAFEntity_Gibbable, axActor)
END_CLASS
