// axDebris, the small thrown pieces of explosions, shrapnel and brass.
#ifndef VORN3_GAME_ENTITIES_PROJECTILE_DEBRIS_H
#define VORN3_GAME_ENTITIES_PROJECTILE_DEBRIS_H

#include "game/entities/entity/Entity.h"
#include "game/physics/Physics_RigidBody.h"

class axDeclParticle;

// A small piece thrown into the world: shrapnel, an explosion's debris, a
// weapon's spent brass. It bounces as a rigid body, sounds its first bounce,
// may trail smoke, and at the end of its fuse explodes or fizzles and goes.
class axDebris : public axEntity {
	CLASS_PROTOTYPE(axDebris);

public:
	~axDebris() override;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	bool Collide(const axTraceResult &collision, const axVec3 &velocity) override;
	void Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;

	// Places the piece; its definition's velocity leaves along the axis.
	void Create(axEntity *owner, const axVec3 &start, const axMat3 &axis);
	void Launch();
	void Explode();
	void Fizzle();

	axEntity *GetOwner() const { return owner.GetEntity(); }

private:
	// Starts the named smoke now, when the key names one.
	void StartSmoke(const char *key);

	void Event_Explode() { Explode(); }
	void Event_Fizzle() { Fizzle(); }

	axEntityPtr<axEntity> owner;
	axPhysics_RigidBody physicsObj;
	const axDeclParticle *smokeFly = nullptr;
	int smokeFlyTime = 0;
	const axSoundShader *sndBounce = nullptr;
};

#endif
