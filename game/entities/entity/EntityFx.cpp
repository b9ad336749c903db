// The effect entity, which plays an FX declaration's timed actions, and the
// teleporter built on it.
#include "game/entities/entity/EntityFx.h"

#include <cstring>

#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclFX.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/player/PlayerView.h"
#include "game/entities/projectile/Projectile.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "lib/core/BitMsgDelta.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"

// Plays the timed actions of an FX declaration and lets them draw, sound, shake or launch from the
// entity's position. Setup finds the declaration and gives each of its events a run-time record
// with the same index, Start stamps those records with a time, and Run, called while thinking,
// works out which are due. Activation posts a kill event for the end of the effect, and that event
// stops it and decides whether it replays, waits or is removed. On a client, the snapshot can
// start the same effect with the sent start time. The teleporter reuses all this and adds a
// delayed action of its own.
const axEventDef EV_Fx_KillFx("_killfx");
const axEventDef EV_Fx_Action("_fxAction", "e");

CLASS_DECLARATION(axEntity, axEntityFx)
	EVENT(EV_Activate, axEntityFx::OnActivate)
	EVENT(EV_Fx_KillFx, axEntityFx::OnKillFx)
END_CLASS

axEntityFx::axEntityFx() {
	flags.networkSync = true;
}

axEntityFx::~axEntityFx() {
	// Frees the lights and models still held in the render world, whose handles would be lost with
	// the records.
	CleanUp();
}

void axEntityFx::Spawn() {
	if (g_skipFX.GetBool()) {
		return;
	}
	nextActivateTime = 0;
	effect = nullptr;
	if (const axKeyValue *kv = spawnArgs.FindKey("fx")) {
		effectName = kv->GetValue();
	}
	// A triggered effect does nothing at spawn and waits for EV_Activate, where OnActivate does
	// the setup.
	if (spawnArgs.GetBool("triggered")) {
		return;
	}
	// A negative startTime means not set up yet. A client sets up by itself only when the spawn
	// arguments name an effect; otherwise ReadFromSnapshot supplies it.
	if (startTime < 0 && (!gameLocal.isClient || effectName.Length())) {
		Setup(spawnArgs.GetString("fx"));
	}
	if (spawnArgs.GetBool("test") || spawnArgs.GetBool("start") || spawnArgs.GetFloat("restart")) {
		// Posted rather than called, so a spawner such as StartFx can still place and bind the
		// entity before the effect begins.
		PostEventMS(&EV_Activate, 0, static_cast<const axEntity *>(this));
	}
}

// Gives the delay in seconds. When either random bound is set, the fixed delay is ignored and a
// value between the bounds is drawn: bounds of 1 and 3 with a draw of 0.25 give 1.5.
float axEntityFx::ActionDelay(const axFXSingleAction &fxaction) {
	if (fxaction.random1 == 0.0f && fxaction.random2 == 0.0f) {
		return fxaction.delay;
	}
	return fxaction.random1 + (fxaction.random2 - fxaction.random1) * gameLocal.random.RandomFloat();
}

void axEntityFx::Setup(const char *fx) {
	effectName = fx;
	// Zero means set up but not started. Stop puts back -1, which makes the next activation come
	// through here again.
	startTime = 0;
	effect = static_cast<const axDeclFX *>(declManager->FindType(DECL_FX, fx));
	if (!effect) {
		return;
	}
	const int oldNum = actions.Num();
	actions.SetNum(effect->events.Num());
	// Only records added by the resize are zeroed; the loop below resets the fields that matter in
	// all of them.
	for (int i = oldNum; i < actions.Num(); i++) {
		memset(&actions[i], 0, sizeof(axFXLocalAction));
	}
	for (int i = 0; i < effect->events.Num(); i++) {
		axFXLocalAction &laction = actions[i];
		laction.delay = ActionDelay(effect->events[i]);
		// The value -1 marks an idle action, which Run skips until Start gives it a time. The
		// handles use -1 for none, because zero would pass as a held handle.
		laction.startTime = -1;
		laction.lightDefHandle = -1;
		laction.modelDefHandle = -1;
		laction.particleHandle = -1;
		laction.shakeStarted = false;
		laction.decalDropped = false;
		laction.launched = false;
	}
}

