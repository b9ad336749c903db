// The weapon's script state machine: the object's flags, entering states,
// the per-frame run and what the owner asks of the script.

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"

namespace {

// Runs after the first one that one frame of the weapon may make.
const int MAX_EXTRA_RUNS = 10;

}  // namespace

// The order must be that of the FLAG_ constants: LinkFlags stores the pointer for name i in
// scriptFlags[i], and SetFlag indexes the same array by constant. Each name must exist as a
// boolean field in the weapon's script object, or LinkFlags raises an error.
const char *const axWeapon::flagNames[NUM_FLAGS] = {"WEAPON_ATTACK", "WEAPON_RELOAD", "WEAPON_NETRELOAD",
	"WEAPON_NETENDRELOAD", "WEAPON_NETFIRING", "WEAPON_RAISEWEAPON", "WEAPON_LOWERWEAPON"};

void axWeapon::LinkFlags() {
	for (int i = 0; i < NUM_FLAGS; i++) {
		uint8_t *field = scriptObject.GetVariable(flagNames[i], ev_boolean);
		if (!field) {
			gameLocal.Error("Missing '%s' field in script object '%s'", flagNames[i], scriptObject.GetTypeName());
		}
		scriptFlags[i] = reinterpret_cast<int32_t *>(field);
	}
}

void axWeapon::SetFlag(int which, bool value) {
	if (scriptFlags[which]) {
		*scriptFlags[which] = value ? 1 : 0;
	}
}

axThread *axWeapon::ConstructScriptObject() {
	// Whatever the thread was still running is ended, and the variables are cleared before the
	// constructor runs, so that the values it sets are kept.
	thread->End();
	const axScriptFunction *constructor = scriptObject.GetConstructor();
	if (!constructor) {
		gameLocal.Error("Missing constructor on '%s' for weapon", scriptObject.GetTypeName());
	}
	scriptObject.ClearObject();
	thread->CallFunction(this, constructor, true);
	thread->Execute();
	return thread;
}

void axWeapon::DeconstructScriptObject() {
	if (!thread || gameLocal.GameState() == GAMESTATE_SHUTDOWN) {
		return;
	}
	thread->End();
	if (const axScriptFunction *destructor = scriptObject.GetDestructor()) {
		thread->CallFunction(this, destructor, true);
		thread->Execute();
		// Ended again in case the destructor did not run to its end: none of its code may go on
		// once the object is cleared.
		thread->End();
	}
	scriptObject.ClearObject();
}

void axWeapon::ClientPredictionThink() {
	UpdateAnimation();
}

bool axWeapon::UpdateSkin() {
	if (!scriptLinked) {
		return false;
	}
	const axScriptFunction *func = scriptObject.GetFunction("UpdateSkin");
	if (!func) {
		gameLocal.Warning("Can't find function 'UpdateSkin' in object '%s'", scriptObject.GetTypeName());
		return false;
	}
	gameLocal.CallFrameCommand(this, func);
	return true;
}

void axWeapon::SetState(const char *statename, int blend) {
	const axScriptFunction *func = scriptObject.GetFunction(statename);
	if (!func) {
		gameLocal.Error("Can't find function '%s' in object '%s'", statename, scriptObject.GetTypeName());
	}
	thread->CallFunction(this, func, true);
	state = statename;
	blendFrames = blend;
	if (g_debugWeapon.GetBool()) {
		gameLocal.Printf("%d: weapon state : %s\n", gameLocal.time, statename);
	}
	// Cleared last, because UpdateScript passes pendingState.Text() as statename: the name must be
	// copied and printed before that string is emptied.
	pendingState = "";
}

void axWeapon::UpdateScript() {
	if (!scriptLinked) {
		return;
	}
	if (pendingState.Length()) {
		SetState(pendingState.Text(), blendFrames);
	}
	bool finished = thread->Execute();
	// When a state ends or asks for another, the script runs again in the same frame, up to 1 + 10
	// = 11 runs in all. A script that keeps changing state is cut off there, and a state still
	// pending is entered at the next call.
	for (int run = 0; run < MAX_EXTRA_RUNS && (finished || pendingState.Length()); run++) {
		if (pendingState.Length()) {
			SetState(pendingState.Text(), blendFrames);
		}
		finished = thread->Execute();
	}
	// A reload request lasts for one update; the raise and lower flags are not cleared here.
	SetFlag(FLAG_RELOAD, false);
}

void axWeapon::StartHum() {
	StartSoundShader(sndHum, SND_CHANNEL_BODY, 0, false, nullptr);
}

void axWeapon::Raise() {
	if (scriptLinked) {
		SetFlag(FLAG_RAISEWEAPON, true);
	}
}

void axWeapon::PutAway() {
	splatted = false;
	if (scriptLinked) {
		SetFlag(FLAG_LOWERWEAPON, true);
	}
}

void axWeapon::Reload() {
	if (scriptLinked) {
		SetFlag(FLAG_RELOAD, true);
	}
}

void axWeapon::BeginAttack() {
	if (status != WP_OUTOFAMMO) {
		lastAttack = gameLocal.time;
	}
	if (!scriptLinked) {
		return;
	}
	// Only the first call of a held attack stops the hum. EndAttack starts it again, and only if
	// the flag was still set.
	if (!Flag(FLAG_ATTACK) && sndHum) {
		StopSound(SND_CHANNEL_BODY, false);
	}
	SetFlag(FLAG_ATTACK, true);
}

void axWeapon::EndAttack() {
	if (Flag(FLAG_ATTACK)) {
		SetFlag(FLAG_ATTACK, false);
		if (sndHum) {
			StartHum();
		}
	}
}

void axWeapon::OwnerDied() {
	if (scriptLinked) {
		SetState("OwnerDied", 0);
		thread->Execute();
	}
	Hide();
	HideWorldModel();
	// Posted rather than called, so that the weapon is cleared only after this call has returned.
	PostEventMS(&EV_Weapon_Clear, 0);
}

void axWeapon::NetCatchup() {
	if (scriptLinked) {
		SetState("NetCatchup", 0);
		thread->Execute();
	}
}
