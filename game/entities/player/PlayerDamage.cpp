// How the player is hurt and dies: difficulty and armour, knock-back, the
// view's impulse, death with its respawn window, and direct gifts of stats.
#include "game/entities/player/Player.h"

#include <cmath>
#include <cstdlib>

#include "framework/decl/DeclEntityDef.h"
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/anim/Animator.h"
#include "game/entities/entity/EntityFx.h"
#include "game/entities/weapon/Weapon.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/projectile/Projectile.h"
#include "game/framework/GameCVars.h"
#include "framework/services/UserInterface.h"
#include "framework/services/SoundSystem.h"

namespace {

// A direction of length 0 stays 0 instead of becoming NaN.
axVec3 SafeNormalized(const axVec3 &dir) {
	const float length = dir.Length();
	return length > 0.0f ? dir * (1.0f / length) : axVec3(0.0f, 0.0f, 0.0f);
}

// The integer part of a damage product, held to the int32 range.
int ScaledDamage(int damage, float scale) {
	return axMath::TruncateToInt(static_cast<float>(damage) * scale);
}

} // namespace

void axPlayer::ComputeDamage(axEntity *inflictor, axEntity *attacker, const axDict &damageDef, float damageScale,
	int, int &damage, int &armorSave) {
	damage = damageDef.GetInt("damage", "20");
	if (!gameLocal.isMultiplayer) {
		if (inflictor != gameLocal.world) {
			switch (g_skill.GetInteger()) {
			case 0:
				damage = ScaledDamage(damage, 0.8f);
				// A blow of 1 would be cut to 0 by the 0.8 factor, so it is held at 1. The later
				// factors can still bring it to 0.
				if (damage < 1) {
					damage = 1;
				}
				break;
			case 2:
				damage = ScaledDamage(damage, 1.7f);
				break;
			case 3:
				damage = ScaledDamage(damage, 3.5f);
				break;
			default:
				break;
			}
		}
		damage = ScaledDamage(damage, damageScale);
		if (attacker == this) {
			damage = ScaledDamage(damage, damageDef.GetFloat("selfDamageScale", "1"));
		}
	} else {
		damage = ScaledDamage(damage, damageScale);
		if (attacker == this) {
			damage = ScaledDamage(damage, damageDef.GetFloat("selfDamageScale", "0.5"));
		}
	}
	// God mode acts before the attacker is told, so a player who hits a god-mode victim gets a
	// damage of 0 and registers no hit.
	if (!damageDef.GetBool("noGod") && godmode) {
		damage = 0;
	}
	if (attacker) {
		// The damage goes by reference and the attacker may change it. Armour is taken from the
		// changed value, so this call has to stay ahead of the armour step.
		attacker->DamageFeedback(this, inflictor, damage);
	}
	armorSave = 0;
	if (!damageDef.GetBool("noArmor") && damage > 0) {
		const float protection = gameLocal.isMultiplayer ? g_armorProtectionMP.GetFloat() : g_armorProtection.GetFloat();
		// The armour's share is rounded up and limited to the armour left. With a protection of
		// 0.5, a damage of 15 costs 8 armour and 7 health; with only 5 armour left it costs 5 and
		// 10.
		armorSave = axMath::TruncateToInt(std::ceil(static_cast<float>(damage) * protection));
		if (armorSave > inventory.armor) {
			armorSave = inventory.armor;
		}
		// Armour never absorbs a whole blow: at least 1 point reaches the health. A blow of 1
		// therefore uses no armour at all.
		if (armorSave >= damage) {
			armorSave = damage - 1;
			damage = 1;
		} else {
			damage -= armorSave;
		}
	}
}