// Arms all the actions with one common time; their own delays are counted from it in Run. Clearing
// the flags lets the one-shot actions happen again on a replay.
void axEntityFx::Start(int time) {
	if (!effect) {
		return;
	}
	startTime = time;
	for (axFXLocalAction &laction : actions) {
		laction.startTime = time;
		laction.particleHandle = -1;
		laction.soundStarted = false;
		laction.shakeStarted = false;
		laction.decalDropped = false;
		laction.launched = false;
	}
}

void axEntityFx::Stop() {
	if (effect) {
		CleanUp();
	}
	// Set even without a declaration, so that OnActivate sees an effect that needs Setup.
	startTime = -1;
}

void axEntityFx::CleanUpSingleAction(const axFXSingleAction &fxaction, axFXLocalAction &laction) {
	// An action with a sibling does its work in the sibling's record, so the handles are left for
	// that record's own action to free.
	const bool shared = fxaction.sibling != -1;
	if (laction.lightDefHandle != -1 && !shared && fxaction.type != FX_ATTACHLIGHT) {
		gameLocal.gameRenderWorld->FreeLightDef(laction.lightDefHandle);
		laction.lightDefHandle = -1;
	}
	const bool holdsLight = fxaction.type == FX_ATTACHLIGHT && laction.lightDefHandle != -1;
	if (laction.modelDefHandle != -1 && !shared && (fxaction.type != FX_ATTACHENTITY || holdsLight)) {
		gameLocal.gameRenderWorld->FreeEntityDef(laction.modelDefHandle);
		laction.modelDefHandle = -1;
	}
	// Takes the action out of Run until the next Start.
	laction.startTime = -1;
}

// Can be called repeatedly, since a freed handle is set to -1 and is not freed twice.
void axEntityFx::CleanUp() {
	if (!effect) {
		return;
	}
	// A restore may have refused the record before the list was filled.
	for (int i = 0; i < effect->events.Num() && i < actions.Num(); i++) {
		CleanUpSingleAction(effect->events[i], actions[i]);
	}
}

int axEntityFx::Duration() const {
	if (!effect) {
		return 0;
	}
	float max = 0.0f;
	for (const axFXSingleAction &fxaction : effect->events) {
		// Declaration times are in seconds and game time is in milliseconds: a delay of 0.5 and a
		// duration of 2 end at 2500.
		const float d = (fxaction.delay + fxaction.duration) * 1000.0f;
		if (d > max) {
			max = d;
		}
	}
	return static_cast<int>(max);
}

bool axEntityFx::Done() const {
	// Neither an effect that was never started (-1) nor one that is only set up (0) counts as
	// done.
	if (startTime <= 0) {
		return false;
	}
	// Started at 3000 with a duration of 2500, the effect is done from 5501 on. Without events it
	// is done as soon as time passes the start.
	return gameLocal.time > startTime + (effect && effect->events.Num() ? Duration() : 0);
}

const char *axEntityFx::EffectName() const {
	return effect ? effect->GetName() : nullptr;
}

// Null until Setup has found a declaration, so a caller has to test the pointer before the text,
// as StartFx does.
const char *axEntityFx::Joint() const {
	return effect ? effect->joint.Text() : nullptr;
}

