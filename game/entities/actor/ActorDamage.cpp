// Actor damage: damage groups and their scales, pain, death and gibbing.
#include <cmath>
#include <cstdlib>

#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/projectile/GuidedProjectile.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"
#include "lib/math/Math.h"

namespace {

// Health below this gibs an actor when its and the damage's "gib" are set.
const int GIB_HEALTH = -20;
// Health is held at this floor when the actor dies, however large the damage.
const int MIN_HEALTH = -999;

// Strips every leading and trailing copy of the prefix.
axStr ZoneName(const axStr &key, const char *prefix) {
	axStr zone = key;
	zone.StripLeadingText(prefix);
	zone.StripTrailingText(prefix);
	return zone;
}

}  // namespace

// Gives each joint a zone name and a damage scale. With "damage_zone head" listing some joints and
// "damage_scale head" set to 2, those joints get the zone "head" and the scale 2. Joints in no
// zone keep an empty name and the scale 1.
void axActor::SetupDamageGroups() {
	const int numJoints = animator.NumJoints();
	damageGroups.SetNum(numJoints);
	for (axStr &group : damageGroups) {
		group = "";
	}
	axList<int> jointList;
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("damage_zone "); kv;
		 kv = spawnArgs.MatchPrefix("damage_zone ", kv)) {
		const axStr zone = ZoneName(kv->GetKey(), "damage_zone ");
		animator.GetJointList(kv->GetValue().Text(), jointList);
		for (const int joint : jointList) {
			// A joint listed in several zones ends up in the one read last.
			damageGroups[joint] = zone;
		}
	}
	damageScale.SetNum(numJoints);
	for (float &scale : damageScale) {
		scale = 1.0f;
	}
	// Scales are matched by zone name, so this loop must run after the zones have been given out.
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("damage_scale "); kv;
		 kv = spawnArgs.MatchPrefix("damage_scale ", kv)) {
		const float scale = static_cast<float>(atof(kv->GetValue().Text()));
		const axStr zone = ZoneName(kv->GetKey(), "damage_scale ");
		for (int i = 0; i < numJoints; i++) {
			if (damageGroups[i] == zone) {
				damageScale[i] = scale;
			}
		}
	}
}

const char *axActor::GetDamageGroup(int location) const {
	if (location < 0 || location >= damageGroups.Num()) {
		return "";
	}
	return damageGroups[location].Text();
}

// A location outside the list leaves the damage unscaled. Rounding up keeps a small hit from
// vanishing: 5 at scale 0.5 is 2.5 and becomes 3, while scale 0 still gives 0.
int axActor::GetDamageForLocation(int damage, int location) const {
	if (location < 0 || location >= damageScale.Num()) {
		return damage;
	}
	return static_cast<int>(std::ceil(static_cast<float>(damage) * damageScale[location]));
}

void axActor::Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir, const char *damageDefName,
	float damageScaleArg, int location) {
	if (!flags.takedamage) {
		return;
	}
	if (!inflictor) {
		inflictor = gameLocal.world;
	}
	if (!attacker) {
		attacker = gameLocal.world;
	}
	// A final boss is hurt only by an axSpiritOrbMissile; other hits end here without feedback or
	// pain.
	if (finalBoss && (!inflictor || !inflictor->IsType(axSpiritOrbMissile::Type))) {
		return;
	}
	const axDict *damageDef = gameLocal.FindEntityDefDict(damageDefName, false);
	if (!damageDef) {
		gameLocal.Error("Unknown damageDef '%s'", damageDefName);
	}
	// This product is cut off, the zone's is rounded up: 25 at 0.5 gives 12, and a zone scale of
	// 0.5 then gives 6.
	int damage = static_cast<int>(static_cast<float>(damageDef->GetInt("damage", "0")) * damageScaleArg);
	damage = GetDamageForLocation(damage, location);
	// The attacker hears of the hit before health changes, and also when the damage comes to 0.
	if (attacker) {
		attacker->DamageFeedback(this, inflictor, damage);
	}
	if (damage > 0) {
		health -= damage;
		if (g_debugDamage.GetBool()) {
			gameLocal.Printf("%s: health:%d damage:%d %s at %d\n", GetName(), health, damage, damageDefName,
				gameLocal.time);
		}
		if (health <= 0) {
			if (health < MIN_HEALTH) {
				health = MIN_HEALTH;
			}
			Killed(inflictor, attacker, damage, dir, location);
			// Read after Killed, so any change Killed makes to health counts. At exactly -20 the
			// body stays whole; at -21 it can gib.
			if (health < GIB_HEALTH && spawnArgs.GetBool("gib") && damageDef->GetBool("gib")) {
				Gib(dir, damageDefName);
			}
		} else {
			Pain(inflictor, attacker, damage, dir, location);
		}
	} else if (af.IsLoaded()) {
		// A hit that does no damage still wakes the loaded articulated figure's physics.
		af.Rest();
		BecomeActive(THINK_PHYSICS);
	}
}

