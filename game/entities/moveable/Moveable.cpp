// Loose props on rigid bodies: impacts, damage, breaking and the short
// start-up path an activation may steer them along.
#include "game/entities/moveable/Moveable.h"

#include <cmath>

#include "collision/CollisionModelManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/EntityFx.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"
#include "lib/core/BitMsgDelta.h"
#include "lib/geometry/TraceModel.h"
#include "lib/math/Math.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderParms.h"
#include "renderer/material/Material.h"
#include "renderer/models/Model.h"
#include "framework/services/SoundSystem.h"

// Drives props as rigid bodies set up from their spawn keys. Spawn builds the collision shape and
// the embedded body, then makes that body the entity's physics. Activation wakes it, gives it its
// starting velocities and may start a short spline, which Think follows by setting velocities
// until it runs out. Collide turns impacts into sound, damage and effects, each held back by its
// own ready time. Snapshots carry the body's state alone, while saves also keep settings and
// timers.
const axEventDef EV_BecomeNonSolid("becomeNonSolid");
const axEventDef EV_IsAtRest("isAtRest", nullptr, 'd');
const axEventDef EV_EnableDamage("enableDamage", "f");
static const axEventDef EV_SetOwnerFromSpawnArgs("<setOwnerFromSpawnArgs>");

CLASS_DECLARATION(axEntity, axMoveable)
	EVENT(EV_Activate, axMoveable::Event_Activate)
	EVENT(EV_BecomeNonSolid, axMoveable::BecomeNonSolid)
	EVENT(EV_SetOwnerFromSpawnArgs, axMoveable::Event_SetOwnerFromSpawnArgs)
	EVENT(EV_IsAtRest, axMoveable::Event_IsAtRest)
	EVENT(EV_EnableDamage, axMoveable::Event_EnableDamage)
END_CLASS

namespace {

// Impacts slower than this make no sound; from the next bound on, full volume.
constexpr float BOUNCE_SOUND_MIN_VELOCITY = 80.0f;
constexpr float BOUNCE_SOUND_MAX_VELOCITY = 200.0f;
constexpr int BOUNCE_SOUND_DELAY = 500;
constexpr int DAMAGE_DELAY = 1000;
constexpr int COLLIDE_FX_DELAY = 3500;
// How hard the start-up path pulls the body to where it should be.
constexpr float SPLINE_FOLLOW_RATE = 120.0f;

float Clamped(float value, float low, float high) {
	return value < low ? low : (value > high ? high : value);
}

}

axMoveable::axMoveable() = default;

axMoveable::~axMoveable() {
	// The embedded physics goes before the entity lets go of it.
	SetPhysics(nullptr);
}

// The square root lifts quiet impacts: a speed of 110 is a quarter of the way from 80 to 200 and
// gives volume 0.5, not 0.25.
float axMoveable::BounceVolume(float speed) {
	if (speed <= BOUNCE_SOUND_MIN_VELOCITY) {
		return 0.0f;
	}
	if (speed > BOUNCE_SOUND_MAX_VELOCITY) {
		return 1.0f;
	}
	return std::sqrt((speed - BOUNCE_SOUND_MIN_VELOCITY) / (BOUNCE_SOUND_MAX_VELOCITY - BOUNCE_SOUND_MIN_VELOCITY));
}

