// The AI's missile attacks: the held projectile, the muzzle, the aim along a
// predicted flight, the launch and the muzzle flash.

#include <cmath>

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/projectile/Projectile.h"
#include "game/framework/GameCVars.h"
#include "game/physics/ClipModel.h"
#include "lib/geometry/TraceModel.h"
#include "lib/math/Math.h"
#include "renderer/material/Material.h"

namespace {

// Solid and render-model clip: what a projectile's flight is tested against.
const int MASK_PROJECTILE_FLIGHT = CONTENTS_SOLID | CONTENTS_RENDERMODEL;

// The sine of an angle reduced into 0..2 pi first.
float ReducedSin(float a) {
	// Floor also brings negative angles into range: -1 becomes about 5.28.
	a -= std::floor(a / axMath::TWO_PI) * axMath::TWO_PI;
	return axMath::Sin(a);
}

// The bounds strictly larger than the inner ones on every axis.
bool WiderOnEveryAxis(const axBounds &outer, const axBounds &inner) {
	const axVec3 o = outer[1] - outer[0];
	const axVec3 i = inner[1] - inner[0];
	// Equal sizes fail too, which keeps the box that ClearLaunchPoint shrinks from collapsing to
	// nothing.
	return o.x > i.x && o.y > i.y && o.z > i.z;
}

}  // namespace

// Readies the held projectile, spawning one if none is held. The handle keeps it until
// LaunchProjectile sends it off and clears the handle, so repeated calls don't pile up entities.
axProjectile *axAI::CreateProjectile(const axVec3 &pos, const axVec3 &dir) {
	if (!projectile.GetEntity()) {
		axEntity *ent = nullptr;
		if (projectileDef) {
			gameLocal.SpawnEntityDef(*projectileDef, &ent);
		}
		if (!ent) {
			gameLocal.Error("Could not spawn entityDef '%s'",
				projectileDef ? projectileDef->GetString("classname") : "");
		}
		if (!ent->IsType(axProjectile::Type)) {
			// The name is copied because it is needed for the message after the entity is deleted.
			const axStr className = ent->GetClassname();
			delete ent;
			gameLocal.Error("'%s' is not an axProjectile", className.Text());
		}
		projectile = ent;
	}
	axProjectile *proj = static_cast<axProjectile *>(projectile.GetEntity());
	proj->Create(this, pos, dir);
	return proj;
}

void axAI::GetMuzzle(const char *jointname, axVec3 &muzzle, axMat3 &axis) {
	// A named joint gives both position and axis. Without a name just the muzzle is written, and
	// the caller's axis stays.
	if (jointname && jointname[0]) {
		const int joint = animator.GetJointHandle(jointname);
		if (joint == -1) {
			gameLocal.Error("Unknown joint '%s' on %s", jointname, GetEntityDefName());
		}
		GetJointWorldTransform(joint, gameLocal.time, muzzle, axis);
		return;
	}
	muzzle = physicsObj.GetOrigin() + ForwardInPhysicsFrame() * 14.0f;
	muzzle -= physicsObj.GetGravityNormal() * physicsObj.GetBounds()[1].z * 0.5f;
}

void axAI::CreateProjectileClipModel() {
	// Built once and kept. Its size is that of projectileRadius at the first aim, so
	// MeasureProjectile has to run before, and a later change of the radius has no effect on it.
	if (projectileClipModel) {
		return;
	}
	const axVec3 extent(projectileRadius, projectileRadius, projectileRadius);
	axTraceModel trm;
	trm.SetupBox(axBounds(-extent, extent));
	projectileClipModel = new axClipModel(trm);
}

