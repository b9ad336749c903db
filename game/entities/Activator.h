// axActivator, an invisible probe entity that sets off triggers it touches.
#ifndef VORN3_GAME_ENTITIES_ACTIVATOR_H
#define VORN3_GAME_ENTITIES_ACTIVATOR_H

#include "game/entities/entity/Entity.h"

// An invisible 8-unit probe that touches the triggers it overlaps while it
// thinks; without "stay_on" it stops once it has touched one.
class axActivator : public axEntity {
	CLASS_PROTOTYPE(axActivator);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;

private:
	bool stayOn = false;

	void Event_Activate(axEntity *activator);
};

#endif
