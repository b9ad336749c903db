// Exploding barrels: burning, the explosion and its effects, debris and the
// respawn at the spawn point.
#include "game/entities/moveable/ExplodingBarrel.h"

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/DeclModelDef.h"
#include "game/entities/projectile/Debris.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderWorld.h"
#include "framework/services/SoundSystem.h"

namespace {
// Killed posts this after an explosion, and Event_Respawn posts it again while a player is too
// near.
const axEventDef EV_Respawn("<respawn>");
const axEventDef EV_TriggerTargets("<triggertargets>");
// How long splash damage takes to set a barrel off.
constexpr int SPLASH_EXPLODE_DELAY = 400;
constexpr int REMOVE_DELAY = 5000;
// The explosion light fades in over this, and goes this long after.
constexpr int LIGHT_FADE_TIME = 250;
}

CLASS_DECLARATION(axBarrel, axExplodingBarrel)
	EVENT(EV_Activate, axExplodingBarrel::Event_Activate)
	EVENT(EV_Explode, axExplodingBarrel::Event_Explode)
	EVENT(EV_Respawn, axExplodingBarrel::Event_Respawn)
	EVENT(EV_TriggerTargets, axExplodingBarrel::Event_TriggerTargets)
END_CLASS

axExplodingBarrel::axExplodingBarrel() {
	homeAxis.Zero();
}

// The render world keeps its own definitions of the particles and the light, so they must be freed
// before the handles are lost.
axExplodingBarrel::~axExplodingBarrel() {
	FreeParticles();
	FreeLight();
}

// A handle of -1 means there is no definition, so calling this twice does no harm. Without a
// render world the handle is simply dropped.
void axExplodingBarrel::FreeParticles() {
	if (particleHandle >= 0 && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->FreeEntityDef(particleHandle);
	}
	particleHandle = -1;
}

void axExplodingBarrel::FreeLight() {
	if (lightHandle >= 0 && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->FreeLightDef(lightHandle);
	}
	lightHandle = -1;
}

void axExplodingBarrel::Spawn() {
	health = spawnArgs.GetInt("health", "5");
	flags.takedamage = true;
	// Event_Respawn puts the barrel back in this pose, however far it has rolled since.
	homeOrigin = physics.GetOrigin();
	homeAxis = physics.GetAxis();
	barrelState = BARREL_INTACT;
	particleHandle = -1;
	lightHandle = -1;
	particleStartTime = 0;
	lightStartTime = 0;
	timeKey = spawnArgs.GetFloat("time", "0");
	particleEntity = {};
	burnLight = {};
}

// Restore reads these fields in the same order, so a change here needs the same change there.
void axExplodingBarrel::Save(axSaveGame *savefile) const {
	savefile->WriteVec3(homeOrigin);
	savefile->WriteMat3(homeAxis);
	savefile->WriteInt(barrelState);
	savefile->WriteInt(particleHandle);
	savefile->WriteInt(lightHandle);
	savefile->WriteRenderEntity(particleEntity);
	savefile->WriteRenderLight(burnLight);
	savefile->WriteInt(particleStartTime);
	savefile->WriteInt(lightStartTime);
	savefile->WriteFloat(timeKey);
}

void axExplodingBarrel::Restore(axRestoreGame *savefile) {
	savefile->ReadVec3(homeOrigin);
	savefile->ReadMat3(homeAxis);
	savefile->ReadInt(barrelState);
	// The range test relies on BARREL_INTACT being the lowest state and BARREL_EXPLODED the
	// highest.
	if (barrelState < BARREL_INTACT || barrelState > BARREL_EXPLODED) {
		savefile->Error("axExplodingBarrel::Restore: barrel state %d", barrelState);
	}
	savefile->ReadInt(particleHandle);
	savefile->ReadInt(lightHandle);
	savefile->ReadRenderEntity(particleEntity);
	savefile->ReadRenderLight(burnLight);
	savefile->ReadInt(particleStartTime);
	savefile->ReadInt(lightStartTime);
	savefile->ReadFloat(timeKey);
	// The saved handles named definitions of the old render world: the
	// particles and the light come back in this one.
	if (particleHandle >= 0) {
		// Only whether the saved handle was negative matters. The render entity was read above, so
		// the new definition starts from the saved one.
		particleHandle = gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->AddEntityDef(&particleEntity) : -1;
	}
	if (lightHandle >= 0) {
		lightHandle = gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->AddLightDef(&burnLight) : -1;
	}
}