// Tries the target's first aim point and then, for an actor, the second, and returns whether a
// predicted flight succeeds. Without a target or a definition the direction is the monster's
// forward and the result false.
bool axAI::GetAimDir(const axVec3 &firePos, axEntity *aimAtEnt, const axEntity *ignore, axVec3 &aimDir) {
	if (!aimAtEnt || !projectileDef) {
		aimDir = ForwardInPhysicsFrame();
		return false;
	}
	CreateProjectileClipModel();

	axVec3 targetPos1;
	axVec3 targetPos2;
	const bool isActor = aimAtEnt->IsType(axActor::Type);
	// The enemy is aimed at where it was last seen, so shots can go to a place it has left. Other
	// actors are aimed at by their present origin, plain entities by the centre of their bounds.
	if (aimAtEnt == enemy.GetEntity()) {
		static_cast<axActor *>(aimAtEnt)->GetAIAimTargets(enemySeenPos, targetPos1, targetPos2);
	} else if (isActor) {
		static_cast<axActor *>(aimAtEnt)->GetAIAimTargets(aimAtEnt->GetPhysics()->GetOrigin(), targetPos1, targetPos2);
	} else {
		targetPos1 = targetPos2 = aimAtEnt->GetPhysics()->GetAbsBounds().GetCenter();
	}

	const int drawTime = ai_debugTrajectory.GetBool() ? 1000 : 0;
	auto predict = [&](const axVec3 &aimPos) {
		// The height allowed for an arc grows with the distance: a ratio of 0.2 over 500 units
		// allows 100.
		const float maxHeight = (aimPos - firePos).Length() * projectileHeightToDistanceRatio;
		return PredictTrajectory(firePos, aimPos, projectileSpeed, projectileGravity, projectileClipModel,
			MASK_PROJECTILE_FLIGHT, maxHeight, ignore, aimAtEnt, drawTime, aimDir);
	};
	if (predict(targetPos1)) {
		return true;
	}
	// For a plain entity both points are the same, so a second prediction would repeat the first.
	return isActor && predict(targetPos2);
}

// Sweeps the projectile's shape from a start at the monster's body out to the wanted point and
// returns where it stops. A muzzle that reaches through a wall is thereby pulled back to the near
// side.
axVec3 axAI::ClearLaunchPoint(const axVec3 &rayStart, const axVec3 &point, const axClipModel *clip,
	const axMat3 &clipAxis, int contentMask) {
	axBounds ownerBounds = physicsObj.GetAbsBounds();
	axBounds projBounds;
	projBounds.FromTransformedBounds(clip->GetBounds(), axVec3(0.0f, 0.0f, 0.0f), clipAxis);

	// The centre serves when the projectile is too large for the body's bounds or the forward line
	// misses the shrunken box.
	axVec3 start = ownerBounds.GetCenter();
	if (WiderOnEveryAxis(ownerBounds, projBounds)) {
		// Shrinks the box by the projectile's reach: bounds of -16..16 and a projectile of -4..4
		// leave -12..12. With its origin in that box the projectile lies wholly within the
		// monster's bounds.
		ownerBounds[0] += projBounds[1];
		ownerBounds[1] += projBounds[0];
		float distance;
		if (ownerBounds.RayIntersection(rayStart, viewAxis[0], distance)) {
			start = rayStart + viewAxis[0] * distance;
		}
	}
	axTraceResult tr;
	// Passing this leaves the monster itself out of the sweep, which begins inside its own bounds.
	gameLocal.clip.Translation(tr, start, point, clip, clipAxis, contentMask, this);
	return tr.endpos;
}