void axMoveable::Spawn() {
	axStr clipModelName = spawnArgs.GetString("clipmodel");
	if (clipModelName.Length() == 0) {
		clipModelName = spawnArgs.GetString("model");
	}
	axTraceModel trm;
	if (!collisionModelManager->TrmFromModel(clipModelName.Text(), trm)) {
		gameLocal.Error("axMoveable '%s': cannot load collision model %s", GetName(), clipModelName.Text());
	}
	// Counted in quarter units, so a clipshrink of 4 shrinks the shape by 1.
	const int clipShrink = spawnArgs.GetInt("clipshrink", "0");
	if (clipShrink != 0) {
		trm.Shrink(static_cast<float>(clipShrink) * 0.25f);
	}

	const float density = Clamped(spawnArgs.GetFloat("density", "0.5"), 0.001f, 1000.0f);
	const float friction = Clamped(spawnArgs.GetFloat("friction", "0.05"), 0.0f, 1.0f);
	const float bouncyness = Clamped(spawnArgs.GetFloat("bouncyness", "0.6"), 0.0f, 1.0f);
	explode = spawnArgs.GetBool("explode", "0");
	unbindOnDeath = spawnArgs.GetBool("unbindondeath", "0");
	collideFx = spawnArgs.GetString("fx_collide", "");
	collideFxReadyTime = 0;
	flags.takedamage = true;
	collisionDamageDef = spawnArgs.GetString("def_damage", "");
	damageEnabled = !spawnArgs.GetBool("damageWhenActive", "0");
	minDamageVelocity = spawnArgs.GetFloat("minDamageVelocity", "100");
	maxDamageVelocity = spawnArgs.GetFloat("maxDamageVelocity", "200");
	damageReadyTime = 0;
	bounceSoundReadyTime = 0;
	health = spawnArgs.GetInt("health", "0");
	brokenModelName = spawnArgs.GetString("broken", "");
	if (health && brokenModelName.Length() != 0 && !renderModelManager->CheckModel(brokenModelName.Text())) {
		gameLocal.Error("axMoveable '%s' at (%s): cannot load broken model '%s'", GetName(),
			GetPhysics()->GetOrigin().ToString(0), brokenModelName.Text());
	}

	physics.SetSelf(this);
	axClipModel *clip = new axClipModel(trm);
	if (renderEntity.overrideMaterial) {
		clip->SetMaterial(renderEntity.overrideMaterial);
	} else if (renderEntity.hModel && renderEntity.hModel->NumSurfaces() > 0) {
		clip->SetMaterial(renderEntity.hModel->Surface(0)->material);
	}
	physics.SetClipModel(clip, 0, true, density);
	// GetPhysics() still returns the entity's earlier physics here, which holds the spawn position
	// and axis. SetPhysics must come after these copies, or the body would copy from itself.
	physics.SetOrigin(GetPhysics()->GetOrigin());
	physics.SetAxis(GetPhysics()->GetAxis());
	physics.SetBouncyness(bouncyness);
	physics.SetFriction(0.6f, 0.6f, friction);
	physics.SetGravity(gameLocal.GetGravity());
	physics.SetContents(CONTENTS_SOLID);
	physics.SetClipMask(CONTENTS_SOLID | CONTENTS_MOVEABLECLIP | CONTENTS_BODY | CONTENTS_CORPSE);
	SetPhysics(&physics);

	if (spawnArgs.FindKey("mass")) {
		physics.SetMass(spawnArgs.GetFloat("mass", "10"));
	}
	if (spawnArgs.GetBool("nodrop", "0")) {
		physics.PutToRest();
	} else {
		physics.DropToFloor();
	}
	// noimpact lasts only until activation, when Event_Activate enables impacts again; notPushable
	// is checked there too, so it outlasts activation.
	if (spawnArgs.GetBool("noimpact", "0") || spawnArgs.GetBool("notPushable", "0")) {
		physics.DisableImpact();
	}
	if (spawnArgs.GetBool("nonsolid", "0")) {
		BecomeNonSolid();
	}
	allowStep = spawnArgs.GetBool("allowStep", "1");
	// Posted because the owner may be an entity that spawns after this one.
	PostEventMS(&EV_SetOwnerFromSpawnArgs, 0);
}

void axMoveable::Save(axSaveGame *savefile) const {
	savefile->WriteString(brokenModelName.Text());
	savefile->WriteString(collisionDamageDef.Text());
	savefile->WriteString(collideFx.Text());
	savefile->WriteInt(collideFxReadyTime);
	savefile->WriteFloat(minDamageVelocity);
	savefile->WriteFloat(maxDamageVelocity);
	savefile->WriteBool(explode);
	savefile->WriteBool(unbindOnDeath);
	savefile->WriteBool(allowStep);
	savefile->WriteBool(damageEnabled);
	savefile->WriteInt(damageReadyTime);
	savefile->WriteInt(bounceSoundReadyTime);
	// Only the start time is kept, with -1 for no spline; Restore builds the curve again from
	// GetSpline.
	savefile->WriteInt(startSpline ? static_cast<int>(startSpline->GetTime(0)) : -1);
	savefile->WriteVec3(startSplineDir);
	savefile->WriteStaticObject(physics);
}

void axMoveable::Restore(axRestoreGame *savefile) {
	savefile->ReadString(brokenModelName);
	savefile->ReadString(collisionDamageDef);
	savefile->ReadString(collideFx);
	savefile->ReadInt(collideFxReadyTime);
	savefile->ReadFloat(minDamageVelocity);
	savefile->ReadFloat(maxDamageVelocity);
	savefile->ReadBool(explode);
	savefile->ReadBool(unbindOnDeath);
	savefile->ReadBool(allowStep);
	savefile->ReadBool(damageEnabled);
	savefile->ReadInt(damageReadyTime);
	savefile->ReadInt(bounceSoundReadyTime);
	int splineStartTime;
	savefile->ReadInt(splineStartTime);
	savefile->ReadVec3(startSplineDir);
	startSpline.reset();
	// This calls BuildStartSpline and not StartSpline because startSplineDir has just been read,
	// and the body's axis, which StartSpline would need to work it out, is not restored until
	// below.
	if (splineStartTime != -1 && BuildStartSpline(splineStartTime)) {
		BecomeActive(THINK_RUN);
	}
	savefile->ReadStaticObject(physics);
	SetPhysicsPointer(&physics);
}

