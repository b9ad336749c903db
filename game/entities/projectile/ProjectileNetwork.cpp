// The projectile in a network game: the server flies it, clients follow
// its snapshot record and replay the steps of its life they missed, so that
// launch and explosion show on every screen; impacts are foreseen by the
// client and announced by the server as event 2.
#include "framework/decl/DeclManager.h"
#include "framework/services/GameEdit.h"
#include "game/GameWorld.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/physics/PhysicsSnapshot.h"
#include "lib/core/BitMsg.h"
#include "network/NetworkSystem.h"
#include "renderer/material/Material.h"
#include "framework/services/SoundSystem.h"

using namespace axPhysicsSnapshot;

namespace {

constexpr int STATE_BITS = 3;
constexpr int NORMAL_BITS = 24;
// The compact velocity: 5 exponent and 10 mantissa bits beside the sign.
constexpr int VELOCITY_EXPONENT_BITS = 5;
constexpr int VELOCITY_MANTISSA_BITS = 10;
// The flight sound's channel.
constexpr int CHANNEL_BODY2 = 4;

} // namespace

void axProjectile::WriteToSnapshot(axBitMsgDelta &msg) const {
	msg.WriteBits(owner.GetSpawnId(), 32);
	msg.WriteBits(state, STATE_BITS);
	msg.WriteBits(IsHidden(), 1);
	if (fullPhysicsSync) {
		msg.WriteBits(1, 1);
		physicsObj.WriteToSnapshot(msg);
		return;
	}
	msg.WriteBits(0, 1);
	const axVec3 &origin = physicsObj.GetOrigin();
	const axVec3 &velocity = physicsObj.GetLinearVelocity();
	for (int i = 0; i < 3; i++) {
		WriteFloat(msg, origin[i]);
	}
	for (int i = 0; i < 3; i++) {
		WritePackedDelta(msg, velocity[i], VELOCITY_EXPONENT_BITS, VELOCITY_MANTISSA_BITS);
	}
}

void axProjectile::ReadFromSnapshot(const axBitMsgDelta &msg) {
	const int ownerHandle = msg.ReadBits(32);
	if (ownerHandle != owner.GetSpawnId() && gameLocal.EntityFromHandle(ownerHandle)) {
		owner.SetSpawnId(ownerHandle);
	}
	const int received = msg.ReadBits(STATE_BITS);
	if (msg.ReadBits(1)) {
		Hide();
	} else {
		Show();
	}
	// The place follows the state in the record but is taken first: the
	// steps missed (a launch's search about the ball, an explosion's
	// effects) happen where the server's projectile is, not where this one
	// was or the world's origin.
	const bool fullPhysics = msg.ReadBits(1) != 0;
	axVec3 origin, velocity;
	const auto place = [&] {
		physicsObj.SetOrigin(origin);
		physicsObj.SetLinearVelocity(velocity);
		axVec3 dir = velocity;
		dir.Normalize();
		physicsObj.SetAxis(AxisFromDirection(dir));
	};
	if (fullPhysics) {
		physicsObj.ReadFromSnapshot(msg);
		origin = physicsObj.GetOrigin();
	} else {
		for (int i = 0; i < 3; i++) {
			origin[i] = ReadFloat(msg);
		}
		for (int i = 0; i < 3; i++) {
			velocity[i] = ReadPackedDelta(msg, VELOCITY_EXPONENT_BITS, VELOCITY_MANTISSA_BITS);
		}
		place();
	}
	// The writer sends states 0 to 4: another leaves the projectile as it was.
	if (received >= SPAWNED && received <= EXPLODED && state != received) {
		if (fullPhysics) {
			physicsObj.SaveState();
		}
		while (state != received) {
			switch (state) {
			case SPAWNED:
				Create(owner.GetEntity(), origin, axVec3(1.0f, 0.0f, 0.0f));
				break;
			case CREATED:
				Launch(origin, axVec3(1.0f, 0.0f, 0.0f), axVec3(0.0f, 0.0f, 0.0f), 0.0f, 1.0f, 1.0f);
				break;
			case LAUNCHED:
				if (received == FIZZLED) {
					Fizzle();
				} else {
					Explode(RecordAtOrigin(), nullptr);
				}
				break;
			case FIZZLED:
			case EXPLODED:
				// The slot holds a new life: the entity starts again.
				StopSound(CHANNEL_BODY2, false);
				gameEdit->ParseSpawnArgsToRenderEntity(&spawnArgs, &renderEntity);
				state = SPAWNED;
				break;
			}
		}
		// The steps set a flight of their own: the record's stands.
		if (fullPhysics) {
			physicsObj.RestoreState();
		} else {
			place();
		}
	}
	if (msg.HasChanged()) {
		UpdateVisuals();
	}
}

