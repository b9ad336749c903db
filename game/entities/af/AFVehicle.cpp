// Vehicle use: taking a driver in and out, reading his user command and
// turning it into steering and drive for the figure.
#include "game/entities/af/AFVehicle.h"

#include <cmath>

#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclParticle.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/framework/SaveVersion.h"
#include "game/physics/AFBody.h"
#include "game/physics/AFConstraint_Suspension.h"
#include "game/physics/Physics_AF.h"
#include "lib/geometry/TraceModel.h"
#include "lib/math/Rotation.h"

CLASS_DECLARATION(axAFEntity_Base, axAFEntity_Vehicle)
END_CLASS

CLASS_DECLARATION(axAFEntity_Vehicle, axAFEntity_VehicleSimple)
END_CLASS

namespace {

// The driver's full right input turns the wheels this far, in degrees.
const float MAX_STEER_ANGLE = 30.0f;
// The user command's moves span -127..127; the drive divides by 128.
const float MOVE_SCALE = 128.0f;
// One game tic, in seconds.
const float TIC_SECONDS = 0.016f;

}  // namespace

void axAFEntity_Vehicle::Spawn() {
	const char *eyesJointName = spawnArgs.GetString("eyesJoint", "eyes");
	const char *steeringWheelJointName = spawnArgs.GetString("steeringWheelJoint", "steeringWheel");

	// Without a figure (a client's entity known only by its class) there is
	// nothing to drive: the vehicle keeps its own physics.
	if (!LoadAF()) {
		gameLocal.Printf("axAFEntity_Vehicle '%s': no articulatedFigure, so nothing to drive\n", GetName());
		return;
	}
	SetCombatModel();
	SetPhysics(af.GetPhysics());
	flags.takedamage = true;

	if (!eyesJointName[0]) {
		gameLocal.Error("axAFEntity_Vehicle '%s' no eyes joint specified", GetName());
	}
	eyesJoint = animator.GetJointHandle(eyesJointName);
	// Without it the driver would be seated at the model's origin, on the floor.
	if (eyesJoint == -1) {
		gameLocal.Error("axAFEntity_Vehicle '%s' can't find eyes joint '%s'", GetName(), eyesJointName);
	}
	if (!steeringWheelJointName[0]) {
		gameLocal.Error("axAFEntity_Vehicle '%s' no steering wheel joint specified", GetName());
	}
	steeringWheelJoint = animator.GetJointHandle(steeringWheelJointName);

	wheelRadius = spawnArgs.GetFloat("wheelRadius", "20");
	steerSpeed = spawnArgs.GetFloat("steerSpeed", "5");
	player = nullptr;
	steerAngle = 0.0f;

	const char *smokeName = spawnArgs.GetString("smoke_vehicle_dust", "muzzlesmoke");
	dustSmoke = smokeName[0] ? static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, smokeName))
							 : nullptr;
}

axPlayer *axAFEntity_Vehicle::GetDriver() const {
	axEntity *ent = player.GetEntity();
	return ent && ent->IsType(axPlayer::Type) ? static_cast<axPlayer *>(ent) : nullptr;
}

void axAFEntity_Vehicle::Use(axPlayer *user) {
	if (!af.IsLoaded()) {
		return;
	}
	axPlayer *driver = GetDriver();
	if (driver) {
		if (driver == user) {
			Leave(driver);
		}
		return;
	}
	axVec3 jointOrigin;
	axMat3 jointAxis;
	// A model without the eyes joint seats the driver at its origin.
	if (!animator.GetJointTransform(eyesJoint, gameLocal.time, jointOrigin, jointAxis)) {
		jointOrigin.Zero();
	}
	const axVec3 seat = renderEntity.origin + jointOrigin * renderEntity.axis;
	player = user;
	user->GetPhysics()->SetOrigin(seat);
	user->BindToBody(this, 0, true);
	af.GetPhysics()->SetComeToRest(false);
	af.GetPhysics()->Activate();
	// The engine runs while he drives.
	StartSound("snd_engine", SND_CHANNEL_BODY, 0, false, nullptr);
}

