// axAFConstraint_Limit with its cone and pyramid limits.
#ifndef VORN3_GAME_PHYSICS_AFCONSTRAINT_LIMITS_H
#define VORN3_GAME_PHYSICS_AFCONSTRAINT_LIMITS_H

#include "game/physics/AFBody.h"
#include "game/physics/AFConstraint.h"

// What a joint limit shares: an anchor and directions stored in body2's
// space (or the world's), brought to world space each step through the
// joint's reference body, and the one row that pushes a violating body axis
// back from the nearest limit direction.
class axAFConstraint_Limit : public axAFConstraint {
public:
	void SetAnchor(const axVec3 &a) { anchor = a; }
	void SetBodyAxis(const axVec3 &a) { bodyAxis = a; }
	void Translate(const axVec3 &translation) override;

	axVec3 anchor;
	axVec3 bodyAxis;
	float epsilon;

protected:
	axAFConstraint_Limit(constraintType_t limitKind, const char *limitName);
	// A stored direction in world space.
	axVec3 WorldDir(const axVec3 &d) const;
	axVec3 WorldAnchor() const;
	// The limited axis of body1 in world space.
	axVec3 WorldBodyAxis() const { return bodyAxis * body1->current->axis; }
	// The row against the limit direction v nearest to the body axis a, c
	// the cone's or pyramid's axis; joins the frame constraints.
	bool AddRow(axPhysics_AF *phys, float invTimeStep, const axVec3 &v, const axVec3 &c, const axVec3 &a);
	// v turned towards the axis u by the stored half-angle sine and cosine.
	static axVec3 TurnBy(const axVec3 &v, const axVec3 &u, float sinHalf, float cosHalf);
};

// Keeps body1's axis inside a cone about an axis of body2 (or the world).
class axAFConstraint_ConeLimit : public axAFConstraint_Limit {
public:
	axAFConstraint_ConeLimit();
	void Setup(axAFBody *b1, axAFBody *b2, const axVec3 &coneAnchor, const axVec3 &coneAxis, float coneAngle,
		const axVec3 &body1Axis);
	bool Add(axPhysics_AF *phys, float invTimeStep);
	void Rotate(const axRotation &rotation) override;
	void DebugDraw() override;
	void Save(axSaveGame *savefile) const override;
	void Restore(axRestoreGame *savefile) override;

	axVec3 coneAxis;
	float cosAngle;
	float sinHalfAngle;
	float cosHalfAngle;
};

// Keeps body1's axis inside a four-sided pyramid of two opening angles.
class axAFConstraint_PyramidLimit : public axAFConstraint_Limit {
public:
	axAFConstraint_PyramidLimit();
	void Setup(axAFBody *b1, axAFBody *b2, const axVec3 &pyramidAnchor, const axVec3 &pyramidAxis,
		const axVec3 &baseAxis, const axVec3 &body1Axis, float angle1, float angle2);
	bool Add(axPhysics_AF *phys, float invTimeStep);
	void Rotate(const axRotation &rotation) override;
	void DebugDraw() override;
	void Save(axSaveGame *savefile) const override;
	void Restore(axRestoreGame *savefile) override;

	// First base axis, second base axis, pyramid axis.
	axMat3 pyramidBasis;
	float cosAngle[2];
	float sinHalfAngle[2];
	float cosHalfAngle[2];
};

#endif
