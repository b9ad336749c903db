// The weld's six rows from the stored relative pose, moving it with the
// figure, its centre, debug drawing and save.
#include "game/physics/AFConstraint_Fixed.h"

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/physics/AFBody.h"
#include "game/physics/AFMath.h"
#include "game/physics/Physics_AF.h"
#include "renderer/RenderWorld.h"

// Holds body1 at a pose measured against body2, or against the world when body2 is null. The pose
// is taken at construction and again when either body is swapped. Evaluate turns it back into a
// world target and writes three position rows and three rotation rows that pull body1 there.
// Translate and Rotate change the stored pose only when there is no body2 to carry it.
axAFConstraint_Fixed::axAFConstraint_Fixed(const axStr &fixedName, axAFBody *b1, axAFBody *b2) {
	kind = CONSTRAINT_FIXED;
	name = fixedName;
	body1 = b1;
	body2 = b2;
	SetRowCount(6);
	fl.primaryAllowed = true;
	fl.noCollision = true;
	StoreRelativePose();
}

void axAFConstraint_Fixed::StoreRelativePose() {
	MeasureRelativePose(offset, relativeAxis);
}

void axAFConstraint_Fixed::SetBody1(axAFBody *body) {
	if (body1 != body) {
		body1 = body;
		StoreRelativePose();
		// physics can be null here; the new pose is stored either way.
		if (physics) {
			physics->SetChanged();
		}
	}
}

void axAFConstraint_Fixed::SetBody2(axAFBody *body) {
	if (body2 != body) {
		body2 = body;
		StoreRelativePose();
		if (physics) {
			physics->SetChanged();
		}
	}
}

void axAFConstraint_Fixed::Evaluate(float invTimeStep) {
	axVec3 target;
	axMat3 targetAxis;
	RelativeToWorld(offset, relativeAxis, target, targetAxis);
	SetRowCount(6);
	for (int i = 0; i < 3; i++) {
		jacobian1[i][i] = 1.0f;
		jacobian1[3 + i][3 + i] = 1.0f;
	}
	if (body2) {
		// body2's side is the velocity of the point it carries body1 at:
		// v2 + w2 x arm, so a turning body2 swings the target with it.
		const axVec3 arm = target - body2->current->origin;
		// These are the negated factors of w2 in w2 x arm. Its x part is w2.y * arm.z - w2.z *
		// arm.y, which gives the first row (0, -arm.z, arm.y).
		const axVec3 cross[3] = { axVec3(0.0f, -arm.z, arm.y), axVec3(arm.z, 0.0f, -arm.x), axVec3(-arm.y, arm.x, 0.0f) };
		for (int i = 0; i < 3; i++) {
			axVec3 unit(0.0f, 0.0f, 0.0f);
			unit[i] = -1.0f;
			axAFMath::SetRow(jacobian2, i, unit, cross[i]);
			axAFMath::SetRow(jacobian2, 3 + i, axVec3::origin, unit);
		}
	}
	// The factor asks for half of the error per step. At 60 steps a second k is 30, so a body 2
	// units off gets a bias of 60 units a second, which covers 1 unit in that step.
	const float k = invTimeStep * 0.5f;
	const axVec3 position = (body1->current->origin - target) * k;
	const axVec3 rotation = axAFMath::RotationError(body1->current->axis, targetAxis) * k;
	for (int i = 0; i < 3; i++) {
		bias1[i] = position[i];
		bias1[3 + i] = rotation[i];
	}
	ClampBias(6);
}

void axAFConstraint_Fixed::Translate(const axVec3 &translation) {
	if (!body2) {
		offset += translation;
	}
}

// With a body2 the pose is relative and stays true when both bodies turn together, so only a world
// pose is turned.
void axAFConstraint_Fixed::Rotate(const axRotation &rotation) {
	if (!body2) {
		offset = axAFMath::RotatePoint(offset, rotation);
		relativeAxis *= rotation.ToMat3();
	}
}

void axAFConstraint_Fixed::GetCenter(axVec3 &center) {
	center = body1->current->origin;
}

void axAFConstraint_Fixed::DebugDraw() {
	axRenderWorld *world = gameLocal.gameRenderWorld;
	if (!world) {
		return;
	}
	const axAFBody *r = ReferenceBody();
	const axVec3 to = r ? r->current->origin : axVec3::origin;
	world->DebugLine(axVec4(1.0f, 0.0f, 0.0f, 1.0f), body1->current->origin, to, 0, false);
}

void axAFConstraint_Fixed::Save(axSaveGame *savefile) const {
	axAFConstraint::Save(savefile);
	savefile->WriteVec3(offset);
	savefile->WriteMat3(relativeAxis);
}

void axAFConstraint_Fixed::Restore(axRestoreGame *savefile) {
	axAFConstraint::Restore(savefile);
	savefile->ReadVec3(offset);
	savefile->ReadMat3(relativeAxis);
}
