// A wheel's set-up and the settings it refuses, its origin and axes, and
// the sweep down its travel that adds spring, grip and drive rows.
#include "game/physics/AFConstraint_Suspension.h"

#include <algorithm>
#include <cmath>

#include "game/GameWorld.h"
#include "game/physics/AFBody.h"
#include "game/physics/AFMath.h"
#include "game/physics/Clip.h"
#include "game/physics/Physics_AF.h"
#include "game/framework/SaveVersion.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"

// Sweeps a wheel shape down its travel and turns the contact it finds into a spring row, a side
// grip row and, with the motor on, a drive row. Setup fixes the wheel in the body's space and
// SetSuspension gives the travel; until that is above 0, Evaluate adds no rows. Each Evaluate
// stores the trace, which DebugDraw uses later, and the wheel's place in body space, from which
// GetWheelOrigin answers between steps. A trace fraction of 1 stands for no contact throughout,
// and is the starting state.
axAFConstraint_Suspension::axAFConstraint_Suspension()
	: localAxis(axMat3::identity), suspensionUp(0.0f), suspensionDown(0.0f), suspensionKCompress(0.0f),
	  suspensionDamping(0.0f), steerAngle(0.0f), friction(2.0f), motorEnabled(false), motorForce(0.0f),
	  motorVelocity(0.0f), wheelModel(nullptr), trace() {
	kind = CONSTRAINT_SUSPENSION;
	name = "suspension";
	SetRowCount(3);
	localOrigin.Zero();
	wheelOffset.Zero();
	trace.fraction = 1.0f;
}

void axAFConstraint_Suspension::Setup(const char *wheelName, axAFBody *body, const axVec3 &worldOrigin,
	const axMat3 &worldAxis, axClipModel *model) {
	name = wheelName;
	body1 = body;
	body2 = nullptr;
	localOrigin = axAFMath::ToBody(body->current->axis, worldOrigin - body->current->origin);
	// The transpose undoes the body's rotation, so multiplying by the body's axes in WheelAxis
	// gives back worldAxis in this pose.
	localAxis = worldAxis * body->current->axis.Transpose();
	wheelModel = model;
}

void axAFConstraint_Suspension::SetSuspension(float up, float down, float kCompress, float damping, float tyreFriction) {
	suspensionUp = up;
	suspensionDown = down;
	suspensionKCompress = kCompress;
	suspensionDamping = damping;
	friction = tyreFriction;
}

const char *axAFConstraint_Suspension::Refusal(float up, float down, float kCompress, float damping,
	float tyreFriction, float wheelRadius) {
	const struct {
		const char *what;
		float value;
	} numbers[] = {
		{ "suspension up", up },
		{ "suspension down", down },
		{ "spring constant", kCompress },
		{ "damping", damping },
		{ "friction", tyreFriction },
		{ "wheel radius", wheelRadius },
	};
	for (const auto &n : numbers) {
		if (!std::isfinite(n.value)) {
			return axStr::FormatRotating("its %s %g is no finite number", n.what, n.value);
		}
	}
	// Only the sum must be above 0: up -2 with down 5 passes with a travel of 3, up 4 with down -4
	// does not. The negated test also catches values that do not compare.
	if (!(up + down > 0.0f)) {
		return axStr::FormatRotating("its travel %g (up %g, down %g) is not above 0", up + down, up, down);
	}
	if (!(wheelRadius > 0.0f)) {
		return axStr::FormatRotating("its wheel radius %g is not above 0", wheelRadius);
	}
	return nullptr;
}

// A parked vehicle's figure rests and sweeps no more: its wheels stand
// where the save says until it moves again.
void axAFConstraint_Suspension::Save(axSaveGame *savefile) const {
	axAFConstraint::Save(savefile);
	savefile->WriteVec3(wheelOffset);
}

void axAFConstraint_Suspension::Restore(axRestoreGame *savefile) {
	axAFConstraint::Restore(savefile);
	// Earlier saves hold no offset; reading one anyway would take the next data in the file, so
	// wheelOffset keeps its present value.
	if (SaveHasVersion(*savefile, SAVEGAME_VERSION_FIGURE_STEP)) {
		savefile->ReadVec3(wheelOffset);
	}
}

axVec3 axAFConstraint_Suspension::GetWheelOrigin() const {
	return body1->current->origin + wheelOffset * body1->current->axis;
}