// Rolls the barrel, then looks after the light and the particles. THINK_RUN is dropped here once
// an intact or fuse-done barrel has no light left to look after.
void axExplodingBarrel::Think() {
	RollThink();
	if (lightHandle >= 0) {
		if (barrelState == BARREL_BURNING) {
			const int age = gameLocal.time - lightStartTime;
			// 0.004 is 1 / LIGHT_FADE_TIME: at an age of 100 ms the light is at 0.4, and from 250
			// ms on it stays at 1.
			const float fraction = age > LIGHT_FADE_TIME ? 1.0f : static_cast<float>(age) * 0.004f;
			burnLight.origin = physics.GetAbsBounds().GetCenter();
			burnLight.axis = axMat3::identity;
			for (int i = SHADERPARM_RED; i <= SHADERPARM_ALPHA; i++) {
				burnLight.shaderParms[i] = fraction;
			}
			gameLocal.gameRenderWorld->UpdateLightDef(lightHandle, &burnLight);
		} else {
			// When the barrel is not burning, the light keeps the colour StartLight gave it until
			// its time is up.
			if (gameLocal.time - lightStartTime > LIGHT_FADE_TIME) {
				FreeLight();
			}
			// Leaving here skips the idle test below, which would otherwise stop the thinking that
			// has to free the light.
			return;
		}
	}
	// A client goes on regardless of the state, because the explode event it receives plays the
	// effects without changing barrelState.
	if (!gameLocal.isClient && (barrelState == BARREL_INTACT || barrelState == BARREL_FUSE_DONE)) {
		BecomeInactive(THINK_RUN);
		return;
	}
	if (particleHandle >= 0) {
		particleEntity.origin = physics.GetAbsBounds().GetCenter();
		particleEntity.axis = axMat3::identity;
		gameLocal.gameRenderWorld->UpdateEntityDef(particleHandle, &particleEntity);
	}
}

// Damage with a "radius" key does not touch health: it posts the explosion and returns. Other
// damage takes the usual way through axEntity::Damage.
void axExplodingBarrel::Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir,
	const char *damageDefName, float damageScale, int location) {
	const axDict *damageDef = gameLocal.FindEntityDefDict(damageDefName, false);
	if (!damageDef) {
		gameLocal.Error("Unknown damageDef '%s'\n", damageDefName);
	}
	// A splash sets it off a moment later; what carries it takes the damage.
	if (damageDef->FindKey("radius") && GetPhysics()->GetContents() != 0 && !GetBindMaster()) {
		// Killed sets the contents to zero, so an exploded barrel does not get here. Several
		// splashes may post several events; the first to explode the barrel cancels the rest. A
		// burning barrel goes off at whichever event comes first.
		PostEventMS(&EV_Explode, SPLASH_EXPLODE_DELAY);
		return;
	}
	axEntity::Damage(inflictor, attacker, dir, damageDefName, damageScale, location);
}

