// What the weapon does when its script attacks: projectiles with spread (or
// traced hits on a network client), the melee trace, and the brass casing.

#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/projectile/Debris.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"

namespace {

// Shared by the client's impact trace, the muzzle clearance trace and the melee trace, so they
// stop at the same kinds of contents.
const int MASK_SHOT_RENDERMODEL = CONTENTS_SOLID | CONTENTS_RENDERMODEL;

// A shot's direction inside the spread cone: two draws, the angle then the spin.
axVec3 SpreadDirection(const axMat3 &axis, float spreadRad) {
	// The draw scales the angle, so shots gather towards the centre of the cone. With a 2 degree
	// spread, a draw of 0.5 gives sin(1 degree), about 0.0175, as the sideways offset; a spread of
	// zero returns the view direction itself.
	const float ang = axMath::Sin(spreadRad * gameLocal.random.RandomFloat());
	const float spin = axMath::PI * 2.0f * gameLocal.random.RandomFloat();
	axVec3 dir = axis[0] + axis[2] * (ang * axMath::Sin(spin)) - axis[1] * (ang * axMath::Cos(spin));
	dir.Normalize();
	return dir;
}

}  // namespace

// Fires one attack for the script. The server checks and spends ammunition, then spawns and
// launches the projectiles; a network client skips both and at most traces impacts for show. The
// shader parameters, kick, flash and smoke time are updated on both sides. It needs an owner,
// since several steps use it without a test.
void axWeapon::LaunchProjectiles(int num_projectiles, float spread, float fuseOffset, float launchPower,
	float dmgPower) {
	if (IsHidden()) {
		return;
	}
	if (!projectileDict.GetNumKeyVals()) {
		const char *classname = weaponDef ? weaponDef->dict.GetString("classname") : "";
		gameLocal.Warning("No projectile defined on '%s'", classname);
		return;
	}

	// Ammunition is settled before any effect, so an empty weapon leaves without alerting
	// monsters, kicking or flashing.
	if (!gameLocal.isClient) {
		if (!AmmoAvailable()) {
			return;
		}
		if (clipSize && ammoClip <= 0) {
			return;
		}
		if (powerAmmo) {
			const float most = static_cast<float>(ammoClip);
			// The charge is rounded up to a whole round beyond its integer part and limited to the
			// clip: 2.7 becomes 3, or 2 with only 2 loaded. The adjusted dmgPower is what the
			// inventory and clip lose and what Launch receives.
			const float wanted = static_cast<float>(static_cast<int>(dmgPower) + 1);
			dmgPower = wanted < most ? wanted : most;
			owner->inventory.UseAmmo(ammoType, static_cast<int>(dmgPower));
		} else {
			owner->inventory.UseAmmo(ammoType, ammoRequired);
		}
		if (clipSize && ammoRequired) {
			ammoClip = static_cast<int>(static_cast<float>(ammoClip) - (powerAmmo ? dmgPower : 1.0f));
		}
	}
	// The shot is heard: monsters take its owner for the source of an alert.
	if (!silentFire) {
		gameLocal.AlertAI(owner);
	}

	// One draw and one time serve both models, so the view model and the world model animate their
	// shaders alike. At 2500 ms the offset is -2.5 seconds, which makes shader time count from
	// this shot.
	const float diversity = gameLocal.random.CRandomFloat();
	const float timeOffset = -(static_cast<float>(gameLocal.realClientTime) * axMath::MS2SEC);
	renderEntity.shaderParms[SHADERPARM_DIVERSITY] = diversity;
	renderEntity.shaderParms[SHADERPARM_TIMEOFFSET] = timeOffset;
	if (axAnimatedEntity *model = GetWorldModel()) {
		model->renderEntity.shaderParms[SHADERPARM_DIVERSITY] = diversity;
		model->renderEntity.shaderParms[SHADERPARM_TIMEOFFSET] = timeOffset;
	}

	// The barrel is used only when the projectile asks for it and the joint exists; otherwise
	// shots leave from the eye.
	if (barrelJointView != -1 && projectileDict.GetBool("launchFromBarrel")) {
		GetGlobalJointTransform(true, barrelJointView, muzzleOrigin, muzzleAxis);
	} else {
		muzzleOrigin = playerViewOrigin;
		muzzleAxis = playerViewAxis;
	}

	// Kick time accumulates over rapid shots but never reaches further ahead than
	// muzzleKickMaxTime. At 1000 with an end of 1350, a kick of 100 and a maximum of 400, 1450 is
	// cut to 1400.
	const int kick = (kickEndTime > gameLocal.realClientTime ? kickEndTime : gameLocal.realClientTime) + muzzleKickTime;
	const int kickCap = gameLocal.realClientTime + muzzleKickMaxTime;
	kickEndTime = kick < kickCap ? kick : kickCap;

	const float spreadRad = spread * axMath::DEG2RAD;
	if (gameLocal.isClient) {
		// The server launches the real projectiles; a hit-scan shot is traced
		// here only for the look of its impact.
		if (projectileDict.GetBool("net_instanthit")) {
			const axVec3 start = muzzleOrigin + playerViewAxis[0] * 2.0f;
			for (int i = 0; i < num_projectiles; i++) {
				const axVec3 dir = SpreadDirection(playerViewAxis, spreadRad);
				axTraceResult tr;
				gameLocal.clip.Translation(tr, start, start + dir * 4096.0f, nullptr, axMat3::identity,
					MASK_SHOT_RENDERMODEL, owner);
				if (tr.fraction < 1.0f) {
					axProjectile::ClientPredictionCollide(this, projectileDict, tr, axVec3(0.0f, 0.0f, 0.0f), true);
				}
			}
		}
	} else {
		const axBounds &ownerBounds = owner->GetPhysics()->GetAbsBounds();
		owner->AddShotsFired(num_projectiles);
		axVec3 muzzlePos;
		for (int i = 0; i < num_projectiles; i++) {
			const axVec3 dir = SpreadDirection(playerViewAxis, spreadRad);
			axEntity *ent = nullptr;
			// A projectile prepared by CreateProjectile becomes the first shot; clearing the
			// pointer makes the remaining shots spawn their own.
			if (heldProjectile) {
				ent = heldProjectile;
				ent->Show();
				ent->Unbind();
				heldProjectile = nullptr;
			} else {
				gameLocal.SpawnEntityDef(projectileDict, &ent);
			}
			if (!ent || !ent->IsType(axProjectile::Type)) {
				const char *projectileName = weaponDef->dict.GetString("def_projectile");
				gameLocal.Error("'%s' is not an axProjectile", projectileName);
			}
			// Clients trace these shots themselves under the same key, so the entity is kept out
			// of network sync.
			if (projectileDict.GetBool("net_instanthit")) {
				ent->flags.networkSync = false;
			}
			axProjectile *proj = static_cast<axProjectile *>(ent);
			proj->Create(owner, muzzleOrigin, dir);

			// The start position is worked out once, with the first projectile's bounds, and
			// reused for the rest of the salvo.
			if (i == 0) {
				axBounds projBounds;
				projBounds.FromTransformedBounds(proj->GetPhysics()->GetBounds(), axVec3(0.0f, 0.0f, 0.0f),
					proj->GetPhysics()->GetAxis());
				muzzlePos = muzzleOrigin + playerViewAxis[0] * 2.0f;
				axVec3 start = ownerBounds.GetCenter();
				// The owner's box is shrunk by the projectile's bounds: -16 to 16 with a
				// projectile of -2 to 2 leaves -14 to 14. That only yields a valid box if the
				// projectile is smaller on all three axes; otherwise the trace starts from the
				// owner's centre.
				bool smaller = true;
				for (int j = 0; j < 3; j++) {
					smaller = smaller && projBounds[1][j] - projBounds[0][j] < ownerBounds[1][j] - ownerBounds[0][j];
				}
				// Out of the owner's box along the view, so the shot never starts inside a wall.
				const axBounds reach(ownerBounds[0] + projBounds[1], ownerBounds[1] + projBounds[0]);
				float distance;
				if (smaller && reach.RayIntersection(muzzlePos, playerViewAxis[0], distance)) {
					start = muzzlePos + distance * playerViewAxis[0];
				}
				axTraceResult tr;
				gameLocal.clip.Translation(tr, start, muzzlePos, proj->GetPhysics()->GetClipModel(),
					proj->GetPhysics()->GetClipModel() ? proj->GetPhysics()->GetClipModel()->GetAxis()
														: axMat3::identity,
					MASK_SHOT_RENDERMODEL, owner);
				// If something blocks the way to the muzzle, the projectile starts where the trace
				// stopped.
				muzzlePos = tr.endpos;
			}
			proj->Launch(muzzlePos, dir, pushVelocity, fuseOffset, launchPower, dmgPower);
		}
		PostEventMS(&EV_Weapon_EjectBrass, brassDelay);
	}

	if (!lightOn) {
		MuzzleFlashLight();
	}
	owner->OnWeaponFired(weaponDef->dict);
	muzzleSmokeStartTime = gameLocal.realClientTime;
}