// Sets the brightness from the time since the action's delayed start and sends it to whichever of
// model and light the record holds. Fade-in takes precedence: when both times are set, the
// fade-out is not applied.
void axEntityFx::ApplyFade(const axFXSingleAction &fxaction, axFXLocalAction &laction, int time, int actualStart) {
	float fadePct;
	if (fxaction.fadeInTime != 0.0f) {
		// With a fade-in of 2 seconds, 500 ms after the start gives 0.25. The cap holds full
		// brightness once the fade is over.
		fadePct = static_cast<float>(time - actualStart) * 0.001f / fxaction.fadeInTime;
		fadePct = fadePct > 1.0f ? 1.0f : fadePct;
	} else if (fxaction.fadeOutTime != 0.0f) {
		const float f = static_cast<float>(time - actualStart) * 0.001f / fxaction.fadeOutTime;
		// The fade-out also counts from the action's start, not back from its end: 500 ms into a
		// fade of 2 seconds leaves 0.75.
		fadePct = 1.0f - (f > 1.0f ? 1.0f : f);
	} else {
		return;
	}
	if (laction.modelDefHandle != -1) {
		laction.renderEntity.shaderParms[SHADERPARM_RED] = fadePct;
		laction.renderEntity.shaderParms[SHADERPARM_GREEN] = fadePct;
		laction.renderEntity.shaderParms[SHADERPARM_BLUE] = fadePct;
		gameLocal.gameRenderWorld->UpdateEntityDef(laction.modelDefHandle, &laction.renderEntity);
	}
	if (laction.lightDefHandle != -1) {
		// A light keeps its hue by scaling the declared colour, so red 0.8 at a quarter becomes
		// 0.2, while the model above takes the bare fraction.
		laction.renderLight.shaderParms[SHADERPARM_RED] = fxaction.lightColor.x * fadePct;
		laction.renderLight.shaderParms[SHADERPARM_GREEN] = fxaction.lightColor.y * fadePct;
		laction.renderLight.shaderParms[SHADERPARM_BLUE] = fxaction.lightColor.z * fadePct;
		gameLocal.gameRenderWorld->UpdateLightDef(laction.lightDefHandle, &laction.renderLight);
	}
}

void axEntityFx::RunLight(const axFXSingleAction &fxaction, axFXLocalAction &laction, int time) {
	// Run calls this on each pass while the action lasts, so the missing handle is what limits
	// creation to the first one. An attached light never creates a definition here.
	if (laction.lightDefHandle == -1 && fxaction.type == FX_LIGHT) {
		memset(&laction.renderLight, 0, sizeof(renderLight_t));
		laction.renderLight.origin = GetPhysics()->GetOrigin() + fxaction.offset;
		laction.renderLight.axis = GetPhysics()->GetAxis();
		laction.renderLight.lightRadius.Set(fxaction.lightRadius, fxaction.lightRadius, fxaction.lightRadius);
		laction.renderLight.shader = declManager->FindMaterial(fxaction.data.Text(), false);
		laction.renderLight.shaderParms[SHADERPARM_RED] = fxaction.lightColor.x;
		laction.renderLight.shaderParms[SHADERPARM_GREEN] = fxaction.lightColor.y;
		laction.renderLight.shaderParms[SHADERPARM_BLUE] = fxaction.lightColor.z;
		laction.renderLight.shaderParms[3] = 1.0f;
		// The negative start time in seconds makes time-based materials begin at zero when the
		// light appears: created at 4000, the offset is -4.
		laction.renderLight.shaderParms[SHADERPARM_TIMEOFFSET] = -static_cast<float>(time) * 0.001f;
		laction.renderLight.pointLight = true;
		// May not be the final emitter if no sound has started yet; RunSound hands the current one
		// to existing lights.
		laction.renderLight.soundEmitter = refSound.referenceSound;
		laction.renderLight.noShadows = fxaction.noshadows;
		laction.lightDefHandle = gameLocal.gameRenderWorld->AddLightDef(&laction.renderLight);
	}
	if (fxaction.noshadows) {
		for (axFXLocalAction &other : actions) {
			if (other.modelDefHandle != -1) {
				other.renderEntity.noShadow = true;
			}
		}
	}
}

