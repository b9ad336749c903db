#ifndef VORN3_GAME_ENTITIES_PLAYERVIEW_H
#define VORN3_GAME_ENTITIES_PLAYERVIEW_H

#include "lib/math/Angles.h"
#include "lib/math/Vector.h"

class axDict;

// What the player's view adds over the scene: so far the kick a damage
// impulse gives it.
class axPlayerView {
public:
	axPlayerView() { ResetEffects(); }

	void ResetEffects();
	// Kicks the view by the local direction (x forward, y left, z up) with
	// the dictionary's "kick_time" and "kick_amplitude"; an impulse within
	// 150 ms of the last one is ignored.
	void ApplyDamageKick(const axVec3 &localKickDir, const axDict *damageDef);
	// The kick of this game time, fading as its end draws near.
	axAngles KickAngles() const;
	int KickEnd() const { return kickEnd; }

private:
	float lastImpulseTime = 0.0f;
	int kickEnd = 0;
	axAngles kickAmount = axAngles(0.0f, 0.0f, 0.0f);
};

#endif