// May run twice for one barrel. With "burn" at 3, the first call sets BARREL_BURNING, posts
// EV_Explode for 3 seconds later and returns; Event_Explode then sets BARREL_FUSE_DONE and calls
// again, and that call explodes. Without a burn time the first call explodes at once.
void axExplodingBarrel::Killed(axEntity *, axEntity *attacker, int, const axVec3 &, int) {
	// Further hits on a burning barrel neither restart nor shorten the fuse, and an exploded one
	// cannot explode again.
	if (IsHidden() || barrelState == BARREL_BURNING || barrelState == BARREL_EXPLODED) {
		return;
	}
	const float burn = spawnArgs.GetFloat("burn", "0");
	if (burn > 0.0f && barrelState == BARREL_INTACT) {
		barrelState = BARREL_BURNING;
		if (g_debugDamage.GetBool()) {
			gameLocal.Printf("%s: burn at %d\n", GetName(), gameLocal.time);
		}
		PostEventSec(&EV_Explode, burn);
		StartSound("snd_burn", SCHANNEL_ANY, 0, false, nullptr);
		const char *burnModel = spawnArgs.GetString("model_burn", "");
		if (burnModel[0]) {
			// StartParticles overwrites the handle without freeing it, so the old definition has
			// to go first.
			FreeParticles();
			StartParticles(burnModel, true);
		}
		return;
	}
	// Set before the splash damage below, so that a call coming back to this barrel during it ends
	// at the test above.
	barrelState = BARREL_EXPLODED;
	if (g_debugDamage.GetBool()) {
		gameLocal.Printf("%s: explode at %d\n", GetName(), gameLocal.time);
	}
	if (gameLocal.isServer) {
		uint8_t buffer[8];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		// Clients compare this time with their own to leave out the effects of an explosion long
		// past.
		msg.WriteLong(gameLocal.time);
		ServerSendEvent(BARREL_EVENT_EXPLODE, &msg, false, -1);
	}
	// Hiding comes before PlayExplosionEffects, which shows the barrel again if it has a damaged
	// model. With no contents, what is left blocks nothing.
	axMoveable::Hide();
	physics.SetContents(0);
	const char *splash = spawnArgs.GetString("def_splash_damage", "damage_explosion");
	if (splash[0]) {
		gameLocal.RadiusDamage(physics.GetOrigin(), this, attacker, this, this, splash, 1.0f);
	}
	PlayExplosionEffects();
	ThrowDebris();
	physics.PutToRest();
	// A fuse left pending would set off the respawned barrel, since Event_Explode acts on an
	// intact one.
	CancelEvents(&EV_Explode);
	CancelEvents(&EV_Activate);
	// With a respawn time the entity is kept for reuse; otherwise it is removed after
	// REMOVE_DELAY, and the destructor frees what is left of its effects.
	const float respawn = spawnArgs.GetFloat("respawn", "0");
	if (respawn > 0.0f) {
		PostEventSec(&EV_Respawn, respawn);
	} else {
		PostEventMS(&EV_Remove, REMOVE_DELAY);
	}
	if (spawnArgs.GetBool("triggerTargets", "0")) {
		ActivateTargets(this);
	}
}

// Throws one piece for each key that starts with "def_debris"; a value that names no known
// definition is passed over.
void axExplodingBarrel::ThrowDebris() {
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("def_debris"); kv; kv = spawnArgs.MatchPrefix("def_debris", kv)) {
		const axDict *debrisDef = gameLocal.FindEntityDefDict(kv->GetValue().Text(), false);
		if (!debrisDef) {
			continue;
		}
		// The start is the barrel's second axis, of length one. The random push in world x and y
		// is scaled by 4 and can outweigh it, so pieces scatter widely; z comes from the axis
		// alone.
		axVec3 dir = physics.GetAxis()[1];
		dir.x += 4.0f * gameLocal.random.CRandomFloat();
		dir.y += 4.0f * gameLocal.random.CRandomFloat();
		dir.Normalize();
		axEntity *ent = nullptr;
		gameLocal.SpawnEntityDef(*debrisDef, &ent);
		if (!ent || !ent->IsType(axDebris::Type)) {
			gameLocal.Error("'projectile_debris' is not an axDebris");
		}
		axDebris *debris = static_cast<axDebris *>(ent);
		debris->Create(this, physics.GetOrigin(), dir.ToMat3());
		debris->Launch();
		// A time in seconds, 1.5 seconds ahead: at game time 10000 it is 11.5. UpdateVisuals
		// follows so that the change is drawn.
		debris->GetRenderEntity()->shaderParms[SHADERPARM_MODE] =
			static_cast<float>(gameLocal.time + 1500) * 0.001f;
		debris->UpdateVisuals();
	}
}