void axEntityFx::ModelTransform(const axFXSingleAction &fxaction, renderEntity_t &re) const {
	re.origin = GetPhysics()->GetOrigin() + fxaction.offset;
	// An axis given in the declaration replaces the entity's, while the offset is added in world
	// directions and does not turn with the entity.
	re.axis = fxaction.explicitAxis ? fxaction.axis : GetPhysics()->GetAxis();
}

void axEntityFx::RunModel(const axFXSingleAction &fxaction, axFXLocalAction &laction, int time) {
	if (laction.modelDefHandle == -1) {
		// The record may hold the entity of an earlier run, so it is wiped before being filled in
		// again.
		memset(&laction.renderEntity, 0, sizeof(renderEntity_t));
		ModelTransform(fxaction, laction.renderEntity);
		laction.renderEntity.hModel = renderModelManager->FindModel(fxaction.data.Text());
		laction.renderEntity.shaderParms[SHADERPARM_RED] = 1.0f;
		laction.renderEntity.shaderParms[SHADERPARM_GREEN] = 1.0f;
		laction.renderEntity.shaderParms[SHADERPARM_BLUE] = 1.0f;
		laction.renderEntity.shaderParms[SHADERPARM_ALPHA] = 1.0f;
		laction.renderEntity.shaderParms[SHADERPARM_TIMEOFFSET] = -static_cast<float>(time) * 0.001f;
		laction.renderEntity.shaderParms[SHADERPARM_DIVERSITY] = 0.0f;
		// The definition is added even without a model; only the bounds need one.
		if (laction.renderEntity.hModel) {
			laction.renderEntity.bounds = laction.renderEntity.hModel->Bounds(&laction.renderEntity);
		}
		laction.modelDefHandle = gameLocal.gameRenderWorld->AddEntityDef(&laction.renderEntity);
	} else if (fxaction.trackOrigin) {
		ModelTransform(fxaction, laction.renderEntity);
	}
}

void axEntityFx::RunSound(const axFXSingleAction &fxaction, axFXLocalAction &laction) {
	if (laction.soundStarted) {
		return;
	}
	// Set before the sound starts, so later passes in the same run do not start it again.
	laction.soundStarted = true;
	StartSoundShader(declManager->FindSound(fxaction.data.Text()), SCHANNEL_ANY, 0, false, nullptr);
	// Lights created earlier copied the emitter as it was then, so each live one is given the
	// current emitter and sent to the renderer again.
	for (axFXLocalAction &other : actions) {
		if (other.lightDefHandle != -1) {
			other.renderLight.soundEmitter = refSound.referenceSound;
			gameLocal.gameRenderWorld->UpdateLightDef(other.lightDefHandle, &other.renderLight);
		}
	}
}

// Kicks the view of each player in range once, then pushes the objects around when an impulse is
// declared.
void axEntityFx::RunShake(const axFXSingleAction &fxaction, axFXLocalAction &laction) {
	if (laction.shakeStarted) {
		return;
	}
	laction.shakeStarted = true;
	axDict kick;
	kick.Set("kick_time", axStr::FormatRotating("%f", fxaction.shakeTime));
	kick.Set("kick_amplitude", axStr::FormatRotating("%f", fxaction.shakeAmplitude));
	const axVec3 &origin = GetPhysics()->GetOrigin();
	for (int i = 0; i < gameLocal.numClients; i++) {
		axEntity *client = gameLocal.entities[i];
		if (!client || !client->IsType(axPlayer::Type)) {
			continue;
		}
		axPlayer *player = static_cast<axPlayer *>(client);
		// Compares squares to avoid a root: for a distance of 100, a player is skipped from 10000
		// units squared on. With a distance of zero nobody is kicked.
		if ((player->GetPhysics()->GetOrigin() - origin).LengthSqr() >=
			fxaction.shakeDistance * fxaction.shakeDistance) {
			continue;
		}
		// In multiplayer the player this effect is bound to can be spared the kick of his own
		// effect.
		if (gameLocal.isMultiplayer && fxaction.shakeIgnoreMaster && GetBindMaster() == player) {
			continue;
		}
		player->playerView.ApplyDamageKick(fxaction.offset, &kick);
	}
	if (fxaction.shakeImpulse != 0.0f && fxaction.shakeDistance != 0.0f) {
		// Stays null in single player, so nothing is exempt from the push there. In multiplayer it
		// is the bind master if the declaration spares him, otherwise this effect itself.
		const axEntity *ignore = nullptr;
		if (gameLocal.isMultiplayer) {
			ignore = fxaction.shakeIgnoreMaster ? GetBindMaster() : this;
		}
		gameLocal.RadiusPush(origin, fxaction.shakeDistance, fxaction.shakeImpulse, this, ignore, 1.0f, false);
	}
}