axMat3 axAFConstraint_Suspension::WheelAxis() const {
	const axMat3 axis = localAxis * body1->current->axis;
	// Steering turns about the wheel's own up row, so that row, and with it the sweep's direction,
	// stays the same at any steer angle.
	return axis * axRotation(axVec3::origin, axis[2], steerAngle).ToMat3();
}

void axAFConstraint_Suspension::Evaluate(float invTimeStep) {
	(void)invTimeStep;
	const axAFBodyState *s1 = body1->current;
	const float travel = suspensionUp + suspensionDown;
	// A wheel without travel (never set up) has nothing to sweep.
	if (!(travel > 0.0f)) {
		trace.fraction = 1.0f;
		SetRowCount(0);
		return;
	}
	const axMat3 axis = WheelAxis();
	const axVec3 up = axis[2];
	const axVec3 o = s1->origin + localOrigin * s1->axis;
	const axVec3 start = o + suspensionUp * up;
	const axVec3 end = o - suspensionDown * up;
	gameLocal.clip.Translation(trace, start, end, wheelModel, axis, CONTENTS_SOLID, nullptr);
	// Stored before the airborne return, so a wheel that touches nothing still gets its place at
	// the end of the sweep.
	wheelOffset = axAFMath::ToBody(s1->axis, trace.endpos - s1->origin);
	if (trace.fraction >= 1.0f) {
		SetRowCount(0);
		return;
	}

	const axVec3 &n = trace.c.normal;
	const axVec3 r = trace.c.point - s1->origin;
	// Despite its name this is the distance swept before contact; the travel left over is the
	// compression. A travel of 12 with fraction 0.75 gives 9 and 3, and a spring constant of 100
	// then pushes with 900 before damping.
	const float compressed = travel * trace.fraction;
	const float compression = travel - compressed;
	// The sweep vector is not unit, so this is the speed along it times the distance swept. The +
	// 1 in the divisor below keeps it above 0 when the wheel is blocked at the very top.
	const float speed = std::fabs(-body1->GetPointVelocity(start) * (trace.endpos - start));
	const float force = suspensionKCompress * compression * compression -
		suspensionDamping * speed / (compressed * compressed + 1.0f);

	SetRowCount(motorEnabled ? 3 : 2);
	axAFMath::SetRow(jacobian1, 0, n, r.Cross(n));
	bias1[0] = -compression;
	lowerBound[0] = 0.0f;
	// Damping beyond the spring's force leaves the wheel nothing to push
	// with, never a bound below the row's lower one.
	upperBound[0] = std::max(0.0f, force);
	rowEpsilon[0] = 1e-4f;
	boxIndex[0] = -1;

	// The wheel's axes are unit rows: its side and its forward direction
	// need no normalising.
	const axVec3 &side = axis[1];
	axAFMath::SetRow(jacobian1, 1, side, r.Cross(side));
	bias1[1] = 0.0f;
	const float grip = friction * (physics ? physics->GetContactFrictionScale() : 1.0f);
	// These bounds are factors on the force of row 0, which the box index names within this same
	// constraint: friction 2 at scale 1 allows a side force of up to twice the spring row's.
	lowerBound[1] = -grip;
	upperBound[1] = grip;
	boxConstraint = this;
	boxIndex[1] = 0;

	if (motorEnabled) {
		const axVec3 &forward = axis[0];
		// The row is negated so that a positive motorVelocity asks for forward speed. The bounds
		// are equal both ways, so a target of 0 brakes with up to motorForce, and no box ties the
		// drive to the spring row.
		axAFMath::SetRow(jacobian1, 2, -forward, -r.Cross(forward));
		bias1[2] = motorVelocity;
		lowerBound[2] = -motorForce;
		upperBound[2] = motorForce;
		boxIndex[2] = -1;
	}
}

void axAFConstraint_Suspension::DebugDraw() {
	axRenderWorld *world = gameLocal.gameRenderWorld;
	if (!world || !body1 || trace.fraction >= 1.0f) {
		return;
	}
	const axMat3 axis = WheelAxis();
	const axVec3 &p = trace.c.point;
	const axVec4 white(1.0f, 1.0f, 1.0f, 1.0f);
	world->DebugLine(white, p, p + 6.0f * axis[2], 0, false);
	world->DebugLine(white, p - 4.0f * axis[0], p + 4.0f * axis[0], 0, false);
	world->DebugLine(white, p - 2.0f * axis[1], p + 2.0f * axis[1], 0, false);
}
