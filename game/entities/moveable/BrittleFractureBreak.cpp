// Breaking glass: what reaches a pane (damage, impulses, forces, touches),
// the shatter that lets shards fall, the groups the frame no longer holds,
// and the decals of hits; the server tells its clients of both.
#include "game/entities/moveable/BrittleFracture.h"

#include <cmath>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/EntityFx.h"
#include "game/framework/GameCVars.h"
#include "game/physics/ClipModel.h"
#include "lib/core/BitMsg.h"
#include "renderer/material/Material.h"
#include "lib/math/Math.h"
#include "framework/services/SoundSystem.h"

namespace {

// A shatter heard this long after it happened is still heard.
constexpr int SHATTER_SOUND_LAPSE = 4999;

// The six floats of a decal or shatter event: a point and a direction.
void SendPointEvent(const axBrittleFracture *pane, int event, const axVec3 &point, const axVec3 &dir) {
	uint8_t buffer[6 * 4];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.BeginWriting();
	for (int i = 0; i < 3; i++) {
		msg.WriteFloat(point[i]);
	}
	for (int i = 0; i < 3; i++) {
		msg.WriteFloat(dir[i]);
	}
	pane->ServerSendEvent(event, &msg, true, -1);
}

}

void axBrittleFracture::ApplyImpulse(axEntity *, int id, const axVec3 &point, const axVec3 &impulse) {
	if (id < 0 || id >= shardList.Num()) {
		return;
	}
	glassShard_t *shard = shardList[id];
	if (shard->HasFallen()) {
		shard->body.ApplyImpulse(0, point, impulse);
	} else if (health <= 0 && !disableFracture) {
		ShatterAt(point, impulse, gameLocal.time);
	}
}

void axBrittleFracture::AddForce(axEntity *, int id, const axVec3 &point, const axVec3 &force) {
	if (id < 0 || id >= shardList.Num()) {
		return;
	}
	glassShard_t *shard = shardList[id];
	if (shard->HasFallen()) {
		shard->body.AddForce(0, point, force);
	} else if (health <= 0 && !disableFracture) {
		ShatterAt(point, force, gameLocal.time);
	}
}

void axBrittleFracture::AddDamageEffect(const axTraceResult &collision, const axVec3 &, const char *damageDefName) {
	if (!disableFracture) {
		AddImpactDecal(collision.c.point, collision.c.normal, gameLocal.time, damageDefName);
	}
}

void axBrittleFracture::Killed(axEntity *, axEntity *, int, const axVec3 &, int) {
	// Killing drops nothing: the pane breaks where it is touched, pushed or hit.
	if (!disableFracture) {
		ActivateTargets(this);
		EnterBrokenState();
	}
}

bool axBrittleFracture::ClientReceiveEvent(int event, int time, const axBitMsg &msg) {
	if (event == EVENT_PROJECT_DECAL || event == EVENT_SHATTER) {
		axVec3 point, dir;
		for (int i = 0; i < 3; i++) {
			point[i] = msg.ReadFloat();
		}
		for (int i = 0; i < 3; i++) {
			dir[i] = msg.ReadFloat();
		}
		if (event == EVENT_PROJECT_DECAL) {
			AddImpactDecal(point, dir, time, nullptr);
		} else {
			ShatterAt(point, dir, time);
		}
		return true;
	}
	return axEntity::ClientReceiveEvent(event, time, msg);
}

void axBrittleFracture::Event_Touch(axEntity *other, axTraceResult *trace) {
	// An unbroken pane ignores what touches it.
	if (flags.takedamage || !other || !trace) {
		return;
	}
	const int id = trace->c.clipIdentifier;
	if (id < 0 || id >= shardList.Num()) {
		return;
	}
	const axVec3 point = shardList[id]->collision->GetOrigin();
	const axVec3 impulse = other->GetPhysics()->GetLinearVelocity() * other->GetPhysics()->GetMass();
	ShatterAt(point, impulse, gameLocal.time);
}

void axBrittleFracture::ShatterAt(const axVec3 &point, const axVec3 &impulse, int time) {
	if (gameLocal.isServer) {
		SendPointEvent(this, EVENT_SHATTER, point, impulse);
	}
	if (time >= gameLocal.time - SHATTER_SOUND_LAPSE) {
		StartSound("snd_shatter", SCHANNEL_ANY, 0, false, nullptr);
	}
	if (!IsShattered()) {
		EnterBrokenState();
	}
	if (fxName.Length()) {
		axEntityFx::StartFx(fxName.Text(), &point, &GetPhysics()->GetAxis(), this, true);
	}
	axVec3 dir = impulse;
	const float impulseSize = dir.Normalize();
	const float radiusSqr = maxShatterRadius * maxShatterRadius;
	int broken = 0;
	for (glassShard_t *shard : shardList) {
		if (!shard->HasFallen() && (shard->collision->GetOrigin() - point).LengthSqr() <= radiusSqr) {
			ReleaseShard(shard, point, dir, time, impulseSize);
			broken++;
		}
	}
	const int loose = ReleaseLooseGroups(point, impulse, time);
	if (g_debugDamage.GetBool() && broken + loose) {
		gameLocal.Printf("%s: %d shards broken, %d fall loose\n", GetName(), broken, loose);
	}
}