axAFEntity_Vehicle::~axAFEntity_Vehicle() {
	// The entity's own teardown removes what is bound to it.
	if (axPlayer *driver = GetDriver()) {
		Leave(driver);
	}
}

void axAFEntity_Vehicle::Leave(axPlayer *driver) {
	if (driver->IsBoundTo(this)) {
		driver->Unbind();
	}
	if (gameLocal.GameState() != GAMESTATE_SHUTDOWN) {
		driver->ShowOutsideVehicle();
		StopSound(SND_CHANNEL_BODY, false);
	}
	player = nullptr;
	af.GetPhysics()->SetComeToRest(true);
}

void axAFEntity_Vehicle::CheckDriver() {
	axPlayer *driver = GetDriver();
	if (!driver) {
		if (player.GetSpawnId() != 0) {
			// Removed from the game while driving, or no player.
			player = nullptr;
			af.GetPhysics()->SetComeToRest(true);
		}
		return;
	}
	if (driver->health <= 0 || !driver->IsBoundTo(this)) {
		Leave(driver);
	}
}

float axAFEntity_Vehicle::GetSteerAngle() {
	const axPlayer *driver = GetDriver();
	if (!driver) {
		return 0.0f;
	}
	const float ideal = driver->GetUserCmd().rightMove * MAX_STEER_ANGLE / MOVE_SCALE;
	const float delta = ideal - steerAngle;
	if (delta > steerSpeed) {
		steerAngle += steerSpeed;
	} else if (delta < -steerSpeed) {
		steerAngle -= steerSpeed;
	} else {
		steerAngle = ideal;
	}
	return steerAngle;
}

axVehicleDrive_t axAFEntity_Vehicle::GetDrive() const {
	const axPlayer *driver = GetDriver();
	if (!driver) {
		return { 0.0f, 0.0f };
	}
	const int forward = driver->GetUserCmd().forwardMove;
	const float velocity = forward < 0 ? -g_vehicleVelocity.GetFloat() : g_vehicleVelocity.GetFloat();
	return { velocity, std::fabs(forward * g_vehicleForce.GetFloat()) / MOVE_SCALE };
}

// The driver goes into the save as his handle, so a restored vehicle drives
// on with the restored player, who is bound to it by his own record; a
// handle that finds no player lets nobody drive (CheckDriver).
void axAFEntity_Vehicle::Save(axSaveGame *savefile) const {
	player.Save(savefile);
	savefile->WriteFloat(steerAngle);
}

void axAFEntity_Vehicle::Restore(axRestoreGame *savefile) {
	if (af.IsLoaded()) {
		SetPhysicsPointer(af.GetPhysics());
	}
	player.Restore(savefile);
	if (SaveHasVersion(*savefile, SAVEGAME_VERSION_FIGURE_STEP)) {
		savefile->ReadFloat(steerAngle);
	}
}

axAFEntity_VehicleSimple::~axAFEntity_VehicleSimple() {
	delete wheelModel;
	wheelModel = nullptr;
}

void axAFEntity_VehicleSimple::Spawn() {
	if (!af.IsLoaded()) {
		return;
	}
	BuildSuspensions();
	BecomeActive(THINK_RUN);
}

void axAFEntity_VehicleSimple::AddFigureConstraints() {
	// A restored figure is loaded before this class's fields are read, and
	// the wheels are attached where the model puts them, not where the last
	// think's suspensions had moved them.
	wheelRadius = spawnArgs.GetFloat("wheelRadius", "20");
	if (af.IsLoaded()) {
		BuildSuspensions();
	}
}

