// Wheel bodies and steering hinges of the vehicles: finding them, turning
// and driving them, and the dust raised where they touch ground.
#include <cmath>

#include "framework/decl/DeclParticle.h"
#include "game/GameWorld.h"
#include "game/SmokeParticles.h"
#include "game/entities/af/AFVehicle.h"
#include "game/physics/AFBody.h"
#include "game/physics/AFConstraint_Contact.h"
#include "game/physics/AFConstraint_Hinge.h"
#include "game/physics/Physics_AF.h"
#include "lib/math/Rotation.h"

// Drives vehicles whose wheels are real physics bodies. FindWheels looks up bodies, joints and
// hinges by the names in the spawn arguments, once at spawn and again after a restore, because the
// stored pointers belong to the loaded figure. Each think, ThinkWheels turns the driver's input
// into motor and hinge settings, steps the physics, and then poses the wheel joints from where the
// bodies ended up. The two kinds differ only in their key tables, their array sizes and the first
// wheel that is driven.
CLASS_DECLARATION(axAFEntity_Vehicle, axAFEntity_VehicleFourWheels)
END_CLASS

CLASS_DECLARATION(axAFEntity_Vehicle, axAFEntity_VehicleSixWheels)
END_CLASS

namespace {

// One game tic, in seconds.
const float TIC_SECONDS = 0.016f;
// How far a steering hinge turns a step towards the steering angle.
const float HINGE_STEER_SPEED = 3.0f;
// Dust rises every eighth frame, from at most two contacts a wheel.
const int DUST_FRAMES = 8;
const int DUST_CONTACTS = 2;

}  // namespace

// The set holds pointers into the calling entity's own arrays, so filling it here fills that
// entity's members although the set itself is const.
void axAFEntity_Vehicle::FindWheels(const wheelSet_t &set, const char *const bodyKeys[], const char *const jointKeys[],
	bool jointFirst, const char *const steeringKeys[]) {
	axPhysics_AF *physics = af.GetPhysics();
	for (int i = 0; i < set.numWheels; i++) {
		// The order decides which absent key is reported first: with both keys of the front left
		// wheel absent, the four-wheeled kind names wheelBodyFrontLeft and the six-wheeled kind
		// wheelJointFrontLeft.
		const char *const keys[2] = { jointFirst ? jointKeys[i] : bodyKeys[i], jointFirst ? bodyKeys[i] : jointKeys[i] };
		const char *names[2];
		for (int k = 0; k < 2; k++) {
			names[k] = spawnArgs.GetString(keys[k], "");
			if (!names[k][0]) {
				gameLocal.Error("%s '%s' no '%s' specified", set.className, GetName(), keys[k]);
			}
		}
		const char *bodyName = jointFirst ? names[1] : names[0];
		const char *jointName = jointFirst ? names[0] : names[1];
		set.wheels[i] = physics->GetBody(bodyName);
		if (!set.wheels[i]) {
			gameLocal.Error("%s '%s' can't find wheel body '%s'", set.className, GetName(), bodyName);
		}
		set.wheelJoints[i] = animator.GetJointHandle(jointName);
		if (set.wheelJoints[i] == -1) {
			gameLocal.Error("%s '%s' can't find wheel joint '%s'", set.className, GetName(), jointName);
		}
	}
	for (int i = 0; i < set.numSteering; i++) {
		const char *hingeName = spawnArgs.GetString(steeringKeys[i], "");
		if (!hingeName[0]) {
			gameLocal.Error("%s '%s' no '%s' specified", set.className, GetName(), steeringKeys[i]);
		}
		axAFConstraint *constraint = physics->GetConstraint(hingeName);
		// The type is tested before the static_cast below, which checks nothing itself; a
		// constraint of another kind under this name must not reach SetSteerAngle.
		if (!constraint || constraint->GetType() != CONSTRAINT_HINGE) {
			gameLocal.Error("%s '%s': can't find steering hinge '%s'", set.className, GetName(), hingeName);
		}
		set.steering[i] = static_cast<axAFConstraint_Hinge *>(constraint);
	}
}

