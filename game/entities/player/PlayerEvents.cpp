// What level scripts and the player's own script ask of the player.
#include "game/entities/player/Player.h"

#include "game/GameWorld.h"
#include "game/entities/weapon/Weapon.h"
#include "game/script/Script_Thread.h"

// The last letter names what a handler hands back through axThread: 'd' goes with ReturnInt, 'v'
// with ReturnVector, 's' with ReturnString and 'e' with ReturnEntity. Keep the letter and the call
// in step when changing either.
const axEventDef EV_Player_GetButtons("getButtons", nullptr, 'd');
const axEventDef EV_Player_GetMove("getMove", nullptr, 'v');
const axEventDef EV_Player_GetViewAngles("getViewAngles", nullptr, 'v');
const axEventDef EV_Player_StopFxFov("stopFxFov");
const axEventDef EV_Player_EnableWeapon("enableWeapon");
const axEventDef EV_Player_DisableWeapon("disableWeapon");
const axEventDef EV_Player_GetCurrentWeapon("getCurrentWeapon", nullptr, 's');
const axEventDef EV_Player_GetPreviousWeapon("getPreviousWeapon", nullptr, 's');
const axEventDef EV_Player_SelectWeapon("selectWeapon", "s");
const axEventDef EV_Player_GetWeaponEntity("getWeaponEntity", nullptr, 'e');
const axEventDef EV_Player_OpenPDA("openPDA");
const axEventDef EV_Player_InPDA("inPDA", nullptr, 'd');
const axEventDef EV_Player_ExitTeleporter("exitTeleporter");
const axEventDef EV_Player_StopAudioLog("stopAudioLog");
const axEventDef EV_Player_HideTip("hideTip");
const axEventDef EV_Player_LevelTrigger("levelTrigger");
const axEventDef EV_Player_GetIdealWeapon("getIdealWeapon", nullptr, 's');
// The "et" arguments are the two that Collide passes: the touching player and the trace.
const axEventDef EV_SpectatorTouch("spectatorTouch", "et");

// EV_SpectatorTouch has no entry because the player sends it to what it touches and does not
// answer it here.
CLASS_DECLARATION(axActor, axPlayer)
	EVENT(EV_Player_GetButtons, axPlayer::Event_GetButtons)
	EVENT(EV_Player_GetMove, axPlayer::Event_GetMove)
	EVENT(EV_Player_GetViewAngles, axPlayer::Event_GetViewAngles)
	EVENT(EV_Player_StopFxFov, axPlayer::Event_StopFxFov)
	EVENT(EV_Player_EnableWeapon, axPlayer::Event_EnableWeapon)
	EVENT(EV_Player_DisableWeapon, axPlayer::Event_DisableWeapon)
	EVENT(EV_Player_GetCurrentWeapon, axPlayer::Event_GetCurrentWeapon)
	EVENT(EV_Player_GetPreviousWeapon, axPlayer::Event_GetPreviousWeapon)
	EVENT(EV_Player_SelectWeapon, axPlayer::Event_SelectWeapon)
	EVENT(EV_Player_GetWeaponEntity, axPlayer::Event_GetWeaponEntity)
	EVENT(EV_Player_OpenPDA, axPlayer::Event_OpenPDA)
	EVENT(EV_Player_InPDA, axPlayer::Event_InPDA)
	EVENT(EV_Player_ExitTeleporter, axPlayer::Event_ExitTeleporter)
	EVENT(EV_Player_StopAudioLog, axPlayer::Event_StopAudioLog)
	EVENT(EV_Player_HideTip, axPlayer::Event_HideTip)
	EVENT(EV_Player_LevelTrigger, axPlayer::Event_LevelTrigger)
	EVENT(EV_Gibbed, axPlayer::Event_Gibbed)
	EVENT(EV_Player_GetIdealWeapon, axPlayer::Event_GetIdealWeapon)
END_CLASS

namespace {

// The weapon class of the slot, empty for none.
const char *WeaponOfSlot(const axDict &spawnArgs, int slot) {
	// Slot 3 reads the key def_weapon3. A negative slot means no weapon and skips the lookup.
	return slot >= 0 ? spawnArgs.GetString(axStr::FormatRotating("def_weapon%d", slot)) : "";
}

} // namespace

// Sends the touched entity its signal first, then the touch event with the player and the trace.
// The result is false on every path, touched or not.
bool axPlayer::Collide(const axTraceResult &collision, const axVec3 &) {
	// A client's prediction touches nothing: the server's move does.
	if (gameLocal.isClient) {
		return false;
	}
	axEntity *other = gameLocal.entities[collision.c.entityNum];
	if (other) {
		// The signal's script may remove what was touched.
		axEntityPtr<axEntity> touched;
		touched = other;
		other->Signal(SIG_TOUCH);
		// Spectators send their own event, so an entity that answers just EV_Touch is not set off
		// by them.
		const axEventDef &touch = spectating ? EV_SpectatorTouch : EV_Touch;
		// After the signal the raw pointer is merely compared until the handle yields the same
		// entity; calling RespondsTo first could use a removed one.
		if (touched.GetEntity() == other && other->RespondsTo(touch)) {
			other->ProcessEvent(&touch, this, &collision);
		}
	}
	return false;
}

// MaskLatchedButtons has already taken latched buttons out of the command, so a script does not
// see them while they stay held.
void axPlayer::Event_GetButtons() {
	axThread::ReturnInt(userCommand.buttons);
}