bool axMoveable::BuildStartSpline(int startTime) {
	startSpline.reset(GetSpline());
	if (!startSpline) {
		return false;
	}
	// The curve is stretched to the duration, then moved so that its first knot falls on
	// startTime: 300 ms started at 5000 runs from 5000 to 5300.
	const float duration = static_cast<float>(spawnArgs.GetInt("initialSplineTime", "300"));
	startSpline->MakeUniform(duration);
	startSpline->ShiftTime(static_cast<float>(startTime) - startSpline->GetTime(0));
	return true;
}

void axMoveable::StartSpline(int startTime) {
	if (!BuildStartSpline(startTime)) {
		return;
	}
	// The starting tangent is stored in the body's own axes, so it turns with the body and
	// FollowStartSpline can measure how far that has strayed from the current tangent.
	const axVec3 d = startSpline->GetCurrentFirstDerivative(static_cast<float>(startTime));
	const axMat3 &axis = physics.GetAxis();
	startSplineDir.Set(d * axis[0], d * axis[1], d * axis[2]);
	startSplineDir.Normalize();
	BecomeActive(THINK_RUN);
}

// Returns false with no spline or once its last knot is reached, which makes Think drop THINK_RUN.
// The body then keeps the last velocities it was given.
bool axMoveable::FollowStartSpline() {
	if (!startSpline) {
		return false;
	}
	const float now = static_cast<float>(gameLocal.time);
	if (now >= startSpline->GetTime(startSpline->GetNumValues() - 1)) {
		startSpline.reset();
		return false;
	}
	// Steering by velocity leaves the move itself to the physics: a body 0.1 units off its place
	// gets 12 units per second towards it.
	physics.SetLinearVelocity((startSpline->GetCurrentValue(now) - physics.GetOrigin()) * SPLINE_FOLLOW_RATE);

	const axVec3 d = startSpline->GetCurrentFirstDerivative(now);
	const axVec3 s = startSplineDir * physics.GetAxis();
	axVec3 axis = s.Cross(d);
	axis.Normalize();
	const float len = d.Length();
	// s has unit length, so dividing by len alone gives the cosine between the body's stored
	// direction and the path. A zero tangent counts as 1, meaning no turn, which also avoids a
	// division by zero.
	const float c = len > 0.0f ? (s * d) / len : 1.0f;
	axVec3 angular(0.0f, 0.0f, 0.0f);
	if (c < 1.0f) {
		angular = axis * axMath::ACos16(c) * SPLINE_FOLLOW_RATE;
	}
	physics.SetAngularVelocity(angular);
	return true;
}

void axMoveable::Think() {
	if ((thinkFlags & THINK_RUN) && !FollowStartSpline()) {
		BecomeInactive(THINK_RUN);
	}
	axEntity::Think();
}

void axMoveable::Hide() {
	axEntity::Hide();
	GetPhysics()->SetContents(0);
}

void axMoveable::Show() {
	axEntity::Show();
	if (!spawnArgs.GetBool("nonsolid")) {
		GetPhysics()->SetContents(CONTENTS_SOLID);
	}
}

