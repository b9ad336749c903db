// Joint limits: the shared anchor and world directions, the row pushing a
// body back, and the cone and pyramid limits' tests and drawing.
#include "game/physics/AFConstraint_Limits.h"

#include <cmath>

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/physics/AFBody.h"
#include "game/physics/Physics_AF.h"
#include "renderer/RenderWorld.h"

namespace {

// Keeps a direction fixed in body1 inside a cone or pyramid that is carried by body2, the master
// body or the world. Setup turns the opening angles into cosines for the test and half-angle sines
// and cosines for the turns. Add compares the world directions and, when body1's axis is at or
// past the edge, finds the edge direction and hands it to AddRow, which builds one row pushing
// back inside. Inside the limit no row is added and the old multipliers are cleared.
const axVec4 limitGreen(0.0f, 1.0f, 0.0f, 1.0f);
const axVec4 limitMagenta(1.0f, 0.0f, 1.0f, 1.0f);

}

axAFConstraint_Limit::axAFConstraint_Limit(constraintType_t limitKind, const char *limitName) : epsilon(0.0f) {
	kind = limitKind;
	name = limitName;
	SetRowCount(1);
	anchor.Zero();
	bodyAxis.Zero();
}

void axAFConstraint_Limit::Translate(const axVec3 &translation) {
	if (!body2) {
		anchor += translation;
	}
}

axVec3 axAFConstraint_Limit::WorldDir(const axVec3 &d) const {
	const axAFBody *r = ReferenceBody();
	return r ? d * r->current->axis : d;
}

axVec3 axAFConstraint_Limit::WorldAnchor() const {
	const axAFBody *r = ReferenceBody();
	return r ? r->current->origin + anchor * r->current->axis : anchor;
}

// u must be a unit vector, and the sine and cosine are those of half the turn, as a quaternion
// needs them. A turn of 45 degrees takes the values of 22.5.
axVec3 axAFConstraint_Limit::TurnBy(const axVec3 &v, const axVec3 &u, float sinHalf, float cosHalf) {
	return v * axAFMath::QuatToMat3(u * sinHalf, cosHalf);
}

bool axAFConstraint_Limit::AddRow(axPhysics_AF *phys, float invTimeStep, const axVec3 &v, const axVec3 &c,
	const axVec3 &a) {
	const axVec3 t = v.Cross(c);
	// This is the part of c at right angles to v, so it points from the edge towards the middle of
	// the limit. v and c must not be parallel, or n would have no direction.
	axVec3 n = t.Cross(v);
	n.Normalize();
	// The row acts at a point 32 units out along the edge. Its lever arm about each body's origin
	// gives the angular part of the row.
	const axVec3 p = WorldAnchor() + 32.0f * v;
	SetRowCount(1);
	axAFMath::SetRow(jacobian1, 0, n, (p - body1->current->origin).Cross(n));
	// n * a is negative once the body axis is past the edge. At 5 degrees past a cone's edge it is
	// about -0.087, so the bias is about -0.84 times invTimeStep; on the edge it is 0.
	bias1[0] = invTimeStep * 9.6f * (n * a);
	if (body2) {
		axAFMath::SetRow(jacobian2, 0, -n, (body2->current->origin - p).Cross(n));
		bias2[0] = 0.0f;
	}
	// With a lower bound of 0 the row can push body1 back inside but cannot pull it outwards.
	lowerBound[0] = 0.0f;
	rowEpsilon[0] = 1e-4f;
	AddToFrame(phys);
	return true;
}

axAFConstraint_ConeLimit::axAFConstraint_ConeLimit()
	: axAFConstraint_Limit(CONSTRAINT_CONELIMIT, "coneLimit"), cosAngle(1.0f), sinHalfAngle(0.0f), cosHalfAngle(1.0f) {
	coneAxis.Zero();
}

void axAFConstraint_ConeLimit::Setup(axAFBody *b1, axAFBody *b2, const axVec3 &coneAnchor, const axVec3 &axis,
	float coneAngle, const axVec3 &body1Axis) {
	body1 = b1;
	body2 = b2;
	coneAxis = axis;
	coneAxis.Normalize();
	anchor = coneAnchor;
	bodyAxis = body1Axis;
	bodyAxis.Normalize();
	// coneAngle is the full opening, so the edge lies half of it from the axis, and the quaternion
	// halves that once more. For 90 degrees cosAngle is cos 45 = 0.707, while sinHalfAngle and
	// cosHalfAngle are 0.383 and 0.924, from 22.5 degrees.
	const float h = coneAngle * axMath::DEG2RAD;
	cosAngle = std::cos(h * 0.5f);
	sinHalfAngle = std::sin(h * 0.25f);
	cosHalfAngle = std::cos(h * 0.25f);
}

