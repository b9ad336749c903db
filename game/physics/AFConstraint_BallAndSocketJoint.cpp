// The ball-and-socket joint's rows, its cone or pyramid limit, friction,
// debug drawing and save, and the friction rows on its rotation.
#include "game/physics/AFConstraint_BallAndSocketJoint.h"

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/physics/AFBody.h"
#include "game/physics/Physics_AF.h"
#include "renderer/RenderWorld.h"

// The three rows pin the point, one for each world axis. The friction constraint is not made until
// friction is first asked for.
axAFConstraint_BallAndSocketJoint::axAFConstraint_BallAndSocketJoint(const axStr &jointName, axAFBody *b1,
	axAFBody *b2)
	: axAFConstraint_Joint(CONSTRAINT_BALLANDSOCKETJOINT, jointName, b1, b2, 3), frictionConstraint(nullptr) {}

// The joint owns the friction constraint, although Add also puts it among the figure's frame
// constraints.
axAFConstraint_BallAndSocketJoint::~axAFConstraint_BallAndSocketJoint() {
	delete frictionConstraint;
}

void axAFConstraint_BallAndSocketJoint::SetConeLimit(const axVec3 &coneAxis, float coneAngle,
	const axVec3 &body1Axis) {
	MakeConeLimit()->Setup(body1, body2, anchor2, InBody2(coneAxis), coneAngle, InBody1(body1Axis));
}

void axAFConstraint_BallAndSocketJoint::SetPyramidLimit(const axVec3 &pyramidAxis, const axVec3 &baseAxis,
	float angle1, float angle2, const axVec3 &body1Axis) {
	MakePyramidLimit()->Setup(body1, body2, anchor2, InBody2(pyramidAxis), InBody2(baseAxis), InBody1(body1Axis),
		angle1, angle2);
}

void axAFConstraint_BallAndSocketJoint::Evaluate(float invTimeStep) {
	// Half the inverse time step asks for half the error to be closed in one step. At 60 steps a
	// second the factor is 30: an error of 0.5 gives a bias of 15, while an error of 10 gives 300,
	// which ClampBias cuts to 256.
	EvaluatePointRows(anchor1, anchor2, invTimeStep * 0.5f);
	ClampBias(3);
	AddLimit(invTimeStep);
}

bool axAFConstraint_BallAndSocketJoint::AddFrictionConstraint(float invTimeStep) {
	// Built once and reused in later steps; Add refreshes its bounds and rows each time.
	if (!frictionConstraint) {
		frictionConstraint = new axAFConstraint_BallAndSocketJointFriction;
		frictionConstraint->joint = this;
		frictionConstraint->body1 = body1;
		frictionConstraint->body2 = body2;
	}
	return frictionConstraint->Add(physics, invTimeStep);
}

void axAFConstraint_BallAndSocketJoint::DebugDraw() {
	if (axRenderWorld *world = gameLocal.gameRenderWorld) {
		const axVec4 blue(0.0f, 0.0f, 1.0f, 1.0f);
		axVec3 p;
		GetCenter(p);
		for (int i = 0; i < 3; i++) {
			axVec3 d(0.0f, 0.0f, 0.0f);
			d[i] = 5.0f;
			world->DebugLine(blue, p - d, p + d, 0, false);
		}
	}
	DebugDrawLimits();
}

// The limits are written without a mark saying which exist. Restore therefore needs a joint that
// already has the same limits, or its reads go out of step.
void axAFConstraint_BallAndSocketJoint::Save(axSaveGame *savefile) const {
	axAFConstraint::Save(savefile);
	savefile->WriteVec3(anchor1);
	savefile->WriteVec3(anchor2);
	savefile->WriteFloat(friction);
	if (coneLimit) {
		coneLimit->Save(savefile);
	}
	if (pyramidLimit) {
		pyramidLimit->Save(savefile);
	}
}

void axAFConstraint_BallAndSocketJoint::Restore(axRestoreGame *savefile) {
	axAFConstraint::Restore(savefile);
	savefile->ReadVec3(anchor1);
	savefile->ReadVec3(anchor2);
	savefile->ReadFloat(friction);
	if (coneLimit) {
		coneLimit->Restore(savefile);
	}
	if (pyramidLimit) {
		pyramidLimit->Restore(savefile);
	}
}

axAFConstraint_BallAndSocketJointFriction::axAFConstraint_BallAndSocketJointFriction()
	: axAFConstraint_JointFriction("ballAndSocketJointFriction", 3), joint(nullptr) {}

bool axAFConstraint_BallAndSocketJointFriction::Add(axPhysics_AF *phys, float invTimeStep) {
	(void)invTimeStep;
	physics = phys;
	// The bound follows the load on the joint: a friction of 0.2 and a force length of 50 allow
	// -10 to 10 on each axis. At zero nothing is added to the figure, and the caller gets false.
	const float f = joint->GetFriction() * joint->ForceLength();
	if (f == 0.0f) {
		return false;
	}
	// The rows were sized in the constructor and are reused, so old entries must be cleared first.
	jacobian1.Zero();
	jacobian2.Zero();
	for (int i = 0; i < 3; i++) {
		lowerBound[i] = -f;
		upperBound[i] = f;
		// Columns 3 to 5 hold angular velocity, so row i reads the difference of the bodies' spin
		// about world axis i.
		jacobian1[i][3 + i] = 1.0f;
		if (body2) {
			jacobian2[i][3 + i] = -1.0f;
		}
	}
	AddToFrame(phys);
	return true;
}
