// Security cameras: the sweep, the watch for players, the alarm, the
// spotlight on the view cone and the fall when destroyed.
#include "game/entities/SecurityCamera.h"

#include <cmath>

#include "collision/CollisionModelManager.h"
#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/entity/EntityFx.h"
#include "game/entities/Light.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/physics/ClipModel.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"
#include "framework/services/SoundSystem.h"

namespace {
// Runs the camera as a small state machine driven by delayed events. Spawn starts a sweep; Think
// then turns the yaw and looks for players, while the pause and reverse events swing the camera
// back and forth. A sighting halts the sweep and starts a countdown to the alert, which fires the
// targets; losing sight earlier cancels it. Either way the continue event later resumes the sweep
// where it stopped. The handlers rely on isSweeping and alertState to know which event is pending,
// so these must change together with the posts and cancels. Killed hands the body to the embedded
// rigid body physics.
const axEventDef EV_SecurityCam_ReverseSweep("<reverseSweep>");
const axEventDef EV_SecurityCam_ContinueSweep("<continueSweep>");
const axEventDef EV_SecurityCam_Pause("<pause>");
const axEventDef EV_SecurityCam_Alert("<alert>");
const axEventDef EV_SecurityCam_AddLight("<addLight>");
// The sounds of the sweep and the alarm.
constexpr int CAMERA_SOUND_CHANNEL = 3;
// The alert state is shown to the model's material.
constexpr int SHADERPARM_ALERT = 7;
}

CLASS_DECLARATION(axEntity, axSecurityCamera)
	EVENT(EV_SecurityCam_ReverseSweep, axSecurityCamera::Event_ReverseSweep)
	EVENT(EV_SecurityCam_ContinueSweep, axSecurityCamera::Event_ContinueSweep)
	EVENT(EV_SecurityCam_Pause, axSecurityCamera::Event_Pause)
	EVENT(EV_SecurityCam_Alert, axSecurityCamera::Event_Alert)
	EVENT(EV_SecurityCam_AddLight, axSecurityCamera::Event_AddLight)
END_CLASS

axSecurityCamera::axSecurityCamera() {
	// The shape stays empty until Spawn loads it or Restore reads it.
	collisionShape.type = TRM_INVALID;
	collisionShape.numVerts = 0;
	collisionShape.numEdges = 0;
	collisionShape.numPolys = 0;
	collisionShape.bounds.Zero();
}

axSecurityCamera::~axSecurityCamera() {
	// The fall's physics goes before the entity lets go of it.
	SetPhysics(nullptr);
}

void axSecurityCamera::Spawn() {
	sweepAngle = spawnArgs.GetFloat("sweepAngle", "90");
	health = spawnArgs.GetInt("health", "100");
	scanFov = spawnArgs.GetFloat("scanFov", "90");
	scanDist = spawnArgs.GetFloat("scanDist", "200");
	flipAxis = spawnArgs.GetInt("flipAxis", "0") != 0;
	modelAxis = spawnArgs.GetInt("modelAxis", "0");
	// The value picks a row of the 3x3 axis in FacingAxis, so anything outside 0 to 2 falls back
	// to the first row.
	if (modelAxis < 0 || modelAxis > 2) {
		modelAxis = 0;
	}
	viewOffset = spawnArgs.GetVector("viewOffset", "0 0 0");
	if (spawnArgs.GetInt("spotLight", "0")) {
		PostEventMS(&EV_SecurityCam_AddLight, 0);
	}
	// The sign of the key sets just the first direction and its size the arc: -90 starts reversed
	// over 90 degrees.
	sweepReversed = sweepAngle < 0.0f;
	sweepAngle = std::fabs(sweepAngle);
	// Dividing by 360 takes half the angle and turns it into radians at once: a scanFov of 90
	// gives the cosine of 45 degrees, about 0.707.
	fovCosine = std::cos(scanFov * axMath::PI / 360.0f);
	baseYaw = GetPhysics()->GetAxis().ToAngles().yaw;
	BeginSweep();
	SetAlertState(CAMERA_SWEEPING);
	BecomeActive(THINK_RUN);
	if (health) {
		flags.takedamage = true;
	}
	// The area is looked up once, from the spawn origin, and PlayerInView uses it for every check.
	cameraArea = gameLocal.pvs.GetPVSArea(GetPhysics()->GetOrigin());
	if (!spawnArgs.GetString("cameraTarget")[0]) {
		spawnArgs.Set("cameraTarget", spawnArgs.GetString("name"));
	}
	axStr clipModelName = spawnArgs.GetString("clipmodel");
	if (!clipModelName.Length()) {
		clipModelName = spawnArgs.GetString("model");
	}
	// The shape is loaded now but used only when Killed builds the falling body, so a model that
	// cannot be loaded is reported at spawn, not at the camera's destruction.
	if (!collisionModelManager->TrmFromModel(clipModelName.Text(), collisionShape)) {
		gameLocal.Error("axSecurityCamera '%s': cannot load collision model %s", GetName(), clipModelName.Text());
	}
	GetPhysics()->SetContents(CONTENTS_SOLID);
	GetPhysics()->SetClipMask(CONTENTS_SOLID | CONTENTS_MOVEABLECLIP | CONTENTS_BODY | CONTENTS_CORPSE);
	UpdateChangeableSpawnArgs(nullptr);
}

