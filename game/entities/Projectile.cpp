/*
 * Places projectiles: Create records the owner and pose, Launch sets the pose anew and stamps the
 * launch time.
 */
#include "game/entities/Projectile.h"

const axEventDef EV_Explode("<explode>", nullptr);

CLASS_DECLARATION(axEntity, axProjectile)
	EVENT(EV_Explode, axProjectile::Event_Explode)
END_CLASS

CLASS_DECLARATION(axProjectile, axSpiritOrbMissile)
END_CLASS

void axProjectile::Create(axEntity *newOwner, const axVec3 &start, const axVec3 &dir) {
	owner = newOwner;
	SetOrigin(start);
	SetAxis(dir.ToMat3());
}

void axProjectile::Launch(const axVec3 &start, const axVec3 &dir, const axVec3 &, float timeSinceFire, float, float) {
	SetOrigin(start);
	SetAxis(dir.ToMat3());
	// Backdated by the seconds since firing: 0.25 at time 2000 gives 1750.
	launchTime = gameLocal.time - static_cast<int>(timeSinceFire * 1000.0f);
}