bool axAFConstraint_ConeLimit::Add(axPhysics_AF *phys, float invTimeStep) {
	if (af_skipLimits.GetBool()) {
		multipliers.Zero();
		return false;
	}
	physics = phys;
	const axVec3 c = WorldDir(coneAxis);
	const axVec3 a = WorldBodyAxis();
	// Both are directions, so a larger dot product means a smaller angle. An axis exactly on the
	// edge already gets a row.
	if (a * c > cosAngle) {
		// Clears the multipliers so that no force from an earlier step stays behind while the
		// limit is idle.
		multipliers.Zero();
		return false;
	}
	axVec3 u = a.Cross(c);
	if (u.Normalize() == 0.0f) {
		// Pointing straight away from the cone: any side will do.
		u = axAFMath::Perpendicular(c);
	}
	// The turn gives the edge direction that lies half the cone angle from c, in the plane of a
	// and c.
	return AddRow(phys, invTimeStep, TurnBy(c, u, sinHalfAngle, cosHalfAngle), c, a);
}

void axAFConstraint_ConeLimit::Rotate(const axRotation &rotation) {
	// bodyAxis is left out because it is held in body1's space.
	if (!body2) {
		anchor = axAFMath::RotatePoint(anchor, rotation);
		coneAxis *= rotation.ToMat3();
	}
}

void axAFConstraint_ConeLimit::DebugDraw() {
	axRenderWorld *world = gameLocal.gameRenderWorld;
	if (!world) {
		return;
	}
	const axVec3 a = WorldBodyAxis();
	const axVec3 c = WorldDir(coneAxis);
	const axVec3 apex = WorldAnchor();
	world->DebugLine(limitGreen, apex, apex + 10.0f * a, 0, false);
	axVec3 u, w;
	axAFMath::Perpendiculars(c, u, w);
	// This is 10 times the sine of the half opening. The absolute value keeps rounding from
	// handing a negative number to the root.
	const float radius = 10.0f * std::sqrt(std::fabs(1.0f - cosAngle * cosAngle));
	const axVec3 centre = apex + 10.0f * cosAngle * c;
	// Starts at angle 0, so the eighth step of 45 degrees comes back here and closes the rim.
	axVec3 last = centre + radius * u;
	for (int i = 1; i <= 8; i++) {
		const float angle = i * 45.0f * axMath::DEG2RAD;
		const axVec3 rim = centre + radius * (std::cos(angle) * u + std::sin(angle) * w);
		world->DebugLine(limitMagenta, apex, rim, 0, false);
		world->DebugLine(limitMagenta, last, rim, 0, false);
		last = rim;
	}
}

void axAFConstraint_ConeLimit::Save(axSaveGame *savefile) const {
	axAFConstraint::Save(savefile);
	savefile->WriteVec3(anchor);
	savefile->WriteVec3(coneAxis);
	savefile->WriteVec3(bodyAxis);
	savefile->WriteFloat(cosAngle);
	savefile->WriteFloat(sinHalfAngle);
	savefile->WriteFloat(cosHalfAngle);
	savefile->WriteFloat(epsilon);
}

void axAFConstraint_ConeLimit::Restore(axRestoreGame *savefile) {
	axAFConstraint::Restore(savefile);
	savefile->ReadVec3(anchor);
	savefile->ReadVec3(coneAxis);
	savefile->ReadVec3(bodyAxis);
	savefile->ReadFloat(cosAngle);
	savefile->ReadFloat(sinHalfAngle);
	savefile->ReadFloat(cosHalfAngle);
	savefile->ReadFloat(epsilon);
}

axAFConstraint_PyramidLimit::axAFConstraint_PyramidLimit()
	: axAFConstraint_Limit(CONSTRAINT_PYRAMIDLIMIT, "pyramidLimit"), cosAngle{ 1.0f, 1.0f }, sinHalfAngle{},
	  cosHalfAngle{ 1.0f, 1.0f } {
	pyramidBasis.Identity();
}

void axAFConstraint_PyramidLimit::Setup(axAFBody *b1, axAFBody *b2, const axVec3 &pyramidAnchor,
	const axVec3 &pyramidAxis, const axVec3 &baseAxis, const axVec3 &body1Axis, float angle1, float angle2) {
	body1 = b1;
	body2 = b2;
	axVec3 p = pyramidAxis;
	p.Normalize();
	// Takes out the part of baseAxis along the pyramid axis so that the basis is square. baseAxis
	// must not be parallel to pyramidAxis, or nothing is left to normalize.
	axVec3 b = baseAxis - (baseAxis * p) * p;
	b.Normalize();
	pyramidBasis = axMat3(b, b.Cross(p), p);
	anchor = pyramidAnchor;
	bodyAxis = body1Axis;
	const float angles[2] = { angle1, angle2 };
	for (int k = 0; k < 2; k++) {
		const float h = angles[k] * axMath::DEG2RAD;
		cosAngle[k] = std::cos(h * 0.5f);
		sinHalfAngle[k] = std::sin(h * 0.25f);
		cosHalfAngle[k] = std::cos(h * 0.25f);
	}
}

