// The slider's five rows along its axis and the plane constraint's one,
// with moving, centre, debug drawing and save for both.
#include "game/physics/AFConstraint_Slider.h"

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/physics/AFBody.h"
#include "game/physics/AFMath.h"
#include "renderer/RenderWorld.h"

// Turns two joints into solver rows: one leaves body1 free to travel along a line while its
// rotation is held, the other keeps one point of body1 on a plane. Both store their geometry
// relative to a reference body or the world, and Evaluate rebuilds it in world space from the
// current poses. Rows cover only the motions that are barred, with biases that scale the present
// error by half the step rate. The slider measures its pose on construction, so the bodies must
// already be placed; the plane takes its geometry from SetPlane.
axAFConstraint_Slider::axAFConstraint_Slider(const axStr &sliderName, axAFBody *b1, axAFBody *b2)
	: axis(0.0f, 0.0f, 1.0f) {
	kind = CONSTRAINT_SLIDER;
	name = sliderName;
	body1 = b1;
	body2 = b2;
	SetRowCount(5);
	fl.primaryAllowed = true;
	fl.noCollision = true;
	MeasureRelativePose(offset, relativeAxis);
}

void axAFConstraint_Slider::SetAxis(const axVec3 &worldDirection) {
	axVec3 a = worldDirection;
	a.Normalize();
	axis = body2 ? axAFMath::ToBody(body2->current->axis, a) : a;
}

// Motion along the axis gets no row, which leaves the slide free. With the axis along z and d =
// (0, 0, 5), the products with e1 and e2 are 0 and neither cross row asks for a correction.
void axAFConstraint_Slider::Evaluate(float invTimeStep) {
	const axAFBodyState *s1 = body1->current;
	const axVec3 a = WorldAxis();
	axVec3 target;
	axMat3 targetAxis;
	RelativeToWorld(offset, relativeAxis, target, targetAxis);
	axVec3 e1, e2;
	axAFMath::Perpendiculars(a, e1, e2);
	const axVec3 d = target - s1->origin;
	const float k = invTimeStep * 0.5f;
	const axVec3 rotation = axAFMath::RotationError(s1->axis, targetAxis) * k;
	for (int i = 0; i < 3; i++) {
		axVec3 unit(0.0f, 0.0f, 0.0f);
		unit[i] = 1.0f;
		axAFMath::SetRow(jacobian1, i, axVec3::origin, unit);
		bias1[i] = rotation[i];
	}
	axAFMath::SetRow(jacobian1, 3, e1, axVec3::origin);
	axAFMath::SetRow(jacobian1, 4, e2, axVec3::origin);
	if (body2) {
		for (int i = 0; i < 3; i++) {
			for (int j = 0; j < 6; j++) {
				// These rows act on relative spin, so a turn shared by both bodies cancels out and
				// plain negation is enough; the two cross rows also need a lever arm.
				jacobian2[i][j] = -jacobian1[i][j];
			}
		}
		// The axis turns with body2 and carries the line about body2's
		// origin: its turn moves body1 across the axis by w2 . (o2 - o1) x e.
		const axVec3 arm = body2->current->origin - s1->origin;
		axAFMath::SetRow(jacobian2, 3, -e1, arm.Cross(e1));
		axAFMath::SetRow(jacobian2, 4, -e2, arm.Cross(e2));
	}
	// The minus sign asks for motion towards the target. At invTimeStep 60, k is 30, and an offset
	// of 0.4 along e1 gives a bias of -12: moving at 12 along e1 for one step covers 0.2, half the
	// offset.
	bias1[3] = -k * (d * e1);
	bias1[4] = -k * (d * e2);
	ClampBias(5);
}

void axAFConstraint_Slider::Translate(const axVec3 &translation) {
	if (!body2) {
		offset += translation;
	}
}

void axAFConstraint_Slider::Rotate(const axRotation &rotation) {
	if (!body2) {
		offset = axAFMath::RotatePoint(offset, rotation);
	}
}

void axAFConstraint_Slider::GetCenter(axVec3 &center) {
	center = body1->current->origin;
}

axVec3 axAFConstraint_Slider::WorldAxis() const {
	const axAFBody *r = ReferenceBody();
	return r ? axis * r->current->axis : axis;
}

void axAFConstraint_Slider::DebugDraw() {
	axRenderWorld *world = gameLocal.gameRenderWorld;
	if (!world) {
		return;
	}
	const axVec3 &center = body1->current->origin;
	world->DebugLine(axVec4(0.0f, 1.0f, 0.0f, 1.0f), center, center + WorldAxis(), 0, false);
}

void axAFConstraint_Slider::Save(axSaveGame *savefile) const {
	axAFConstraint::Save(savefile);
	savefile->WriteVec3(axis);
	savefile->WriteVec3(offset);
	savefile->WriteMat3(relativeAxis);
}

