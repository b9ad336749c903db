// axAFConstraint_Fixed, the weld of one body to another or to the world.
#ifndef VORN3_GAME_PHYSICS_AFCONSTRAINT_FIXED_H
#define VORN3_GAME_PHYSICS_AFCONSTRAINT_FIXED_H

#include "game/physics/AFConstraint.h"
#include "lib/math/Mat3.h"

// Welds body1 to body2 (or to the world, or to the figure's master body):
// six rows hold the pose body1 had against it when the weld was made. The
// two bodies do not collide with each other; a weld to the world keeps
// body1 from colliding with the world.
class axAFConstraint_Fixed : public axAFConstraint {
public:
	// Measures the pose from the bodies where they stand; body2 null welds
	// body1 to the world.
	axAFConstraint_Fixed(const axStr &name, axAFBody *body1, axAFBody *body2);

	// Measures offset and relativeAxis again from the bodies' current poses.
	void StoreRelativePose();
	// A new body re-measures the pose.
	void SetBody1(axAFBody *body) override;
	void SetBody2(axAFBody *body) override;
	void DebugDraw() override;
	// Without body2 the welded world pose moves with the figure.
	void Translate(const axVec3 &translation) override;
	void Rotate(const axRotation &rotation) override;
	void GetCenter(axVec3 &center) override;
	void Save(axSaveGame *savefile) const override;
	void Restore(axRestoreGame *savefile) override;
	void Evaluate(float invTimeStep) override;

	// body1's origin in body2's space (without body2, a world position) and
	// body1's axes relative to body2's (without body2, its world axes).
	axVec3 offset;
	axMat3 relativeAxis;
};

#endif
