// The weapon's lights and effects: the muzzle flash in the owner's view and
// in the world, the permanent light and what it wakes, the GUI light, the
// nozzle glow, muzzle and strike smoke, and the blood on the view model.

#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "framework/decl/DeclParticle.h"
#include "game/SmokeParticles.h"
#include "game/ai/AI.h"
#include "game/entities/player/Player.h"
#include "game/entities/trigger/Trigger.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"

namespace {

// Includes flashlight triggers besides solid and visible surfaces, so AlertMonsters can hit a
// trigger made to react to light.
const int MASK_FLASHLIGHT = CONTENTS_SOLID | CONTENTS_OPAQUE | CONTENTS_RENDERMODEL | CONTENTS_FLASHLIGHT_TRIGGER;

// Sets the handle back to -1, the mark for no light, so freeing twice is harmless and
// AddOrUpdateLight knows to add it afresh.
void FreeLight(int &handle) {
	if (handle != -1) {
		gameLocal.gameRenderWorld->FreeLightDef(handle);
		handle = -1;
	}
}

// The handle is passed by reference because the first call has to store the new one in the weapon.
void AddOrUpdateLight(int &handle, const renderLight_t &light) {
	if (handle == -1) {
		handle = gameLocal.gameRenderWorld->AddLightDef(&light);
	} else {
		gameLocal.gameRenderWorld->UpdateLightDef(handle, &light);
	}
}

}  // namespace

// Builds the flash as two lights: one seen just in the owner's view, the other hidden from it, so
// each viewer gets the one that fits the model they see. Views are numbered from 1, so owner 0
// uses view 1. The owner must be set first, or the lights are numbered for entity 0.
void axWeapon::InitFlashLights(const axDict &args) {
	const int ownerNum = owner ? owner->entityNumber : 0;
	guiLight.allowLightInView = ownerNum + 1;

	const char *flashShader = args.GetString("mtr_flashShader");
	const axMaterial *flashMaterial = flashShader[0] ? declManager->FindMaterial(flashShader, false) : nullptr;
	const bool flashPointLight = args.GetInt("flashPointLight", "1") != 0;
	flashColor = args.GetVector("flashColor", "0 0 0");
	// Zero, the default, means no flash: MuzzleFlashLight then returns early unless the permanent
	// light is on.
	const float flashRadius = static_cast<float>(args.GetInt("flashRadius", "0"));
	flashTime = static_cast<int>(args.GetFloat("flashTime", "0.25") * 1000.0f);
	const axVec3 flashTarget = args.GetVector("flashTarget", "0 0 0");
	const axVec3 flashUp = args.GetVector("flashUp", "0 0 0");
	const axVec3 flashRight = args.GetVector("flashRight", "0 0 0");

	muzzleFlash = {};
	muzzleFlash.allowLightInView = ownerNum + 1;
	muzzleFlash.lightNumber = ownerNum + 100;
	muzzleFlash.pointLight = flashPointLight;
	muzzleFlash.shader = flashMaterial;
	muzzleFlash.lightRadius = axVec3(flashRadius, flashRadius, flashRadius);
	muzzleFlash.shaderParms[SHADERPARM_RED] = flashColor[0];
	muzzleFlash.shaderParms[SHADERPARM_GREEN] = flashColor[1];
	muzzleFlash.shaderParms[SHADERPARM_BLUE] = flashColor[2];
	muzzleFlash.shaderParms[SHADERPARM_ALPHA] = 1.0f;
	// A projected light needs its direction and its sideways and upward extents; a point light
	// spreads by radius alone. AlertMonsters aims along the same vectors.
	if (!flashPointLight) {
		muzzleFlash.target = flashTarget;
		muzzleFlash.right = flashRight;
		muzzleFlash.up = flashUp;
		muzzleFlash.end = flashTarget;
	}
	// Copied once the view flash is complete, so that only the view settings and the light number
	// differ.
	worldMuzzleFlash = muzzleFlash;
	worldMuzzleFlash.allowLightInView = 0;
	worldMuzzleFlash.suppressLightInView = ownerNum + 1;
	worldMuzzleFlash.lightNumber = ownerNum + 1;

	nozzleGlow.allowLightInView = ownerNum + 1;
}

