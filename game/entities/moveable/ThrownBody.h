// axThrownBodyKeys, the flight and fuse keys of projectiles and debris,
// read in one place because both read them alike.
#ifndef VORN3_GAME_ENTITIES_MOVEABLE_THROWNBODY_H
#define VORN3_GAME_ENTITIES_MOVEABLE_THROWNBODY_H

#include "lib/math/Angles.h"
#include "lib/math/Vector.h"

class axEntity;
class axPhysics_RigidBody;

// The keys of a thrown rigid body that projectiles and debris read alike:
// how it leaves, spins, slows, bounces and falls, and its fuse.
struct axThrownBodyKeys {
	axVec3 velocity;
	axAngles angularVelocity;
	float linearFriction;
	float angularFriction;
	float contactFriction;
	float bounce;
	float mass;
	float gravity;
	float fuse;

	// From the entity's spawn arguments; a mass not above 0 is a game error.
	explicit axThrownBodyKeys(const axEntity &ent);
	// Mass, frictions (no contacts at all without contact friction),
	// bounciness and gravity along the world's.
	void Apply(axPhysics_RigidBody &body) const;
};

#endif
