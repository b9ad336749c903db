// The spring's anchors, stiffness and limits with the settings it refuses,
// its forces and bounded row each step, drawing and save.
#include "game/physics/AFConstraint_Spring.h"

#include <cmath>

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/physics/AFBody.h"
#include "game/physics/AFMath.h"
#include "renderer/RenderWorld.h"

// Pulls or pushes two points with a force that follows the square of the distance from a rest
// length, and adds a one-sided row only while the length is out of range. Evaluate works in a
// fixed order: find both ends in the world, apply the forces, then decide whether this step has a
// row. The force therefore acts even when a limit row is present. WorldAnchors supplies the ends
// to the step, the centre and the drawing alike, so they agree on where the spring is.
axAFConstraint_Spring::axAFConstraint_Spring(const axStr &springName, axAFBody *b1, axAFBody *b2)
	: kstretch(1.0f), kcompress(1.0f), damping(1.0f), restLength(0.0f), minLength(0.0f), maxLength(0.0f) {
	kind = CONSTRAINT_SPRING;
	name = springName;
	body1 = b1;
	body2 = b2;
	SetRowCount(1);
	fl.primaryAllowed = false;
	anchor1.Zero();
	anchor2.Zero();
}

void axAFConstraint_Spring::SetAnchor(const axVec3 &worldAnchor1, const axVec3 &worldAnchor2) {
	anchor1 = axAFMath::ToBody(body1->current->axis, worldAnchor1 - body1->current->origin);
	anchor2 = body2 ? axAFMath::ToBody(body2->current->axis, worldAnchor2 - body2->current->origin) : worldAnchor2;
}

void axAFConstraint_Spring::SetSpring(float stretch, float compress, float damp, float rest) {
	kstretch = stretch;
	kcompress = compress;
	damping = damp;
	restLength = rest;
}

void axAFConstraint_Spring::SetLimit(float minimum, float maximum) {
	minLength = minimum;
	maxLength = maximum;
}

// Reports the first bad number in table order. Only entries not marked signed_ must be 0 or more:
// a rest length of -2 is refused, while a minLength of -2 passes, since no length can fall below
// it. The setters do not run this check themselves.
const char *axAFConstraint_Spring::Refusal(float stretch, float compress, float damp, float rest, float minimum,
	float maximum) {
	const struct {
		const char *what;
		float value;
		bool signed_;
	} numbers[] = {
		{ "restLength", rest, false },
		{ "stretch", stretch, false },
		{ "compress", compress, false },
		{ "damping", damp, true },
		{ "minLength", minimum, true },
		{ "maxLength", maximum, true },
	};
	for (const auto &n : numbers) {
		if (!std::isfinite(n.value)) {
			return axStr::FormatRotating("its %s %g is no finite number", n.what, n.value);
		}
		if (!n.signed_ && n.value < 0.0f) {
			return axStr::FormatRotating("its %s %g is negative", n.what, n.value);
		}
	}
	return nullptr;
}

// The second end follows body2, or the master when body2 is null; with neither, anchor2 already is
// a world point.
void axAFConstraint_Spring::WorldAnchors(axVec3 &a1, axVec3 &a2) const {
	const axAFBody *m = ReferenceBody();
	a1 = body1->current->origin + anchor1 * body1->current->axis;
	a2 = m ? m->current->origin + anchor2 * m->current->axis : anchor2;
}