void axProjectile::ClientPredictionThink() {
	if (!renderEntity.hModel) {
		return;
	}
	Think();
}

bool axProjectile::ClientPredictionCollide(axEntity *soundEnt, const axDict &projectileDef,
	const axTraceResult &collision, const axVec3 &velocity, bool addDamageEffect) {
	if (collision.c.material && (collision.c.material->GetSurfaceFlags() & SURF_NOIMPACT)) {
		return false;
	}
	axEntity *ent = collision.c.entityNum >= 0 && collision.c.entityNum < MAX_GENTITIES ?
		gameLocal.entities[collision.c.entityNum] :
		nullptr;
	if (!ent) {
		return false;
	}
	if (ent->IsType(axPlayer::Type) && static_cast<axPlayer *>(ent)->noclip) {
		return false;
	}
	const bool actorHit = ent->IsType(axActor::Type) ||
		(ent->IsType(axAFAttachment::Type) && static_cast<axAFAttachment *>(ent)->GetBody() &&
			static_cast<axAFAttachment *>(ent)->GetBody()->IsType(axActor::Type));
	if (!projectileDef.GetBool(actorHit ? "detonate_on_actor" : "detonate_on_world")) {
		return false;
	}
	if (addDamageEffect && projectileDef.GetBool("impact_damage_effect") && !ent->spawnArgs.GetBool("bleed")) {
		DefaultDamageEffect(soundEnt, projectileDef, collision, velocity);
	}
	return true;
}

void axProjectile::AddDefaultDamageEffect(const axTraceResult &collision, const axVec3 &velocity) {
	DefaultDamageEffect(this, spawnArgs, collision, velocity);
	if (!gameLocal.isServer || !flags.networkSync) {
		return;
	}
	unsigned char buffer[EVENT_PARAM_BYTES];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.BeginWriting();
	for (int i = 0; i < 3; i++) {
		msg.WriteFloat(collision.c.point[i]);
	}
	msg.WriteDir(collision.c.normal, NORMAL_BITS);
	msg.WriteLong(collision.c.material ? gameLocal.ServerRemapDecl(-1, DECL_MATERIAL, collision.c.material->Index()) : -1);
	for (int i = 0; i < 3; i++) {
		msg.WriteFloat(velocity[i], VELOCITY_EXPONENT_BITS, VELOCITY_MANTISSA_BITS);
	}
	// The shooter of an instant hit shows its own impact; one without an
	// owner was fired by no client, and every client is told.
	const int except =
		spawnArgs.GetBool("net_instanthit") && owner.GetEntity() ? owner.GetSpawnId() & (MAX_GENTITIES - 1) : -1;
	ServerSendEvent(EVENT_DAMAGE_EFFECT, &msg, false, except);
}

bool axProjectile::ClientReceiveEvent(int event, int time, const axBitMsg &msg) {
	if (event != EVENT_DAMAGE_EFFECT) {
		return axEntity::ClientReceiveEvent(event, time, msg);
	}
	axTraceResult collision = {};
	for (int i = 0; i < 3; i++) {
		collision.c.point[i] = msg.ReadFloat();
	}
	collision.c.normal = msg.ReadDir(NORMAL_BITS);
	const int sent = msg.ReadLong();
	const int index = sent == -1 ? -1 : gameLocal.ClientRemapDecl(DECL_MATERIAL, sent);
	collision.c.material =
		index < 0 ? nullptr : static_cast<const axMaterial *>(declManager->DeclByIndex(DECL_MATERIAL, index));
	axVec3 velocity;
	for (int i = 0; i < 3; i++) {
		velocity[i] = msg.ReadFloat(VELOCITY_EXPONENT_BITS, VELOCITY_MANTISSA_BITS);
	}
	DefaultDamageEffect(this, spawnArgs, collision, velocity);
	return true;
}