// Shared by Killed and by the client's explode event, so it holds only what is seen and heard: no
// damage, no state change. Apart from the sound, each effect is left out when its key is missing.
void axExplodingBarrel::PlayExplosionEffects() {
	StartSound("snd_explode", SCHANNEL_ANY, 0, false, nullptr);
	const char *damagedModel = spawnArgs.GetString("model_damage", "");
	if (damagedModel[0]) {
		SetModel(damagedModel);
		// Undoes the Hide in Killed, so the wreck stays in view.
		axMoveable::Show();
	}
	const char *detonate = spawnArgs.GetString("model_detonate", "");
	if (detonate[0]) {
		FreeParticles();
		StartParticles(detonate, false);
	}
	const char *lightMaterial = spawnArgs.GetString("mtr_lightexplode", "");
	if (lightMaterial[0]) {
		StartLight(lightMaterial);
	}
	const char *burnMark = spawnArgs.GetString("mtr_burnmark", "");
	if (burnMark[0]) {
		// Projected along gravity, so the mark lands on the ground below the barrel.
		gameLocal.ProjectDecal(physics.GetOrigin(), physics.GetGravity(), 128.0f, true, 96.0f, burnMark);
	}
}

// The caller frees the old particles first. If the model declaration is not found, the handle is
// left as it was and nothing is drawn.
void axExplodingBarrel::StartParticles(const char *modelDefName, bool burning) {
	particleEntity = {};
	const axDeclModelDef *modelDef =
		static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, modelDefName));
	if (!modelDef) {
		return;
	}
	particleEntity.origin = physics.GetAbsBounds().GetCenter();
	particleEntity.axis = axMat3::identity;
	particleEntity.hModel = modelDef->ModelHandle();
	// A declaration without a model of its own falls back to a model of the same name.
	if (!particleEntity.hModel) {
		particleEntity.hModel = renderModelManager->FindModel(modelDefName);
	}
	const float now = static_cast<float>(gameLocal.realClientTime) * 0.001f;
	const float color = burning ? 0.0f : 1.0f;
	for (int i = SHADERPARM_RED; i <= SHADERPARM_ALPHA; i++) {
		particleEntity.shaderParms[i] = color;
	}
	// The negated start time makes the effect's clock begin at zero: started at 12000 ms, the
	// offset is -12 seconds.
	particleEntity.shaderParms[SHADERPARM_TIMEOFFSET] = -now;
	particleEntity.shaderParms[SHADERPARM_DIVERSITY] =
		burning ? 1.0f : static_cast<float>(gameLocal.random.RandomInt() % 90);
	if (gameLocal.gameRenderWorld) {
		particleHandle = gameLocal.gameRenderWorld->AddEntityDef(&particleEntity);
	}
	particleStartTime = gameLocal.realClientTime;
	// Burning particles have to follow the barrel, which Think does for them.
	if (burning) {
		BecomeActive(THINK_RUN);
	}
}

void axExplodingBarrel::StartLight(const char *materialName) {
	// Frees a light still standing, since its handle is about to be overwritten.
	FreeLight();
	burnLight = {};
	burnLight.axis = axMat3::identity;
	const float radius = spawnArgs.GetFloat("light_radius", "0");
	burnLight.lightRadius.Set(radius, radius, radius);
	burnLight.origin = physics.GetOrigin() + axVec3(0.0f, 0.0f, 128.0f);
	burnLight.pointLight = true;
	burnLight.shader = declManager->FindMaterial(materialName);
	for (int i = SHADERPARM_RED; i <= SHADERPARM_ALPHA; i++) {
		burnLight.shaderParms[i] = 2.0f;
	}
	if (gameLocal.gameRenderWorld) {
		lightHandle = gameLocal.gameRenderWorld->AddLightDef(&burnLight);
	}
	lightStartTime = gameLocal.realClientTime;
	// Think is what takes the light away again, so it has to run even for a barrel at rest.
	BecomeActive(THINK_RUN);
}

