#ifndef VORN3_GAME_ENTITIES_WEAPON_H
#define VORN3_GAME_ENTITIES_WEAPON_H

#include "game/entities/AnimatedEntity.h"

class axPlayer;

// The weapon a player holds. So far it knows its owner and forgets what it
// was set up as.
class axWeapon : public axAnimatedEntity {
	CLASS_PROTOTYPE(axWeapon);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void SetOwner(axPlayer *newOwner);
	axPlayer *GetOwner() const { return owner; }
	// Back to no weapon definition, hidden.
	void Clear();

private:
	axPlayer *owner = nullptr;
};

#endif