// Restore reads these in the same order, so a field added here must be added there at the same
// place.
void axSecurityCamera::Save(axSaveGame *savefile) const {
	savefile->WriteFloat(baseYaw);
	savefile->WriteFloat(sweepAngle);
	savefile->WriteInt(modelAxis);
	savefile->WriteBool(flipAxis);
	savefile->WriteFloat(scanDist);
	savefile->WriteFloat(scanFov);
	savefile->WriteFloat(sweepStartTime);
	savefile->WriteFloat(sweepEndTime);
	savefile->WriteBool(sweepReversed);
	savefile->WriteBool(isSweeping);
	savefile->WriteInt(alertState);
	savefile->WriteFloat(sweepStopTime);
	savefile->WriteFloat(fovCosine);
	savefile->WriteVec3(viewOffset);
	savefile->WriteInt(cameraArea);
	savefile->WriteStaticObject(fallPhysics);
	savefile->WriteTraceModel(collisionShape);
}

void axSecurityCamera::Restore(axRestoreGame *savefile) {
	savefile->ReadFloat(baseYaw);
	savefile->ReadFloat(sweepAngle);
	savefile->ReadInt(modelAxis);
	// FacingAxis indexes with this value unchecked, so a bad one from a save stops the load here.
	if (modelAxis < 0 || modelAxis > 2) {
		savefile->Error("axSecurityCamera::Restore: model axis %d", modelAxis);
	}
	savefile->ReadBool(flipAxis);
	savefile->ReadFloat(scanDist);
	savefile->ReadFloat(scanFov);
	savefile->ReadFloat(sweepStartTime);
	savefile->ReadFloat(sweepEndTime);
	savefile->ReadBool(sweepReversed);
	savefile->ReadBool(isSweeping);
	savefile->ReadInt(alertState);
	savefile->ReadFloat(sweepStopTime);
	savefile->ReadFloat(fovCosine);
	savefile->ReadVec3(viewOffset);
	savefile->ReadInt(cameraArea);
	savefile->ReadStaticObject(fallPhysics);
	savefile->ReadTraceModel(collisionShape);
	// A destroyed camera was falling on its own body.
	if (fallPhysics.GetClipModel()) {
		// Only Killed gives fallPhysics a clip model, which is why having one marks a destroyed
		// camera.
		SetPhysicsPointer(&fallPhysics);
	}
}

void axSecurityCamera::SetAlertState(int state) {
	alertState = state;
	renderEntity.shaderParms[SHADERPARM_ALERT] = static_cast<float>(state);
	UpdateVisuals();
}

// Despite its name, "sweepSpeed" is the seconds one sweep takes: 5 gives 5000 ms, and a larger
// value turns the camera more slowly.
int axSecurityCamera::SweepDuration() const {
	return static_cast<int>(spawnArgs.GetFloat("sweepSpeed", "5") * 1000.0f);
}

// Think's end time and the pause event come from the same duration, so the arc is complete about
// when the pause arrives. Think turns from baseYaw in the direction of sweepReversed, so callers
// set both beforehand.
void axSecurityCamera::BeginSweep() {
	isSweeping = true;
	sweepStartTime = static_cast<float>(gameLocal.time);
	const int duration = SweepDuration();
	sweepEndTime = sweepStartTime + static_cast<float>(duration);
	PostEventMS(&EV_SecurityCam_Pause, duration);
	StartSound("snd_moving", CAMERA_SOUND_CHANNEL, 0, false, nullptr);
}