axProjectile *axAI::LaunchProjectile(const char *jointname, axEntity *target, bool clampToAttackCone) {
	if (!projectileDef) {
		gameLocal.Warning("%s (%s) doesn't have a projectile specified", GetName(), GetEntityDefName());
		return nullptr;
	}
	// attack_accuracy is the size of the wobble in degrees, so a higher value aims worse. The cone
	// is in degrees to either side.
	const float attack_accuracy = spawnArgs.GetFloat("attack_accuracy", "7");
	const float attack_cone = spawnArgs.GetFloat("attack_cone", "70");
	const float projectile_spread = spawnArgs.GetFloat("projectile_spread", "0");
	const int num_projectiles = spawnArgs.GetInt("num_projectiles", "1");

	axVec3 muzzle;
	// Without a joint the muzzle keeps the axis it is given: the monster's
	// forward, which the projectile is made along.
	axMat3 axis = ForwardInPhysicsFrame().ToMat3();
	GetMuzzle(jointname, muzzle, axis);
	// A projectile held from an earlier call is launched first. One must exist by now because its
	// clip model is swept below.
	if (!projectile.GetEntity()) {
		CreateProjectile(muzzle, axis[0]);
	}
	axProjectile *proj = static_cast<axProjectile *>(projectile.GetEntity());

	axMat3 aimAxis = viewAxis;
	if (target) {
		axVec3 toTarget = target->GetPhysics()->GetAbsBounds().GetCenter() - muzzle;
		toTarget.Normalize();
		aimAxis = toTarget.ToMat3();
	}
	// The projectile's clip model points along its third axis.
	axMat3 launchAxis = aimAxis;
	// Turns the model's third axis along the aim. Negating the old up axis keeps the three axes
	// right-handed; a bare swap would mirror them.
	launchAxis[0] = -aimAxis[2];
	launchAxis[2] = aimAxis[0];
	// Done before aiming, so that the flight is predicted from the point the projectile really
	// leaves.
	muzzle = ClearLaunchPoint(muzzle, muzzle, proj->GetPhysics()->GetClipModel(), launchAxis, MASK_PROJECTILE_FLIGHT);

	axVec3 dir;
	// The result is not looked at: the shot is fired even when no clear flight was found.
	GetAimDir(muzzle, target, this, dir);
	axAngles ang = dir.ToAngles();

	// Two monsters firing together wobble apart: the entity number is in the phase.
	const float t = static_cast<float>(entityNumber * 497 + gameLocal.time) * 0.001f;
	// Pitch and yaw swing at different rates, so the aim wanders instead of moving back and forth
	// along one line.
	ang.pitch += ReducedSin(t * 5.1f) * attack_accuracy;
	ang.yaw += ReducedSin(t * 6.7f) * attack_accuracy;

	if (clampToAttackCone) {
		// The difference is normalized first: a yaw of 170 against -170 is 340 apart by
		// subtraction but -20 in fact. Pitch is not limited.
		const float diff = axMath::AngleNormalize180(ang.yaw - currentYaw);
		if (diff > attack_cone) {
			ang.yaw = currentYaw + attack_cone;
		} else if (diff < -attack_cone) {
			ang.yaw = currentYaw - attack_cone;
		}
	}

	const axMat3 fireAxis = ang.ToMat3();
	// Stays null when num_projectiles is zero or less, so a caller has to expect no projectile.
	axProjectile *lastProjectile = nullptr;
	for (int i = 0; i < num_projectiles; i++) {
		// The first random number sets how far the shot strays from the aim, the second in which
		// direction around it.
		const float spreadRad = axMath::DEG2RAD * projectile_spread * gameLocal.random.RandomFloat();
		const float spin = axMath::TWO_PI * gameLocal.random.RandomFloat();
		const float spread = axMath::Sin(spreadRad);
		dir = fireAxis[0] + fireAxis[2] * (spread * axMath::Sin(spin)) - fireAxis[1] * (spread * axMath::Cos(spin));
		// The sideways part makes the vector longer than one; without this a wide shot would get a
		// longer direction than a straight one.
		dir.Normalize();

		// The first pass finds the projectile made above; later passes spawn their own, since the
		// handle is cleared after each launch.
		if (!projectile.GetEntity()) {
			// A definition's count may ask for more than the level has room for.
			if (!gameLocal.EntityTableHasRoom()) {
				gameLocal.Printf("%d of the %d projectiles of '%s' skipped: the entity table is full\n",
					num_projectiles - i, num_projectiles, GetName());
				break;
			}
			CreateProjectile(muzzle, dir);
		}
		lastProjectile = static_cast<axProjectile *>(projectile.GetEntity());
		lastProjectile->Launch(muzzle, dir, axVec3(0.0f, 0.0f, 0.0f));
		// The projectile is now on its own. Keeping the handle would make the next pass launch the
		// same one again.
		projectile = nullptr;
	}

	// Once for the whole volley, also when the full table cut it short.
	TriggerWeaponEffects(muzzle);
	lastAttackTime = gameLocal.time;
	return lastProjectile;
}