void axEntityFx::RunLaunch(const axFXSingleAction &fxaction, axFXLocalAction &laction) {
	// A client only marks the action as done and spawns nothing, which leaves the projectile to
	// the server.
	if (gameLocal.isClient) {
		laction.launched = true;
		return;
	}
	if (laction.launched) {
		return;
	}
	// Set before the lookup, so a missing projectile is warned about once in a run and not on
	// every pass.
	laction.launched = true;
	// The declaration's parse made a missing name a default, empty one.
	const axDeclEntityDef *projectileDef = gameLocal.FindEntityDef(fxaction.data.Text(), false);
	if (!projectileDef || projectileDef->GetState() == DS_DEFAULTED) {
		gameLocal.Warning("projectile '%s' not found", fxaction.data.Text());
		return;
	}
	axEntity *ent = nullptr;
	gameLocal.SpawnEntityDef(projectileDef->dict, &ent);
	if (ent && ent->IsType(axProjectile::Type)) {
		const axVec3 &origin = GetPhysics()->GetOrigin();
		const axVec3 dir = GetPhysics()->GetAxis()[0];
		axProjectile *projectile = static_cast<axProjectile *>(ent);
		// Create comes first, since it gives the projectile its owner and starting place before
		// Launch sets it moving along the entity's forward axis.
		projectile->Create(this, origin, dir);
		projectile->Launch(origin, dir, axVec3(0.0f, 0.0f, 0.0f), 0.0f, 1.0f, 1.0f);
	}
}

// Makes one pass over the actions: skips the idle and the not yet due, retires the expired, and
// carries out the rest. It is repeated on each thinking frame, so the one-shot kinds guard
// themselves with flags and the others with handles.
void axEntityFx::Run(int time) {
	if (!effect) {
		return;
	}
	// A declaration reloaded under a running effect may have other actions.
	const int num = effect->events.Num() < actions.Num() ? effect->events.Num() : actions.Num();
	for (int i = 0; i < num; i++) {
		const axFXSingleAction &fxaction = effect->events[i];
		axFXLocalAction *laction = &actions[i];
		if (laction->startTime == -1) {
			continue;
		}
		int actualStart = laction->startTime;
		if (laction->delay != 0.0f) {
			// Started at 1000 with a delay of 0.5, the action is skipped until 1500, and 1500 then
			// becomes the start for its progress and fades.
			if (static_cast<float>(time) < static_cast<float>(laction->startTime) + laction->delay * 1000.0f) {
				continue;
			}
			actualStart += static_cast<int>(laction->delay * 1000.0f);
		}
		// The elapsed share of the duration: 500 ms into 2 seconds gives 0.25, and 1 or more ends
		// the action.
		const float pct = static_cast<float>(time - actualStart) * 0.001f / fxaction.duration;
		// A zero duration gives infinity or, at its start, not a number:
		// both count as over.
		if (!(pct < 1.0f)) {
			laction->startTime = -1;
			if (fxaction.restart != 0.0f) {
				// A restarting action draws a new random delay and counts it from now, not from
				// the start of the effect.
				laction->delay = ActionDelay(fxaction);
				laction->startTime = time;
			}
			continue;
		}
		// "<none>" is the declaration's word for no target.
		if (fxaction.fire.Length() && fxaction.fire != "<none>") {
			for (int j = 0; j < num; j++) {
				if (effect->events[j].name.CompareNoCase(fxaction.fire.Text()) == 0) {
					// Removing the delay makes each action of that name due at once. One later in
					// the list is reached in this same pass, an earlier one in the next.
					actions[j].delay = 0.0f;
				}
			}
		}
		if (fxaction.sibling >= 0 && fxaction.sibling < num) {
			// From here on the handles and flags are the sibling's, so two actions can work on one
			// light or model. The timing in actualStart and the declaration data remain this
			// action's own.
			laction = &actions[fxaction.sibling];
		}
		switch (fxaction.type) {
		case FX_LIGHT:
		case FX_ATTACHLIGHT:
			RunLight(fxaction, *laction, time);
			ApplyFade(fxaction, *laction, time, actualStart);
			break;
		case FX_PARTICLE:
		case FX_MODEL:
		case FX_ATTACHENTITY:
			RunModel(fxaction, *laction, time);
			ApplyFade(fxaction, *laction, time, actualStart);
			break;
		case FX_DECAL:
			if (!laction->decalDropped) {
				laction->decalDropped = true;
				gameLocal.ProjectDecal(GetPhysics()->GetOrigin(), GetPhysics()->GetGravity(), 8.0f, true,
					fxaction.size, fxaction.data.Text());
			}
			break;
		case FX_SOUND:
			RunSound(fxaction, *laction);
			break;
		case FX_SHAKE:
			RunShake(fxaction, *laction);
			break;
		case FX_LAUNCH:
			RunLaunch(fxaction, *laction);
			break;
		default:
			break;
		}
	}
}

