// axAFConstraint, the base of every figure constraint, and the joint
// friction constraint all joints share.
#ifndef VORN3_GAME_PHYSICS_AFCONSTRAINT_H
#define VORN3_GAME_PHYSICS_AFCONSTRAINT_H

#include "game/physics/AFMath.h"
#include "lib/core/Str.h"
#include "lib/math/MatX.h"
#include "lib/math/Rotation.h"
#include "lib/math/Vector.h"

class axAFBody;
class axPhysics_AF;
class axSaveGame;
class axRestoreGame;

// The kind numbers of the constraints, as save games hold them.
enum constraintType_t {
	CONSTRAINT_INVALID = 0,
	CONSTRAINT_FIXED = 1,
	CONSTRAINT_BALLANDSOCKETJOINT = 2,
	CONSTRAINT_UNIVERSALJOINT = 3,
	CONSTRAINT_HINGE = 4,
	CONSTRAINT_HINGESTEERING = 5,
	CONSTRAINT_SLIDER = 6,
	CONSTRAINT_PLANE = 9,
	CONSTRAINT_SPRING = 10,
	CONSTRAINT_CONTACT = 11,
	CONSTRAINT_FRICTION = 12,
	CONSTRAINT_CONELIMIT = 13,
	CONSTRAINT_PYRAMIDLIMIT = 14,
	CONSTRAINT_SUSPENSION = 15
};

// What every constraint between two bodies of a figure shares: its rows
// (one scalar equation each on the six-vector velocities of body1 and body2,
// linear part first), their right-hand sides, force bounds and the forces
// found, and the working storage the solvers keep in it. A null body2 means
// the world (or the figure's master body).
class axAFConstraint {
public:
	axAFConstraint();
	virtual ~axAFConstraint();
	axAFConstraint(const axAFConstraint &) = delete;
	axAFConstraint &operator=(const axAFConstraint &) = delete;

	virtual void SetBody1(axAFBody *body);
	virtual void SetBody2(axAFBody *body);
	virtual void DebugDraw() {}
	virtual void GetForce(axAFBody *body, axVec6 &force);
	virtual void Translate(const axVec3 &translation) { (void)translation; }
	virtual void Rotate(const axRotation &rotation) { (void)rotation; }
	virtual void GetCenter(axVec3 &center) { center.Zero(); }
	virtual void Save(axSaveGame *savefile) const;
	virtual void Restore(axRestoreGame *savefile);
	virtual void Evaluate(float invTimeStep) { (void)invTimeStep; }
	virtual void ApplyFriction(float invTimeStep) { (void)invTimeStep; }

	constraintType_t GetType() const { return kind; }
	const axStr &GetName() const { return name; }
	void SetName(const axStr &newName) { name = newName; }
	axAFBody *GetBody1() const { return body1; }
	axAFBody *GetBody2() const { return body2; }
	void SetPhysics(axPhysics_AF *p) { physics = p; }
	axPhysics_AF *GetPhysics() const { return physics; }
	const axVecX &GetMultipliers() const { return multipliers; }
	int Rows() const { return jacobian1.GetNumRows(); }
	void SetRowCount(int rows);
	// Whether the constraint can have had the rows at some step: a kind
	// whose Evaluate sets its rows afresh each step takes any it ever sets.
	virtual bool CanHaveRows(int rows) const { return rows == Rows(); }

	constraintType_t kind;
	axStr name;
	axAFBody *body1;
	axAFBody *body2;
	axPhysics_AF *physics;
	axMatX jacobian1;
	axMatX jacobian2;
	axVecX bias1;
	axVecX bias2;
	axVecX lowerBound;
	axVecX upperBound;
	axVecX rowEpsilon;
	axAFConstraint *boxConstraint;
	int boxIndex[6];
	axMatX inverseBlock;
	axMatX factoredJacobian;
	axVecX solveVector;
	axVecX multipliers;
	int firstRow;
	struct constraintFlags_s {
		bool primaryAllowed;
		bool noCollision;
		bool isPrimary;
		bool solveVectorZero;
	} fl;

protected:
	// The body the joint measures body2's side against: body2, else the
	// figure's master body, else none (the world).
	axAFBody *ReferenceBody() const;
	// body1's pose as the welds and sliders hold it: with body2, its origin
	// in body2's space and its axes against body2's; without, its world pose.
	void MeasureRelativePose(axVec3 &offset, axMat3 &relativeAxis) const;
	// The world pose a relative pose stands for now: read against the
	// reference body when there is one, else as it stands.
	void RelativeToWorld(const axVec3 &offset, const axMat3 &relativeAxis, axVec3 &origin, axMat3 &axis) const;
	// Clamps the first rows entries of bias1 to -256 ... 256.
	void ClampBias(int rows);
	// Rows 0 to 2 of a point joint: anchor1 of body1 pinned to anchor2 of
	// the reference body (or the world point anchor2), the error scaled by k.
	void EvaluatePointRows(const axVec3 &anchor1, const axVec3 &anchor2, float k);
	// The joint friction: af_forceFriction when above 0, else friction times
	// the figure's joint friction scale.
	float ScaledJointFriction(float friction) const;
	// Impulse friction on the two bodies' angular velocities.
	void ApplyImpulseFriction(float f);
	// Appends the constraint to the figure's frame constraints.
	void AddToFrame(axPhysics_AF *phys);
};

// The friction of a joint: rows on the relative angular velocity, bounded by
// the joint's friction times its force, solved with the auxiliary rows.
class axAFConstraint_JointFriction : public axAFConstraint {
public:
	axAFConstraint_JointFriction(const char *frictionName, int rows);
};

#endif
