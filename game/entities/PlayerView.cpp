/*
 * Keeps one damage kick at a time, set by an impulse and read back as view angles until its end
 * time.
 */
#include "game/entities/PlayerView.h"

#include "game/GameLocal.h"
#include "game/framework/GameCVars.h"

void axPlayerView::ResetEffects() {
	// Puts both times far in the past, so no kick shows and the next impulse isn't ignored.
	lastImpulseTime = static_cast<float>(gameLocal.time - 99999) * 0.001f;
	kickEnd = gameLocal.time - 99999;
}

void axPlayerView::ApplyDamageKick(const axVec3 &localKickDir, const axDict *damageDef) {
	if (lastImpulseTime > 0.0f && static_cast<int>(lastImpulseTime * 1000.0f) + 150 > gameLocal.time) {
		return;
	}
	const float kickTime = damageDef->GetFloat("kick_time");
	if (kickTime != 0.0f) {
		kickEnd = static_cast<int>(static_cast<float>(gameLocal.time) + g_kickTime.GetFloat() * kickTime);
		kickAmount = axAngles(localKickDir.x + localKickDir.z, localKickDir.y * 0.5f, localKickDir.y);
		const float amplitude = damageDef->GetFloat("kick_amplitude");
		if (amplitude != 0.0f) {
			kickAmount *= amplitude;
		}
	}
	lastImpulseTime = static_cast<float>(gameLocal.time) * 0.001f;
}

axAngles axPlayerView::KickAngles() const {
	axAngles angles(0.0f, 0.0f, 0.0f);
	if (gameLocal.time >= kickEnd) {
		return angles;
	}
	const float t = static_cast<float>(kickEnd - gameLocal.time);
	for (int i = 0; i < 3; i++) {
		// The kick fades with the square of the time left: 100 ms before the end it is a quarter
		// of its strength at 200 ms, within 70 degrees either way.
		const float a = kickAmount[i] * t * t * g_kickAmplitude.GetFloat();
		angles[i] = a < -70.0f ? -70.0f : (a > 70.0f ? 70.0f : a);
	}
	return angles;
}
