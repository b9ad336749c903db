// Effects on everything in a volume: the telefrag that clears a spawn or
// teleport destination, explosion damage and push about a point.
//
// Damage can remove entities: a victim's Killed may remove its neighbours (a
// chain of explodables). So the victims are gathered as handles, and each is
// looked up again before it is hurt.
#include "game/GameWorld.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/physics/ClipModel.h"
#include "renderer/RenderWorld.h"

namespace {

// Finds what lies in a volume through the clip system, then hurts or pushes it. KillBox and
// RadiusDamage finish gathering before their first Damage call, because that call can remove
// entities still waiting in the list. RadiusDamage ends by calling RadiusPush, which gathers its
// own list once the damage is done and hands each model to RadiusPushClipModel unless it is a
// quake. Exemptions and scales are decided on BodyOf, so a head and its body are treated alike.
const int MAX_AREA_ENTITIES = 4096;

// An attachment (a head on a body) counts as its body.
const axEntity *BodyOf(const axEntity *ent) {
	if (ent && ent->IsType(axAFAttachment::Type)) {
		const axEntity *body = static_cast<const axAFAttachment *>(ent)->GetBody();
		// An attachment without a body stands for itself, so the result is null only for a null
		// argument.
		return body ? body : ent;
	}
	return ent;
}

axEntity *BodyOf(axEntity *ent) {
	return const_cast<axEntity *>(BodyOf(static_cast<const axEntity *>(ent)));
}

} // namespace

void axGameWorld::KillBox(axEntity *ent, bool catch_teleport) {
	axPhysics *phys = ent->GetPhysics();
	if (!phys->GetNumClipModels()) {
		return;
	}
	axClipModel *clipModels[MAX_AREA_ENTITIES];
	const int num = clip.ClipModelsTouchingBounds(phys->GetAbsBounds(), phys->GetClipMask(), clipModels,
		MAX_AREA_ENTITIES);
	int victims[MAX_AREA_ENTITIES];
	int numVictims = 0;
	for (int i = 0; i < num; i++) {
		const axClipModel *cm = clipModels[i];
		const axEntity *hit = cm->GetEntity();
		// Touching the bounds only makes a candidate; ClipContents has the final word. An entity
		// with several touching models is listed once for each.
		if (cm->IsRenderModel() || !hit || hit == ent || !hit->flags.takedamage || !phys->ClipContents(cm)) {
			continue;
		}
		victims[numVictims++] = EntityHandle(hit);
	}
	const int killerHandle = EntityHandle(ent);
	for (int i = 0; i < numVictims; i++) {
		// The killer is looked up on each pass too, since a victim's death may remove it; the
		// remaining victims are then left alone.
		axEntity *killer = EntityFromHandle(killerHandle);
		axEntity *hit = EntityFromHandle(victims[i]);
		if (!killer) {
			return;
		}
		if (!hit) {
			continue;
		}
		// A player in the middle of teleporting is not hurt here, only given the killer's number.
		// With catch_teleport set, such players are the only victims acted on.
		if (hit->IsType(axPlayer::Type) && static_cast<axPlayer *>(hit)->IsTeleporting()) {
			static_cast<axPlayer *>(hit)->SetTelefragKiller(killer->entityNumber);
		} else if (!catch_teleport) {
			hit->Damage(killer, killer, axVec3(0.0f, 0.0f, 0.0f), "damage_telefrag", 1.0f, -1);
		}
		if (!isMultiplayer) {
			axEntity *survivor = EntityFromHandle(victims[i]);
			Warning("'%s' telefragged '%s'", killer->GetName(), survivor ? survivor->GetName() : "");
		}
	}
}

