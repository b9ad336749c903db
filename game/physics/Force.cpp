// The list of live forces and forgetting a deleted physics object in all.
#include "game/physics/Force.h"

CLASS_DECLARATION(axClass, axForce)
END_CLASS

axList<axForce *> axForce::forceList(16);

axForce::axForce() {
	forceList.Append(this);
}

axForce::~axForce() {
	const int index = forceList.FindIndex(this);
	if (index >= 0) {
		forceList.RemoveIndex(index);
	}
}

void axForce::DeletePhysics(const axPhysics *phys) {
	for (int i = 0; i < forceList.Num(); i++) {
		forceList[i]->RemovePhysics(phys);
	}
}

void axForce::ClearForceList() {
	forceList.Clear();
}

void axForce::Evaluate(int) {}

void axForce::RemovePhysics(const axPhysics *) {}
