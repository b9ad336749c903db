// axForce_Constant, a steady force at a point of a body.
#ifndef VORN3_GAME_PHYSICS_FORCE_CONSTANT_H
#define VORN3_GAME_PHYSICS_FORCE_CONSTANT_H

#include "game/physics/Force.h"

// A constant force at a point of a body.
class axForce_Constant : public axForce {
	CLASS_PROTOTYPE(axForce_Constant);

public:
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void SetPosition(axPhysics *physics, int id, const axVec3 &point);
	void SetForce(const axVec3 &force) { this->force = force; }
	void SetPhysics(axPhysics *physics) { this->physics = physics; }

	void Evaluate(int time) override;
	void RemovePhysics(const axPhysics *phys) override;

private:
	axVec3 force = axVec3(0.0f, 0.0f, 0.0f);
	axPhysics *physics = nullptr;
	int id = 0;
	// In body space.
	axVec3 point = axVec3(0.0f, 0.0f, 0.0f);
};

#endif
