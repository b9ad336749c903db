// axAFConstraint_Spring, a square-law spring between two points.
#ifndef VORN3_GAME_PHYSICS_AFCONSTRAINT_SPRING_H
#define VORN3_GAME_PHYSICS_AFCONSTRAINT_SPRING_H

#include "game/physics/AFConstraint.h"

// A spring from a point of body1 to a point of body2, or to a world point
// (read in the master body's space while the figure has one). Each step it
// pushes both bodies with a force that grows with the square of its stretch
// or compression, less a damping term; only while its length is outside
// minLength ... maxLength does it add one bounded row that pushes it back.
class axAFConstraint_Spring : public axAFConstraint {
public:
	// Stretch, compress and damping 1, rest length 0, no length limits;
	// body2 null springs body1 to the world.
	axAFConstraint_Spring(const axStr &name, axAFBody *body1, axAFBody *body2);

	// The two ends as world points where the bodies stand now.
	void SetAnchor(const axVec3 &worldAnchor1, const axVec3 &worldAnchor2);
	// The constants above and below the rest length, the damping, the rest
	// length.
	void SetSpring(float stretch, float compress, float damping, float restLength);
	// The range the length is held in; a maxLength of 0 means none.
	void SetLimit(float minLength, float maxLength);
	// Why these numbers make no spring (negative or not finite constants or
	// rest length, lengths or damping that are no finite number), or null
	// when they do: a figure builder refuses such a spring with this text.
	static const char *Refusal(float stretch, float compress, float damping, float restLength, float minLength,
		float maxLength);

	void DebugDraw() override;
	void Translate(const axVec3 &translation) override;
	void Rotate(const axRotation &rotation) override;
	void GetCenter(axVec3 &center) override;
	void Save(axSaveGame *savefile) const override;
	void Restore(axRestoreGame *savefile) override;
	void Evaluate(float invTimeStep) override;
	// None, or the one row that holds the length in its range.
	bool CanHaveRows(int rows) const override { return rows == 0 || rows == 1; }

	axVec3 anchor1;  // in body1's space
	axVec3 anchor2;  // in body2's space; without body2 a world point
	float kstretch;
	float kcompress;
	float damping;
	float restLength;
	float minLength;
	float maxLength;

private:
	// The two ends in world space.
	void WorldAnchors(axVec3 &a1, axVec3 &a2) const;
};

#endif
