// Wounds of an animated entity, kept on its joints: the hit's sound, a blood
// splat on the world, a wound decal on the model and smoke that follows the
// joint; the server sends them to its clients as an entity event.
#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclParticle.h"
#include "game/GameWorld.h"
#include "game/SmokeParticles.h"
#include "game/entities/entity/AnimatedEntity.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "lib/core/BitMsg.h"

// Keeps wounds in the space of the joint that was hit, so they follow the animation.
// AddDamageEffect turns a world-space hit into joint space, plays it through AddLocalDamageEffect
// and, on a server, sends the same local values; ClientReceiveEvent reads them back and ends in
// the same method. Smoking wounds go on the damageEffects list, which this entity owns.
// UpdateDamageEffects emits their smoke and frees the spent ones, and the destructor frees
// whatever is left.
axAnimatedEntity::~axAnimatedEntity() {
	while (damageEffects) {
		damageEffect_t *next = damageEffects->next;
		delete damageEffects;
		damageEffects = next;
	}
}

void axAnimatedEntity::AddDamageEffect(const axTraceResult &collision, const axVec3 &velocity,
	const char *damageDefName) {
	if (!g_bloodEffects.GetBool() || renderEntity.numJoints == 0) {
		return;
	}
	const axDeclEntityDef *def = gameLocal.FindEntityDef(damageDefName, false);
	if (!def) {
		return;
	}
	// Only hits on joints wound; the identifier names the joint as its
	// one's complement, and a joint the pose lacks is no hit.
	const int jointNum = -1 - collision.c.clipIdentifier;
	// An identifier of -1 is joint 0 and -6 is joint 5, while 0 and above name no joint. The test
	// must precede the indexing of renderEntity.joints below.
	if (collision.c.clipIdentifier >= 0 || jointNum >= renderEntity.numJoints) {
		return;
	}
	const axJointMat &joint = renderEntity.joints[jointNum];
	const axMat3 axis = joint.ToMat3() * renderEntity.axis;
	const axVec3 origin = renderEntity.origin + joint.ToVec3() * renderEntity.axis;
	// For a pure rotation the transpose is the inverse, so this undoes the joint and entity
	// rotation. With identity axes, an entity at (100 0 0) and its joint at (0 0 50), a hit at
	// (104 0 52) is stored as (4 0 2).
	const axVec3 localOrigin = (collision.c.point - origin) * axis.Transpose();
	const axVec3 localNormal = collision.c.normal * axis.Transpose();
	axVec3 dir = velocity;
	// A hit without velocity keeps a zero direction instead of being normalized.
	if (dir.LengthSqr() > 0.0f) {
		dir.Normalize();
	}
	const axVec3 localDir = dir * axis.Transpose();
	AddLocalDamageEffect(jointNum, localOrigin, localNormal, localDir, def, collision.c.material);

	if (gameLocal.isServer) {
		unsigned char buffer[64];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		// ClientReceiveEvent reads these fields in this order and with the same widths, so both
		// must change together. They take 2 + 12 + 3 + 3 + 4 + 4 = 28 of the buffer's 64 bytes.
		msg.WriteShort(jointNum);
		msg.WriteFloat(localOrigin[0]);
		msg.WriteFloat(localOrigin[1]);
		msg.WriteFloat(localOrigin[2]);
		msg.WriteDir(localNormal, 24);
		msg.WriteDir(localDir, 24);
		msg.WriteLong(gameLocal.ServerRemapDecl(-1, DECL_ENTITYDEF, def->Index()));
		msg.WriteLong(gameLocal.ServerRemapDecl(-1, DECL_MATERIAL,
			collision.c.material ? collision.c.material->Index() : -1));
		ServerSendEvent(EVENT_ADD_DAMAGE_EFFECT, &msg, false, -1);
	}
}