void axBrittleFracture::ReleaseShard(glassShard_t *shard, const axVec3 &point, const axVec3 &dir, int time,
	float impulseSize) {
	shard->FreeDecals();
	for (glassShard_t *neighbour : shard->adjacent) {
		neighbour->adjacent.RemoveIndex(neighbour->adjacent.FindIndex(shard));
	}
	shard->adjacent.Clear();

	// The static physics lets go of the shape; the shard keeps it.
	axClipModel *collision = shard->collision;
	const int bodyNum = collision->GetId();
	staticShards.SetClipModel(nullptr, bodyNum, false, 1.0f);
	shard->fallTime = time;

	const axVec3 origin = collision->GetOrigin();
	const axMat3 axis = collision->GetAxis();
	axVec3 n = origin - point;
	const float dist = n.Normalize();
	const float spin = SpinFactor(dist, minShatterRadius, maxShatterRadius);

	axPhysics_RigidBody &body = shard->body;
	body.SetSelf(this);
	body.SetClipModel(collision, 0, true, density);
	body.SetMass(shardMass);
	body.SetOrigin(origin);
	body.SetAxis(axis);
	body.SetBouncyness(bouncyness);
	body.SetFriction(0.6f, 0.6f, friction);
	body.SetGravity(gameLocal.GetGravity());
	body.SetContents(CONTENTS_RENDERMODEL);
	body.SetClipMask(CONTENTS_SOLID | CONTENTS_MOVEABLECLIP);
	body.ApplyImpulse(0, origin, dir * (impulseSize * linearVelocityScale));
	body.SetAngularVelocity(dir.Cross(n) * (spin * angularVelocityScale));
	// Touches and impulses still find the shard by its index.
	collision->SetId(bodyNum);
	BecomeActive(THINK_PHYSICS);
}

float axBrittleFracture::SpinFactor(float dist, float minRadius, float maxRadius) {
	if (dist > maxRadius) {
		return 1.0f;
	}
	// Nearer than the inner radius, or with no ring between the two, a
	// shard does not spin.
	if (dist <= minRadius || maxRadius <= minRadius) {
		return 0.0f;
	}
	return std::sqrt(dist - minRadius) / std::sqrt(maxRadius - minRadius);
}

int axBrittleFracture::ReleaseLooseGroups(const axVec3 &point, const axVec3 &impulse, int time) {
	axVec3 dir = impulse;
	dir.Normalize();
	for (glassShard_t *shard : shardList) {
		shard->groupNum = 0;
	}
	// Each island of attached shards found from the first not yet reached;
	// one that no shard holds in the frame falls whole.
	axList<glassShard_t *> queue;
	queue.Resize(shardList.Num());
	int group = 0;
	int loose = 0;
	for (glassShard_t *start : shardList) {
		if (start->HasFallen() || start->groupNum != 0) {
			continue;
		}
		group++;
		start->groupNum = group;
		queue.SetNum(0, false);
		queue.Append(start);
		bool held = start->touchesFrame;
		for (int i = 0; i < queue.Num(); i++) {
			for (glassShard_t *neighbour : queue[i]->adjacent) {
				if (!neighbour->HasFallen() && neighbour->groupNum == 0) {
					neighbour->groupNum = group;
					queue.Append(neighbour);
					held |= neighbour->touchesFrame;
				}
			}
		}
		if (!held) {
			for (glassShard_t *shard : queue) {
				ReleaseShard(shard, point, dir, time, 0.0f);
			}
			loose += queue.Num();
		}
	}
	return loose;
}

void axBrittleFracture::AddImpactDecal(const axVec3 &point, const axVec3 &direction, int time,
	const char *damageDefName) {
	if (gameLocal.isServer) {
		SendPointEvent(this, EVENT_PROJECT_DECAL, point, direction);
	}
	if (time >= gameLocal.time) {
		const axDict *damageDef =
			damageDefName && damageDefName[0] ? gameLocal.FindEntityDefDict(damageDefName, false) : nullptr;
		const char *shatter = damageDef ? damageDef->GetString("snd_shatter") : "";
		if (shatter[0]) {
			StartSoundShader(declManager->FindSound(shatter), SCHANNEL_ANY, 0, false, nullptr);
		} else {
			StartSound("snd_bullethole", SCHANNEL_ANY, 0, false, nullptr);
		}
	}

	const float angle = gameLocal.random.RandomFloat() * axMath::TWO_PI;
	axVec3 dir = direction;
	dir.Normalize();
	axVec3 side[2];
	dir.OrthogonalBasis(side[0], side[1]);
	const float c = std::cos(angle);
	const float s = std::sin(angle);
	axVec3 texAxis[2];
	for (int i = 0; i < 2; i++) {
		texAxis[i] = side[i] * c + dir.Cross(side[i]) * s;
	}
	const float scale = decalSize > 0.0f ? 1.0f / decalSize : 0.0f;

	for (glassShard_t *shard : shardList) {
		const axFixedWinding &outline = shard->outline;
		const axVec3 &origin = shard->collision->GetOrigin();
		const axMat3 &axis = shard->collision->GetAxis();
		axFixedWinding decal;
		// A bit per side of the decal's square that a point lies beyond;
		// a side every point lies beyond leaves the shard unmarked.
		int outside = 0xF;
		for (int i = 0; i < outline.GetNumPoints(); i++) {
			const axVec3 v = origin + outline[i].ToVec3() * axis - point;
			const float st[2] = {texAxis[0] * v * scale + 0.5f, texAxis[1] * v * scale + 0.5f};
			const int bits = (st[0] < 0.0f) | (st[1] < 0.0f) << 1 | (1.0f - st[0] < 0.0f) << 2 |
							 (1.0f - st[1] < 0.0f) << 3;
			outside &= bits;
			const axVec5 &p = outline[i];
			decal.AddPoint(axVec5(p.x, p.y, p.z, st[0], st[1]));
		}
		if (!outside) {
			shard->decalPolys.Append(new axFixedWinding(decal));
		}
	}
	BecomeActive(THINK_VISUALS);
}