bool axAFConstraint_PyramidLimit::Add(axPhysics_AF *phys, float invTimeStep) {
	if (af_skipLimits.GetBool()) {
		multipliers.Zero();
		return false;
	}
	physics = phys;
	const axVec3 b1 = WorldDir(pyramidBasis[0]);
	const axVec3 b2 = WorldDir(pyramidBasis[1]);
	const axVec3 p = WorldDir(pyramidBasis[2]);
	const axVec3 a = WorldBodyAxis();
	// Dropping the part along b2 leaves the lean towards b1, which angle1 limits; q2 does the same
	// for angle2. With angle1 at 60, cosAngle[0] is cos 30 = 0.866, so a lean of 40 degrees in
	// that plane gives 0.766 and is out.
	axVec3 q1 = a - (a * b2) * b2;
	q1.Normalize();
	axVec3 q2 = a - (a * b1) * b1;
	q2.Normalize();
	const bool out1 = q1 * p <= cosAngle[0];
	const bool out2 = q2 * p <= cosAngle[1];
	if (!out1 && !out2) {
		multipliers.Zero();
		return false;
	}
	// Starts from the pyramid axis and tilts it once for each side that is exceeded. Past both
	// sides the second turn works on the already tilted v, so a single row aims at the corner.
	axVec3 v = p;
	if (out1) {
		axVec3 u1 = q1.Cross(p);
		u1.Normalize();
		v = TurnBy(v, u1, sinHalfAngle[0], cosHalfAngle[0]);
	}
	if (out2) {
		axVec3 u2 = q2.Cross(p);
		u2.Normalize();
		v = TurnBy(v, u2, sinHalfAngle[1], cosHalfAngle[1]);
	}
	return AddRow(phys, invTimeStep, v, p, a);
}

void axAFConstraint_PyramidLimit::Rotate(const axRotation &rotation) {
	if (!body2) {
		anchor = axAFMath::RotatePoint(anchor, rotation);
		for (int i = 0; i < 3; i++) {
			pyramidBasis[i] *= rotation.ToMat3();
		}
	}
}

void axAFConstraint_PyramidLimit::DebugDraw() {
	axRenderWorld *world = gameLocal.gameRenderWorld;
	if (!world) {
		return;
	}
	const axVec3 apex = WorldAnchor();
	const axVec3 a = WorldBodyAxis();
	const axVec3 b1 = WorldDir(pyramidBasis[0]);
	const axVec3 b2 = WorldDir(pyramidBasis[1]);
	const axVec3 p = WorldDir(pyramidBasis[2]);
	world->DebugLine(limitGreen, apex, apex + 10.0f * a, 0, false);
	axVec3 corners[4];
	for (int i = 0; i < 4; i++) {
		const float s1 = (i & 1) ? -1.0f : 1.0f;
		const float s2 = (i & 2) ? -1.0f : 1.0f;
		// The two bits of i pick the signs of the two tilts, which gives the four corner edges,
		// each 10 units long.
		const axVec3 v = TurnBy(p * 10.0f, b2, s1 * sinHalfAngle[0], cosHalfAngle[0]);
		corners[i] = apex + TurnBy(v, b1, s2 * sinHalfAngle[1], cosHalfAngle[1]);
	}
	// Neighbours in this order differ in one sign only, so the lines run round the base; plain
	// counting order would draw its diagonals. The & 3 below joins the last corner to the first.
	const int order[4] = { 0, 1, 3, 2 };
	for (int i = 0; i < 4; i++) {
		world->DebugLine(limitMagenta, apex, corners[order[i]], 0, false);
		world->DebugLine(limitMagenta, corners[order[i]], corners[order[(i + 1) & 3]], 0, false);
	}
}

void axAFConstraint_PyramidLimit::Save(axSaveGame *savefile) const {
	axAFConstraint::Save(savefile);
	savefile->WriteVec3(anchor);
	savefile->WriteMat3(pyramidBasis);
	savefile->WriteVec3(bodyAxis);
	savefile->WriteFloat(cosAngle[0]);
	savefile->WriteFloat(cosAngle[1]);
	savefile->WriteFloat(sinHalfAngle[0]);
	savefile->WriteFloat(sinHalfAngle[1]);
	savefile->WriteFloat(cosHalfAngle[0]);
	savefile->WriteFloat(cosHalfAngle[1]);
	savefile->WriteFloat(epsilon);
}

// The read order must match Save. The stored sines and cosines are enough for Add, so Setup need
// not run again.
void axAFConstraint_PyramidLimit::Restore(axRestoreGame *savefile) {
	axAFConstraint::Restore(savefile);
	savefile->ReadVec3(anchor);
	savefile->ReadMat3(pyramidBasis);
	savefile->ReadVec3(bodyAxis);
	savefile->ReadFloat(cosAngle[0]);
	savefile->ReadFloat(cosAngle[1]);
	savefile->ReadFloat(sinHalfAngle[0]);
	savefile->ReadFloat(sinHalfAngle[1]);
	savefile->ReadFloat(cosHalfAngle[0]);
	savefile->ReadFloat(cosHalfAngle[1]);
	savefile->ReadFloat(epsilon);
}