void axAFEntity_VehicleSimple::BuildSuspensions() {
	static const char *const wheelJointKeys[NUM_WHEELS] = { "wheelJointFrontLeft", "wheelJointFrontRight",
		"wheelJointRearLeft", "wheelJointRearRight" };
	for (int i = 0; i < NUM_WHEELS; i++) {
		const char *jointName = spawnArgs.GetString(wheelJointKeys[i], "");
		if (!jointName[0]) {
			gameLocal.Error("axAFEntity_VehicleSimple '%s' no '%s' specified", GetName(), wheelJointKeys[i]);
		}
		wheelJoints[i] = animator.GetJointHandle(jointName);
		if (wheelJoints[i] == -1) {
			gameLocal.Error("axAFEntity_VehicleSimple '%s' can't find wheel joint '%s'", GetName(), jointName);
		}
		animator.ClearJoint(wheelJoints[i]);
	}
	axPhysics_AF *physics = af.GetPhysics();
	if (physics->GetNumBodies() == 0) {
		gameLocal.Error("axAFEntity_VehicleSimple '%s' has no chassis body", GetName());
	}
	if (!wheelModel) {
		// The wheel's foot: a small square a wheel radius below the attachment.
		axTraceModel trm;
		const axVec3 square[4] = { axVec3(2.0f, 2.0f, 0.0f), axVec3(2.0f, -2.0f, 0.0f), axVec3(-2.0f, -2.0f, 0.0f),
			axVec3(-2.0f, 2.0f, 0.0f) };
		trm.SetupPolygon(square, 4);
		trm.Translate(axVec3(0.0f, 0.0f, -wheelRadius));
		wheelModel = new axClipModel(trm);
	}
	const char *refusal =
		axAFConstraint_Suspension::Refusal(g_vehicleSuspensionUp.GetFloat(), g_vehicleSuspensionDown.GetFloat(),
			g_vehicleSuspensionKCompress.GetFloat(), g_vehicleSuspensionDamping.GetFloat(),
			g_vehicleTireFriction.GetFloat(), wheelRadius);
	for (int i = 0; i < NUM_WHEELS; i++) {
		const axStr wheelName = axStr::FormatRotating("suspension%d", i);
		suspension[i] = nullptr;
		if (refusal) {
			gameLocal.Printf("axAFEntity_VehicleSimple '%s': figure '%s' refuses wheel '%s': %s\n", GetName(),
				GetAFName(), wheelName.Text(), refusal);
			continue;
		}
		suspension[i] = new axAFConstraint_Suspension();
		suspension[i]->SetName(wheelName);
		AttachWheel(i);
		physics->AddConstraint(suspension[i]);
	}
	ApplySuspensionSettings();
}

void axAFEntity_VehicleSimple::AttachWheel(int i) {
	axAFBody *chassis = af.GetPhysics()->GetBody(0);
	axVec3 jointOrigin;
	axMat3 jointAxis;
	animator.GetJointTransform(wheelJoints[i], 0, jointOrigin, jointAxis);
	const axVec3 wheelOrigin = renderEntity.origin + jointOrigin * renderEntity.axis;
	suspension[i]->Setup(suspension[i]->GetName().Text(), chassis, wheelOrigin, chassis->current->axis, wheelModel);
}

void axAFEntity_VehicleSimple::Save(axSaveGame *savefile) const {
	for (float angle : wheelAngles) {
		savefile->WriteFloat(angle);
	}
}

void axAFEntity_VehicleSimple::Restore(axRestoreGame *savefile) {
	const bool saysWheels = SaveHasVersion(*savefile, SAVEGAME_VERSION_FIGURE_STEP);
	if (saysWheels) {
		for (float &angle : wheelAngles) {
			savefile->ReadFloat(angle);
		}
	}
	// The wheels were added before the figure's state was read, on the
	// chassis as the declaration placed it: attached again to the chassis
	// as the save left it.
	for (int i = 0; i < NUM_WHEELS; i++) {
		if (suspension[i]) {
			AttachWheel(i);
			// Older saves do not say where the wheel stood: swept again.
			if (!saysWheels) {
				suspension[i]->Evaluate(0.0f);
			}
		}
	}
	// The figure's restore cleared the joints: a vehicle at rest thinks
	// without moving, and is shown with its wheels from the restore on.
	if (af.IsLoaded()) {
		PlaceWheelJoints(steerAngle);
	}
}

