// axForce_Constant: where it pushes, applying it each step, and its save.
#include "game/physics/Force_Constant.h"

#include "game/framework/SaveGame.h"
#include "game/physics/Physics.h"

CLASS_DECLARATION(axForce, axForce_Constant)
END_CLASS

void axForce_Constant::Save(axSaveGame *savefile) const {
	savefile->WriteVec3(force);
	savefile->WriteInt(id);
	savefile->WriteVec3(point);
}

void axForce_Constant::Restore(axRestoreGame *savefile) {
	// The physics object is not saved: the owner sets it again.
	savefile->ReadVec3(force);
	savefile->ReadInt(id);
	savefile->ReadVec3(point);
}

void axForce_Constant::SetPosition(axPhysics *newPhysics, int newId, const axVec3 &newPoint) {
	physics = newPhysics;
	id = newId;
	point = newPoint;
}

void axForce_Constant::Evaluate(int) {
	if (!physics) {
		return;
	}
	const axVec3 p = physics->GetOrigin(id) + point * physics->GetAxis(id);
	physics->AddForce(id, p, force);
}

void axForce_Constant::RemovePhysics(const axPhysics *phys) {
	if (physics == phys) {
		physics = nullptr;
	}
}