// Makes a projectile ahead of the shot, hidden and bound to the weapon, for LaunchProjectiles to
// show, unbind and fire. Returns null on a client.
axEntity *axWeapon::CreateProjectile() {
	if (gameLocal.isClient) {
		return nullptr;
	}
	heldProjectile = nullptr;
	gameLocal.SpawnEntityDef(projectileDict, &heldProjectile);
	if (heldProjectile) {
		heldProjectile->SetOrigin(GetPhysics()->GetOrigin());
		heldProjectile->Bind(this, false);
		heldProjectile->Hide();
	}
	return heldProjectile;
}

// Traces one blow along the view and returns 1 only if it struck something that takes damage. A
// client just reports the attack to its owner and returns 0; the server decides pushes, theft,
// damage and sounds.
int axWeapon::Melee() {
	if (!meleeDef) {
		gameLocal.Error("No meleeDef on '%s'", weaponDef ? weaponDef->dict.GetString("classname") : "");
	}
	if (gameLocal.isClient) {
		owner->OnWeaponFired(weaponDef->dict);
		return 0;
	}
	const axDict &melee = meleeDef->dict;
	const axVec3 start = playerViewOrigin;
	const axVec3 end = start + playerViewAxis[0] * (meleeDistance * owner->PowerUpModifier(3));
	axTraceResult tr;
	gameLocal.clip.Translation(tr, start, end, nullptr, axMat3::identity, MASK_SHOT_RENDERMODEL, owner);
	// Kept unless the impact effects below choose another sound.
	axStr hitSound = melee.GetString("snd_miss");
	int hit = 0;
	if (g_debugWeapon.GetBool()) {
		gameLocal.gameRenderWorld->DebugLine(axVec4(1.0f, 1.0f, 0.0f, 1.0f), start, end, 100, true);
	}
	axEntity *ent = tr.fraction < 1.0f ? gameLocal.GetTraceEntity(tr) : nullptr;
	if (ent && g_debugWeapon.GetBool()) {
		gameLocal.gameRenderWorld->DebugBounds(axVec4(1.0f, 0.0f, 0.0f, 1.0f), ent->GetPhysics()->GetBounds(),
			ent->GetPhysics()->GetOrigin(), 100);
	}
	if (ent) {
		const float push = melee.GetFloat("push") * owner->PowerUpModifier(0);
		const axVec3 impulse = -push * tr.c.normal;
		// In a world marked no_Weapons, actors are neither pushed nor hurt, and the blow ends
		// without sound or owner notification.
		if (gameLocal.world && gameLocal.world->spawnArgs.GetInt("no_Weapons") && ent->IsType(axActor::Type)) {
			return 0;
		}
		ent->ApplyImpulse(this, tr.c.clipIdentifier, tr.c.point, impulse);
		if (gameLocal.isMultiplayer && weaponDef->dict.GetInt("stealing") && ent->IsType(axPlayer::Type) &&
			!owner->PowerUpActive(0)) {
			axPlayer *victim = static_cast<axPlayer *>(ent);
			// In team deathmatch a teammate's weapon can be stolen only when team damage is on.
			if (gameLocal.gameType != GAMETYPE_TEAM_DM || si_teamDamage.GetBool() || victim->team != owner->team) {
				owner->StealWeapon(victim);
			}
		}
		if (ent->flags.takedamage) {
			const axVec3 kickDir = melee.GetVector("kickDir", "0 0 0") * muzzleAxis;
			const int id = tr.c.clipIdentifier;
			// Negative clip ids are decoded to a joint number: -1 becomes 0 and -5 becomes 4. Zero
			// and above pass -1, meaning no joint.
			ent->Damage(owner, owner, kickDir, meleeDefName.Text(), owner->PowerUpModifier(2), id < 0 ? -1 - id : -1);
			hit = 1;
		}
		if (weaponDef->dict.GetBool("impact_damage_effect")) {
			if (ent->spawnArgs.GetBool("bleed")) {
				hitSound = melee.GetString(owner->PowerUpActive(0) ? "snd_hit_berserk" : "snd_hit");
				ent->AddDamageEffect(tr, impulse, melee.GetString("classname"));
			} else {
				int type = tr.c.material ? tr.c.material->GetSurfaceType() : 0;
				if (type == 0) {
					type = GetDefaultSurfaceType();
				}
				// The mask keeps the index within 0 to 15. A surface without a sound of its own
				// falls back to the metal one.
				hitSound = melee.GetString(axStr::FormatRotating("snd_%s", surfaceTypeNames[type & 15]));
				if (!hitSound.Length()) {
					hitSound = melee.GetString("snd_metal");
				}
				// Limits decals and impact sounds to one per 200 ms. After a strike at 1000, blows
				// up to and including 1200 are silent and leave no mark, though the strike smoke
				// still moves to the new point.
				if (gameLocal.time > nextStrikeFx) {
					const char *decal = weaponDef->dict.GetString("mtr_strike");
					if (decal[0]) {
						gameLocal.ProjectDecal(tr.c.point, -tr.c.normal, 8.0f, true, 6.0f, decal);
					}
					nextStrikeFx = gameLocal.time + 200;
				} else {
					hitSound = "";
				}
				strikeSmokeStartTime = gameLocal.time;
				strikePos = tr.c.point;
				strikeAxis = -tr.endAxis;
			}
		}
	}
	if (hitSound.Length()) {
		StartSoundShader(declManager->FindSound(hitSound.Text()), SND_CHANNEL_BODY2, 0, true, nullptr);
	}
	owner->OnWeaponFired(weaponDef->dict);
	return hit;
}

