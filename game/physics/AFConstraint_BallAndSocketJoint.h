// axAFConstraint_BallAndSocketJoint and its friction constraint.
#ifndef VORN3_GAME_PHYSICS_AFCONSTRAINT_BALLANDSOCKETJOINT_H
#define VORN3_GAME_PHYSICS_AFCONSTRAINT_BALLANDSOCKETJOINT_H

#include "game/physics/AFConstraint_Joint.h"

class axAFConstraint_BallAndSocketJointFriction;

// Pins a point of body1 to a point of body2 and leaves every rotation free.
class axAFConstraint_BallAndSocketJoint : public axAFConstraint_Joint {
public:
	axAFConstraint_BallAndSocketJoint(const axStr &name, axAFBody *body1, axAFBody *body2);
	~axAFConstraint_BallAndSocketJoint() override;

	// World directions: body1's axis kept within the cone about coneAxis.
	void SetConeLimit(const axVec3 &coneAxis, float coneAngle, const axVec3 &body1Axis);
	void SetPyramidLimit(const axVec3 &pyramidAxis, const axVec3 &baseAxis, float angle1, float angle2,
		const axVec3 &body1Axis);
	void Evaluate(float invTimeStep) override;
	void DebugDraw() override;
	void Save(axSaveGame *savefile) const override;
	void Restore(axRestoreGame *savefile) override;

private:
	axAFConstraint_BallAndSocketJointFriction *frictionConstraint;

	bool AddFrictionConstraint(float invTimeStep) override;
};

// Three rows on the relative angular velocity of the joint's bodies.
class axAFConstraint_BallAndSocketJointFriction : public axAFConstraint_JointFriction {
public:
	axAFConstraint_BallAndSocketJointFriction();
	bool Add(axPhysics_AF *phys, float invTimeStep);
	axAFConstraint_BallAndSocketJoint *joint;
};

#endif
