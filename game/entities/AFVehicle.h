#ifndef VORN3_GAME_ENTITIES_AFVEHICLE_H
#define VORN3_GAME_ENTITIES_AFVEHICLE_H

#include "game/entities/AFEntity.h"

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
	void UpdateWheelJoints(float steer);
};

#endif
