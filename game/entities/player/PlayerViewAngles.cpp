// Where the player looks: the user command's angles with the player's own
// offset, frozen, dead or limited; and the bob of walking, steps and landings.
#include "game/entities/player/Player.h"

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"

namespace {

// One unit of a user command's angle in degrees.
const float COMMAND_ANGLE_UNIT = 360.0f / 65536.0f;

} // namespace

// Stores the offset that makes the present command yield the wanted angles. A command of 16384
// units is 90 degrees, so looking at 100 needs an offset of 10.
void axPlayer::SyncDeltaViewAngles(const axAngles &angles) {
	axAngles delta;
	for (int i = 0; i < 3; i++) {
		delta[i] = angles[i] - static_cast<float>(userCommand.angles[i]) * COMMAND_ANGLE_UNIT;
	}
	SetDeltaViewAngles(delta);
}

void axPlayer::SetViewAngles(const axAngles &angles) {
	// Without the new offset, the next UpdateViewAngles would swing the view back to the command's
	// angles.
	SyncDeltaViewAngles(angles);
	viewAngles = angles;
}

void axPlayer::UpdateViewAngles() {
	if (!noclip && (gameLocal.inCinematic || privateCamera || gameLocal.GetCamera() || influenceLevel == 2 ||
		pdaOpen || statsScreenOpen)) {
		// While frozen, the offset absorbs mouse movement on every call, so the view doesn't jump
		// when control returns.
		SyncDeltaViewAngles(viewAngles);
		return;
	}
	// The dead get a fixed pitch and roll but keep their yaw; the command is ignored.
	if (health <= 0) {
		if (pm_thirdPersonDeath.GetBool()) {
			viewAngles.roll = 0.0f;
			viewAngles.pitch = 30.0f;
		} else {
			viewAngles.roll = 40.0f;
			viewAngles.pitch = -15.0f;
		}
		return;
	}
	const axAngles &delta = GetDeltaViewAngles();
	for (int i = 0; i < 3; i++) {
		commandAngles[i] = static_cast<float>(userCommand.angles[i]) * COMMAND_ANGLE_UNIT;
		const float wanted = axMath::AngleNormalize180(commandAngles[i] + delta[i]);
		if (influenceLevel == 3) {
			// The difference is wrapped so the view turns the short way: from 179 to -179 is 2
			// degrees, limited here to 1 per call.
			float step = axMath::AngleNormalize180(wanted - viewAngles[i]);
			step = step < -1.0f ? -1.0f : (step > 1.0f ? 1.0f : step);
			viewAngles[i] += step;
		} else {
			viewAngles[i] = wanted;
		}
	}
	const float now = static_cast<float>(gameLocal.time);
	if (!centerViewTransition.IsDone(now)) {
		// Centering overrides the command's pitch, but still passes through the limits below.
		viewAngles.pitch = centerViewTransition.Value(now);
	}
	const float minPitch = noclip ? -89.0f : pm_minviewpitch.GetFloat();
	const float maxPitch = noclip ? 89.0f : pm_maxviewpitch.GetFloat();
	viewAngles.pitch = viewAngles.pitch < minPitch ? minPitch : (viewAngles.pitch > maxPitch ? maxPitch : viewAngles.pitch);
	// Under influence 3 the view creeps after the command: the offset stays.
	if (influenceLevel != 3) {
		// Movement beyond the pitch limit is dropped from the offset, so turning back takes effect
		// at once.
		SyncDeltaViewAngles(viewAngles);
	}
	// Only yaw turns the body, which stays upright when the player looks up or down.
	SetAxis(axAngles(0.0f, viewAngles.yaw, 0.0f).ToMat3());
	// The log is a ring of 64 frames.
	viewAngleLog[gameLocal.framenum & 63] = viewAngles;
}