// Plays the pain sound and picks the pain animation. True means the hit counts as pain and
// painAnim is fresh; on false, painAnim keeps its earlier value.
bool axActor::Pain(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) {
	(void)inflictor, (void)attacker, (void)dir;
	if (af.IsLoaded()) {
		af.Rest();
		BecomeActive(THINK_PHYSICS);
	}
	if (gameLocal.time < painDebounceTime) {
		return false;
	}
	painDebounceTime = gameLocal.time + painDelay;

	// The limits are exclusive: health 76 gives the small sound, 75 the medium one and 25 the huge
	// one.
	const char *sound = health > 75   ? "snd_pain_small"
						: health > 50 ? "snd_pain_medium"
						: health > 25 ? "snd_pain_large"
									  : "snd_pain_huge";
	StartSound(sound, SND_CHANNEL_VOICE, 0, false, nullptr);

	// Checked after the sound, so an actor whose pain is switched off or held back still cries
	// out.
	if (!allowPain || gameLocal.time < painTime) {
		return false;
	}
	// A threshold of 0 means no lower limit; otherwise a hit equal to the threshold already
	// counts.
	if (painThreshold && damage < painThreshold) {
		return false;
	}

	const char *zone = GetDamageGroup(location);
	// Leg hits use the general pain animation, as do hits without a zone.
	const bool zoned = zone[0] && axStr::CompareNoCase(zone, "legs") != 0;
	painAnim = "";
	// Keeps the first name the model has, so the order of the calls below is the order of
	// preference. With prefix "torch" and zone "head" it is "torch_pain_head", "pain_head",
	// "torch_pain" and at last "pain".
	auto take = [this](const axStr &name) {
		if (painAnim.Length() == 0 && animator.HasAnim(name.Text())) {
			painAnim = name;
		}
	};
	axStr name;
	if (animPrefix.Length()) {
		if (zoned) {
			axStr::Format(name, "%s_pain_%s", animPrefix.Text(), zone);
			take(name);
			axStr::Format(name, "pain_%s", zone);
			take(name);
		}
		axStr::Format(name, "%s_pain", animPrefix.Text());
		take(name);
	} else if (zoned) {
		axStr::Format(name, "pain_%s", zone);
		take(name);
	}
	if (painAnim.Length() == 0) {
		painAnim = "pain";
	}
	if (g_debugDamage.GetInteger()) {
		const char *joint = location >= 0 && location < animator.NumJoints() ? animator.GetJointName(location) : "";
		gameLocal.Printf("Damage: joint: '%s', zone '%s', anim '%s'\n", joint, zone, painAnim.Text());
	}
	return true;
}

void axActor::Gib(const axVec3 &dir, const char *damageDefName) {
	// Gibbing is single player only and happens once.
	if (gameLocal.isMultiplayer || gibbed) {
		return;
	}
	axAFEntity_Gibbable::Gib(dir, damageDefName);
	if (axAFAttachment *headEnt = head.GetEntity()) {
		headEnt->Hide();
	}
	StopSound(SND_CHANNEL_VOICE, false);
}

// Attachments marked for removal go when the body breaks apart.
void axActor::SpawnGibs(const axVec3 &dir, const char *damageDefName) {
	axAFEntity_Gibbable::SpawnGibs(dir, damageDefName);
	RemoveAttachments();
}

void axActor::Event_PreventPain(float duration) {
	// Seconds from the script become a game time in milliseconds: 1.5 holds pain back for 1500 ms.
	painTime = gameLocal.time + axMath::TruncateToInt(duration * 1000.0f);
}

void axActor::Event_DisablePain() {
	allowPain = false;
}

void axActor::Event_EnablePain() {
	allowPain = true;
}

void axActor::Event_GetPainAnim() {
	// Before the first counted pain no name has been chosen, so scripts get the default.
	axThread::ReturnString(painAnim.Length() ? painAnim.Text() : "pain");
}