// Triggering counts as killing: a barrel with a burn time starts to burn, any other explodes, and
// the activator is passed on as the attacker.
void axExplodingBarrel::Event_Activate(axEntity *activator) {
	Killed(activator, activator, 0, axVec3(0.0f, 0.0f, 0.0f), 0);
}

void axExplodingBarrel::Event_Explode() {
	if (barrelState == BARREL_INTACT || barrelState == BARREL_BURNING) {
		// Killed turns away a burning barrel and would set an intact one with a burn time alight.
		// The fuse-done state gets past both tests.
		barrelState = BARREL_FUSE_DONE;
		Killed(nullptr, nullptr, 0, axVec3(0.0f, 0.0f, 0.0f), 0);
	}
}

// Puts the barrel back as new, or tries again later while a player is near. With the defaults, a
// player 200 units away delays it by 10 seconds, and a nearest player at 300 lets it return. A
// "respawn_range" of 0 skips the test.
void axExplodingBarrel::Event_Respawn() {
	const int range = spawnArgs.GetInt("respawn_range", "256");
	if (range != 0) {
		float nearest = -1.0f;
		// Players take the first numClients entity slots, which may be empty.
		for (int i = 0; i < gameLocal.numClients; i++) {
			const axEntity *ent = gameLocal.entities[i];
			if (!ent || !ent->IsType(axPlayer::Type)) {
				continue;
			}
			const float dist = (ent->GetPhysics()->GetOrigin() - physics.GetOrigin()).Length();
			if (nearest < 0.0f || dist < nearest) {
				nearest = dist;
			}
		}
		if (static_cast<float>(range) > nearest) {
			PostEventSec(&EV_Respawn, static_cast<float>(spawnArgs.GetInt("respawn_again", "10")));
			return;
		}
	}
	// The explosion may have put the damaged model in its place.
	const char *model = spawnArgs.GetString("model", "");
	if (model[0]) {
		SetModel(model);
	}
	// From here on the effects of Killed are undone: contents, visibility and state must all come
	// back, or the barrel could not be hit or explode again. The defaults match those in Spawn.
	health = spawnArgs.GetInt("health", "5");
	flags.takedamage = true;
	physics.SetOrigin(homeOrigin);
	physics.SetAxis(homeAxis);
	physics.SetContents(CONTENTS_SOLID);
	// Needs the home position and the solid contents set just before.
	physics.DropToFloor();
	barrelState = BARREL_INTACT;
	axMoveable::Show();
	UpdateVisuals();
}

void axExplodingBarrel::Event_TriggerTargets() {
	ActivateTargets(this);
}

bool axExplodingBarrel::ClientReceiveEvent(int event, int time, const axBitMsg &msg) {
	if (event == BARREL_EVENT_EXPLODE) {
		// Read even when the effects are skipped, so the message is consumed either way. With the
		// default lapse, an event 1200 ms old shows nothing but still counts as handled.
		const int explodeTime = msg.ReadLong();
		if (gameLocal.realClientTime - explodeTime < spawnArgs.GetInt("explode_lapse", "1000")) {
			PlayExplosionEffects();
		}
		return true;
	}
	return axBarrel::ClientReceiveEvent(event, time, msg);
}

// ReadFromSnapshot takes the same fields in the same order: physics first, then the hidden bit.
void axExplodingBarrel::WriteToSnapshot(axBitMsgDelta &msg) const {
	physics.WriteToSnapshot(msg);
	msg.WriteBits(IsHidden(), 1);
}

void axExplodingBarrel::ReadFromSnapshot(const axBitMsgDelta &msg) {
	physics.ReadFromSnapshot(msg);
	if (msg.HasChanged()) {
		UpdateVisuals();
	}
	// Read outside the change test, as the bit is written into every snapshot. It is also how a
	// client learns that the barrel was hidden or has come back.
	if (msg.ReadBits(1)) {
		axMoveable::Hide();
	} else {
		axMoveable::Show();
	}
}