// Forward, right and up land in x, y and z. Think zeroes all three in a cinematic or with the PDA
// open, and the player's script runs after that.
void axPlayer::Event_GetMove() {
	axThread::ReturnVector(axVec3(static_cast<float>(userCommand.forwardMove),
		static_cast<float>(userCommand.rightMove), static_cast<float>(userCommand.upMove)));
}

void axPlayer::Event_GetViewAngles() {
	axThread::ReturnVector(axVec3(viewAngles.pitch, viewAngles.yaw, viewAngles.roll));
}

// The flag stays up until the posted event reaches Event_StopFxFov, duration seconds later; a
// script can send stopFxFov to end it sooner.
void axPlayer::StartFovEffect(float duration) {
	fxFovActive = true;
	PostEventSec(&EV_Player_StopFxFov, duration);
}

void axPlayer::Event_StopFxFov() {
	fxFovActive = false;
}

// Hiding is worked out again from the world's no_Weapons key, so enabling the weapon on such a map
// still leaves it marked hidden.
void axPlayer::Event_EnableWeapon() {
	weaponHidden = gameLocal.world && gameLocal.world->spawnArgs.GetBool("no_Weapons");
	weaponEnabled = true;
	if (axWeapon *held = GetWeapon()) {
		held->ExitCinematic();
	}
}

// Mirrors Event_EnableWeapon: weaponHidden again follows the map alone, and weaponEnabled carries
// the script's request.
void axPlayer::Event_DisableWeapon() {
	weaponHidden = gameLocal.world && gameLocal.world->spawnArgs.GetBool("no_Weapons");
	weaponEnabled = false;
	if (axWeapon *held = GetWeapon()) {
		held->EnterCinematic();
	}
}

// Gives an empty string while currentWeapon is -1, as Spectate leaves it when the player returns
// to play.
void axPlayer::Event_GetCurrentWeapon() {
	axThread::ReturnString(WeaponOfSlot(spawnArgs, currentWeapon));
}

void axPlayer::Event_GetPreviousWeapon() {
	const bool noWeapons = gameLocal.world && gameLocal.world->spawnArgs.GetBool("no_Weapons");
	// The || binds before the ?:, so either condition picks slot 0: a previous slot of 3 on a
	// no_Weapons map answers with def_weapon0.
	axThread::ReturnString(WeaponOfSlot(spawnArgs, previousWeapon < 0 || noWeapons ? 0 : previousWeapon));
}

void axPlayer::Event_SelectWeapon(const char *weaponName) {
	if (gameLocal.isClient) {
		gameLocal.Warning("Cannot switch weapons from script in multiplayer");
		return;
	}
	// While the weapon is still hidden on a no_Weapons map, the requested name is ignored and the
	// fists become the wanted slot.
	if (weaponHidden && gameLocal.world && gameLocal.world->spawnArgs.GetBool("no_Weapons")) {
		idealWeapon = fistsSlot;
		if (axWeapon *held = GetWeapon()) {
			held->HideWeapon();
		}
		return;
	}
	for (int slot = 0; slot < 16; slot++) {
		// Compare gives 0 for equal names, hence the negation. The lowest owned slot that matches
		// wins; with no match the loop ends at the warning.
		if (Owns(slot) && !axStr::Compare(WeaponOfSlot(spawnArgs, slot), weaponName)) {
			weaponHidden = false;
			// Just the wanted slot changes here; currentWeapon keeps its value.
			idealWeapon = slot;
			RefreshWeaponHud(true);
			return;
		}
	}
	gameLocal.Warning("%s is not carrying weapon '%s'", name.Text(), weaponName);
}

void axPlayer::Event_GetWeaponEntity() {
	axThread::ReturnEntity(weapon.GetEntity());
}

void axPlayer::Event_OpenPDA() {
	if (!gameLocal.isMultiplayer && !statsScreenOpen) {
		TogglePDA();
	}
}

void axPlayer::Event_InPDA() {
	axThread::ReturnInt(pdaOpen ? 1 : 0);
}

void axPlayer::Event_StopAudioLog() {
	LowerAudioLogIndicator();
}

void axPlayer::Event_HideTip() {
	HideTip();
}

void axPlayer::Event_LevelTrigger() {
	axStr mapName = gameLocal.GetMapName();
	// Cuts the map name to its bare form, so "maps/alpha.map" becomes "alpha", to be compared with
	// levelName regardless of case.
	mapName.StripPath();
	mapName.StripFileExtension();
	for (int i = inventory.levelTriggers.Num() - 1; i >= 0; i--) {
		const axLevelTrigger &trigger = inventory.levelTriggers[i];
		if (axStr::CompareNoCase(mapName.Text(), trigger.levelName.Text())) {
			continue;
		}
		if (axEntity *ent = gameLocal.FindEntity(trigger.triggerName.Text())) {
			// The 1 ms delay makes the target activate from the event queue and not in the middle
			// of this loop over the inventory.
			ent->PostEventMS(&EV_Activate, 1, static_cast<axEntity *>(this));
		}
	}
}

// The event table binds EV_Gibbed to this empty body, so the player takes the event and does
// nothing.
void axPlayer::Event_Gibbed() {}

// Differs from Event_GetCurrentWeapon while a change is pending: right after selectWeapon it
// already names the new weapon.
void axPlayer::Event_GetIdealWeapon() {
	axThread::ReturnString(WeaponOfSlot(spawnArgs, idealWeapon));
}