void axWeapon::EjectBrass() {
	if (!g_showBrass.GetBool() || !owner->WeaponModelVisible() || ejectJointView == -1 || !brassDict.GetNumKeyVals() ||
		gameLocal.isClient) {
		return;
	}
	axVec3 origin;
	axMat3 axis;
	// The joint is resolved before spawning, so a failed lookup leaves no stray casing behind.
	if (!GetGlobalJointTransform(true, ejectJointView, origin, axis)) {
		return;
	}
	axEntity *ent = nullptr;
	gameLocal.SpawnEntityDef(brassDict, &ent);
	if (!ent || !ent->IsType(axDebris::Type)) {
		const char *brassName = weaponDef ? weaponDef->dict.GetString("def_ejectBrass") : "def_ejectBrass";
		gameLocal.Error("'%s' is not an axDebris", brassName);
	}
	axDebris *debris = static_cast<axDebris *>(ent);
	debris->Create(owner, origin, axis);
	debris->Launch();
	// Equal parts of the three view axes, 40 units each, give a speed of about 69.
	const axVec3 linear = 40.0f * (playerViewAxis[0] + playerViewAxis[1] + playerViewAxis[2]);
	// Drawn into named values because C++ does not fix the order in which function arguments are
	// evaluated; this keeps each random draw tied to its axis.
	const float x = gameLocal.random.CRandomFloat();
	const float y = gameLocal.random.CRandomFloat();
	const float z = gameLocal.random.CRandomFloat();
	debris->GetPhysics()->SetLinearVelocity(linear);
	debris->GetPhysics()->SetAngularVelocity(10.0f * axVec3(x, y, z));
}