bool axMoveable::Collide(const axTraceResult &collision, const axVec3 &velocity) {
	// Only speed into the surface counts: falling at 150 onto a flat floor gives 150, sliding
	// along it gives 0.
	const float v = -(velocity * collision.c.normal);
	if (v > BOUNCE_SOUND_MIN_VELOCITY && gameLocal.time > bounceSoundReadyTime) {
		if (StartSound("snd_bounce", SCHANNEL_ANY, 0, false, nullptr)) {
			SetSoundVolume(BounceVolume(v));
		}
		bounceSoundReadyTime = gameLocal.time + BOUNCE_SOUND_DELAY;
	}
	if (damageEnabled && collisionDamageDef.Length() != 0 && gameLocal.time > damageReadyTime) {
		const int num = collision.c.entityNum;
		axEntity *ent = num >= 0 && num < MAX_GENTITIES ? gameLocal.entities[num] : nullptr;
		if (ent && v > minDamageVelocity) {
			float f = 1.0f;
			// With limits of 100 and 200, an impact at 125 scales the damage by sqrt(0.25) = 0.5,
			// and one above 200 does it in full. Equal limits never reach the division, since v is
			// already above the lower one.
			if (v <= maxDamageVelocity) {
				f = std::sqrt((v - minDamageVelocity) / (maxDamageVelocity - minDamageVelocity));
			}
			axVec3 dir = velocity;
			dir.Normalize();
			// The clip model's owner is passed as the attacker, so harm done by the prop is put
			// down to its owner. The one-second wait starts only after such a hit; slower contacts
			// don't use it up.
			ent->Damage(this, physics.GetClipModel()->GetOwner(), dir, collisionDamageDef.Text(), f, -1);
			damageReadyTime = gameLocal.time + DAMAGE_DELAY;
		}
	}
	if (collideFx.Length() != 0 && gameLocal.time > collideFxReadyTime) {
		axEntityFx::StartFx(collideFx.Text(), &collision.c.point, nullptr, this, false);
		collideFxReadyTime = gameLocal.time + COLLIDE_FX_DELAY;
	}
	return false;
}

void axMoveable::Killed(axEntity *, axEntity *, int, const axVec3 &, int) {
	if (unbindOnDeath) {
		Unbind();
	}
	if (brokenModelName.Length() != 0) {
		SetModel(brokenModelName.Text());
	}
	// A prop with a broken model stays as a wreck; explode removes it, after a second, only when
	// there is none.
	if (explode && brokenModelName.Length() == 0) {
		PostEventMS(&EV_Remove, 1000);
	}
	renderEntity.gui[0] = nullptr;
	ActivateTargets(this);
	flags.takedamage = false;
}

void axMoveable::EnableDamage(bool enable, float duration) {
	damageEnabled = enable;
	// The posted event carries the opposite state: enabling for 2 seconds posts a 0 that turns
	// damage off again. A duration of 0 posts nothing, so the change stays.
	if (duration != 0.0f) {
		PostEventSec(&EV_EnableDamage, duration, enable ? 0.0f : 1.0f);
	}
}

void axMoveable::BecomeNonSolid() {
	// Compared with Spawn, the clip mask drops CONTENTS_BODY, so the prop no longer collides with
	// bodies but still lands on solid ground.
	GetPhysics()->SetContents(CONTENTS_CORPSE | CONTENTS_RENDERMODEL);
	GetPhysics()->SetClipMask(CONTENTS_SOLID | CONTENTS_MOVEABLECLIP | CONTENTS_CORPSE);
}

void axMoveable::Event_Activate(axEntity *) {
	Show();
	if (!spawnArgs.GetBool("notPushable", "0")) {
		physics.EnableImpact();
	}
	physics.Activate();

	const axVec3 zero(0.0f, 0.0f, 0.0f);
	const axVec3 velocity = spawnArgs.GetVector("init_velocity", "0 0 0");
	const float velocityDelay = spawnArgs.GetFloat("init_velocityDelay", "0");
	if (velocityDelay == 0.0f) {
		physics.SetLinearVelocity(velocity);
	} else {
		PostEventSec(&EV_SetLinearVelocity, velocityDelay, velocity);
	}
	const axVec3 avelocity = spawnArgs.GetVector("init_avelocity", "0 0 0");
	const float avelocityDelay = spawnArgs.GetFloat("init_avelocityDelay", "0");
	if (avelocityDelay == 0.0f) {
		physics.SetAngularVelocity(avelocity);
	} else {
		PostEventSec(&EV_SetAngularVelocity, avelocityDelay, avelocity);
	}
	// While the path lasts, Think overwrites both velocities, so those set above count only when
	// there is no spline or when their delay outlasts it.
	StartSpline(gameLocal.time);
}

void axMoveable::Event_SetOwnerFromSpawnArgs() {
	if (const axKeyValue *owner = spawnArgs.FindKey("owner")) {
		ProcessEvent(&EV_SetOwner, gameLocal.FindEntity(owner->GetValue().Text()));
	}
}

void axMoveable::Event_IsAtRest() {
	axThread::ReturnInt(physics.IsAtRest());
}

void axMoveable::Event_EnableDamage(float enable) {
	damageEnabled = enable != 0.0f;
}

void axMoveable::WriteToSnapshot(axBitMsgDelta &msg) const {
	// Only the body's state is sent, not health or whether the prop is hidden.
	physics.WriteToSnapshot(msg);
}

void axMoveable::ReadFromSnapshot(const axBitMsgDelta &msg) {
	physics.ReadFromSnapshot(msg);
	if (msg.HasChanged()) {
		UpdateVisuals();
	}
}