axVec3 axSecurityCamera::FacingAxis() const {
	const axVec3 dir = GetPhysics()->GetAxis()[modelAxis];
	return flipAxis ? -dir : dir;
}

renderView_t *axSecurityCamera::GetRenderView() {
	renderView_t *view = axEntity::GetRenderView();
	view->fovX = scanFov;
	view->fovY = scanFov;
	// The axis is rebuilt from the facing direction alone, so the view follows the chosen model
	// axis and carries no roll.
	view->viewAxis = FacingAxis().ToAngles().ToMat3();
	view->viewOrigin = GetPhysics()->GetOrigin() + viewOffset;
	return view;
}

bool axSecurityCamera::PlayerInView() const {
	const pvsHandle_t pvs = gameLocal.pvs.SetupCurrentPVS(cameraArea);
	const axVec3 &origin = GetPhysics()->GetOrigin();
	const axVec3 facing = FacingAxis();
	bool seen = false;
	// Clients hold the first entity slots. The loop ends through the seen flag instead of a
	// return, so the PVS handle is freed on every path. The tests run from cheap to costly, with
	// the trace last.
	for (int i = 0; i < gameLocal.numClients && !seen; i++) {
		axEntity *ent = gameLocal.entities[i];
		if (!ent || ent->flags.notarget) {
			continue;
		}
		if (!gameLocal.pvs.InCurrentPVS(pvs, ent->GetPVSAreas(), ent->GetNumPVSAreas())) {
			continue;
		}
		const axVec3 dir = ent->GetPhysics()->GetOrigin() - origin;
		const float dist = dir.Length();
		if (scanDist < dist) {
			continue;
		}
		// The dot product over the distance is the cosine of the angle off the facing, and a
		// smaller cosine means a wider angle. With a limit of 0.707 and a facing of (1 0 0), an
		// offset of (100 50 0) gives 0.894 and passes, while (50 100 0) gives 0.447 and is
		// skipped.
		if (fovCosine > (dir * facing) / dist) {
			continue;
		}
		axVec3 eye = ent->GetPhysics()->GetOrigin();
		if (ent->IsType(axActor::Type)) {
			eye += static_cast<const axActor *>(ent)->EyeOffset();
		}
		axTraceResult trace;
		// Range and cone were measured to the origin, but the line of sight runs to an actor's
		// eyes. The trace ignores the camera itself, and the player is seen if nothing opaque is
		// hit or the hit is the player.
		gameLocal.clip.Translation(trace, origin, eye, nullptr, axMat3::identity, CONTENTS_OPAQUE, this);
		seen = trace.fraction == 1.0f || gameLocal.GetTraceEntity(trace) == ent;
	}
	gameLocal.pvs.FreeCurrentPVS(pvs);
	return seen;
}

void axSecurityCamera::DrawViewCone() const {
	axRenderWorld *world = gameLocal.gameRenderWorld;
	if (!world) {
		return;
	}
	const axVec3 &origin = GetPhysics()->GetOrigin();
	const axVec3 facing = FacingAxis();
	const axVec3 end = origin + facing * scanDist;
	axVec3 right, up;
	facing.OrthogonalBasis(right, up);
	// The radius of the cone's far end: at 90 degrees and a distance of 200 it is 200.
	const float radius = scanDist * std::tan(scanFov * axMath::PI / 360.0f);
	const axVec4 red(1.0f, 0.0f, 0.0f, 1.0f);
	const axVec4 blue(0.0f, 0.0f, 1.0f, 1.0f);
	world->DebugLine(red, origin, end, 0, true);
	axVec3 last = end + right * radius;
	for (int i = 1; i <= 12; i++) {
		const float a = axMath::TWO_PI * static_cast<float>(i) / 12.0f;
		const axVec3 point = end + (right * std::cos(a) + up * std::sin(a)) * radius;
		world->DebugLine(blue, last, point, 0, true);
		// Of the 12 segments every third ends on an edge line, which makes four edges a quarter
		// turn apart.
		if (i % 3 == 0) {
			world->DebugLine(red, origin, point, 0, true);
		}
		last = point;
	}
}

