// axAFEntity_Vehicle and its simple, four- and six-wheeled kinds: figures a
// player sits in and drives.
#ifndef VORN3_GAME_ENTITIES_AF_AFVEHICLE_H
#define VORN3_GAME_ENTITIES_AF_AFVEHICLE_H

#include "game/entities/af/AFEntity.h"

class axAFBody;
class axAFConstraint_Hinge;
class axAFConstraint_Suspension;
class axDeclParticle;
class axPlayer;

// What a driver's user command asks of a vehicle in one think.
struct axVehicleDrive_t {
	float velocity;  // the wheels' motor velocity, negative backwards
	float force;     // the motor force, 0 without a driver or a forward input
};

// A figure a player drives: the driver, the joint he sits at, the joint of
// the wheel he turns and the steering. The driver is held by the entity
// table's handle, so a driver removed from the game is never reached; one
// who dies or is unbound from the vehicle leaves it, and a vehicle removed
// lets its driver out rather than taking him with it.
class axAFEntity_Vehicle : public axAFEntity_Base {
	CLASS_PROTOTYPE(axAFEntity_Vehicle);

public:
	~axAFEntity_Vehicle() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	// Enters the player into the free vehicle, or lets its driver out and
	// shows him again; another player's use of a driven vehicle does nothing.
	void Use(axPlayer *user);
	// Null when nobody drives, or when the handle finds no player.
	axPlayer *GetDriver() const;
	int GetEyesJoint() const { return eyesJoint; }

	// The steering angle moved toward the driver's right input by at most
	// the steering speed; 0 without a driver, whose last angle is kept.
	float GetSteerAngle();
	// The drive the driver's forward input asks; nothing without a driver.
	axVehicleDrive_t GetDrive() const;

protected:
	// Any entity's handle may come from a save: GetDriver checks its kind.
	axEntityPtr<axEntity> player;
	int eyesJoint = -1;
	int steeringWheelJoint = -1;
	float wheelRadius = 0.0f;
	float steerAngle = 0.0f;
	float steerSpeed = 0.0f;
	const axDeclParticle *dustSmoke = nullptr;

	// Lets the driver out when he died or is no longer bound here; a driver
	// removed from the game has already gone from the handle.
	void CheckDriver();

	// The wheel bodies of a kind that drives them, as its own arrays hold
	// them: wheels in the order front, (middle,) rear, left before right;
	// steering hinges front, then rear.
	struct wheelSet_t {
		const char *className;
		int numWheels;
		axAFBody **wheels;
		int *wheelJoints;
		float *wheelAngles;
		int numSteering;
		axAFConstraint_Hinge **steering;
	};
	// Finds the bodies, joints and hinges the keys name; a missing one ends
	// the level with the kind's message. The keys of a wheel are read body
	// first, or joint first.
	void FindWheels(const wheelSet_t &set, const char *const bodyKeys[], const char *const jointKeys[],
		bool jointFirst, const char *const steeringKeys[]);
	// One think of a kind on wheel bodies: the driven wheels' contact motors
	// (the inner side's at half speed while steering), the hinges steered,
	// the rear ones the other way, the steering wheel, the physics, the
	// wheels' roll and the dust at their contacts.
	void ThinkWheels(const wheelSet_t &set, int firstDriven);

private:
	void Leave(axPlayer *driver);
};

// One chassis body on four suspensions that act as its wheels: the front
// pair drives and steers.
class axAFEntity_VehicleSimple : public axAFEntity_Vehicle {
	CLASS_PROTOTYPE(axAFEntity_VehicleSimple);

public:
	static const int NUM_WHEELS = 4;

	~axAFEntity_VehicleSimple() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	void AddFigureConstraints() override;

	// Null for a wheel refused at spawn.
	axAFConstraint_Suspension *GetSuspension(int i) const { return suspension[i]; }
	float GetWheelAngle(int i) const { return wheelAngles[i]; }

private:
	axClipModel *wheelModel = nullptr;
	axAFConstraint_Suspension *suspension[NUM_WHEELS] = {};
	int wheelJoints[NUM_WHEELS] = { -1, -1, -1, -1 };
	float wheelAngles[NUM_WHEELS] = {};

	// The wheel joints the keys name, and the wheels on the figure's first
	// body, each where its joint stands; a wheel whose numbers make none is
	// refused with a printed reason.
	void BuildSuspensions();
	// Sets wheel i on the chassis where its joint stands in the model.
	void AttachWheel(int i);
	// The suspension settings to every wheel, unless they make none.
	void ApplySuspensionSettings();
	// Turns the wheels on by the chassis' speed, then places their joints.
	void UpdateWheelJoints(float steer);
	// Each wheel's joint where its suspension stands, turned by its angle
	// and the front pair by the steering.
	void PlaceWheelJoints(float steer);
};

// Four wheel bodies: the rear pair drives through its contact motors, the
// front pair steers on two hinges.
class axAFEntity_VehicleFourWheels : public axAFEntity_Vehicle {
	CLASS_PROTOTYPE(axAFEntity_VehicleFourWheels);

public:
	static const int NUM_WHEELS = 4;
	static const int NUM_STEERING = 2;

	void Spawn();
	// The figure restored before this is read holds new bodies and hinges.
	void Restore(axRestoreGame *savefile);
	void Think() override;

	axAFBody *GetWheel(int i) const { return wheels[i]; }
	axAFConstraint_Hinge *GetSteering(int i) const { return steering[i]; }
	float GetWheelAngle(int i) const { return wheelAngles[i]; }

private:
	axAFBody *wheels[NUM_WHEELS] = {};
	axAFConstraint_Hinge *steering[NUM_STEERING] = {};
	int wheelJoints[NUM_WHEELS] = { -1, -1, -1, -1 };
	float wheelAngles[NUM_WHEELS] = {};

	wheelSet_t WheelSet();
	void FindOwnWheels();
};

// Six wheel bodies, all driven; the front pair steers, the rear pair the
// other way.
class axAFEntity_VehicleSixWheels : public axAFEntity_Vehicle {
	CLASS_PROTOTYPE(axAFEntity_VehicleSixWheels);

public:
	static const int NUM_WHEELS = 6;
	static const int NUM_STEERING = 4;

	void Spawn();
	// The figure restored before this is read holds new bodies and hinges.
	void Restore(axRestoreGame *savefile);
	void Think() override;

	axAFBody *GetWheel(int i) const { return wheels[i]; }
	axAFConstraint_Hinge *GetSteering(int i) const { return steering[i]; }
	float GetWheelAngle(int i) const { return wheelAngles[i]; }

private:
	axAFBody *wheels[NUM_WHEELS] = {};
	axAFConstraint_Hinge *steering[NUM_STEERING] = {};
	int wheelJoints[NUM_WHEELS] = { -1, -1, -1, -1, -1, -1 };
	float wheelAngles[NUM_WHEELS] = {};

	wheelSet_t WheelSet();
	void FindOwnWheels();
};

#endif
