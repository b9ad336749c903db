// The liquid's touch handler, which does nothing yet.
#include "game/entities/Liquid.h"

CLASS_DECLARATION(axEntity, axLiquid)
	EVENT(EV_Touch, axLiquid::Event_Touch)
END_CLASS

CLASS_DECLARATION(axEntity, axSpawnableEntity)
END_CLASS

void axLiquid::Event_Touch(axEntity *, axTraceResult *) {}