void axEntityFx::OnActivate(axEntity *activator) {
	// Activations before nextActivateTime are dropped whole, without restarting the effect or
	// posting the delayed action.
	if (g_skipFX.GetBool() || gameLocal.time < nextActivateTime) {
		return;
	}
	if (spawnArgs.FindKey("fx")) {
		if (startTime < 0 && (!gameLocal.isClient || effectName.Length())) {
			Setup(spawnArgs.GetString("fx"));
		}
		// Without a declaration the kill event is still posted, with no delay, so the restart and
		// removal keys are obeyed all the same.
		int duration = 0;
		if (effect) {
			Start(gameLocal.time);
			duration = Duration();
		}
		PostEventMS(&EV_Fx_KillFx, duration);
		BecomeActive(THINK_RUN);
	}
	const float fxActionDelay = spawnArgs.GetFloat("fxActionDelay");
	// A delay of 0.5 at time 2000 blocks activation until 2500. Without a delay, adding one
	// millisecond still blocks a second activation at the same game time.
	nextActivateTime = fxActionDelay != 0.0f ? gameLocal.time + static_cast<int>(fxActionDelay * 1000.0f)
											 : gameLocal.time + 1;
	PostEventSec(&EV_Fx_Action, fxActionDelay, static_cast<const axEntity *>(activator));
}

void axEntityFx::OnKillFx() {
	if (g_skipFX.GetBool()) {
		return;
	}
	// Must come before any replay is posted: it resets startTime to -1, so the next activation
	// sets up again with newly drawn delays.
	Stop();
	BecomeInactive(THINK_RUN);
	const float restart = spawnArgs.GetFloat("restart");
	if (spawnArgs.GetBool("test")) {
		// The test key replays at once and takes precedence over restart.
		PostEventMS(&EV_Activate, 0, static_cast<const axEntity *>(this));
	} else if (restart == 0.0f) {
		// A triggered effect stays in the world for its next trigger; an untriggered one without a
		// restart is removed shortly after.
		if (!spawnArgs.GetBool("triggered")) {
			PostEventSec(&EV_Remove, 0.1f);
		}
	} else {
		// The wait is random, from nothing up to restart seconds.
		PostEventSec(&EV_Activate, gameLocal.random.RandomFloat() * restart, static_cast<const axEntity *>(this));
	}
}