void axSecurityCamera::Think() {
	if (thinkFlags & THINK_RUN) {
		if (g_showEntityInfo.GetBool()) {
			DrawViewCone();
		}
		// A destroyed camera gives up THINK_RUN for good. Later calls then skip the watch and the
		// sweep and do just the physics and presenting that its fall needs.
		if (health <= 0) {
			BecomeInactive(THINK_RUN);
			return;
		}
	}
	RunPhysics();
	if (thinkFlags & THINK_RUN) {
		const bool seen = PlayerInView();
		if (seen) {
			// Only a sweeping camera can spot someone. After lost sight or an alarm, a player in
			// view changes nothing until Event_ContinueSweep restores the sweeping state.
			if (alertState == CAMERA_SWEEPING) {
				SetAlertState(CAMERA_SPOTTED);
				sweepStopTime = static_cast<float>(gameLocal.time);
				// A sweeping camera has the pause event pending and a waiting one the reverse
				// event. Left in the queue, it would move the camera on during the sighting.
				CancelEvents(isSweeping ? &EV_SecurityCam_Pause : &EV_SecurityCam_ReverseSweep);
				isSweeping = false;
				StopSound(SCHANNEL_ANY, false);
				StartSound("snd_sight", CAMERA_SOUND_CHANNEL, 0, false, nullptr);
				PostEventSec(&EV_SecurityCam_Alert, spawnArgs.GetFloat("sightTime", "5"));
			}
		} else if (alertState == CAMERA_SPOTTED) {
			SetAlertState(CAMERA_LOST_SIGHT);
			// The alert needs an unbroken sighting of "sightTime", so losing the player first
			// calls it off.
			CancelEvents(&EV_SecurityCam_Alert);
			PostEventSec(&EV_SecurityCam_ContinueSweep, spawnArgs.GetFloat("sightResume", "1.5"));
		} else if (isSweeping) {
			// The share of the sweep's time that has passed. With a start of 1000, an end of 6000
			// and a time of 3500 it is 0.5, so an arc of 90 turns 45 degrees: from a base yaw of
			// 30 to 75 when reversed, else to -15.
			const float fraction =
				(static_cast<float>(gameLocal.time) - sweepStartTime) / (sweepEndTime - sweepStartTime);
			const float turn = sweepAngle * fraction;
			axAngles angles = GetPhysics()->GetAxis().ToAngles();
			angles.yaw = sweepReversed ? baseYaw + turn : baseYaw - turn;
			SetAngles(angles);
		}
	}
	Present();
}

void axSecurityCamera::Event_Pause() {
	isSweeping = false;
	StopSound(SCHANNEL_ANY, false);
	StartSound("snd_stop", CAMERA_SOUND_CHANNEL, 0, false, nullptr);
	PostEventSec(&EV_SecurityCam_ReverseSweep, spawnArgs.GetFloat("sweepWait", "0.5"));
}

void axSecurityCamera::Event_ReverseSweep() {
	// The next sweep starts from where this one ended, so with the direction flipped it returns. A
	// first sweep from 0 over 90 ends near -90, and the next climbs from there back to about 0.
	baseYaw = GetPhysics()->GetAxis().ToAngles().yaw;
	sweepReversed = !sweepReversed;
	BeginSweep();
}

void axSecurityCamera::Event_Alert() {
	SetAlertState(CAMERA_ALARMED);
	StopSound(SCHANNEL_ANY, false);
	StartSound("snd_activate", CAMERA_SOUND_CHANNEL, 0, false, nullptr);
	ActivateTargets(this);
	// Clears an earlier resume first, so that just the one after "wait" is pending.
	CancelEvents(&EV_SecurityCam_ContinueSweep);
	PostEventSec(&EV_SecurityCam_ContinueSweep, spawnArgs.GetFloat("wait", "20"));
}

// Shifts the sweep's start into the past so that the share already done stays the same and the yaw
// does not jump. With a start of 1000, an end of 6000 and a stop at 3000, 0.4 is done. Resumed at
// 10000, the start becomes 8000 and the end 13000, and the pause is due in about 3000 ms.
void axSecurityCamera::Event_ContinueSweep() {
	const float span = sweepEndTime - sweepStartTime;
	const float done = (sweepStopTime - sweepStartTime) / span;
	sweepStartTime = static_cast<float>(gameLocal.time) - done * span;
	const int duration = SweepDuration();
	sweepEndTime = sweepStartTime + static_cast<float>(duration);
	PostEventMS(&EV_SecurityCam_Pause, static_cast<int>(static_cast<float>(duration) * (1.0f - done)));
	StartSound("snd_moving", CAMERA_SOUND_CHANNEL, 0, false, nullptr);
	SetAlertState(CAMERA_SWEEPING);
	isSweeping = true;
}

