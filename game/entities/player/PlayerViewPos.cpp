// Where the player's eyes are and what the screen shows of them: the eye
// pose, the render view from the eyes, a camera or a third-person place,
// the field of view, the body's clip model and teleports.
#include "game/entities/player/Player.h"

#include <cmath>

#include "framework/Common.h"
#include "game/GameWorld.h"
#include "game/entities/Camera.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"
#include "game/physics/Clip.h"
#include "lib/geometry/TraceModel.h"
#include "framework/services/RenderSystem.h"

// Builds the player's eye pose and turns it into the view that is drawn. ComputeFirstPersonView
// stores a pose in firstPersonOrigin and firstPersonAxis, taken from the eyes or from a joint of
// the model, and ComputeRenderView copies that stored pose, so the first has to run before the
// second for the picture to be current. ThirdPersonView writes straight into renderView and relies
// on ComputeRenderView having allocated and cleared it. BuildBodyClipModel and Teleport change the
// physics object from which the eye position is read.
axVec3 axPlayer::GetEyePosition() const {
	// A client sees another player where it draws him.
	const bool remote = gameLocal.isMultiplayer && gameLocal.isClient && entityNumber != gameLocal.localClientNum;
	const axVec3 &origin = remote ? smoothedOrigin : physicsObject.GetOrigin();
	return origin - physicsObject.GetGravityNormal() * EyeHeight();
}

void axPlayer::GetViewPos(axVec3 &origin, axMat3 &axis) const {
	// A dead player's view lies tilted at a fixed pitch and roll. Only the yaw still follows
	// viewAngles, and bob, kick and the nodal offsets are left out.
	if (health <= 0) {
		axis = axAngles(-15.0f, viewAngles.yaw, 40.0f).ToMat3();
		origin = GetEyePosition();
		return;
	}
	origin = GetEyePosition() + bobOffset;
	const axAngles angles = viewAngles + bobAngles + playerView.KickAngles();
	// The angles are relative to the body's own upright, so the clip model's axis turns them into
	// the world under any gravity direction.
	axis = angles.ToMat3() * physicsObject.GetClipModelAxis();
	// g_viewNodalZ goes in twice, here along gravity and below along the view's up axis. Looking
	// level the two cancel; looking up or down they don't, so the eyes swing about a pivot as a
	// head does.
	origin += physicsObject.GetGravityNormal() * g_viewNodalZ.GetFloat();
	origin += axis[0] * g_viewNodalX.GetFloat() + axis[2] * g_viewNodalZ.GetFloat();
}

void axPlayer::ComputeFirstPersonView() {
	const int modelView = pm_modelView.GetInteger();
	// 1 takes the joint's view at all times, 2 only once the player is dead.
	if (modelView == 1 || (modelView == 2 && health <= 0)) {
		CameraJointView();
	} else {
		GetViewPos(firstPersonOrigin, firstPersonAxis);
	}
}

void axPlayer::CameraJointView() {
	axVec3 origin;
	axMat3 jointAxis;
	// A model without the joint is seen from the eyes.
	if (!animator.GetJointTransform(animator.GetJointHandle("camera"), gameLocal.time, origin, jointAxis)) {
		GetViewPos(firstPersonOrigin, firstPersonAxis);
		return;
	}
	axAngles angles = bobAngles + playerView.KickAngles();
	// Only the yaw of viewAxis goes in. viewAngles is not read, so pitch and roll come from the
	// joint, the bob and the kick.
	angles.yaw += viewAxis[0].ToYaw();
	const axMat3 &physicsAxis = physicsObject.GetClipModelAxis();
	// The joint's origin is in model space: modelOffset is added before the turn into the world,
	// the physics origin and the bob after it.
	firstPersonOrigin = (origin + modelOffset) * (viewAxis * physicsAxis) + physicsObject.GetOrigin() + bobOffset;
	firstPersonAxis = jointAxis * angles.ToMat3() * physicsAxis;
}

float axPlayer::BaseFov() const {
	const float fov = g_fov.GetFloat();
	if (gameLocal.isMultiplayer) {
		// Multiplayer holds the setting between 90 and 110 degrees, so 80 becomes 90 and 120
		// becomes 110.
		return fov < 90.0f ? 90.0f : (fov > 110.0f ? 110.0f : fov);
	}
	return fov;
}