void axPlayer::Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir, const char *damageDefName,
	float damageScale, int location) {
	// A network client doesn't decide damage; it learns of wounds and deaths from the server's
	// snapshots.
	if (gameLocal.isClient) {
		return;
	}
	if (!flags.takedamage || noclip || spectating || gameLocal.inCinematic) {
		return;
	}
	// Falls and lack of air pass null for both. The world stands in, so the code below can use
	// both pointers without a test.
	if (!inflictor) {
		inflictor = gameLocal.world;
	}
	if (!attacker) {
		attacker = gameLocal.world;
	}
	// While power-up 0 or an influence is active, a monster's blow is dropped whole, with its
	// knock-back, its armour cost and its view kick.
	if (attacker->IsType(axAI::Type) && ((inventory.powerUpBits & 1) || influenceLevel != 0)) {
		return;
	}
	const axDeclEntityDef *def = gameLocal.FindEntityDef(damageDefName, false);
	if (!def) {
		gameLocal.Warning("Unknown damageDef '%s'", damageDefName);
		return;
	}
	const axDict &damageDef = def->dict;
	if (damageDef.GetBool("ignore_player")) {
		return;
	}
	int damage = 0;
	int armorSave = 0;
	ComputeDamage(inflictor, attacker, damageDef, damageScale, location, damage, armorSave);
	const axVec3 direction = SafeNormalized(dir);

	const int knockback = damageDef.GetInt("knockback", "20");
	if (knockback && !flags.noknockback) {
		// By default a player isn't pushed by his own blows; the definition has to give an
		// attackerPushScale. The push doesn't depend on the damage, so a god-mode player is still
		// thrown. With g_knockback at 1000, a knockback of 20 adds a speed of 100.
		const float push = attacker == this ? damageDef.GetFloat("attackerPushScale", "0") : 1.0f;
		const axVec3 kick = direction * g_knockback.GetFloat() * static_cast<float>(knockback) * push / 200.0f;
		physicsObject.SetLinearVelocity(physicsObject.GetLinearVelocity() + kick);
		// The knock-back time is twice the knockback held to 50 to 200: 20 gives 50, 60 gives 120
		// and 150 gives 200.
		int knockTime = 2 * knockback;
		knockTime = knockTime < 50 ? 50 : (knockTime > 200 ? 200 : knockTime);
		physicsObject.SetKnockBack(knockTime);
	}
	if (armorSave) {
		inventory.armor -= armorSave;
		// The time is renewed on every armoured hit, not only on those that sound, so a stream of
		// hits less than 200 ms apart plays the sound once, at its start.
		if (gameLocal.time > lastArmorPulseTime + 200) {
			StartSound("snd_hitArmor", SND_CHANNEL_ITEM, 0, false, nullptr);
		}
		lastArmorPulseTime = gameLocal.time;
	}
	if (damageDef.GetBool("burn")) {
		StartSound("snd_burn", SND_CHANNEL_BODY3, 0, false, nullptr);
	} else if (damageDef.GetBool("no_air") && !armorSave && health > 0) {
		StartSound("snd_airGasp", SND_CHANNEL_ITEM, 0, false, nullptr);
	}
	if (g_debugDamage.GetInteger()) {
		gameLocal.Printf("client:%i health:%i damage:%i armor:%i\n", entityNumber, health, damage, armorSave);
	}
	const axMat3 viewAxis = viewAngles.ToMat3();
	// The blow's direction is expressed along the view's forward, left and up axes, so that the
	// kick follows where the player looks. It is given only if he was alive before this blow.
	const axVec3 localDamage(direction * viewAxis[0], direction * viewAxis[1], direction * viewAxis[2]);
	if (health > 0) {
		playerView.ApplyDamageKick(localDamage, &damageDef);
	}
	if (damage > 0) {
		if (!gameLocal.isMultiplayer) {
			float scale = g_damageScale.GetFloat();
			// At the two lowest skills, a blow that comes more than 500 ms after the last wound
			// lowers g_damageScale by 0.05 while it is above 0.25. The cvar keeps the new value,
			// so the easing builds up over later blows.
			if (g_useDynamicProtection.GetBool() && g_skill.GetInteger() < 2 &&
				gameLocal.time > lastDamageTime + 500 && scale > 0.25f) {
				scale -= 0.05f;
				g_damageScale.SetFloat(scale);
			}
			// This scale comes after the armour, so it changes the health lost but not the armour
			// spent. At 0.5, a damage of 15 becomes 7, and the result is held at 1 or more. A
			// scale of 0 or less leaves the damage as it is.
			if (scale > 0.0f) {
				damage = ScaledDamage(damage, scale);
				if (damage < 1) {
					damage = 1;
				}
			}
		}
		health = ClampToInt(static_cast<int64_t>(health) - damage);
		if (health <= 0) {
			if (health < -999) {
				health = -999;
			}
			// Set before Killed, which hands it to the multiplayer rules.
			isTelefragged = damageDef.GetBool("telefrag");
			lastDamageTime = gameLocal.time;
			Killed(inflictor, attacker, damage, direction, location);
		} else {
			// A hurt player blinks at once.
			blinkTime = 0;
			// Pain's answer becomes the script's pain condition, so a blow that Pain turns down
			// also clears one set before.
			SetCondition(AI_PAIN, Pain(inflictor, attacker, damage, direction, location));
			if (!g_testDeath.GetBool()) {
				lastDamageTime = gameLocal.time;
			}
		}
	} else if (af.IsLoaded()) {
		// A harmless blow still settles the figure and wakes the physics.
		af.Rest();
		BecomeActive(THINK_PHYSICS);
	}
	// The record is written last, so during Killed and Pain these fields still describe the
	// previous blow. Blows that end in an early return leave no record, but a harmless one does.
	lastDamageDef = def->Index();
	lastDamageDir = direction;
	lastDamageLocation = location;
}