void axAFConstraint_Spring::Evaluate(float invTimeStep) {
	axAFBody *m = ReferenceBody();
	axVec3 a1, a2;
	WorldAnchors(a1, a2);
	const axVec3 pv1 = body1->GetPointVelocity(a1);
	const axVec3 pv2 = m ? m->GetPointVelocity(a2) : axVec3::origin;
	axVec3 d = a2 - a1;
	const float lengthSqr = d.LengthSqr();
	const float length = std::sqrt(lengthSqr);
	// Ends that meet have no direction to push along.
	if (!(lengthSqr > 0.0f)) {
		// The row count lasts between steps, so it must be cleared here or the row of an earlier
		// step would stay in force.
		SetRowCount(0);
		return;
	}
	// d still has its full length here, so this is damping times the speed along the spring
	// divided by the length. With damping 1, length 10 and a speed of 5 along it, 50 / 100 gives
	// 0.5. It must come before d is made unit.
	const float damp = damping * std::fabs(d * (pv2 - pv1)) / lengthSqr;
	d *= 1.0f / length;

	float f = 0.0f;
	if (length > restLength && kstretch > 0.0f) {
		const float stretch = length - restLength;
		// A positive f draws body1 towards the other end, a negative one drives it away. With both
		// constants 1, length 10 and damp 0.5, a rest length of 7 gives 9 - 0.5 = 8.5, and one of
		// 12 gives 0.5 - 4 = -3.5.
		f = kstretch * stretch * stretch - damp;
	} else if (length <= restLength && kcompress > 0.0f) {
		const float compression = restLength - length;
		f = damp - kcompress * compression * compression;
	}
	if (f != 0.0f) {
		body1->AddForce(a1, f * d);
		// The other end pulls back: body2, or without it the master the
		// figure hangs from.
		if (m) {
			m->AddForce(a2, -f * d);
		}
	}

	float excess;
	if (length < minLength) {
		excess = minLength - length;
		// Turned so that the row pushes the ends apart. The spring force above needed the unturned
		// direction, so this cannot move ahead of it.
		d = -d;
	} else if (maxLength > 0.0f && length > maxLength) {
		excess = length - maxLength;
	} else {
		SetRowCount(0);
		return;
	}
	SetRowCount(1);
	axAFMath::SetRow(jacobian1, 0, d, (a1 - body1->current->origin).Cross(d));
	if (body2) {
		axAFMath::SetRow(jacobian2, 0, -d, -(a2 - body2->current->origin).Cross(d));
	}
	// At invTimeStep 60, a length of 3 against a minLength of 5 gives an excess of 2 and a bias of
	// -60. The lower bound of 0 lets the row push back into the range but never pull the other
	// way.
	bias1[0] = -0.5f * invTimeStep * excess;
	lowerBound[0] = 0.0f;
	ClampBias(1);
}

void axAFConstraint_Spring::Translate(const axVec3 &translation) {
	if (!body2) {
		anchor2 += translation;
	}
}

void axAFConstraint_Spring::Rotate(const axRotation &rotation) {
	if (!body2) {
		anchor2 = axAFMath::RotatePoint(anchor2, rotation);
	}
}

void axAFConstraint_Spring::GetCenter(axVec3 &center) {
	axVec3 a1, a2;
	WorldAnchors(a1, a2);
	center = (a1 + a2) * 0.5f;
}

void axAFConstraint_Spring::DebugDraw() {
	axRenderWorld *world = gameLocal.gameRenderWorld;
	if (!world) {
		return;
	}
	axVec3 a1, a2;
	WorldAnchors(a1, a2);
	world->DebugLine(axVec4(0.0f, 1.0f, 0.0f, 1.0f), a1, a2, 0, false);
	axVec3 dir = a2 - a1;
	if (!(dir.LengthSqr() > 0.0f)) {
		return;
	}
	dir.Normalize();
	const axVec3 mid = (a1 + a2) * 0.5f;
	// Rings at either end of each length the spring keeps to.
	const auto rings = [&](const axVec4 &color, float length) {
		// Each pair is centred on the spring's middle: with ends 12 apart and a length of 8, the
		// rings sit 4 from the middle, 2 inside each end.
		world->DebugCircle(color, mid + dir * (0.5f * length), dir, 1.0f, 10, 0, false);
		world->DebugCircle(color, mid - dir * (0.5f * length), dir, 1.0f, 10, 0, false);
	};
	rings(axVec4(1.0f, 1.0f, 1.0f, 1.0f), restLength);
	if (minLength > 0.0f) {
		rings(axVec4(0.0f, 0.0f, 1.0f, 1.0f), minLength);
	}
	if (maxLength > 0.0f) {
		rings(axVec4(1.0f, 0.0f, 0.0f, 1.0f), maxLength);
	}
}

void axAFConstraint_Spring::Save(axSaveGame *savefile) const {
	axAFConstraint::Save(savefile);
	savefile->WriteVec3(anchor1);
	savefile->WriteVec3(anchor2);
	savefile->WriteFloat(kstretch);
	savefile->WriteFloat(kcompress);
	savefile->WriteFloat(damping);
	savefile->WriteFloat(restLength);
	savefile->WriteFloat(minLength);
	savefile->WriteFloat(maxLength);
}

void axAFConstraint_Spring::Restore(axRestoreGame *savefile) {
	axAFConstraint::Restore(savefile);
	savefile->ReadVec3(anchor1);
	savefile->ReadVec3(anchor2);
	savefile->ReadFloat(kstretch);
	savefile->ReadFloat(kcompress);
	savefile->ReadFloat(damping);
	savefile->ReadFloat(restLength);
	savefile->ReadFloat(minLength);
	savefile->ReadFloat(maxLength);
}
