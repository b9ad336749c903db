// axAFConstraint_Joint, the base of the ball-and-socket, universal and
// hinge joints.
#ifndef VORN3_GAME_PHYSICS_AFCONSTRAINT_JOINT_H
#define VORN3_GAME_PHYSICS_AFCONSTRAINT_JOINT_H

#include "game/physics/AFBody.h"
#include "game/physics/AFConstraint_Limits.h"

// What the ball-and-socket, universal and hinge joints share: a point of
// body1 pinned to a point of body2 (or of the world or the master body),
// a joint friction and at most one cone or pyramid limit, all owned.
class axAFConstraint_Joint : public axAFConstraint {
public:
	~axAFConstraint_Joint() override;

	// Both anchors from a world point; the limit takes anchor2.
	void SetAnchor(const axVec3 &worldPosition);
	// The world joint point as body2 sees it.
	axVec3 GetAnchor() const;
	void SetFriction(float f) { friction = f; }
	float GetFriction() const { return ScaledJointFriction(friction); }
	void SetNoLimit();
	void Translate(const axVec3 &translation) override;
	void Rotate(const axRotation &rotation) override;
	void GetCenter(axVec3 &center) override;
	void ApplyFriction(float invTimeStep) override;
	const axAFConstraint_ConeLimit *GetConeLimit() const { return coneLimit; }
	const axAFConstraint_PyramidLimit *GetPyramidLimit() const { return pyramidLimit; }
	// The size of the joint's force, which scales its friction bound.
	float ForceLength() const;

	axVec3 anchor1;
	axVec3 anchor2;
	float friction;

protected:
	axAFConstraint_Joint(constraintType_t jointKind, const axStr &jointName, axAFBody *b1, axAFBody *b2, int rows);
	// The limit of the kind, made on first use (the other kind goes).
	axAFConstraint_ConeLimit *MakeConeLimit();
	axAFConstraint_PyramidLimit *MakePyramidLimit();
	// Adds the limit that exists for this step.
	void AddLimit(float invTimeStep);
	void DebugDrawLimits() const;
	// A world direction in body1's and in body2's space (or the world's).
	axVec3 InBody1(const axVec3 &dir) const { return axAFMath::ToBody(body1->current->axis, dir); }
	axVec3 InBody2(const axVec3 &dir) const { return body2 ? axAFMath::ToBody(body2->current->axis, dir) : dir; }
	// The joint friction constraint of the kind, made on first need; it
	// returns false when it adds nothing.
	virtual bool AddFrictionConstraint(float invTimeStep) = 0;

	axAFConstraint_ConeLimit *coneLimit;
	axAFConstraint_PyramidLimit *pyramidLimit;
};

#endif
