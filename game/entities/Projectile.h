#ifndef VORN3_GAME_ENTITIES_PROJECTILE_H
#define VORN3_GAME_ENTITIES_PROJECTILE_H

#include "game/entities/Entity.h"

// Makes a projectile explode where it is.
extern const axEventDef EV_Explode;

// A projectile: a mover it blocks makes it explode.
class axProjectile : public axEntity {
	CLASS_PROTOTYPE(axProjectile);

public:
	// Nothing explodes before projectiles fly.
	void Event_Explode() {}

	// The owner, and where the flight to come starts and heads.
	void Create(axEntity *owner, const axVec3 &start, const axVec3 &dir);
	// Starts the flight from the start along the direction.
	void Launch(const axVec3 &start, const axVec3 &dir, const axVec3 &pushVelocity, float timeSinceFire,
		float launchPower, float dmgPower);
	axEntity *GetOwner() const { return owner.GetEntity(); }
	int LaunchTime() const { return launchTime; }

private:
	axEntityPtr<axEntity> owner;
	int launchTime = 0;
};

// The missile that alone can hurt a final boss.
class axSpiritOrbMissile : public axProjectile {
	CLASS_PROTOTYPE(axSpiritOrbMissile);
};

#endif
