// axForceField, a volume that pushes, pulls or spins what is inside it.
#ifndef VORN3_GAME_ENTITIES_FORCEFIELD_H
#define VORN3_GAME_ENTITIES_FORCEFIELD_H

#include "game/entities/entity/Entity.h"
#include "game/physics/Force_Field.h"

// Pushes whatever is inside its volume while it is on: along one direction,
// away from its centre or toward it, optionally spinning it; a "wait" turns
// each activation back after that time. It collides with nothing itself.
class axForceField : public axEntity {
	CLASS_PROTOTYPE(axForceField);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	// On while the think flag is set.
	void Toggle();
	const axForce_Field &GetField() const { return forceField; }

private:
	axForce_Field forceField;

	// A field with targets is uniform toward the first, as strong as it is far.
	void AimAtFirstTarget();
	void Event_Activate(axEntity *activator);
	void Event_Toggle();
	void Event_FindTargets();
};

#endif
