// axAFConstraint_UniversalJoint and its friction constraint.
#ifndef VORN3_GAME_PHYSICS_AFCONSTRAINT_UNIVERSALJOINT_H
#define VORN3_GAME_PHYSICS_AFCONSTRAINT_UNIVERSALJOINT_H

#include "game/physics/AFConstraint_Joint.h"

class axAFConstraint_UniversalJointFriction;

// A cardan joint: a pinned point and no relative twist about the two
// shafts, so that turning one shaft turns the other while both may bend.
class axAFConstraint_UniversalJoint : public axAFConstraint_Joint {
public:
	axAFConstraint_UniversalJoint(const axStr &name, axAFBody *body1, axAFBody *body2);
	~axAFConstraint_UniversalJoint() override;

	// World directions, each from the joint into its own body.
	void SetShafts(const axVec3 &cardanShaft1, const axVec3 &cardanShaft2);
	void GetShafts(axVec3 &cardanShaft1, axVec3 &cardanShaft2) const {
		cardanShaft1 = shaft1;
		cardanShaft2 = shaft2;
	}
	// Limits of body1's shaft; world directions.
	void SetConeLimit(const axVec3 &coneAxis, float coneAngle);
	void SetPyramidLimit(const axVec3 &pyramidAxis, const axVec3 &baseAxis, float angle1, float angle2);
	void Evaluate(float invTimeStep) override;
	void Rotate(const axRotation &rotation) override;
	void DebugDraw() override;
	void Save(axSaveGame *savefile) const override;
	void Restore(axRestoreGame *savefile) override;

	axVec3 shaft1;
	axVec3 shaft2;
	axVec3 axis1;
	axVec3 axis2;

private:
	axAFConstraint_UniversalJointFriction *frictionConstraint;

	bool AddFrictionConstraint(float invTimeStep) override;
	// The cross axis of body2's side turned about s1 x s2 so that -s2 lies on s1.
	static axVec3 AlignedCrossAxis(const axVec3 &s1, const axVec3 &s2, const axVec3 &x2);
};

// Two rows resisting the bending about the directions across body1's shaft.
class axAFConstraint_UniversalJointFriction : public axAFConstraint_JointFriction {
public:
	axAFConstraint_UniversalJointFriction();
	bool Add(axPhysics_AF *phys, float invTimeStep);
	axAFConstraint_UniversalJoint *joint;
};

#endif