// The reads must keep Save's order, base class first, or every later value shifts.
void axAFConstraint_Slider::Restore(axRestoreGame *savefile) {
	axAFConstraint::Restore(savefile);
	savefile->ReadVec3(axis);
	savefile->ReadVec3(offset);
	savefile->ReadMat3(relativeAxis);
}

axAFConstraint_Plane::axAFConstraint_Plane(const axStr &planeName, axAFBody *b1, axAFBody *b2)
	: planeNormal(0.0f, 0.0f, 1.0f) {
	kind = CONSTRAINT_PLANE;
	name = planeName;
	body1 = b1;
	body2 = b2;
	SetRowCount(1);
	fl.primaryAllowed = true;
	fl.noCollision = true;
	anchor1.Zero();
	anchor2.Zero();
}

// With body2 set, both anchors come from the same world point, so the height Evaluate measures
// starts at 0. The bodies' current poses are used, so they must be placed first.
void axAFConstraint_Plane::SetPlane(const axVec3 &worldNormal, const axVec3 &worldPoint) {
	axVec3 n = worldNormal;
	n.Normalize();
	anchor1 = axAFMath::ToBody(body1->current->axis, worldPoint - body1->current->origin);
	if (body2) {
		anchor2 = axAFMath::ToBody(body2->current->axis, worldPoint - body2->current->origin);
		planeNormal = axAFMath::ToBody(body2->current->axis, n);
	} else {
		anchor2 = worldPoint;
		planeNormal = n;
	}
}

// Only the part of q - c along the normal counts, so the point moves freely within the plane. At
// invTimeStep 60, a point 0.5 below it gives a bias of 60 * 0.5 * -0.5 = -15, asking for a speed
// of 15 along the normal.
void axAFConstraint_Plane::Evaluate(float invTimeStep) {
	const axAFBody *r = ReferenceBody();
	const axVec3 a1 = anchor1 * body1->current->axis;
	const axVec3 q = body1->current->origin + a1;
	axVec3 n = planeNormal, c = anchor2;
	if (r) {
		n = planeNormal * r->current->axis;
		c = r->current->origin + anchor2 * r->current->axis;
	}
	axAFMath::SetRow(jacobian1, 0, n, a1.Cross(n));
	if (body2) {
		// The arm reaches to q rather than c, because what counts is how body2's turning moves the
		// plane at the held point.
		axAFMath::SetRow(jacobian2, 0, -n, (body2->current->origin - q).Cross(n));
	}
	// The point's height over the plane, closed like every joint's error.
	bias1[0] = invTimeStep * 0.5f * (n * (q - c));
	ClampBias(1);
}

void axAFConstraint_Plane::Translate(const axVec3 &translation) {
	if (!body2) {
		anchor2 += translation;
	}
}

void axAFConstraint_Plane::Rotate(const axRotation &rotation) {
	if (!body2) {
		anchor2 = axAFMath::RotatePoint(anchor2, rotation);
		planeNormal *= rotation.ToMat3();
	}
}

void axAFConstraint_Plane::DebugDraw() {
	axRenderWorld *world = gameLocal.gameRenderWorld;
	if (!world) {
		return;
	}
	const axAFBody *r = ReferenceBody();
	const axVec3 q = body1->current->origin + anchor1 * body1->current->axis;
	const axVec3 n = r ? planeNormal * r->current->axis : planeNormal;
	axVec3 u, w;
	// For a vertical normal the horizontal vector built below would be zero and could not be
	// normalised, so both plane directions are given directly.
	if (n.x == 0.0f && n.y == 0.0f) {
		u.Set(1.0f, 0.0f, 0.0f);
		w.Set(0.0f, n.z, 0.0f);
	} else {
		u.Set(-n.y, n.x, 0.0f);
		u.Normalize();
		w = n.Cross(u);
	}
	const axVec4 cyan(0.0f, 1.0f, 1.0f, 1.0f);
	world->DebugLine(cyan, q - 4.0f * u, q + 4.0f * u, 0, false);
	world->DebugLine(cyan, q - 4.0f * w, q + 4.0f * w, 0, false);
	world->DebugArrow(cyan, q, q + 4.0f * n, 1, 0);
}

void axAFConstraint_Plane::Save(axSaveGame *savefile) const {
	axAFConstraint::Save(savefile);
	savefile->WriteVec3(anchor1);
	savefile->WriteVec3(anchor2);
	savefile->WriteVec3(planeNormal);
}

void axAFConstraint_Plane::Restore(axRestoreGame *savefile) {
	axAFConstraint::Restore(savefile);
	savefile->ReadVec3(anchor1);
	savefile->ReadVec3(anchor2);
	savefile->ReadVec3(planeNormal);
}
