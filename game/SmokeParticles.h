// axSmokeParticles, a shared pool of short puffs and trails that entities
// emit without being particle entities themselves.
#ifndef VORN3_GAME_SMOKEPARTICLES_H
#define VORN3_GAME_SMOKEPARTICLES_H

#include <cstdint>

#include "lib/core/List.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"
#include "renderer/RenderParms.h"

class axDeclParticle;
class axParticleStage;

// One pooled smoke particle: on the free list or on its stage's list.
struct smokeInstance_t {
	smokeInstance_t *next;
	int privateStartTime;
	int index;
	uint32_t random;
	axVec3 origin;
	axMat3 axis;
};

// The live particles of one stage, newest first.
struct smokeStageList_t {
	const axParticleStage *stage;
	smokeInstance_t *smokes;
};

// The pool of short-lived smoke puffs and trails that entities emit without
// being particle entities themselves. Every live particle is drawn through
// one render entity whose model is rebuilt for each new view time.
class axSmokeParticles {
public:
	static constexpr int MAX_SMOKE_PARTICLES = 10000;
	// The most quads one stage's surface is built with in a frame.
	static constexpr int MAX_SMOKE_STAGE_QUADS = 16384;

	axSmokeParticles();

	// Prepares the pool and the render entity for the level.
	void Init();
	void Shutdown();
	// Emits what the system has due at the game time; false once it has
	// nothing more to emit (true also when the pool ran dry).
	bool EmitSmoke(const axDeclParticle *smoke, int systemStartTime, float diversity, const axVec3 &origin,
		const axMat3 &axis);
	// Returns the particles whose life is over to the pool.
	void FreeExpiredSmokes();
	// Rebuilds the model for a view with a new time; false leaves it empty.
	bool UpdateRenderEntity(renderEntity_t *renderEnt, const renderView_t *renderView);

	bool IsInitialized() const { return initialized; }
	int NumActiveSmokes() const { return numActiveSmokes; }
	int NumActiveStages() const { return activeStages.Num(); }
	int RenderEntityHandle() const { return renderEntityHandle; }
	renderEntity_t &RenderEntity() { return renderEntity; }

private:
	static bool RenderEntityCallback(renderEntity_t *renderEntity, const renderView_t *renderView);
	// Frees the stage's expired particles; true when none is left.
	bool FreeExpired(smokeStageList_t &active);

	bool initialized;
	renderEntity_t renderEntity;
	int renderEntityHandle;
	smokeInstance_t smokes[MAX_SMOKE_PARTICLES];
	axList<smokeStageList_t> activeStages;
	smokeInstance_t *freeSmokes;
	int numActiveSmokes;
	int currentParticleTime;
};

#endif