void axPlayer::Killed(axEntity *inflictor, axEntity *attacker, int, const axVec3 &dir, int) {
	// From here on Damage skips the knock-back, so later blows don't throw the dead player through
	// the player physics.
	flags.noknockback = true;
	if (health < -999) {
		health = -999;
	}
	// A corpse can be hit again, because takedamage stays on. Such a blow only marks pain; the
	// fade, the weapon drop, the respawn times and the multiplayer count happen once per death.
	if (Condition(AI_DEAD)) {
		SetCondition(AI_PAIN, true);
		return;
	}
	// AdjustHeartRate does nothing when its target is already the end value. Giving the transition
	// an end of 70 first makes sure that the slowdown to 0 over ten seconds starts.
	heartRateTransition.Init(0.0f, 0.0f, 0.0f, 70.0f);
	AdjustHeartRate(0, 10.0f, 0.0f, true);
	if (!g_testDeath.GetBool()) {
		playerView.Fade(axVec4(0.0f, 0.0f, 0.0f, 1.0f), 12000);
	}
	SetCondition(AI_DEAD, true);
	if (scriptObject.HasObject()) {
		SetAnimState(ANIMCHANNEL_LEGS, "Legs_Death", 4);
		SetAnimState(ANIMCHANNEL_TORSO, "Torso_Death", 4);
		SetWaitState("");
	}
	animator.ClearAllJoints();
	// The respawn window depends on the ragdoll. With one it runs from 3 to 13 seconds after
	// death. Without one it opens after the respawn_delay key, in seconds, and lasts 10 more: a
	// delay of 2 at time 5000 gives 7000 to 17000. The sums are made in 64 bits so that a late
	// game time can't overflow.
	if (StartRagdoll()) {
		// The body is seen falling from outside it.
		pm_modelView.SetInteger(0);
		minRespawnTime = ClampToInt(static_cast<int64_t>(gameLocal.time) + 3000);
		maxRespawnTime = ClampToInt(static_cast<int64_t>(gameLocal.time) + 13000);
	} else {
		const int delay = axMath::TruncateToInt(spawnArgs.GetFloat("respawn_delay") * 1000.0f);
		minRespawnTime = ClampToInt(static_cast<int64_t>(gameLocal.time) + delay);
		maxRespawnTime = ClampToInt(static_cast<int64_t>(minRespawnTime) + 10000);
	}
	physicsObject.SetMovementType(PM_DEAD);
	StartSound("snd_death", SND_CHANNEL_VOICE, 0, false, nullptr);
	// The no-air sound is stopped here because UpdateAir returns at once for a dead player and
	// would leave it playing.
	StopSound(SND_CHANNEL_BODY2, false);
	flags.takedamage = true;
	if (axWeapon *held = GetWeapon()) {
		held->OwnerDied();
	}
	DropWeapon(true);
	if (!g_testDeath.GetBool()) {
		FaceKiller(inflictor, attacker);
	}
	if (gameLocal.isMultiplayer || g_testDeath.GetBool()) {
		// Only a player counts as the killer; for a monster or the world it is null, so the gib
		// test fails and the rules are told of no killer. A suicide makes the player his own
		// killer. He is gibbed when his health ends below -20 or the killer has power-up 0.
		axPlayer *killer = attacker && attacker->IsType(axPlayer::Type) ? static_cast<axPlayer *>(attacker) : nullptr;
		if (killer && (health < -20 || killer->PowerUpActive(0))) {
			gibDeath = true;
			gibsDirection = dir;
			gibsLaunched = false;
		}
		if (gameLocal.isMultiplayer && !gameLocal.isClient) {
			gameLocal.mpGame.PlayerKilled(this, killer, isTelefragged);
		}
	} else {
		physicsObject.SetContents(CONTENTS_CORPSE | CONTENTS_MONSTERCLIP);
	}
	// The power-ups end after the gib test, since in a suicide that test asks for the player's own
	// power-up 0.
	ClearPowerUps();
	UpdateVisuals();
	chatting = false;
}