// The first source that applies wins: the effect, the influence, a running zoom transition, then
// the held zoom or the base value. honorZoom matters only once the transition is done.
float axPlayer::ComputeFov(bool honorZoom) {
	const float now = static_cast<float>(gameLocal.time);
	float fov;
	if (fxFovActive) {
		// Swings between the base value and 20 degrees above it, once in about 628 ms.
		fov = BaseFov() + 10.0f + axMath::Cos((now + 2000.0f) * 0.01f) * 10.0f;
	} else if (influenceFov != 0.0f) {
		fov = influenceFov;
	} else if (zoomTransition.IsDone(now)) {
		const axWeapon *held = honorZoom && (userCommand.buttons & BUTTON_ZOOM) ? GetWeapon() : nullptr;
		fov = held ? static_cast<float>(held->GetZoomFov()) : BaseFov();
	} else {
		fov = zoomTransition.Value(now);
	}
	// The limits keep the half angle away from 0 and 90 degrees, where a projection breaks down.
	return fov < 1.0f ? 1.0f : (fov > 179.0f ? 179.0f : fov);
}

void axPlayer::ThirdPersonView(float angle, float range, float height, bool clip) {
	axVec3 origin;
	axMat3 axis;
	GetViewPos(origin, axis);
	axAngles angles = viewAngles;
	// An orbiting view stays level; a view from straight behind follows the pitch, but looks down
	// by 45 degrees at most.
	if (angle != 0.0f) {
		angles.pitch = 0.0f;
	} else if (angles.pitch > 45.0f) {
		angles.pitch = 45.0f;
	}
	const axMat3 &gravityAxis = physicsObject.GetClipModelAxis();
	// The point the player looks at, 512 units ahead. The camera is aimed at it again once its
	// final place is known.
	const axVec3 focus = origin + angles.ToForward() * 512.0f + axVec3(0.0f, 0.0f, height);
	axVec3 view = origin + axVec3(0.0f, 0.0f, 8.0f + height);
	angles.pitch *= 0.5f;
	axis = angles.ToMat3() * gravityAxis;
	const float radians = angle * axMath::PI / 180.0f;
	// Angle 0 puts the camera range units behind the player, 90 puts it to the left, since the
	// cosine is then 0 and the sine 1, and 180 puts it in front.
	view -= range * axMath::Cos(radians) * axis[0];
	view += range * axMath::Sin(radians) * axis[1];
	if (clip) {
		axTraceModel boxModel;
		boxModel.SetupBox(axBounds(axVec3(-4.0f, -4.0f, -4.0f), axVec3(4.0f, 4.0f, 4.0f)));
		const axClipModel box(boxModel);
		axTraceResult trace;
		gameLocal.clip.Translation(trace, origin, view, &box, axMat3::identity, CONTENTS_SOLID, this);
		if (trace.fraction != 1.0f) {
			view = trace.endpos;
			// A blocked camera rises by the share of the way it lost: stopped at a quarter, it
			// goes up 24 units. The second trace keeps that rise from going through a ceiling.
			view.z += (1.0f - trace.fraction) * 32.0f;
			gameLocal.clip.Translation(trace, origin, view, &box, axMat3::identity, CONTENTS_SOLID, this);
			view = trace.endpos;
		}
	}
	const axVec3 toFocus = focus - view;
	float horizontal = axMath::Sqrt(toFocus.x * toFocus.x + toFocus.y * toFocus.y);
	// Keeps the pitch short of vertical when the focus is almost straight above or below the
	// camera.
	if (horizontal < 1.0f) {
		horizontal = 1.0f;
	}
	// Looking up is a negative pitch, hence the sign.
	angles.pitch = -std::atan2(toFocus.z, horizontal) * 180.0f / axMath::PI;
	angles.yaw -= angle;
	renderView->viewOrigin = view;
	renderView->viewAxis = angles.ToMat3() * gravityAxis;
	renderView->viewId = 0;
}

void axPlayer::ComputeRenderView() {
	if (!renderView) {
		renderView = new renderView_t;
	}
	*renderView = renderView_t{};
	for (int i = 0; i < MAX_GLOBAL_SHADER_PARMS; i++) {
		renderView->shaderParms[i] = gameLocal.globalShaderParms[i];
	}
	renderView->viewMaterial = gameLocal.globalMaterial;
	renderView->time = gameLocal.time;
	renderView->width = SCREEN_WIDTH;
	renderView->height = SCREEN_HEIGHT;
	axCamera *camera = ViewCamera();
	if (camera) {
		// The camera also has to supply the field of view, because CalcFov is skipped for it
		// below.
		camera->GetViewParms(renderView);
	} else if (g_stopTime.GetBool()) {
		renderView->viewOrigin = firstPersonOrigin;
		renderView->viewAxis = firstPersonAxis;
		if (!pm_thirdPerson.GetBool()) {
			// One is added so that entity 0 differs from the 0 that stands for a view from outside
			// the player.
			renderView->viewId = entityNumber + 1;
		}
	} else if (pm_thirdPerson.GetBool()) {
		ThirdPersonView(pm_thirdPersonAngle.GetFloat(), pm_thirdPersonRange.GetFloat(),
			pm_thirdPersonHeight.GetFloat(), pm_thirdPersonClip.GetBool());
	} else if (pm_thirdPersonDeath.GetBool()) {
		// The camera draws back from 20 units, 3000 ms before minRespawnTime, to 140 at that time
		// (20 + 3000 * 0.04), and stays there.
		const float range = gameLocal.time < minRespawnTime
			? 20.0f + static_cast<float>(gameLocal.time + 3000 - minRespawnTime) * 0.04f
			: 140.0f;
		ThirdPersonView(0.0f, range, 0.0f, false);
	} else {
		renderView->viewOrigin = firstPersonOrigin;
		renderView->viewAxis = firstPersonAxis;
		renderView->viewId = entityNumber + 1;
	}
	if (!camera) {
		gameLocal.CalcFov(ComputeFov(true), renderView->fovX, renderView->fovY);
	}
	if (renderView->fovY == 0.0f) {
		axLib::common->Error("renderView->fov_y == 0");
	}
	if (g_showviewpos.GetBool()) {
		gameLocal.Printf("%s : %s\n", renderView->viewOrigin.ToString(2), viewAngles.ToString(2));
	}
}

