// Map models, particle emitters, splats and smoke.
#include "game/entities/StaticEntity.h"

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclParticle.h"
#include "game/GameWorld.h"
#include "game/SmokeParticles.h"
#include "game/entities/player/Player.h"
#include "game/framework/SaveGame.h"
#include "framework/services/UserInterface.h"
#include "lib/core/BitMsgDelta.h"
#include "renderer/material/Material.h"

// Runs map entities that activation switches: a static model, a particle emitter built on it, a
// splat emitter built on that, and a separate smoke entity. The model toggles its state in its
// event handler and does colour fades and GUI updates in Think. The emitter is switched by writing
// the clock into shader parms 4 and 8, and the splat emitter adds a delayed decal event. The smoke
// entity instead emits from its own Think for as long as its particle think flag is set. Snapshot
// readers must take the fields in the order and widths the writers used.
const axEventDef EV_Splat("<Splat>");

CLASS_DECLARATION(axEntity, axStaticEntity)
	EVENT(EV_Activate, axStaticEntity::Event_Activate)
END_CLASS

void axStaticEntity::Spawn() {
	const axEntity *world = gameLocal.world;
	// Such a model leaves Spawn early, so the fields set further down keep their defaults and it
	// has no contents.
	if (spawnArgs.GetBool("inline") || (world && world->spawnArgs.GetBool("inlineAllStatics"))) {
		// The model was compiled into the world's geometry.
		Hide();
		return;
	}
	const bool solid = spawnArgs.GetBool("solid");
	const bool hidden = spawnArgs.GetBool("hide");
	// A solid model with "hide" starts without contents; Show gives them to it.
	GetPhysics()->SetContents(solid && !hidden ? CONTENTS_SOLID : 0);
	spawnTime = gameLocal.time;
	active = false;
	if (axStr::FindText(spawnArgs.GetString("model"), ".prt") >= 0) {
		// Each particle model starts at its own point of its cycle.
		renderEntity.shaderParms[4] = static_cast<float>(gameLocal.random.RandomInt(32767));
	}
	fadeFrom.Set(1.0f, 1.0f, 1.0f, 1.0f);
	fadeTo.Set(1.0f, 1.0f, 1.0f, 1.0f);
	// A zero fadeEnd means that no fade is running.
	fadeStart = 0;
	fadeEnd = 0;
	runGui = spawnArgs.GetBool("runGui");
	if (runGui) {
		BecomeActive(THINK_RUN);
	}
}

void axStaticEntity::Save(axSaveGame *savefile) const {
	savefile->WriteInt(spawnTime);
	savefile->WriteBool(active);
	savefile->WriteVec4(fadeFrom);
	savefile->WriteVec4(fadeTo);
	savefile->WriteInt(fadeStart);
	savefile->WriteInt(fadeEnd);
	savefile->WriteBool(runGui);
}

void axStaticEntity::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(spawnTime);
	savefile->ReadBool(active);
	savefile->ReadVec4(fadeFrom);
	savefile->ReadVec4(fadeTo);
	savefile->ReadInt(fadeStart);
	savefile->ReadInt(fadeEnd);
	savefile->ReadBool(runGui);
}

void axStaticEntity::Hide() {
	axEntity::Hide();
	// Contents go with the visibility, so a hidden model does not block.
	GetPhysics()->SetContents(0);
}

void axStaticEntity::Show() {
	axEntity::Show();
	// Only a model marked solid gets contents back; others must stay passable when shown.
	if (spawnArgs.GetBool("solid")) {
		GetPhysics()->SetContents(CONTENTS_SOLID);
	}
}

void axStaticEntity::ShowEditingDialog() {
	axLib::common->StartEditorTool(EDITOR_PARTICLE, &spawnArgs);
}

void axStaticEntity::Fade(const axVec4 &to, float fadeTime) {
	// The blend starts from the present colour, so a fade asked for during another one goes on
	// without a jump.
	GetColor(fadeFrom);
	fadeTo = to;
	fadeStart = gameLocal.time;
	// A fade of 1.5 seconds begun at 10000 ends at 11500.
	fadeEnd = gameLocal.time + static_cast<int>(fadeTime * 1000.0f);
	BecomeActive(THINK_RUN);
}

