// axForce, the base of the forces entities apply to physics objects.
#ifndef VORN3_GAME_PHYSICS_FORCE_H
#define VORN3_GAME_PHYSICS_FORCE_H

#include "game/framework/Class.h"
#include "lib/core/List.h"
#include "lib/math/Vector.h"

class axPhysics;

// A force an entity owns and evaluates from its think step. Every live
// force is in one list, so that a dying physics object is forgotten by all.
class axForce : public axClass {
	CLASS_PROTOTYPE(axForce);

public:
	axForce();
	~axForce() override;

	// Every force forgets the physics object.
	static void DeletePhysics(const axPhysics *phys);
	static void ClearForceList();
	static int NumForces() { return forceList.Num(); }

	virtual void Evaluate(int time);
	virtual void RemovePhysics(const axPhysics *phys);

private:
	static axList<axForce *> forceList;
};

#endif