// CheckDriver comes first so that a driver who has just left no longer counts in the drive and
// steering read after it. GetSteerAngle advances the steering with each call, so it is read once
// and the value reused for the whole think.
void axAFEntity_Vehicle::ThinkWheels(const wheelSet_t &set, int firstDriven) {
	if ((thinkFlags & THINK_RUN) && af.IsLoaded()) {
		CheckDriver();
		const axVehicleDrive_t drive = GetDrive();
		const float steer = GetSteerAngle();
		// Even indices are left wheels and odd ones right. With a velocity of 200, a steer of -10
		// and firstDriven 2, wheel 2 gets 100 and wheel 3 gets 200; at a steer of 0 both get 200.
		for (int i = firstDriven; i < set.numWheels; i++) {
			// Without a differential the inner side's wheels turn slower.
			const bool inner = (steer < 0.0f && (i & 1) == 0) || (steer > 0.0f && (i & 1) == 1);
			set.wheels[i]->contactMotorVelocity = inner ? drive.velocity * 0.5f : drive.velocity;
			set.wheels[i]->contactMotorForce = drive.force;
		}
		for (int i = 0; i < set.numSteering; i++) {
			// The front pair first; a rear pair turns the other way.
			set.steering[i]->SetSteerAngle(i < 2 ? steer : -steer);
			set.steering[i]->SetSteerSpeed(HINGE_STEER_SPEED);
		}
		axVec3 jointOrigin;
		axMat3 jointAxis;
		if (animator.GetJointTransform(steeringWheelJoint, gameLocal.time, jointOrigin, jointAxis)) {
			animator.SetJointAxis(steeringWheelJoint, JMK_ADD_MODEL,
				axRotation(axVec3(0.0f, 0.0f, 0.0f), jointAxis[2], -steer).ToMat3());
		}
		// The step has to follow the motor and hinge settings so that it uses this think's input,
		// and precede the code below, which reads the bodies' new axes and velocities.
		RunPhysics();

		// Body 0 serves as the chassis. The transpose of a rotation matrix is its inverse, so
		// multiplying by it below gives a wheel's axes relative to the chassis.
		const axMat3 chassisAxisT = af.GetPhysics()->GetBody(0)->current->axis.Transpose();
		for (int i = 0; i < set.numWheels; i++) {
			const axAFBody *wheel = set.wheels[i];
			// A driven vehicle's wheels all turn at the motor's velocity,
			// also those in the air.
			const float speed = drive.force != 0.0f
				? drive.velocity
				: axVec3(wheel->current->spatialVelocity[0], wheel->current->spatialVelocity[1],
					  wheel->current->spatialVelocity[2]) *
					  wheel->current->axis[0];
			// Distance over radius gives radians, so wheelRadius must not be 0. At speed 100 and
			// radius 20 a tic adds 100 * 0.016 / 20 = 0.08 radians, about 4.6 degrees. Without
			// motor force the speed is the body's velocity along its own first axis, so a coasting
			// wheel rolls as fast as it travels.
			set.wheelAngles[i] += speed * TIC_SECONDS / wheelRadius;
			const axMat3 axle = wheel->current->axis * chassisAxisT;
			animator.SetJointAxis(set.wheelJoints[i], JMK_ADD_MODEL,
				axRotation(axVec3(0.0f, 0.0f, 0.0f), axle[2], set.wheelAngles[i] * axMath::RAD2DEG).ToMat3());
		}

		// With tics of 16 ms, every eighth frame means a puff about each 128 ms, and only while
		// the motor pushes; a coasting vehicle raises none.
		if (drive.force != 0.0f && dustSmoke && gameLocal.smokeParticles && gameLocal.framenum % DUST_FRAMES == 0) {
			for (int i = 0; i < set.numWheels; i++) {
				axAFConstraint_Contact *contacts[DUST_CONTACTS];
				// The limit passed matches the size of the array, so the returned count can index
				// it directly. The two must change together.
				const int num = af.GetPhysics()->GetBodyContactConstraints(
					set.wheels[i]->GetClipModel()->GetId(), contacts, DUST_CONTACTS);
				for (int c = 0; c < num; c++) {
					const axContactInfo &contact = contacts[c]->GetContact();
					gameLocal.smokeParticles->EmitSmoke(dustSmoke, gameLocal.time, gameLocal.random.RandomFloat(),
						contact.point, contact.normal.ToMat3());
				}
			}
		}
	}
	// This part stands outside the run check, so animation and drawing go on even when the figure
	// is not loaded or the entity does not run.
	UpdateAnimation();
	if (thinkFlags & THINK_VISUALS) {
		Present();
		LinkCombat();
	}
}