void axGameWorld::RadiusDamage(const axVec3 &origin, axEntity *inflictor, axEntity *attacker, axEntity *ignoreDamage,
	axEntity *ignorePush, const char *damageDefName, float dmgPower) {
	const axDict *damageDef = FindEntityDefDict(damageDefName, false);
	if (!damageDef) {
		Warning("Unknown damageDef '%s'", damageDefName);
		return;
	}
	const int damage = damageDef->GetInt("damage", "20");
	int radius = damageDef->GetInt("radius", "50");
	// A definition without a push of its own gets a hundred times its damage, so the default
	// damage of 20 gives 2000.
	const int push = damageDef->GetInt("push", axStr::FormatRotating("%d", damage * 100));
	const float attackerDamageScale = damageDef->GetFloat("attackerDamageScale", "0.5");
	const float attackerPushScale = damageDef->GetFloat("attackerPushScale", "0");
	if (radius < 1) {
		radius = 1;
	}

	const axVec3 extent(static_cast<float>(radius), static_cast<float>(radius), static_cast<float>(radius));
	const axBounds bounds(origin - extent, origin + extent);
	axEntity *entityList[MAX_AREA_ENTITIES];
	const int numListedEntities = clip.EntitiesTouchingBounds(bounds, -1, entityList, MAX_AREA_ENTITIES);
	int victims[MAX_AREA_ENTITIES];
	for (int i = 0; i < numListedEntities; i++) {
		victims[i] = EntityHandle(entityList[i]);
	}
	// The callers' entities may go too; they count as their bodies.
	const int inflictorHandle = EntityHandle(BodyOf(inflictor));
	const int attackerHandle = EntityHandle(BodyOf(attacker));
	const int ignoreHandle = EntityHandle(BodyOf(ignoreDamage));

	for (int i = 0; i < numListedEntities; i++) {
		axEntity *ent = EntityFromHandle(victims[i]);
		if (!ent || !ent->flags.takedamage) {
			continue;
		}
		const int body = EntityHandle(BodyOf(ent));
		if ((inflictorHandle && body == inflictorHandle) || (ignoreHandle && body == ignoreHandle)) {
			continue;
		}
		if (isMultiplayer && ent->entityNumber < MAX_CLIENTS && ent->IsType(axPlayer::Type) && ent->health < 0) {
			continue;
		}
		const axBounds &absBounds = ent->GetPhysics()->GetAbsBounds();
		axVec3 v;
		for (int axis = 0; axis < 3; axis++) {
			if (origin[axis] < absBounds[0][axis]) {
				v[axis] = absBounds[0][axis] - origin[axis];
			} else if (origin[axis] > absBounds[1][axis]) {
				v[axis] = origin[axis] - absBounds[1][axis];
			} else {
				v[axis] = 0.0f;
			}
		}
		const float dist = v.Length();
		// The gathered cube reaches past the sphere. With radius 50, a box 40 away on two axes
		// touches the cube but is about 56.6 off, so it is dropped. This also keeps the falloff
		// factor above zero.
		if (dist >= radius) {
			continue;
		}
		axVec3 damagePoint;
		if (ent->CanDamage(origin, damagePoint)) {
			axVec3 dir = ent->GetPhysics()->GetOrigin() - origin;
			dir[2] += 24.0f;
			// Linear falloff to the nearest point of the box: at radius 50, distance 10 and power
			// 1 the scale is 0.8, or 0.4 for the attacker at the default 0.5.
			float damageScale = dmgPower * (1.0f - dist / radius);
			if (attackerHandle && body == attackerHandle) {
				damageScale *= attackerDamageScale;
			}
			ent->Damage(EntityFromHandle(inflictorHandle), EntityFromHandle(attackerHandle), dir, damageDefName,
				damageScale, -1);
		}
	}

	if (push) {
		RadiusPush(origin, static_cast<float>(radius), push * dmgPower, EntityFromHandle(attackerHandle),
			ignorePush, attackerPushScale, false);
	}
}

void axGameWorld::RadiusPush(const axVec3 &origin, float radius, float push, const axEntity *inflictor,
	const axEntity *ignore, float inflictorScale, bool quake) {
	const axVec3 extent(radius, radius, radius);
	const axBounds bounds(origin - extent, origin + extent);
	axClipModel *clipModelList[MAX_AREA_ENTITIES];
	const int numListedClipModels = clip.ClipModelsTouchingBounds(bounds, -1, clipModelList, MAX_AREA_ENTITIES);
	inflictor = BodyOf(inflictor);
	ignore = BodyOf(ignore);
	// From here on inflictorScale is a full push rather than a share of one: 0.5 of 2000 becomes
	// 1000.
	inflictorScale *= push;

	for (int i = 0; i < numListedClipModels; i++) {
		const axClipModel *cm = clipModelList[i];
		axEntity *ent = cm->GetEntity();
		if (cm->IsRenderModel() || !ent || ent->IsType(axProjectile::Type) ||
			(!quake && ent->IsType(axPlayer::Type))) {
			continue;
		}
		const axEntity *body = BodyOf(ent);
		if (ignore && body == ignore) {
			continue;
		}
		renderTraceResult_t trace;
		// World geometry between the origin and the model's origin shields it. What is not
		// shielded gets the same push at any distance.
		if (gameRenderWorld && gameRenderWorld->FastWorldTrace(trace, origin, cm->GetOrigin())) {
			continue;
		}
		const float scale = inflictor && body == inflictor ? inflictorScale : push;
		if (quake) {
			ent->ApplyImpulse(world, cm->GetId(), cm->GetOrigin(), axVec3(0.0f, 0.0f, scale));
		} else {
			RadiusPushClipModel(origin, scale, cm);
		}
	}
}

void axGameWorld::RadiusPushClipModel(const axVec3 &origin, float push, const axClipModel *clipModel) {
	axVec3 dir = clipModel->GetAbsBounds().GetCenter() - origin;
	// A clip model centred on the origin goes straight up.
	if (dir.LengthSqr() > 0.0f) {
		dir.Normalize();
	}
	// The added unit lifts things off the ground: a level direction (1, 0, 0) becomes (1, 0, 1),
	// about 1.41 times the push at 45 degrees, and a model straight above gets twice the push.
	dir[2] += 1.0f;
	clipModel->GetEntity()->ApplyImpulse(world, clipModel->GetId(), clipModel->GetOrigin(), push * dir);
}
