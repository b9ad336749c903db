// axAFConstraint_Suspension, a vehicle wheel against the ground.
#ifndef VORN3_GAME_PHYSICS_AFCONSTRAINT_SUSPENSION_H
#define VORN3_GAME_PHYSICS_AFCONSTRAINT_SUSPENSION_H

#include "collision/CollisionModel.h"
#include "game/physics/AFConstraint.h"
#include "lib/math/Mat3.h"

class axClipModel;

// One wheel of a simple vehicle: a constraint between the vehicle's body
// (body1) and the ground. Every step the wheel's clip model is swept down
// the suspension's travel against everything solid (no entity passed over:
// the vehicle's own bodies must not hold solid contents); while it touches
// it adds auxiliary rows: a one-sided spring along the contact normal,
// capped by a compression spring with damping; tyre grip along the wheel's
// row 1 (its side), boxed by the spring's force; and with the motor on a
// drive along its row 0 (forward) to a target velocity within a force. In
// the air it adds nothing. Its kind and where the last sweep left the
// wheel are saved: the vehicle sets the rest up again after a restore.
//
// The vehicle constructs it, calls Setup and SetSuspension, adds it to the
// figure and sets the steer angle and motor every frame.
class axAFConstraint_Suspension : public axAFConstraint {
public:
	axAFConstraint_Suspension();

	// The wheel's attachment point and axes (row 2 up, row 0 forward, row 1
	// its side) in the world, carried by body from now on; body2 is cleared.
	// The wheel model is swept, not owned.
	void Setup(const char *name, axAFBody *body, const axVec3 &worldOrigin, const axMat3 &worldAxis,
		axClipModel *wheelModel);
	// The travel above and below the attachment point, the compression
	// spring and damping constants and the tyre's friction.
	void SetSuspension(float up, float down, float kCompress, float damping, float tyreFriction);
	// Why these numbers make no wheel (a travel up + down or a wheel radius of
	// 0 or less, or a number that is not finite), or null when they do: the
	// vehicle refuses such a wheel with this text.
	static const char *Refusal(float up, float down, float kCompress, float damping, float tyreFriction,
		float wheelRadius);
	// Turns the wheel about its up direction.
	void SetSteerAngle(float degrees) { steerAngle = degrees; }
	void EnableMotor(bool enable) { motorEnabled = enable; }
	void SetMotorForce(float force) { motorForce = force; }
	void SetMotorVelocity(float velocity) { motorVelocity = velocity; }
	// Where the wheel stood at the end of the last sweep, in the world.
	axVec3 GetWheelOrigin() const;
	const axTraceResult &GetTrace() const { return trace; }

	void Evaluate(float invTimeStep) override;
	void Save(axSaveGame *savefile) const override;
	void Restore(axRestoreGame *savefile) override;
	// None off the ground, two on it, three with the motor.
	bool CanHaveRows(int rows) const override { return rows == 0 || rows == 2 || rows == 3; }
	void DebugDraw() override;

	axVec3 localOrigin;
	axMat3 localAxis;
	float suspensionUp;
	float suspensionDown;
	float suspensionKCompress;
	float suspensionDamping;
	float steerAngle;
	float friction;
	bool motorEnabled;
	float motorForce;
	float motorVelocity;
	axClipModel *wheelModel;
	axVec3 wheelOffset;  // the sweep's end in body1's space

private:
	axTraceResult trace;

	// The wheel's world axes, steered.
	axMat3 WheelAxis() const;
};

#endif