void axPlayer::UpdateViewBob(const axVec3 &pushVelocity) {
	const axVec3 gravityNormal = physicsObject.GetGravityNormal();
	// Taking out the push and the part along gravity leaves the player's own speed over the floor,
	// so being carried causes no bob.
	axVec3 velocity = physicsObject.GetLinearVelocity() - pushVelocity;
	velocity -= (velocity * gravityNormal) * gravityNormal;
	bobSpeed = velocity.Length();
	if (gameLocal.isClient && entityNumber != gameLocal.localClientNum) {
		bobAngles.Zero();
		bobOffset.Zero();
		return;
	}
	const bool crouching = physicsObject.IsCrouching();
	if (!physicsObject.HasGroundContacts() || influenceLevel == 2 || (gameLocal.isMultiplayer && spectating) ||
		(!userCommand.forwardMove && !userCommand.rightMove) || bobSpeed <= 5.0f) {
		// Stopping or leaving the ground restarts the cycle at its first step.
		bobPhase = 0;
		bobFootSide = 0;
		bobAmount = 0.0f;
	} else {
		const float bobMove = crouching
			? pm_crouchbob.GetFloat()
			: pm_walkbob.GetFloat() * (1.0f - runFraction) + pm_runbob.GetFloat() * runFraction;
		// The 256 phases hold two steps: bit 7 tells the foot, and the low seven bits run one half
		// sine, zero at both ends.
		bobPhase = static_cast<int>(static_cast<float>(bobPhase) + bobMove * 16.0f) & 255;
		bobFootSide = (bobPhase >> 7) & 1;
		bobAmount = axMath::Fabs(axMath::Sin(static_cast<float>(bobPhase & 127) * axMath::PI / 127.0f));
	}

	const axMat3 axis = viewAngles.ToMat3() * physicsObject.GetClipModelAxis();
	bobAngles.Zero();
	bobAngles.pitch += (velocity * axis[0]) * pm_runpitch.GetFloat();
	bobAngles.roll -= (velocity * axis[1]) * pm_runroll.GetFloat();
	// Slow movement sways as if at 200 units.
	const float speed = bobSpeed > 200.0f ? bobSpeed : 200.0f;
	float delta = bobAmount * pm_bobpitch.GetFloat() * speed;
	if (crouching) {
		delta *= 3.0f;
	}
	bobAngles.pitch += delta;
	delta = bobAmount * pm_bobroll.GetFloat() * speed;
	if (crouching) {
		delta *= 3.0f;
	}
	if (bobFootSide) {
		delta = -delta;
	}
	bobAngles.roll += delta;

	bobOffset.Zero();
	if (physicsObject.GetMovementFlags() & PMF_STEPPED_UP) {
		const int dt = gameLocal.time - stepSmoothTime;
		const float step = physicsObject.GetStepUp();
		// What remains of the last step carries over: 100 ms after a 16-unit step, another gives 8
		// + 16 = 24.
		stepSmoothHeight = dt < 200 ? stepSmoothHeight * static_cast<float>(200 - dt) / 200.0f + step : step;
		if (stepSmoothHeight > 2.0f * pm_stepsize.GetFloat()) {
			stepSmoothHeight = 2.0f * pm_stepsize.GetFloat();
		}
		stepSmoothTime = gameLocal.time;
	}
	const int stepDt = gameLocal.time - stepSmoothTime;
	if (stepDt < 200) {
		// Offsetting along gravity starts the eye low after a step up, then lets it rise over 200
		// ms.
		bobOffset += gravityNormal * (stepSmoothHeight * static_cast<float>(200 - stepDt) / 200.0f);
	}
	float bob = bobAmount * bobSpeed * pm_bobup.GetFloat();
	if (bob > 6.0f) {
		bob = 6.0f;
	}
	bobOffset.z += bob;

	const int landDt = gameLocal.time - landDeflectionTime;
	float f = 0.0f;
	// The landing dip grows for 150 ms and eases off over the next 300: at 300 ms it is half.
	if (landDt < 150) {
		f = static_cast<float>(landDt) / 150.0f;
	} else if (landDt < 450) {
		f = 1.0f - static_cast<float>(landDt - 150) / 300.0f;
	}
	bobOffset -= gravityNormal * (static_cast<float>(landDeflection) * f);
}