// The flash comes from flashJoint, so the muzzle passed in is not used.
void axAI::TriggerWeaponEffects(const axVec3 &) {
	if (!g_muzzleFlash.GetBool()) {
		return;
	}
	// The negated time in seconds: a material that adds it to the game clock starts its effect at
	// zero with this shot.
	renderEntity.shaderParms[SHADERPARM_TIMEOFFSET] = -static_cast<float>(gameLocal.time) * axMath::MS2SEC;
	renderEntity.shaderParms[SHADERPARM_DIVERSITY] = gameLocal.random.CRandomFloat();

	// A death model or "reloadModels" may have changed the skeleton.
	if (flashJoint >= 0 && flashJoint < animator.NumJoints()) {
		axVec3 org;
		axMat3 axis;
		GetJointWorldTransform(flashJoint, gameLocal.time, org, axis);
		if (muzzleFlash.lightRadius.x > 0.0f && gameLocal.gameRenderWorld) {
			muzzleFlash.axis = axis;
			muzzleFlash.origin = org;
			muzzleFlash.shaderParms[SHADERPARM_TIMEOFFSET] = -static_cast<float>(gameLocal.time) * axMath::MS2SEC;
			// One light serves repeated shots: -1 means none exists, otherwise the present one is
			// moved and its end put off.
			if (muzzleFlashHandle == -1) {
				muzzleFlashHandle = gameLocal.gameRenderWorld->AddLightDef(&muzzleFlash);
			} else {
				gameLocal.gameRenderWorld->UpdateLightDef(muzzleFlashHandle, &muzzleFlash);
			}
			muzzleFlashEnd = gameLocal.time + flashTime;
		}
	}
	// Needed without a flash joint too, because the model's own shader parameters changed above.
	UpdateVisuals();
}

void axAI::UpdateMuzzleFlash() {
	if (muzzleFlashHandle == -1 || !gameLocal.gameRenderWorld) {
		return;
	}
	// The light is also freed when the joint is no longer in the skeleton, since it could not be
	// followed.
	if (gameLocal.time >= muzzleFlashEnd || flashJoint < 0 || flashJoint >= animator.NumJoints()) {
		gameLocal.gameRenderWorld->FreeLightDef(muzzleFlashHandle);
		// Without the reset the next shot would update a light that has been freed.
		muzzleFlashHandle = -1;
		return;
	}
	// Just the origin follows the joint; the axis stays as it was at the shot. If the joint can't
	// be read, the origin keeps its last value.
	ModelJointInWorld(flashJoint, muzzleFlash.origin);
	gameLocal.gameRenderWorld->UpdateLightDef(muzzleFlashHandle, &muzzleFlash);
}

// Leaves pos untouched and returns false when the animator has no transform for the joint.
bool axAI::ModelJointInWorld(int joint, axVec3 &pos) {
	axVec3 offset;
	axMat3 axis;
	if (!animator.GetJointTransform(joint, gameLocal.time, offset, axis)) {
		return false;
	}
	pos = physicsObj.GetOrigin() + (offset + modelOffset) * viewAxis * physicsObj.GetAxis();
	return true;
}

axVec3 axAI::LaunchOffset(int animNum) const {
	// A death model or "reloadModels" may leave fewer offsets than anims.
	return animNum >= 0 && animNum < launchOffsets.Num() ? launchOffsets[animNum] : axVec3(0.0f, 0.0f, 0.0f);
}

// Spawns a sample projectile to read its radius, takes the flight values from the definition, and
// deletes the sample. Aiming and launching rest on these values; with no def_projectile named they
// are left as they were.
void axAI::MeasureProjectile() {
	const char *projectileName = spawnArgs.GetString("def_projectile", "");
	if (!projectileName[0]) {
		return;
	}
	projectileDef = gameLocal.FindEntityDefDict(projectileName);
	axProjectile *proj = CreateProjectile(axVec3(0.0f, 0.0f, 0.0f), viewAxis[0]);
	projectileRadius = proj->GetPhysics()->GetClipModel()->GetBounds().GetRadius();
	projectileVelocity = axProjectile::GetVelocity(projectileDef);
	projectileGravity = axProjectile::GetGravity(projectileDef);
	projectileSpeed = projectileVelocity.Length();
	// The handle is cleared with the entity, so the next CreateProjectile spawns a fresh one.
	delete proj;
	projectile = nullptr;
}
