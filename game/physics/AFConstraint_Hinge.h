// axAFConstraint_Hinge with its friction and steering constraints.
#ifndef VORN3_GAME_PHYSICS_AFCONSTRAINT_HINGE_H
#define VORN3_GAME_PHYSICS_AFCONSTRAINT_HINGE_H

#include "game/physics/AFConstraint_Joint.h"

class axAFConstraint_HingeFriction;
class axAFConstraint_HingeSteering;

// Two bodies joined at a point that turn about one axis only: elbows,
// knees, doors and steered wheels. A steering drives the hinge angle to a
// steer angle; while it exists the cone limit is not used.
class axAFConstraint_Hinge : public axAFConstraint_Joint {
public:
	axAFConstraint_Hinge(const axStr &name, axAFBody *body1, axAFBody *body2);
	~axAFConstraint_Hinge() override;

	void SetAxis(const axVec3 &axis);
	void GetAxis(axVec3 &a1, axVec3 &a2) const {
		a1 = axis1;
		a2 = axis2;
	}
	void SetLimit(const axVec3 &coneAxis, float coneAngle, const axVec3 &body1Axis);
	void SetSteerAngle(float degrees);
	void SetSteerSpeed(float degreesPerStep);
	// The angle in degrees from the construction pose; 0 without body2.
	float GetAngle() const;
	void Evaluate(float invTimeStep) override;
	void Rotate(const axRotation &rotation) override;
	void DebugDraw() override;
	void Save(axSaveGame *savefile) const override;
	void Restore(axRestoreGame *savefile) override;
	const axAFConstraint_HingeSteering *GetSteering() const { return steering; }

	axVec3 axis1;
	axVec3 axis2;
	axMat3 initialAxis;

private:
	axAFConstraint_HingeSteering *steering;
	axAFConstraint_HingeFriction *frictionConstraint;

	bool AddFrictionConstraint(float invTimeStep) override;
	axAFConstraint_HingeSteering *MakeSteering();
	axAFConstraint_HingeFriction *MakeFriction();
};

// One row on the relative angular velocity about the hinge axis.
class axAFConstraint_HingeFriction : public axAFConstraint_JointFriction {
public:
	axAFConstraint_HingeFriction();
	bool Add(axPhysics_AF *phys, float invTimeStep);
	axAFConstraint_Hinge *hinge;
};

// Drives the hinge angle towards steerAngle by at most steerSpeed degrees a
// step (0 = unbounded).
class axAFConstraint_HingeSteering : public axAFConstraint {
public:
	axAFConstraint_HingeSteering();
	void Add(axPhysics_AF *phys, float invTimeStep);
	void Save(axSaveGame *savefile) const override;
	void Restore(axRestoreGame *savefile) override;

	axAFConstraint_Hinge *hinge;
	float steerAngle;
	float steerSpeed;
	float epsilon;
};

#endif