void axWeapon::FreeLights() {
	FreeLight(guiLightHandle);
	FreeLight(muzzleFlashHandle);
	FreeLight(worldMuzzleFlashHandle);
	FreeLight(nozzleGlowHandle);
}

// Moves both flash lights to their joints. Callers check flashJointView first.
void axWeapon::UpdateFlashPosition() {
	GetGlobalJointTransform(true, flashJointView, muzzleFlash.origin, muzzleFlash.axis);
	// Kept out of walls the barrel pokes into.
	axTraceResult tr;
	// The trace runs from 16 units behind the joint to 8 ahead, and the light sits 8 behind where
	// it stops. In the open that is the joint itself: 8 - 8 = 0. With a wall 2 units ahead, the
	// light ends up 6 behind the joint. The owner is left out of the trace.
	gameLocal.clip.Translation(tr, muzzleFlash.origin - playerViewAxis[0] * 16.0f,
		muzzleFlash.origin + playerViewAxis[0] * 8.0f, nullptr, axMat3::identity,
		CONTENTS_SOLID | CONTENTS_RENDERMODEL, owner);
	muzzleFlash.origin = tr.endpos - playerViewAxis[0] * 8.0f;
	GetGlobalJointTransform(false, flashJointWorld, worldMuzzleFlash.origin, worldMuzzleFlash.axis);
}

void axWeapon::MuzzleFlashLight() {
	// The permanent light ignores both the setting and the radius.
	if (!lightOn && (!g_muzzleFlash.GetBool() || muzzleFlash.lightRadius[0] == 0.0f)) {
		return;
	}
	if (flashJointView != -1) {
		LightMuzzleFlash();
	}
}

void axWeapon::LightMuzzleFlash() {
	UpdateFlashPosition();
	// The negative of the current time makes the material's animation start from zero at this
	// shot: at 5000 ms the offset is -5 seconds.
	const float timeOffset = -(static_cast<float>(gameLocal.time) * axMath::MS2SEC);
	muzzleFlash.shaderParms[SHADERPARM_TIMEOFFSET] = timeOffset;
	muzzleFlash.shaderParms[SHADERPARM_DIVERSITY] = renderEntity.shaderParms[SHADERPARM_DIVERSITY];
	worldMuzzleFlash.shaderParms[SHADERPARM_TIMEOFFSET] = timeOffset;
	worldMuzzleFlash.shaderParms[SHADERPARM_DIVERSITY] = renderEntity.shaderParms[SHADERPARM_DIVERSITY];
	// UpdateFrameEffects puts the flash out at this time: with a flashTime of 250, one lit at
	// 10000 goes out at 10250.
	muzzleFlashEnd = gameLocal.time + flashTime;
	AddOrUpdateLight(muzzleFlashHandle, muzzleFlash);
	AddOrUpdateLight(worldMuzzleFlashHandle, worldMuzzleFlash);
}

