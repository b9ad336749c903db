// axForce_Spring, a square-law spring force between two bodies.
#ifndef VORN3_GAME_PHYSICS_FORCE_SPRING_H
#define VORN3_GAME_PHYSICS_FORCE_SPRING_H

#include "game/physics/Force.h"

// A spring between points of two bodies; without a body its point is a
// world position. The force grows with the square of the stretch.
class axForce_Spring : public axForce {
	CLASS_PROTOTYPE(axForce_Spring);

public:
	void InitSpring(float kStretch, float kCompress, float damping, float restLength);
	void SetPosition(axPhysics *physics1, int id1, const axVec3 &p1, axPhysics *physics2, int id2, const axVec3 &p2);

	void Evaluate(int time) override;
	void RemovePhysics(const axPhysics *phys) override;

private:
	float kstretch = 100.0f;
	float kcompress = 100.0f;
	float damping = 0.0f;
	float restLength = 0.0f;
	axPhysics *physics1 = nullptr;
	int id1 = 0;
	axVec3 p1 = axVec3(0.0f, 0.0f, 0.0f);
	axPhysics *physics2 = nullptr;
	int id2 = 0;
	axVec3 p2 = axVec3(0.0f, 0.0f, 0.0f);
};

#endif
