// axSecurityCamera, the sweeping camera that raises an alert on sight of a
// player and feeds screens a render view.
#ifndef VORN3_GAME_ENTITIES_SECURITYCAMERA_H
#define VORN3_GAME_ENTITIES_SECURITYCAMERA_H

#include "game/entities/entity/Entity.h"
#include "game/physics/Physics_RigidBody.h"
#include "lib/geometry/TraceModel.h"

enum axCameraAlertState {
	CAMERA_SWEEPING = 0,
	CAMERA_LOST_SIGHT = 1,
	CAMERA_SPOTTED = 2,
	CAMERA_ALARMED = 3,
};

// A camera that sweeps its view about a base yaw, watches for players in
// its view cone and triggers its targets once it has seen one for
// "sightTime"; its view is a render view for screens whose "cameraTarget"
// names it. Destroyed, it falls as a rigid body.
class axSecurityCamera : public axEntity {
	CLASS_PROTOTYPE(axSecurityCamera);

public:
	axSecurityCamera();
	~axSecurityCamera() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	renderView_t *GetRenderView() override;
	void Think() override;
	bool Pain(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;
	void Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;

	// The direction the camera looks: row "modelAxis" of its axis, negated
	// with "flipAxis".
	axVec3 FacingAxis() const;
	bool PlayerInView() const;

	int GetAlertState() const { return alertState; }
	bool IsSweeping() const { return isSweeping; }
	bool SweepsReversed() const { return sweepReversed; }
	float GetScanDist() const { return scanDist; }

private:
	float baseYaw = 0.0f;
	float sweepAngle = 0.0f;
	int modelAxis = 0;
	bool flipAxis = false;
	float scanDist = 0.0f;
	float scanFov = 0.0f;
	float sweepStartTime = 0.0f;
	float sweepEndTime = 0.0f;
	bool sweepReversed = false;
	bool isSweeping = false;
	int alertState = CAMERA_SWEEPING;
	float sweepStopTime = 0.0f;
	float fovCosine = 0.0f;
	axVec3 viewOffset = axVec3(0.0f, 0.0f, 0.0f);
	int cameraArea = 0;
	axPhysics_RigidBody fallPhysics;
	axTraceModel collisionShape;

	void SetAlertState(int state);
	void BeginSweep();
	int SweepDuration() const;
	void DrawViewCone() const;

	void Event_ReverseSweep();
	void Event_ContinueSweep();
	void Event_Pause();
	void Event_Alert();
	void Event_AddLight();
};

#endif