// Sends two rays along the light and tells what they hit: a monster learns it is lit, a trigger is
// touched as if by the owner. It reads the flash's origin and axis, so UpdateFlashPosition has to
// come first.
void axWeapon::AlertMonsters() {
	// The target is relative to the light; multiplying by the axis turns it into world space.
	axVec3 end = muzzleFlash.origin + muzzleFlash.target * muzzleFlash.axis;
	const float seconds = static_cast<float>(gameLocal.time) * axMath::MS2SEC;
	for (int pass = 0; pass < 2; pass++) {
		axTraceResult tr;
		gameLocal.clip.Translation(tr, muzzleFlash.origin, end, nullptr, axMat3::identity, MASK_FLASHLIGHT, owner);
		if (g_debugWeapon.GetBool()) {
			gameLocal.gameRenderWorld->DebugLine(axVec4(1.0f, 1.0f, 1.0f, 1.0f), muzzleFlash.origin, end, 0, true);
		}
		if (tr.fraction < 1.0f) {
			axEntity *ent = gameLocal.GetTraceEntity(tr);
			if (ent && ent->IsType(axAI::Type)) {
				static_cast<axAI *>(ent)->TouchedByFlashlight(owner);
			} else if (ent && ent->IsType(axTrigger::Type)) {
				ent->Signal(SIG_TOUCH);
				ent->ProcessEvent(&EV_Touch, owner, &tr);
			}
		}
		// The jittered second ray catches what the centre ray misses.
		end += muzzleFlash.right * muzzleFlash.axis * axMath::Sin(seconds * 31.34f);
		end += muzzleFlash.up * muzzleFlash.axis * axMath::Sin(seconds * 12.17f);
	}
}

void axWeapon::UpdateNozzleFx() {
	if (!nozzleFx) {
		return;
	}
	// The added one makes the count start at 1 in the attack's own frame. With a fade of 1500, 749
	// ms after the attack la is 750 and both s and l are 0.5; once la reaches 1500, s stays at 1
	// and l at 0.
	const int la = gameLocal.time - lastAttack + 1;
	float s = 1.0f;
	float l = 0.0f;
	if (la < nozzleFxFade) {
		s = static_cast<float>(la) / static_cast<float>(nozzleFxFade);
		l = 1.0f - s;
	}
	renderEntity.shaderParms[5] = s;
	renderEntity.shaderParms[6] = l;
	if (ventLightJointView == -1) {
		return;
	}
	// The light is made on first use and again after FreeLights. Later frames only move it and
	// scale its colour by s, so it is dimmest just after an attack. An owner is needed here.
	if (nozzleGlowHandle == -1) {
		nozzleGlow = {};
		nozzleGlow.allowLightInView = owner->entityNumber + 1;
		nozzleGlow.lightRadius = axVec3(nozzleGlowRadius, nozzleGlowRadius, nozzleGlowRadius);
		nozzleGlow.shaderParms[SHADERPARM_ALPHA] = 1.0f;
		nozzleGlow.shader = nozzleGlowShader;
		nozzleGlow.noShadows = true;
		nozzleGlow.pointLight = true;
		nozzleGlow.shaderParms[SHADERPARM_TIMEOFFSET] = -(static_cast<float>(gameLocal.time) * axMath::MS2SEC);
		GetGlobalJointTransform(true, ventLightJointView, nozzleGlow.origin, nozzleGlow.axis);
		nozzleGlowHandle = gameLocal.gameRenderWorld->AddLightDef(&nozzleGlow);
	}
	GetGlobalJointTransform(true, ventLightJointView, nozzleGlow.origin, nozzleGlow.axis);
	nozzleGlow.shaderParms[SHADERPARM_RED] = nozzleGlowColor.x * s;
	nozzleGlow.shaderParms[SHADERPARM_GREEN] = nozzleGlowColor.y * s;
	nozzleGlow.shaderParms[SHADERPARM_BLUE] = nozzleGlowColor.z * s;
	gameLocal.gameRenderWorld->UpdateLightDef(nozzleGlowHandle, &nozzleGlow);
}