void axAFEntity_VehicleSimple::ApplySuspensionSettings() {
	const float up = g_vehicleSuspensionUp.GetFloat();
	const float down = g_vehicleSuspensionDown.GetFloat();
	const float kCompress = g_vehicleSuspensionKCompress.GetFloat();
	const float damping = g_vehicleSuspensionDamping.GetFloat();
	const float friction = g_vehicleTireFriction.GetFloat();
	// Settings that make no wheel leave the wheels as they were.
	if (axAFConstraint_Suspension::Refusal(up, down, kCompress, damping, friction, wheelRadius)) {
		return;
	}
	for (axAFConstraint_Suspension *wheel : suspension) {
		if (wheel) {
			wheel->SetSuspension(up, down, kCompress, damping, friction);
		}
	}
}

void axAFEntity_VehicleSimple::Think() {
	if ((thinkFlags & THINK_RUN) && af.IsLoaded()) {
		CheckDriver();
		const axVehicleDrive_t drive = GetDrive();
		const float steer = GetSteerAngle();
		for (int i = 0; i < 2; i++) {
			if (suspension[i]) {
				suspension[i]->EnableMotor(drive.velocity != 0.0f);
				suspension[i]->SetMotorVelocity(drive.velocity);
				suspension[i]->SetMotorForce(drive.force);
				suspension[i]->SetSteerAngle(steer);
			}
		}
		// Without a differential the inner front wheel turns slower.
		const int inner = steer < 0.0f ? 0 : (steer > 0.0f ? 1 : -1);
		if (inner >= 0 && suspension[inner]) {
			suspension[inner]->SetMotorVelocity(drive.velocity * 0.5f);
		}
		ApplySuspensionSettings();
		RunPhysics();
		UpdateWheelJoints(steer);
	}
	UpdateAnimation();
	if (thinkFlags & THINK_VISUALS) {
		Present();
		LinkCombat();
	}
}

void axAFEntity_VehicleSimple::UpdateWheelJoints(float steer) {
	const axAFBody *chassis = af.GetPhysics()->GetBody(0);
	for (int i = 0; i < NUM_WHEELS; i++) {
		if (suspension[i]) {
			const float speed = chassis->GetPointVelocity(suspension[i]->GetWheelOrigin()) * chassis->current->axis[0];
			wheelAngles[i] += speed * TIC_SECONDS / wheelRadius;
		}
	}
	PlaceWheelJoints(steer);
}

void axAFEntity_VehicleSimple::PlaceWheelJoints(float steer) {
	const axMat3 renderAxisT = renderEntity.axis.Transpose();
	for (int i = 0; i < NUM_WHEELS; i++) {
		if (!suspension[i]) {
			continue;
		}
		const axVec3 wheelOrigin = suspension[i]->GetWheelOrigin();
		const axMat3 roll =
			axRotation(axVec3(0.0f, 0.0f, 0.0f), axVec3(0.0f, -1.0f, 0.0f), wheelAngles[i] * axMath::RAD2DEG).ToMat3();
		if (i < 2) {
			const axMat3 turn = axRotation(axVec3(0.0f, 0.0f, 0.0f), axVec3(0.0f, 0.0f, 1.0f), steer).ToMat3();
			animator.SetJointAxis(wheelJoints[i], JMK_ADD_MODEL, roll * turn);
		} else {
			animator.SetJointAxis(wheelJoints[i], JMK_ADD_MODEL, roll);
		}
		animator.SetJointPos(wheelJoints[i], JMK_SET_MODEL, (wheelOrigin - renderEntity.origin) * renderAxisT);
	}
}
