// axAFConstraint_Slider, axAFConstraint_Plane and axAFConstraint_Line.
#ifndef VORN3_GAME_PHYSICS_AFCONSTRAINT_SLIDER_H
#define VORN3_GAME_PHYSICS_AFCONSTRAINT_SLIDER_H

#include "game/physics/AFConstraint.h"
#include "lib/math/Mat3.h"

// Lets body1 slide along one axis of body2 (or of the world, or of the
// figure's master body) without turning against it: five rows, three on the
// relative rotation, two across the axis. The bodies do not collide with
// each other.
class axAFConstraint_Slider : public axAFConstraint {
public:
	// Holds the pose the bodies have now; the axis is body2's (or the
	// world's) z until SetAxis gives one.
	axAFConstraint_Slider(const axStr &name, axAFBody *body1, axAFBody *body2);

	// The sliding direction as a world vector; any length but 0.
	void SetAxis(const axVec3 &worldDirection);
	void DebugDraw() override;
	// Without body2 the line moves with the figure.
	void Translate(const axVec3 &translation) override;
	void Rotate(const axRotation &rotation) override;
	// body1's origin, which slides along the axis.
	void GetCenter(axVec3 &center) override;
	void Save(axSaveGame *savefile) const override;
	void Restore(axRestoreGame *savefile) override;
	void Evaluate(float invTimeStep) override;
	// The sliding direction in the world.
	axVec3 WorldAxis() const;

	axVec3 axis;          // unit, in body2's space (without body2, the world's)
	axVec3 offset;        // body1's origin in body2's space, else a world position
	axMat3 relativeAxis;  // body1's axes against body2's, else its world axes
};

// Keeps a point of body1 on a plane fixed to body2 (or to the world, or to
// the figure's master body): one row along the plane's normal.
class axAFConstraint_Plane : public axAFConstraint {
public:
	// The point and plane are set by SetPlane.
	axAFConstraint_Plane(const axStr &name, axAFBody *body1, axAFBody *body2);

	// The plane through a world point with a world normal (any length but
	// 0); that point of body1 is the one held on it.
	void SetPlane(const axVec3 &worldNormal, const axVec3 &worldPoint);
	void DebugDraw() override;
	// Without body2 the plane moves with the figure.
	void Translate(const axVec3 &translation) override;
	void Rotate(const axRotation &rotation) override;
	void Save(axSaveGame *savefile) const override;
	void Restore(axRestoreGame *savefile) override;
	void Evaluate(float invTimeStep) override;

	axVec3 anchor1;      // the held point, in body1's space
	axVec3 anchor2;      // a point of the plane, in body2's space, else the world's
	axVec3 planeNormal;  // unit, in body2's space, else the world's
};

// A line constraint: a kind without rows of its own, which nothing creates.
class axAFConstraint_Line : public axAFConstraint {
public:
	axAFConstraint_Line() = default;
};

#endif