// Can be called again and again: deathSkinActive lets the time of death be stamped once per death,
// and a return to positive health clears it for the next one.
void axPlayer::UpdateDeathSkin(bool hitch) {
	if (!gameLocal.isMultiplayer && !g_testDeath.GetBool()) {
		return;
	}
	if (health > 0) {
		renderEntity.noShadow = false;
		renderEntity.shaderParms[SHADERPARM_TIME_OF_DEATH] = 0.0f;
		UpdateVisuals();
		deathSkinActive = false;
	} else if (!deathSkinActive) {
		// The key holds a game time, not a delay.
		deathSkinClearTime = spawnArgs.GetInt("deathSkinTime");
		deathSkinActive = true;
		renderEntity.noShadow = true;
		// The time is in seconds. After a hitch the death is dated 2 seconds back, so one seen at
		// 10000 ms is stamped 8.0 instead of 10.0 and its effect doesn't start from the beginning.
		renderEntity.shaderParms[SHADERPARM_TIME_OF_DEATH] = static_cast<float>(gameLocal.time) * axMath::MS2SEC - (hitch ? 2.0f : 0.0f);
		UpdateVisuals();
	}
	// A time of 0 means that nothing is pending. It is set to 0 again after use, so the combat
	// contents are switched off once.
	if (deathSkinClearTime && gameLocal.time > deathSkinClearTime) {
		SetCombatContents(false);
		deathSkinClearTime = 0;
	}
}

void axPlayer::DamageFeedback(axEntity *victim, axEntity *, int &damage) {
	// Berserk hits harder; a hit on a creature flashes the cross-hair.
	damage = static_cast<int>(static_cast<float>(damage) * PowerUpModifier(0));
	if (damage != 0 && victim && victim != this && victim->IsType(axActor::Type)) {
		RegisterHit(gameLocal.time);
	}
}

namespace {
const char *const SOULS_AMMO = "ammo_souls";
}

bool axPlayer::OwnsSpiritOrb() const {
	// The slot is tested first because it is -1 when there is no such weapon, and shifting by a
	// negative count is undefined.
	return spiritOrbSlot >= 0 && (inventory.weaponBits & (1 << spiritOrbSlot));
}

bool axPlayer::SpiritOrbCharged() const {
	return OwnsSpiritOrb() &&
		   inventory.ammo[axInventory::AmmoTypeForName(SOULS_AMMO)] >= axInventory::AmmoCapacity(this, SOULS_AMMO);
}

void axPlayer::CountMonsterKill() {
	// Every call counts the kill, with or without the orb. A soul is added only below the
	// capacity, and a full orb returns early, so the ready event and sound come just with the kill
	// that fills it: with a capacity of 20, the step from 19 to 20.
	inventory.monstersKilled++;
	if (!OwnsSpiritOrb()) {
		return;
	}
	const int type = axInventory::AmmoTypeForName(SOULS_AMMO);
	const int capacity = axInventory::AmmoCapacity(this, SOULS_AMMO);
	if (inventory.ammo[type] >= capacity) {
		return;
	}
	inventory.ammo[type]++;
	if (g_debugDamage.GetBool()) {
		gameLocal.Printf("%s: soul %d of %d\n", GetName(), inventory.ammo[type], capacity);
	}
	if (inventory.ammo[type] >= capacity) {
		if (hud) {
			hud->HandleNamedEvent("spiritOrbReady");
		}
		StartSound("snd_spiritorb_ready", SCHANNEL_ANY, 0, false, nullptr);
	}
}

void axPlayer::FaceKiller(axEntity *inflictor, axEntity *attacker) {
	axVec3 dir;
	// When the player killed himself, as with his own projectile, the view turns to the inflictor
	// instead. With neither to face it keeps its heading. Only the yaw is used, so pitch and roll
	// become 0.
	if (attacker && attacker != this) {
		dir = attacker->GetPhysics()->GetOrigin() - GetPhysics()->GetOrigin();
	} else if (inflictor && inflictor != this) {
		dir = inflictor->GetPhysics()->GetOrigin() - GetPhysics()->GetOrigin();
	} else {
		dir = viewAngles.ToForward();
	}
	SetViewAngles(axAngles(0.0f, dir.ToYaw(), 0.0f));
}