void axEntityFx::Think() {
	if (g_skipFX.GetBool()) {
		return;
	}
	// The flag is set by OnActivate and cleared by OnKillFx, so actions run only between the two.
	if (thinkFlags & THINK_RUN) {
		Run(gameLocal.time);
	}
	RunPhysics();
	Present();
}

void axEntityFx::ClientPredictionThink() {
	// Prediction may run one frame several times, and the actions must advance only on its first
	// run. No think flag is tested, because a snapshot starts the effect without an activation.
	if (gameLocal.isNewFrame) {
		Run(gameLocal.time);
	}
	RunPhysics();
	Present();
}

// The entity may be null only when origin and axis are both given, the declaration names no joint
// and no binding is asked for.
axEntityFx *axEntityFx::StartFx(const char *fx, const axVec3 *useOrigin, const axMat3 *useAxis, axEntity *ent,
	bool bind) {
	if (g_skipFX.GetBool() || !fx || !fx[0]) {
		return nullptr;
	}
	axDict args;
	// This key makes Spawn post the activation that starts the effect.
	args.Set("start", axStr::FormatRotating("%i", 1));
	args.Set("fx", fx);
	axEntityFx *nfx = static_cast<axEntityFx *>(gameLocal.SpawnEntityType(axEntityFx::Type, &args));
	if (!nfx) {
		return nullptr;
	}
	const char *joint = nfx->Joint();
	// A joint named by the declaration takes precedence, and then useOrigin and useAxis are not
	// used.
	if (joint && joint[0]) {
		nfx->BindToJoint(ent, joint, true);
		nfx->SetOrigin(axVec3(0.0f, 0.0f, 0.0f));
	} else {
		nfx->SetOrigin(useOrigin ? *useOrigin : ent->GetPhysics()->GetOrigin());
		nfx->SetAxis(useAxis ? *useAxis : ent->GetPhysics()->GetAxis());
	}
	if (bind && ent != gameLocal.world) {
		nfx->Bind(ent, true);
	}
	nfx->Show();
	return nfx;
}

void axEntityFx::Save(axSaveGame *savefile) const {
	savefile->WriteInt(startTime);
	savefile->WriteInt(nextActivateTime);
	savefile->WriteFX(effect);
	savefile->WriteString(effectName.Text());
	savefile->WriteInt(actions.Num());
	for (const axFXLocalAction &laction : actions) {
		// Handles mean nothing in another session, so only their presence is saved, followed by
		// the definition needed to create them again. The order of fields must match Restore.
		savefile->WriteBool(laction.lightDefHandle != -1);
		if (laction.lightDefHandle != -1) {
			savefile->WriteRenderLight(laction.renderLight);
		}
		savefile->WriteBool(laction.modelDefHandle != -1);
		if (laction.modelDefHandle != -1) {
			savefile->WriteRenderEntity(laction.renderEntity);
		}
		savefile->WriteFloat(laction.delay);
		savefile->WriteInt(laction.startTime);
		savefile->WriteBool(laction.soundStarted);
		savefile->WriteBool(laction.shakeStarted);
		savefile->WriteBool(laction.decalDropped);
		savefile->WriteBool(laction.launched);
	}
}

