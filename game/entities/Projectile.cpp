#include "game/entities/Projectile.h"

const axEventDef EV_Explode("<explode>", nullptr);

CLASS_DECLARATION(axEntity, axProjectile)
	EVENT(EV_Explode, axProjectile::Event_Explode)
END_CLASS
