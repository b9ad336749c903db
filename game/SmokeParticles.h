#ifndef VORN3_GAME_SMOKEPARTICLES_H
#define VORN3_GAME_SMOKEPARTICLES_H

class axDeclParticle;
class axMat3;
class axVec3;

// The pool of short-lived smoke puffs and trails that entities emit without
// being particle entities themselves. The pool is prepared per level; until
// it holds particles, every system emitted into it has nothing more to emit.
class axSmokeParticles {
public:
	// Prepares the pool for the level in the game's render world.
	void Init();
	void Shutdown();
	// Emits what the system has due at the game time; false once it has
	// nothing more to emit.
	bool EmitSmoke(const axDeclParticle *smoke, int systemStartTime, float diversity, const axVec3 &origin,
		const axMat3 &axis);
	// Returns the particles whose life is over to the pool.
	void FreeExpiredSmokes();

	bool IsInitialized() const { return initialized; }

private:
	bool initialized = false;
};

#endif
