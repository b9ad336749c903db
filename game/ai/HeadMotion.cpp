// One step of the head's turn toward its target angles within limits.
#include "game/ai/HeadMotion.h"

namespace {

// Over the whole circle a component turns the short way round.
float ShortWay(float diff, float low, float high) {
	if (low != -180.0f || high != 180.0f) {
		return diff;
	}
	if (diff > 180.0f) {
		return diff - 360.0f;
	}
	return diff <= -180.0f ? diff + 360.0f : diff;
}

}  // namespace

void axHeadMotion::Step(axAngles &look, const axAngles &target, const axAngles &min, const axAngles &max, float rate) {
	const axAngles before = look;
	axAngles diff = target - look;
	diff.pitch = ShortWay(diff.pitch, min.pitch, max.pitch);
	diff.yaw = ShortWay(diff.yaw, min.yaw, max.yaw);
	look += diff * rate;
	look.Normalize180();
	resting = SameBits(look, before);
	restLook = look;
	restTarget = target;
	restMin = min;
	restMax = max;
	restRate = rate;
}