// The values are matched to the fields of wheelSet_t by position, so their order must follow the
// struct. The pointers lead into this entity, so a set must not outlive it.
axAFEntity_Vehicle::wheelSet_t axAFEntity_VehicleFourWheels::WheelSet() {
	return { "axAFEntity_VehicleFourWheels", NUM_WHEELS, wheels, wheelJoints, wheelAngles, NUM_STEERING, steering };
}

void axAFEntity_VehicleFourWheels::FindOwnWheels() {
	// A key's place in these tables becomes the wheel's index. ThinkWheels relies on left wheels
	// being even, right ones odd and the driven rear pair starting at 2.
	static const char *const bodyKeys[NUM_WHEELS] = { "wheelBodyFrontLeft", "wheelBodyFrontRight",
		"wheelBodyRearLeft", "wheelBodyRearRight" };
	static const char *const jointKeys[NUM_WHEELS] = { "wheelJointFrontLeft", "wheelJointFrontRight",
		"wheelJointRearLeft", "wheelJointRearRight" };
	static const char *const steeringKeys[NUM_STEERING] = { "steeringHingeFrontLeft", "steeringHingeFrontRight" };
	FindWheels(WheelSet(), bodyKeys, jointKeys, false, steeringKeys);
}

void axAFEntity_VehicleFourWheels::Spawn() {
	// Without a figure there are no bodies to find; the entity is then not set running here, and
	// the wheel pointers stay null.
	if (!af.IsLoaded()) {
		return;
	}
	FindOwnWheels();
	BecomeActive(THINK_RUN);
}

// Nothing is read from the save: the pointers are found again by name, which needs the figure to
// be restored already.
void axAFEntity_VehicleFourWheels::Restore(axRestoreGame *) {
	if (af.IsLoaded()) {
		FindOwnWheels();
	}
}

void axAFEntity_VehicleFourWheels::Think() {
	// The rear pair drives.
	ThinkWheels(WheelSet(), 2);
}

axAFEntity_Vehicle::wheelSet_t axAFEntity_VehicleSixWheels::WheelSet() {
	return { "axAFEntity_VehicleSixWheels", NUM_WHEELS, wheels, wheelJoints, wheelAngles, NUM_STEERING, steering };
}

void axAFEntity_VehicleSixWheels::FindOwnWheels() {
	static const char *const bodyKeys[NUM_WHEELS] = { "wheelBodyFrontLeft", "wheelBodyFrontRight",
		"wheelBodyMiddleLeft", "wheelBodyMiddleRight", "wheelBodyRearLeft", "wheelBodyRearRight" };
	static const char *const jointKeys[NUM_WHEELS] = { "wheelJointFrontLeft", "wheelJointFrontRight",
		"wheelJointMiddleLeft", "wheelJointMiddleRight", "wheelJointRearLeft", "wheelJointRearRight" };
	// Hinges 0 and 1 take the steering angle and 2 and 3 its negative: at a steer of 15 the front
	// pair is set to 15 and the rear pair to -15.
	static const char *const steeringKeys[NUM_STEERING] = { "steeringHingeFrontLeft", "steeringHingeFrontRight",
		"steeringHingeRearLeft", "steeringHingeRearRight" };
	FindWheels(WheelSet(), bodyKeys, jointKeys, true, steeringKeys);
}

void axAFEntity_VehicleSixWheels::Spawn() {
	if (!af.IsLoaded()) {
		return;
	}
	FindOwnWheels();
	BecomeActive(THINK_RUN);
}

void axAFEntity_VehicleSixWheels::Restore(axRestoreGame *) {
	if (af.IsLoaded()) {
		FindOwnWheels();
	}
}

// While steering, half of the six slow down: at a steer above 0 wheels 1, 3 and 5 run at half
// velocity.
void axAFEntity_VehicleSixWheels::Think() {
	// Every wheel drives.
	ThinkWheels(WheelSet(), 0);
}