void axStaticEntity::Think() {
	axEntity::Think();
	if (!(thinkFlags & THINK_RUN)) {
		return;
	}
	// The world's GUIs rest while the PDA covers the screen.
	const axPlayer *player = gameLocal.GetLocalPlayer();
	// The first GUI slot must be filled for any slot to be run.
	if (runGui && renderEntity.gui[0] && player && !player->pdaOpen) {
		for (axUserInterface *gui : renderEntity.gui) {
			if (gui) {
				gui->StateChanged(gameLocal.time, true);
			}
		}
	}
	if (fadeEnd > 0) {
		axVec4 color;
		// A fade from 10000 to 12000 is a quarter done at 10500. A fade of zero length takes the
		// other branch at once, so the divisor here is above zero.
		if (gameLocal.time < fadeEnd) {
			color.Lerp(fadeFrom, fadeTo,
				static_cast<float>(gameLocal.time - fadeStart) / static_cast<float>(fadeEnd - fadeStart));
		} else {
			color = fadeTo;
			fadeEnd = 0;
			BecomeInactive(THINK_RUN);
		}
		SetColor(color);
	}
}

void axStaticEntity::Event_Activate(axEntity *) {
	spawnTime = gameLocal.time;
	active = !active;
	// The key's presence counts, not its value: "hide" set to "0" also makes activation toggle the
	// visibility.
	if (spawnArgs.FindKey("hide")) {
		if (axEntity::IsHidden()) {
			Show();
		} else {
			Hide();
		}
	}
	// The start time is stored negated, so clock plus parm gives the seconds since activation:
	// activated at 8000 ms the parm is -8, and at 10 seconds the sum is 2.
	renderEntity.shaderParms[4] = -static_cast<float>(spawnTime) * axMath::MS2SEC;
	renderEntity.shaderParms[5] = active ? 1.0f : 0.0f;
	// This parm flips by its own last value, independent of the active flag.
	renderEntity.shaderParms[7] = renderEntity.shaderParms[7] == 0.0f ? 1.0f : 0.0f;
	BecomeActive(THINK_VISUALS);
}

CLASS_DECLARATION(axStaticEntity, axFuncEmitter)
	EVENT(EV_Activate, axFuncEmitter::Event_Activate)
END_CLASS

void axFuncEmitter::Spawn() {
	if (spawnArgs.GetBool("start_off")) {
		// The stop time below is one millisecond and not zero, because zero in parm 8 stands for
		// an emitter that runs.
		hidden = true;
		// The particles stopped from the start.
		renderEntity.shaderParms[8] = axMath::MS2SEC;
		UpdateVisuals();
	} else {
		hidden = false;
	}
}

void axFuncEmitter::Save(axSaveGame *savefile) const {
	savefile->WriteBool(hidden);
}

void axFuncEmitter::Restore(axRestoreGame *savefile) {
	savefile->ReadBool(hidden);
}

void axFuncEmitter::Event_Activate(axEntity *) {
	// With "cycleTrigger" each activation restarts the particles and none stops them. Otherwise
	// activations alternate: one at 12 seconds sets parm 4 to -12 and clears parm 8, the next at
	// 15 seconds sets parm 8 to 15.
	if (hidden || spawnArgs.GetBool("cycleTrigger")) {
		renderEntity.shaderParms[8] = 0.0f;
		renderEntity.shaderParms[4] = -static_cast<float>(gameLocal.time) * axMath::MS2SEC;
		hidden = false;
	} else {
		renderEntity.shaderParms[8] = static_cast<float>(gameLocal.time) * axMath::MS2SEC;
		hidden = true;
	}
	UpdateVisuals();
}

CLASS_DECLARATION(axFuncEmitter, axFuncSplat)
	EVENT(EV_Activate, axFuncSplat::Event_Activate)
	EVENT(EV_Splat, axFuncSplat::Event_Splat)
END_CLASS

void axFuncSplat::Event_Activate(axEntity *activator) {
	axFuncEmitter::Event_Activate(activator);
	// The splat is posted whether the activation switched the emitter on or off.
	PostEventSec(&EV_Splat, spawnArgs.GetFloat("splatDelay", "0.25"));
	StartSound("snd_spurt", SCHANNEL_ANY, 0, false, nullptr);
}

void axFuncSplat::Event_Splat() {
	const int splatCount = spawnArgs.GetInt("splatCount", "1");
	for (int i = 0; i < splatCount; i++) {
		// The material is drawn anew in each pass, so several splats may differ. With no
		// "mtr_splat" key nothing is projected, but the sound below still plays.
		const char *material = spawnArgs.RandomPrefix("mtr_splat", gameLocal.random);
		if (material && material[0]) {
			gameLocal.ProjectDecal(GetPhysics()->GetOrigin(), GetPhysics()->GetAxis()[2],
				spawnArgs.GetFloat("splatDistance", "128"), true, spawnArgs.GetFloat("splatSize", "128"), material,
				spawnArgs.GetFloat("splatAngle", "0"));
		}
	}
	StartSound("snd_splat", SCHANNEL_ANY, 0, false, nullptr);
}

