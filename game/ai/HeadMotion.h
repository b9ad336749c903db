// axHeadMotion, the head turn that rests once its inputs stop changing.
#ifndef VORN3_GAME_AI_HEADMOTION_H
#define VORN3_GAME_AI_HEADMOTION_H

#include "game/ai/SameBits.h"
#include "lib/math/Angles.h"

// The head's turn toward its target look angles each frame: the difference,
// taken the short way round on a component whose limits span the whole
// circle, times the rate, then wrapped into -180..180. A head at rest, which
// the turn no longer moves, is not turned again until its angles, target,
// limits or rate change.
class axHeadMotion {
public:
	void Turn(axAngles &look, const axAngles &target, const axAngles &min, const axAngles &max, float rate) {
		if (!resting || !SameBits(look, restLook) || !SameBits(target, restTarget) || !SameBits(min, restMin) ||
			!SameBits(max, restMax) || !SameBits(rate, restRate)) {
			Step(look, target, min, max, rate);
		}
	}

private:
	void Step(axAngles &look, const axAngles &target, const axAngles &min, const axAngles &max, float rate);

	bool resting = false;
	axAngles restLook;
	axAngles restTarget;
	axAngles restMin;
	axAngles restMax;
	float restRate = 0.0f;
};

#endif