renderView_t *axPlayer::GetRenderView() {
	return renderView;
}

axCamera *axPlayer::ViewCamera() const {
	// A noclipping player ignores all cameras; otherwise his private one goes before the level's.
	if (noclip) {
		return nullptr;
	}
	return privateCamera ? privateCamera : gameLocal.GetCamera();
}

// The listener stands at the camera whose view is shown, and so does the
// player's voice: the emitter goes where the camera is.
bool axPlayer::GetPhysicsToSoundTransform(axVec3 &origin, axMat3 &axis) {
	axCamera *camera = ViewCamera();
	if (!camera) {
		return axActor::GetPhysicsToSoundTransform(origin, axis);
	}
	renderView_t view{};
	camera->GetViewParms(&view);
	axis = view.viewAxis;
	// The emitter stands at the physics origin plus this offset turned by the axis.
	origin = (view.viewOrigin - GetPhysics()->GetOrigin()) * axis.Transpose();
	return true;
}

void axPlayer::BuildBodyClipModel() {
	axBounds bounds;
	if (spectating) {
		// The spectator's box is centred on its origin, while the walking body's origin lies at
		// its feet.
		const float half = pm_spectatebbox.GetFloat() * 0.5f;
		bounds = axBounds(axVec3(-half, -half, -half), axVec3(half, half, half));
	} else {
		const float half = pm_bboxwidth.GetFloat() * 0.5f;
		bounds = axBounds(axVec3(-half, -half, 0.0f), axVec3(half, half, pm_normalheight.GetFloat()));
	}
	axTraceModel trm;
	if (pm_usecylinder.GetBool()) {
		trm.SetupCylinder(bounds, 8);
	} else {
		trm.SetupBox(bounds);
	}
	// Placed where the player stands: the physics takes its origin from its
	// clip model, and one left at the world's origin would move a player
	// turned spectator (every one at a match's end) out of the level.
	axClipModel *model = new axClipModel(trm);
	model->SetPosition(physicsObject.PlayerGetOrigin(), physicsObject.GetClipModelAxis());
	physicsObject.SetClipModel(model, 0, true, 1.0f);
}

void axPlayer::Teleport(const axVec3 &origin, const axAngles &angles, axEntity *destination) {
	if (axWeapon *held = GetWeapon()) {
		held->LowerWeapon();
	}
	// The quarter unit keeps the body from starting in contact with the floor at the destination.
	SetOrigin(origin + axVec3(0.0f, 0.0f, 0.25f));
	// The contacts of the old place do not hold at the new one.
	physicsObject.ClearContacts();
	if (!gameLocal.isMultiplayer) {
		axVec3 floor;
		if (GetFloorPos(16.0f, floor)) {
			SetOrigin(floor);
		}
	}
	// The feet plant afresh where the player lands.
	walkIK.EnableAll();
	physicsObject.SetLinearVelocity(axVec3(0.0f, 0.0f, 0.0f));
	SetViewAngles(angles);
	legsYaw = 0.0f;
	idealLegsYaw = 0.0f;
	// Taken after SetViewAngles, so that the jump in yaw does not count as the player turning.
	oldViewYaw = viewAngles.yaw;
	if (gameLocal.isMultiplayer) {
		playerView.Flash(140);
	}
	UpdateVisuals();
	teleportEntity = destination;
	// Runs after the move, as it clears whatever stands at the new place. Clients leave that to
	// the server.
	if (!gameLocal.isClient && !noclip) {
		gameLocal.KillBox(this, destination || !gameLocal.isMultiplayer);
	}
}
