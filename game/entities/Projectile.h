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
};

#endif
