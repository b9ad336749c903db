// axShaking, a model that rocks back and forth about its orientation.
#ifndef VORN3_GAME_ENTITIES_SHAKING_H
#define VORN3_GAME_ENTITIES_SHAKING_H

#include "game/entities/entity/Entity.h"
#include "game/physics/Physics_Parametric.h"

// Rocks its model back and forth about its orientation; activation stops
// it where it is and starts it again.
class axShaking : public axEntity {
	CLASS_PROTOTYPE(axShaking);

public:
	~axShaking() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void BeginShaking();
	bool IsShaking() const { return active; }
	const axPhysics_Parametric &GetParametric() const { return physicsObj; }

private:
	axPhysics_Parametric physicsObj;
	bool active = false;

	void Event_Activate(axEntity *activator);
};

#endif
