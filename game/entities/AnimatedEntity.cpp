#include "game/entities/AnimatedEntity.h"

CLASS_DECLARATION(axEntity, axAnimatedEntity)
END_CLASS
