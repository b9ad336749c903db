// axBarrel, a lying cylinder prop whose drawn model rolls as it slides.
#ifndef VORN3_GAME_ENTITIES_MOVEABLE_BARREL_H
#define VORN3_GAME_ENTITIES_MOVEABLE_BARREL_H

#include "game/entities/moveable/Moveable.h"

// A prop shaped like a cylinder lying on its side. Its body mostly slides,
// so the drawn model gets the extra turn about its own axis that rolling the
// travelled distance would give; the physics is not changed.
class axBarrel : public axMoveable {
	CLASS_PROTOTYPE(axBarrel);

public:
	axBarrel();

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	bool GetPhysicsToVisualTransform(axVec3 &origin, axMat3 &axis) override;
	// The physics run and the roll of the drawn model over what it travelled.
	void RollThink();

	float GetRollAngle() const { return rollAngle; }
	float GetRadius() const { return radius; }

protected:
	float radius = 1.0f;
	int rollAxis = 0;
	axVec3 prevOrigin = axVec3(0.0f, 0.0f, 0.0f);
	axMat3 prevAxis = axMat3::identity;
	float rollAngle = 0.0f;
	axMat3 rollRotation = axMat3::identity;
};

#endif
