#include "game/SmokeParticles.h"

void axSmokeParticles::Init() {
	if (initialized) {
		Shutdown();
	}
	initialized = true;
}

void axSmokeParticles::Shutdown() {
	initialized = false;
}

bool axSmokeParticles::EmitSmoke(const axDeclParticle *, int, float, const axVec3 &, const axMat3 &) {
	return false;
}

// Nothing is emitted, so nothing expires.
void axSmokeParticles::FreeExpiredSmokes() {}
