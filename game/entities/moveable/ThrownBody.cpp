// Applying the shared thrown-body keys (mass, friction, bounce, gravity)
// to a rigid body.
#include "game/entities/moveable/ThrownBody.h"

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/Physics_RigidBody.h"

// Reads the shared flight keys once, stopping with a game error on a bad mass, so that Apply can
// set up a body from the stored values; velocity, spin and fuse are left to the caller.
axThrownBodyKeys::axThrownBodyKeys(const axEntity &ent)
	: velocity(ent.spawnArgs.GetVector("velocity", "0 0 0")),
	  angularVelocity(ent.spawnArgs.GetAngles("angular_velocity", "0 0 0")),
	  linearFriction(ent.spawnArgs.GetFloat("linear_friction")),
	  angularFriction(ent.spawnArgs.GetFloat("angular_friction")),
	  contactFriction(ent.spawnArgs.GetFloat("contact_friction")), bounce(ent.spawnArgs.GetFloat("bounce")),
	  mass(ent.spawnArgs.GetFloat("mass")), gravity(ent.spawnArgs.GetFloat("gravity")),
	  fuse(ent.spawnArgs.GetFloat("fuse")) {
	if (mass <= 0.0f) {
		gameLocal.Error("Invalid mass on '%s'\n", ent.GetEntityDefName());
	}
}

void axThrownBodyKeys::Apply(axPhysics_RigidBody &body) const {
	body.SetMass(mass);
	body.SetFriction(linearFriction, angularFriction, contactFriction);
	if (contactFriction == 0.0f) {
		body.NoContact();
	}
	body.SetBouncyness(bounce);
	// Only the direction of the world's gravity is kept, the strength being the key's: straight
	// down with a key of 500 gives 0 0 -500.
	axVec3 down = gameLocal.GetGravity();
	down.Normalize();
	body.SetGravity(down * gravity);
}