// Run each frame to keep smoke and lights in step with the moving weapon. Smoke depends on the
// view model being shown; the lights are handled either way.
void axWeapon::UpdateFrameEffects(bool showViewModel) {
	UpdateNozzleFx();

	if (showViewModel && gameLocal.smokeParticles) {
		if (!cinematicDisabled && muzzleSmoke && muzzleSmokeStartTime) {
			axVec3 origin;
			axMat3 axis;
			// Without a barrel joint the smoke rises from the player's view position.
			if (barrelJointView == -1 || !GetGlobalJointTransform(true, barrelJointView, origin, axis)) {
				origin = playerViewOrigin;
				axis = playerViewAxis;
			}
			if (!gameLocal.smokeParticles->EmitSmoke(muzzleSmoke, muzzleSmokeStartTime,
					gameLocal.random.RandomFloat(), origin, axis)) {
				// When the emitter reports that it is spent, continuous smoke starts over from
				// now, while other smoke stops until a new start time is set.
				muzzleSmokeStartTime = continuousSmoke ? gameLocal.time : 0;
			}
		}
		if (strikeSmoke && strikeSmokeStartTime) {
			if (!gameLocal.smokeParticles->EmitSmoke(strikeSmoke, strikeSmokeStartTime,
					gameLocal.random.RandomFloat(), strikePos, strikeAxis)) {
				strikeSmokeStartTime = 0;
			}
		}
	}

	// A flash ends by its time, but the permanent light stays past it. A hidden weapon loses both.
	if ((!lightOn && gameLocal.time >= muzzleFlashEnd) || IsHidden()) {
		FreeLight(muzzleFlashHandle);
		FreeLight(worldMuzzleFlashHandle);
	} else if (flashJointView != -1) {
		// Without a handle only after a restore: the flash comes back.
		UpdateFlashPosition();
		AddOrUpdateLight(muzzleFlashHandle, muzzleFlash);
		AddOrUpdateLight(worldMuzzleFlashHandle, worldMuzzleFlash);
		// The owner's notarget flag keeps the light from waking anything, and in multiplayer
		// nothing is alerted.
		if (!gameLocal.isMultiplayer && lightOn && !owner->flags.notarget) {
			AlertMonsters();
		}
	}

	if (guiLight.lightRadius[0] != 0.0f && guiLightJointView != -1) {
		GetGlobalJointTransform(true, guiLightJointView, guiLight.origin, guiLight.axis);
		AddOrUpdateLight(guiLightHandle, guiLight);
	}
}

void axWeapon::Event_Flashlight(int enable) {
	if (enable) {
		lightOn = true;
		if (flashJointView != -1) {
			LightMuzzleFlash();
		}
	} else {
		lightOn = false;
		// Ends any flash still running as well, so the next UpdateFrameEffects frees both lights.
		muzzleFlashEnd = 0;
	}
}

bool axWeapon::BloodSplat(float size) {
	if (splatted) {
		return true;
	}
	// Set before the checks, so an attempt that fails is not repeated until Clear resets it; later
	// calls return true without drawing.
	splatted = true;
	if (modelDefHandle < 0 || ejectJointView == -1) {
		return false;
	}
	axVec3 origin;
	axMat3 axis;
	if (!GetGlobalJointTransform(true, ejectJointView, origin, axis)) {
		return false;
	}
	// Scatters the point up to 10 units down x, 1 up y and 2 down z, so that splats don't all land
	// on the same spot.
	origin.x += gameLocal.random.RandomFloat() * -10.0f;
	origin.y += gameLocal.random.RandomFloat() * 1.0f;
	origin.z += gameLocal.random.RandomFloat() * -2.0f;
	// Drawn into locals one after the other because C++ doesn't fix the order in which arguments
	// are evaluated, and the random sequence would then depend on the compiler.
	const float nx = gameLocal.random.CRandomFloat();
	const float ny = -gameLocal.random.RandomFloat();
	// With z fixed at -1 the vector can't have zero length, so it can be normalized whatever the
	// draws.
	axVec3 normal(nx, ny, -1.0f);
	normal.Normalize();
	// The joint is in the world; the overlay's planes are taken into the view
	// model's own space, where the model's vertices are.
	ProjectOverlay(origin, normal, size, "textures/decals/rastlesplatgun");
	return true;
}
