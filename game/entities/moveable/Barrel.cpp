// Barrels: the roll the drawn model makes up for a sliding body.
#include "game/entities/moveable/Barrel.h"

#include <cmath>

#include "game/framework/SaveGame.h"
#include "lib/math/Math.h"
#include "lib/math/Rotation.h"

// Adds to the drawn barrel the roll that its sliding body lacks. Think runs the physics through
// RollThink, which compares the new pose with prevOrigin and prevAxis, turns the missing travel
// into rollAngle and builds rollRotation from it. GetPhysicsToVisualTransform then hands that
// rotation to the visual update, so the physics is untouched.
CLASS_DECLARATION(axMoveable, axBarrel)
END_CLASS

namespace {
// |b . g| at or above this: the barrel stands rather than lies.
constexpr float STANDING_COSINE = 0.7f;
}

axBarrel::axBarrel() {
	flags.networkSync = true;
}

void axBarrel::Spawn() {
	const axBounds &bounds = physics.GetBounds();
	// Half the width along x, as the roll axis is set to the body's z.
	radius = (bounds[1][0] - bounds[0][0]) * 0.5f;
	rollAxis = 2;
	prevOrigin = physics.GetOrigin();
	prevAxis = physics.GetAxis();
	rollAngle = 0.0f;
	rollRotation = axMat3::identity;
}

void axBarrel::Save(axSaveGame *savefile) const {
	savefile->WriteFloat(radius);
	savefile->WriteInt(rollAxis);
	savefile->WriteVec3(prevOrigin);
	savefile->WriteMat3(prevAxis);
	savefile->WriteFloat(rollAngle);
	savefile->WriteMat3(rollRotation);
}

void axBarrel::Restore(axRestoreGame *savefile) {
	savefile->ReadFloat(radius);
	savefile->ReadInt(rollAxis);
	// The roll axis indexes matrices and vectors, so only 0 to 2 will do.
	if (rollAxis < 0 || rollAxis > 2) {
		savefile->Error("axBarrel::Restore: roll axis %d", rollAxis);
	}
	savefile->ReadVec3(prevOrigin);
	savefile->ReadMat3(prevAxis);
	savefile->ReadFloat(rollAngle);
	savefile->ReadMat3(rollRotation);
}

void axBarrel::Think() {
	if ((thinkFlags & THINK_RUN) && !FollowStartSpline()) {
		BecomeInactive(THINK_RUN);
	}
	RollThink();
}

bool axBarrel::GetPhysicsToVisualTransform(axVec3 &origin, axMat3 &axis) {
	origin.Zero();
	axis = rollRotation;
	return true;
}

void axBarrel::RollThink() {
	// Asked before the physics runs, so the frame in which the barrel comes to rest still gets its
	// roll.
	const bool wasAtRest = IsAtRest();
	RunPhysics();
	if (wasAtRest) {
		Present();
		return;
	}
	const axVec3 origin = physics.GetOrigin();
	const axMat3 axis = physics.GetAxis();
	if (physics.HasGroundContacts()) {
		const axVec3 &gravityNormal = physics.GetGravityNormal();
		axVec3 move = origin - prevOrigin;
		// Rising and falling are taken out: only travel across gravity rolls the barrel.
		move -= gravityNormal * (move * gravityNormal);
		const axVec3 b = axis[rollAxis];
		// The barrel's axis must be more than about 46 degrees off the direction of gravity.
		if (move.LengthSqr() != 0.0f && std::fabs(b * gravityNormal) < STANDING_COSINE) {
			const float dist = move.Length();
			const axVec3 dir = move / dist;
			const int k = (rollAxis + 1) % 3;
			// The angle the body itself turned, seen on an axis square to the roll axis.
			const float physAngle = axMath::ACos(prevAxis[k] * axis[k]);
			// Sliding sideways counts in full, sliding end-on not at all.
			const float rollDist = dist * (1.0f - std::fabs(dir * b));
			if (rollDist > radius * physAngle) {
				// The travel that the body's own turning did not cover, as degrees. With radius
				// 16, a roll distance of 8 and a turn of 0.25 radians, 4 units remain, which is
				// about 14.3 degrees.
				const float extra = (rollDist - radius * physAngle) * 180.0f / (radius * axMath::PI);
				if (dir * gravityNormal.Cross(b) < 0.0f) {
					rollAngle += extra;
				} else {
					rollAngle -= extra;
				}
				axVec3 local(0.0f, 0.0f, 0.0f);
				local[rollAxis] = 1.0f;
				rollRotation = axRotation(axVec3(0.0f, 0.0f, 0.0f), local, rollAngle).ToMat3();
				// The physics showed the barrel before it rolled on.
				UpdateVisuals();
			}
		}
	}
	// Kept in the air too, so a flight is not rolled off on landing.
	prevOrigin = origin;
	prevAxis = axis;
	Present();
}
