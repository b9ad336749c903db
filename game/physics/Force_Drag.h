// axForce_Drag, the grab that pulls a body's point toward a position.
#ifndef VORN3_GAME_PHYSICS_FORCE_DRAG_H
#define VORN3_GAME_PHYSICS_FORCE_DRAG_H

#include "game/physics/Force.h"

// Pulls a point of a body towards a position by setting its velocities.
class axForce_Drag : public axForce {
	CLASS_PROTOTYPE(axForce_Drag);

public:
	// Taken only in [0, 1).
	void SetDamping(float damping);
	void SetPhysics(axPhysics *physics, int id, const axVec3 &point);
	void SetDragPosition(const axVec3 &pos) { dragPosition = pos; }
	const axVec3 &GetDragPosition() const { return dragPosition; }
	axVec3 GetDraggedPoint() const;

	void Evaluate(int time) override;
	void RemovePhysics(const axPhysics *phys) override;

private:
	float damping = 0.5f;
	axPhysics *physics = nullptr;
	int id = 0;
	axVec3 point = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 dragPosition = axVec3(0.0f, 0.0f, 0.0f);
};

#endif