void axAnimatedEntity::AddLocalDamageEffect(int jointNum, const axVec3 &localOrigin, const axVec3 &localNormal,
	const axVec3 &localDir, const axDeclEntityDef *def, const axMaterial *collisionMaterial) {
	// The joint number is not checked here; both callers compare it with numJoints first.
	const axJointMat &joint = renderEntity.joints[jointNum];
	const axMat3 jointAxis = joint.ToMat3();
	const axVec3 origin = renderEntity.origin + (joint.ToVec3() + localOrigin * jointAxis) * renderEntity.axis;
	const axVec3 dir = localDir * jointAxis * renderEntity.axis;

	int type = collisionMaterial ? collisionMaterial->GetSurfaceType() : SURFTYPE_NONE;
	// A hit without a material, or on one with no surface type, takes the entity's default type,
	// so that the keys below still name a surface.
	if (type == SURFTYPE_NONE) {
		type = GetDefaultSurfaceType();
	}
	const char *sound = DamageEffectKey(def->dict, "snd_%s", type, false);
	// An empty string means that no key was found. The new-frame test holds back the sound alone;
	// splat, decal and smoke do not depend on it.
	if (sound[0] && gameLocal.isNewFrame) {
		StartSoundShader(declManager->FindSound(sound), 3, 0, false, nullptr);
	}
	const char *splat = DamageEffectKey(def->dict, "mtr_splat_%s", type, true);
	if (splat[0]) {
		gameLocal.BloodSplat(origin, dir, 64.0f, splat);
	}
	// Players wear no wound decals of their own in a single-player game.
	if (!IsType(axPlayer::Type) || gameLocal.isMultiplayer) {
		const char *decal = DamageEffectKey(def->dict, "mtr_wound_%s", type, true);
		if (decal[0]) {
			ProjectOverlay(origin, dir, 20.0f, decal);
		}
	}
	const char *smoke = DamageEffectKey(def->dict, "smoke_wound_%s", type, false);
	if (smoke[0]) {
		// The new wound goes to the head of the list. Its time is the start that EmitSmoke is
		// given on every update, and zero there later marks it as finished.
		damageEffect_t *de = new damageEffect_t;
		de->jointNum = jointNum;
		de->localOrigin = localOrigin;
		de->localNormal = localNormal;
		de->time = gameLocal.time;
		de->type = static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, smoke));
		de->next = damageEffects;
		damageEffects = de;
	}
}

void axAnimatedEntity::UpdateDamageEffects() {
	// link points at the pointer that leads to the current wound, so the head and a middle entry
	// are unlinked alike. After a removal it stays put, because it already leads to the next
	// entry.
	for (damageEffect_t **link = &damageEffects; *link;) {
		damageEffect_t *de = *link;
		if (de->time == 0) {
			*link = de->next;
			delete de;
		} else {
			link = &de->next;
		}
	}
	// The wounds stay listed while effects are switched off; just their smoke pauses.
	if (!g_bloodEffects.GetBool() || !gameLocal.smokeParticles) {
		return;
	}
	for (damageEffect_t *de = damageEffects; de; de = de->next) {
		axVec3 origin;
		axMat3 axis;
		if (!GetJointWorldTransform(de->jointNum, gameLocal.time, origin, axis)) {
			continue;
		}
		const axVec3 start = origin + de->localOrigin * axis;
		// A finished wound is marked here and freed by the first loop of the next call, so this
		// loop can walk the list without unlinking.
		if (!gameLocal.smokeParticles->EmitSmoke(de->type, de->time, gameLocal.random.CRandomFloat(), start, axis)) {
			de->time = 0;
		}
	}
}

bool axAnimatedEntity::ClientReceiveEvent(int event, int time, const axBitMsg &msg) {
	if (event != EVENT_ADD_DAMAGE_EFFECT) {
		return axEntity::ClientReceiveEvent(event, time, msg);
	}
	const int jointNum = msg.ReadShort();
	axVec3 localOrigin;
	localOrigin[0] = msg.ReadFloat();
	localOrigin[1] = msg.ReadFloat();
	localOrigin[2] = msg.ReadFloat();
	const axVec3 localNormal = msg.ReadDir(24);
	const axVec3 localDir = msg.ReadDir(24);
	const int damageDefIndex = gameLocal.ClientRemapDecl(DECL_ENTITYDEF, msg.ReadLong());
	const int sentMaterial = msg.ReadLong();
	const int materialIndex = gameLocal.ClientRemapDecl(DECL_MATERIAL, sentMaterial);
	// A peer's joint outside the pose, or a declaration this machine lacks,
	// is dropped; -1 is a hit without a material.
	if (jointNum < 0 || jointNum >= renderEntity.numJoints || damageDefIndex < 0 ||
		(sentMaterial != -1 && materialIndex < 0)) {
		// A dropped event still counts as handled, so it returns true.
		return true;
	}
	const axDeclEntityDef *def =
		static_cast<const axDeclEntityDef *>(declManager->DeclByIndex(DECL_ENTITYDEF, damageDefIndex, true));
	const axMaterial *material = materialIndex < 0 ? nullptr
		: static_cast<const axMaterial *>(declManager->DeclByIndex(DECL_MATERIAL, materialIndex, true));
	AddLocalDamageEffect(jointNum, localOrigin, localNormal, localDir, def, material);
	return true;
}
