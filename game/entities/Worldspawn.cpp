#include "game/entities/Worldspawn.h"

CLASS_DECLARATION(axEntity, axWorldspawn)
END_CLASS
