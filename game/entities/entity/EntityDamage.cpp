// How an entity takes damage: whether a point reaches it, health, pain and
// death from damage definitions, the hit's sound and wound decal, and decals
// laid onto its model.
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"

// Works out whether a blast or shot reaches an entity, takes the damage off its health and marks
// the hit. Damage settles health first and then hands over to Killed or Pain. AddDamageEffect
// deals with sound and wound separately, asking DamageEffectKey for names built from the surface
// type and passing the wound on to ProjectOverlay. Apart from health, these steps share no state,
// so effects can be added without any damage being done.
const char *const surfaceTypeNames[16] = {"none", "metal", "stone", "flesh", "wood", "cardboard", "liquid", "glass",
	"plastic", "ricochet", "surftype10", "surftype11", "surftype12", "surftype13", "surftype14", "surftype15"};

namespace {

// The offsets tried about the bounds' centre when the centre is hidden.
const axVec3 damageAimOffsets[6] = {axVec3(15.0f, 15.0f, 0.0f), axVec3(15.0f, -15.0f, 0.0f),
	axVec3(-15.0f, 15.0f, 0.0f), axVec3(-15.0f, -15.0f, 0.0f), axVec3(0.0f, 0.0f, 15.0f),
	axVec3(0.0f, 0.0f, -15.0f)};

} // namespace

// Tries up to seven aims, the centre and then the fixed offsets. With the centre at (100, 0, 50),
// the second aim is (115, 15, 50). An aim counts if the trace runs clear or stops on this entity.
// damagePoint is left untouched when all of them fail.
bool axEntity::CanDamage(const axVec3 &origin, axVec3 &damagePoint) const {
	const axVec3 centre = physics->GetAbsBounds().GetCenter();
	for (int i = -1; i < 6; i++) {
		const axVec3 aim = i < 0 ? centre : centre + damageAimOffsets[i];
		axTraceResult tr;
		gameLocal.clip.Translation(tr, origin, aim, nullptr, axMat3::identity, CONTENTS_SOLID, nullptr);
		if (tr.fraction >= 1.0f || gameLocal.GetTraceEntity(tr) == this) {
			damagePoint = tr.endpos;
			return true;
		}
	}
	return false;
}

void axEntity::Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir, const char *damageDefName, float,
	int location) {
	if (!flags.takedamage) {
		return;
	}
	if (!inflictor) {
		inflictor = gameLocal.world;
	}
	if (!attacker) {
		attacker = gameLocal.world;
	}
	const axDict *damageDef = gameLocal.FindEntityDefDict(damageDefName, false);
	if (!damageDef) {
		gameLocal.Error("Unknown damageDef '%s'\n", damageDefName);
	}
	int damage = damageDef->GetInt("damage");
	// Runs before the zero test, so the attacker also gets feedback for hits that do no damage.
	if (attacker) {
		attacker->DamageFeedback(this, inflictor, damage);
	}
	if (!damage) {
		return;
	}
	health -= damage;
	if (health <= 0) {
		// The floor is applied before Killed sees the health: 50 health less 2000 damage gives
		// -1950, stored as -999.
		if (health < -999) {
			health = -999;
		}
		Killed(inflictor, attacker, damage, dir, location);
	} else {
		Pain(inflictor, attacker, damage, dir, location);
	}
}

const char *axEntity::DamageEffectKey(const axDict &damageDef, const char *format, int surfaceType,
	bool random) const {
	// The mask has to keep the index within the 16 names. Type 1 with "snd_%s" gives "snd_metal".
	const char *key = axStr::FormatRotating(format, surfaceTypeNames[surfaceType & SURF_TYPE_MASK]);
	if (random) {
		const char *value = spawnArgs.RandomPrefix(key, gameLocal.random);
		// The entity's own keys override the damage definition, and an empty value counts as not
		// set.
		return value[0] ? value : damageDef.RandomPrefix(key, gameLocal.random);
	}
	const char *value = spawnArgs.GetString(key);
	return value[0] ? value : damageDef.GetString(key);
}

void axEntity::AddDamageEffect(const axTraceResult &collision, const axVec3 &velocity, const char *damageDefName) {
	const axDict *damageDef = gameLocal.FindEntityDefDict(damageDefName, false);
	if (!damageDef) {
		return;
	}
	const int surfaceType = collision.c.material ? collision.c.material->GetSurfaceType() : SURFTYPE_NONE;
	const char *sound = DamageEffectKey(*damageDef, "snd_%s", surfaceType, false);
	// Only the sound waits for a new frame; the wound below does not.
	if (sound[0] && gameLocal.isNewFrame) {
		StartSoundShader(declManager->FindSound(sound), 3, 0, false, nullptr);
	}
	if (!g_decals.GetBool()) {
		return;
	}
	const char *decal = DamageEffectKey(*damageDef, "mtr_wound_%s", surfaceType, true);
	// A hit without a velocity has no direction to lay the wound along.
	if (decal[0] && velocity.LengthSqr() > 0.0f) {
		axVec3 dir = velocity;
		dir.Normalize();
		ProjectOverlay(collision.c.point, dir, 20.0f, decal);
	}
}

void axEntity::ProjectOverlay(const axVec3 &origin, const axVec3 &dir, float size, const char *material) {
	if (modelDefHandle == -1 || !renderEntity.hModel || renderEntity.hModel->IsDynamicModel() != DM_CACHED ||
		!gameLocal.gameRenderWorld || dir.LengthSqr() == 0.0f) {
		return;
	}
	const float angle = gameLocal.random.RandomFloat() * axMath::TWO_PI;
	axVec3 axis[2];
	dir.OrthogonalBasis(axis[0], axis[1]);
	const float s = axMath::Sin(angle);
	const float c = axMath::Cos(angle);
	// Turns both basis vectors by the same random angle, so they stay at right angles while
	// repeated marks look different. Both results are needed before axis is overwritten.
	const axVec3 left = c * axis[0] + s * axis[1];
	const axVec3 up = -s * axis[0] + c * axis[1];
	axis[0] = left;
	axis[1] = up;

	// Moves the hit into model space. The transpose undoes the rotation because the axis is
	// orthonormal.
	const axVec3 localOrigin = (origin - renderEntity.origin) * renderEntity.axis.Transpose();
	axPlane localPlane[2];
	for (int i = 0; i < 2; i++) {
		const axVec3 normal = (axis[i] * renderEntity.axis.Transpose()) / size;
		localPlane[i].SetNormal(normal);
		// Puts the hit at 0.5, the middle of the texture. With size 20, a point 10 units along the
		// axis gets 10 / 20 + 0.5 = 1, the texture's edge.
		localPlane[i][3] = 0.5f - normal * localOrigin;
	}
	gameLocal.gameRenderWorld->ProjectOverlay(modelDefHandle, localPlane, declManager->FindMaterial(material));
	UpdateVisuals();
}