void axSecurityCamera::Event_AddLight() {
	const axVec3 facing = FacingAxis();
	axVec3 right, up;
	// The horizontal length of the facing. It is zero when the camera looks straight up or down,
	// where the divisions below would fail, so fixed axes are used instead.
	const float h = std::sqrt(facing.x * facing.x + facing.y * facing.y);
	if (h != 0.0f) {
		right.Set(-facing.y / h, facing.x / h, 0.0f);
		up.Set(facing.z * facing.x / h, facing.z * facing.y / h, -h);
	} else {
		right.Set(1.0f, 0.0f, 0.0f);
		up.Set(0.0f, -facing.z, 0.0f);
	}
	const axVec3 &origin = GetPhysics()->GetOrigin();
	const axVec3 target = origin + facing * scanDist;
	const float r = std::tan(scanFov * axMath::PI / 360.0f);
	// Tilts the facing by half the scan angle to the cone's edge. The difference from the facing,
	// scaled by the distance, is the vector from the target to that edge, as a light's extents are
	// given.
	axVec3 upDir = facing + up * r;
	upDir.Normalize();
	axVec3 rightDir = facing + right * r;
	rightDir.Normalize();
	const axVec3 lightUp = (upDir - facing) * scanDist;
	const axVec3 lightRight = (rightDir - facing) * scanDist;

	// A light's projection runs from its origin in its own frame, the turn
	// of its "angle": the target as a world position would throw the cone
	// past the camera's view, off into the ceiling.
	const float yaw = GetPhysics()->GetAxis()[0].ToAngles().yaw;
	// The transpose of a rotation is its inverse, so it takes world vectors into the light's
	// frame. At a yaw of 90, a world offset of (0 200 0) becomes (200 0 0), straight ahead.
	const axMat3 toLight = axAngles(0.0f, yaw, 0.0f).ToMat3().Transpose();
	axDict args;
	args.Set("origin", (origin + spawnArgs.GetVector("lightOffset", "0 0 0")).ToString(2));
	args.Set("light_target", ((target - origin) * toLight).ToString(2));
	args.Set("light_right", (lightRight * toLight).ToString(2));
	args.Set("light_up", (lightUp * toLight).ToString(2));
	args.SetFloat("angle", yaw);
	axEntity *spot = gameLocal.SpawnEntityType(axLight::Type, &args);
	if (spot) {
		// Binding makes the light turn with the sweep.
		spot->Bind(this, true);
		spot->UpdateVisuals();
	}
}

bool axSecurityCamera::Pain(axEntity *, axEntity *, int, const axVec3 &, int) {
	const char *fx = spawnArgs.GetString("fx_damage");
	if (fx[0]) {
		axEntityFx::StartFx(fx, nullptr, nullptr, this, true);
	}
	return true;
}

void axSecurityCamera::Killed(axEntity *, axEntity *, int, const axVec3 &, int) {
	isSweeping = false;
	StopSound(SCHANNEL_ANY, false);
	const char *fx = spawnArgs.GetString("fx_destroyed");
	if (fx[0]) {
		axEntityFx::StartFx(fx, nullptr, nullptr, this, true);
	}
	fallPhysics.SetSelf(this);
	fallPhysics.SetClipModel(new axClipModel(collisionShape), 0, true, 0.02f);
	// The pose is copied while GetPhysics still returns the old physics; after SetPhysics it would
	// return fallPhysics itself.
	fallPhysics.SetOrigin(GetPhysics()->GetOrigin());
	fallPhysics.SetAxis(GetPhysics()->GetAxis());
	fallPhysics.SetBouncyness(0.2f);
	fallPhysics.SetFriction(0.6f, 0.6f, 0.2f);
	fallPhysics.SetGravity(gameLocal.GetGravity());
	fallPhysics.SetContents(CONTENTS_SOLID);
	fallPhysics.SetClipMask(CONTENTS_SOLID | CONTENTS_MOVEABLECLIP | CONTENTS_BODY | CONTENTS_CORPSE);
	SetPhysics(&fallPhysics);
	fallPhysics.DropToFloor();
}
