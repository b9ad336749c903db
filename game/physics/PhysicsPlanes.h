// Vector projections onto planes shared by the player and monster moves.
#ifndef VORN3_GAME_PHYSICS_PHYSICSPLANES_H
#define VORN3_GAME_PHYSICS_PHYSICSPLANES_H

#include "lib/math/Vector.h"

// The characters' projection of a vector into the plane of a normal: the
// backoff grows by the overclip when the vector goes into the plane and
// shrinks by it otherwise, so that a slide keeps off the surface.
inline axVec3 ProjectOntoPlaneOverclip(const axVec3 &v, const axVec3 &normal) {
	const float OVERCLIP = 1.001f;
	float backoff = v * normal;
	if (backoff < 0.0f) {
		backoff *= OVERCLIP;
	} else {
		backoff /= OVERCLIP;
	}
	return v - backoff * normal;
}

// The vector without its component along the unit direction.
inline axVec3 RemoveComponent(const axVec3 &v, const axVec3 &dir) {
	return v - (v * dir) * dir;
}

#endif
