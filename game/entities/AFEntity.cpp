#include "game/entities/AFEntity.h"

const axEventDef EV_Gib("gib", "s");

CLASS_DECLARATION(axAnimatedEntity, axAFEntity_Base)
END_CLASS

CLASS_DECLARATION(axAFEntity_Base, axAFEntity_Gibbable)
END_CLASS