void axStaticEntity::WriteToSnapshot(axBitMsgDelta &msg) const {
	GetPhysics()->WriteToSnapshot(msg);
	WriteBindToSnapshot(msg);
	WriteColorToSnapshot(msg);
	WriteGUIToSnapshot(msg);
	msg.WriteBits(flags.hidden ? 1 : 0, 1);
}

void axStaticEntity::ReadFromSnapshot(const axBitMsgDelta &msg) {
	GetPhysics()->ReadFromSnapshot(msg);
	ReadBindFromSnapshot(msg);
	ReadColorFromSnapshot(msg);
	ReadGUIFromSnapshot(msg);
	const bool hide = msg.ReadBits(1) != 0;
	// Hide and Show are called only on a change, and bring the contents along with the flag.
	if (hide != flags.hidden) {
		if (hide) {
			Hide();
		} else {
			Show();
		}
	}
	if (msg.HasChanged()) {
		UpdateVisuals();
	}
}

void axFuncEmitter::WriteToSnapshot(axBitMsgDelta &msg) const {
	// The emitter sends only its own state, without the base class's fields. The parms travel as
	// raw float bits, so the receiver gets the exact times.
	msg.WriteBits(hidden ? 1 : 0, 1);
	msg.WriteBits(static_cast<int>(axMath::FloatBits(renderEntity.shaderParms[8])), 32);
	msg.WriteBits(static_cast<int>(axMath::FloatBits(renderEntity.shaderParms[4])), 32);
}

void axFuncEmitter::ReadFromSnapshot(const axBitMsgDelta &msg) {
	hidden = msg.ReadBits(1) != 0;
	renderEntity.shaderParms[8] = axMath::FloatFromBits(static_cast<uint32_t>(msg.ReadBits(32)));
	renderEntity.shaderParms[4] = axMath::FloatFromBits(static_cast<uint32_t>(msg.ReadBits(32)));
	if (msg.HasChanged()) {
		UpdateVisuals();
	}
}

CLASS_DECLARATION(axEntity, axFuncSmoke)
	EVENT(EV_Activate, axFuncSmoke::Event_Activate)
END_CLASS

void axFuncSmoke::Spawn() {
	const char *smokeName = spawnArgs.GetString("smoke");
	// With no name smoke stays null, and Think then returns at once.
	smoke = smokeName[0] ? static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, smokeName)) : nullptr;
	if (spawnArgs.GetBool("start_off")) {
		smokeTime = 0;
		restart = false;
	} else if (smoke) {
		smokeTime = gameLocal.time;
		BecomeActive(THINK_PARTICLES);
		restart = true;
	}
	GetPhysics()->SetContents(0);
}

void axFuncSmoke::Save(axSaveGame *savefile) const {
	savefile->WriteInt(smokeTime);
	savefile->WriteParticle(smoke);
	savefile->WriteBool(restart);
}

void axFuncSmoke::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(smokeTime);
	savefile->ReadParticle(smoke);
	savefile->ReadBool(restart);
}

void axFuncSmoke::Think() {
	if (CheckDormant() || !smoke || smokeTime == -1) {
		return;
	}
	if ((thinkFlags & THINK_PARTICLES) && !IsHidden()) {
		// This maps the random number from 0..1 to -1..1: 0.25 becomes -0.5.
		const float diversity = (gameLocal.random.RandomFloat() - 0.5f) * 2.0f;
		// A false return is taken as the end of the system: it begins again from the present time,
		// or the entity stops emitting when restart was cleared.
		if (!gameLocal.smokeParticles->EmitSmoke(smoke, smokeTime, diversity, GetPhysics()->GetOrigin(),
				GetPhysics()->GetAxis())) {
			if (restart) {
				smokeTime = gameLocal.time;
			} else {
				smokeTime = 0;
				BecomeInactive(THINK_PARTICLES);
			}
		}
	}
}

void axFuncSmoke::Event_Activate(axEntity *) {
	// While the last system runs out, further activations change nothing; a new start is possible
	// once Think has cleared the flag.
	if (thinkFlags & THINK_PARTICLES) {
		// The running system ends and the smoke stops.
		restart = false;
	} else {
		BecomeActive(THINK_PARTICLES);
		restart = true;
		smokeTime = gameLocal.time;
	}
}