void axEntityFx::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(startTime);
	savefile->ReadInt(nextActivateTime);
	savefile->ReadFX(effect);
	savefile->ReadString(effectName);
	int num;
	savefile->ReadInt(num);
	// The actions run by the declaration's indexes: a record of another
	// length, or siblings outside it, would index past the list.
	const int expected = effect ? effect->events.Num() : 0;
	if (num != expected) {
		savefile->Error("axEntityFx::Restore: %d actions saved for an effect of %d", num, expected);
	}
	for (int i = 0; i < expected; i++) {
		const int sibling = effect->events[i].sibling;
		if (sibling < -1 || sibling >= expected) {
			savefile->Error("axEntityFx::Restore: action %d names sibling %d of %d", i, sibling, expected);
		}
	}
	actions.SetNum(num);
	// All handles are set to none before any record is read, so that CleanUp never finds a zeroed
	// handle if reading stops halfway.
	for (axFXLocalAction &laction : actions) {
		memset(&laction, 0, sizeof(axFXLocalAction));
		laction.lightDefHandle = -1;
		laction.modelDefHandle = -1;
		laction.particleHandle = -1;
	}
	for (axFXLocalAction &laction : actions) {
		bool hasObject;
		savefile->ReadBool(hasObject);
		if (hasObject) {
			savefile->ReadRenderLight(laction.renderLight);
			// Adds the saved light to the current render world and keeps the new handle.
			laction.lightDefHandle = gameLocal.gameRenderWorld->AddLightDef(&laction.renderLight);
		}
		savefile->ReadBool(hasObject);
		if (hasObject) {
			savefile->ReadRenderEntity(laction.renderEntity);
			laction.modelDefHandle = gameLocal.gameRenderWorld->AddEntityDef(&laction.renderEntity);
		}
		savefile->ReadFloat(laction.delay);
		savefile->ReadInt(laction.startTime);
		savefile->ReadBool(laction.soundStarted);
		savefile->ReadBool(laction.shakeStarted);
		savefile->ReadBool(laction.decalDropped);
		savefile->ReadBool(laction.launched);
	}
}

void axEntityFx::WriteToSnapshot(axBitMsgDelta &msg) const {
	GetPhysics()->WriteToSnapshot(msg);
	WriteBindToSnapshot(msg);
	msg.WriteBits(effect ? gameLocal.ServerRemapDecl(-1, DECL_FX, effect->Index()) : -1, 32);
	msg.WriteBits(startTime, 32);
}

void axEntityFx::ReadFromSnapshot(const axBitMsgDelta &msg) {
	GetPhysics()->ReadFromSnapshot(msg);
	ReadBindFromSnapshot(msg);
	// Both values are read before any return, to keep the message in step with what
	// WriteToSnapshot wrote.
	const int sentIndex = msg.ReadBits(32);
	const int fxStartTime = msg.ReadBits(32);
	// Once an effect is known or startTime is no longer negative, later snapshots change nothing
	// here, so a running effect is not restarted.
	if (sentIndex == -1 || fxStartTime <= 0 || effect || startTime >= 0) {
		return;
	}
	// An effect that began too long ago is not played late. With the default of 1000, one started
	// at 5000 is dropped from 6001 on, and the zero startTime keeps later snapshots from trying
	// again.
	if (gameLocal.time - fxStartTime > spawnArgs.GetInt("effect_lapse", "1000")) {
		startTime = 0;
		return;
	}
	// A peer's index that names no declaration here plays nothing.
	const int fxIndex = gameLocal.ClientRemapDecl(DECL_FX, sentIndex);
	const axDecl *decl = fxIndex < 0 ? nullptr : declManager->DeclByIndex(DECL_FX, fxIndex);
	if (!decl) {
		gameLocal.Printf("FX at index %d not found\n", sentIndex);
		return;
	}
	effect = static_cast<const axDeclFX *>(decl);
	Setup(effect->GetName());
	// Uses the sent start time, so the client joins the effect at the point it has reached. It
	// must follow Setup, which resets the time and the records.
	Start(fxStartTime);
}

// Handles the event that OnActivate posts after fxActionDelay seconds, so the effect can play
// before the move.
CLASS_DECLARATION(axEntityFx, axTeleporter)
	EVENT(EV_Fx_Action, axTeleporter::OnFxAction)
END_CLASS

void axTeleporter::OnFxAction(axEntity *activator) {
	// Nothing to carry without someone who activated it.
	if (!activator) {
		return;
	}
	// The activator arrives at this entity's origin, with only the yaw taken from the "angle" key.
	activator->Teleport(GetPhysics()->GetOrigin(), axAngles(0.0f, spawnArgs.GetFloat("angle"), 0.0f), nullptr);
}