// The result tells the caller whether the gift was taken; a dead player, or one already full of
// health, stamina or air, refuses it. Names not handled here go to the inventory, which also gets
// the address of idealWeapon.
bool axPlayer::GiveStat(const char *statname, const char *value) {
	if (Condition(AI_DEAD)) {
		return false;
	}
	if (!axStr::CompareNoCase(statname, "health")) {
		if (health >= inventory.maxHealth) {
			return false;
		}
		const int amount = atoi(value);
		if (amount) {
			// The sum is made in 64 bits and cut to maxHealth: 90 plus 25 with a maximum of 100
			// gives 100.
			const int64_t sum = static_cast<int64_t>(health) + amount;
			health = sum > inventory.maxHealth ? inventory.maxHealth : ClampToInt(sum);
			if (hud) {
				hud->HandleNamedEvent("healthPulse");
			}
		}
	} else if (!axStr::CompareNoCase(statname, "stamina")) {
		if (stamina >= 100.0f) {
			return false;
		}
		stamina += static_cast<float>(atof(value));
		if (stamina > 100.0f) {
			stamina = 100.0f;
		}
	} else if (!axStr::CompareNoCase(statname, "heartRate")) {
		heartRate = ClampToInt(static_cast<int64_t>(heartRate) + atoi(value));
		if (heartRate > 130) {
			heartRate = 130;
		}
	} else if (!axStr::CompareNoCase(statname, "air")) {
		const int capacity = pm_air.GetInteger();
		if (airLeft >= capacity) {
			return false;
		}
		// The air value is a percentage of pm_air, not a number of units: 25 with a capacity of
		// 1800 adds 450. Multiplying before dividing keeps small percentages from being cut to 0.
		const int64_t sum = airLeft + static_cast<int64_t>(atoi(value)) * capacity / 100;
		airLeft = sum > capacity ? capacity : ClampToInt(sum);
	} else {
		return inventory.Give(this, spawnArgs, statname, value, &idealWeapon, true);
	}
	return true;
}

// While the level isn't 0, UpdateMoveConditions reports no walking and Damage drops monsters'
// blows. The same level given twice does nothing, so the weapon isn't sent into or out of its
// cinematic state again.
void axPlayer::SetInfluenceLevel(int level) {
	if (level == influenceLevel) {
		return;
	}
	axWeapon *held = weaponEnabled ? GetWeapon() : nullptr;
	if (level) {
		// Shots in flight would spoil the scene the player is held in.
		for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
			if (ent->IsType(axProjectile::Type)) {
				// The removal is posted as an event instead of deleting here, because the loop
				// still needs this entity's list node to reach the next one.
				ent->PostEventMS(&EV_Remove, 0);
			}
		}
		if (held) {
			held->EnterCinematic();
		}
	} else {
		physicsObject.SetLinearVelocity(axVec3(0.0f, 0.0f, 0.0f));
		if (held) {
			held->ExitCinematic();
		}
	}
	influenceLevel = level;
}

void axPlayer::SetInfluenceView(const char *mtr, const char *skinname, float radius, axEntity *ent) {
	// All three are cleared first, so a call without names and with a radius of 0 ends the effect.
	// The entity is kept only together with a positive radius.
	influenceMaterial = nullptr;
	influenceSkin = nullptr;
	influenceEntity = nullptr;
	if (mtr && mtr[0]) {
		influenceMaterial = declManager->FindMaterial(mtr);
	}
	if (skinname && skinname[0]) {
		influenceSkin = declManager->FindSkin(skinname);
		// The head's skin animates from now.
		if (axAFAttachment *head = GetHead()) {
			head->SetShaderParm(SHADERPARM_TIMEOFFSET, -static_cast<float>(gameLocal.time) * axMath::MS2SEC);
		}
		UpdateVisuals();
	}
	influenceRadius = radius;
	if (radius > 0.0f) {
		influenceEntity = ent;
	}
}

void axPlayer::StartFxOnJoint(const char *fxName, const char *jointName) {
	const int joint = animator.GetJointHandle(jointName);
	if (joint == -1) {
		gameLocal.Printf("Cannot find bone %s\n", jointName);
		return;
	}
	axVec3 offset;
	axMat3 axis;
	// A joint the animator holds no transform for starts nothing.
	if (!GetJointWorldTransform(joint, gameLocal.time, offset, axis)) {
		return;
	}
	axEntityFx::StartFx(fxName, &offset, &axis, this, true);
}
