// The player's save record, written after the actor's, and its restore with
// the fix-ups a player read back needs before its first think.
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclPDA.h"
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/Camera.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/physics/ClipModel.h"
#include "framework/services/UserInterface.h"
#include "lib/text/LangDict.h"

namespace {

// Valid slots run from 0 to 15.
const int NUM_WEAPON_SLOTS = 16;

// The four fields go out in the order ReadTransition takes them; a change to one function needs
// the same change in the other.
void WriteTransition(axSaveGame *savefile, const axPlayerTransition &t) {
	savefile->WriteFloat(t.startTime);
	savefile->WriteFloat(t.duration);
	savefile->WriteFloat(t.startValue);
	savefile->WriteFloat(t.endValue);
}

void ReadTransition(axRestoreGame *savefile, axPlayerTransition &t) {
	savefile->ReadFloat(t.startTime);
	savefile->ReadFloat(t.duration);
	savefile->ReadFloat(t.startValue);
	savefile->ReadFloat(t.endValue);
}

// A weapon slot of the player's 16, or -1 for none.
void ReadWeaponSlot(axRestoreGame *savefile, int &slot, const char *what) {
	// The values -1 and 15 pass, while -2 and 16 raise an error that names the field through what.
	savefile->ReadInt(slot);
	if (slot < -1 || slot >= NUM_WEAPON_SLOTS) {
		savefile->Error("axPlayer::Restore: %s %d", what, slot);
	}
}

// Two overloads let Restore treat plain pointers and entity handles alike. T is deduced from the
// field, so the object asked for is of the type the field can hold.
template <class T> void ReadObjectInto(axRestoreGame *savefile, T *&obj, const char *what) {
	obj = savefile->ReadObjectOf<T>(what);
}

// The handle form: the object read is assigned to the handle, which then refers to it.
template <class T> void ReadObjectInto(axRestoreGame *savefile, axEntityPtr<T> &handle, const char *what) {
	handle = savefile->ReadObjectOf<T>(what);
}

}

// The record carries no field names, so Restore must read the same values with the same types in
// the same order. A field added here needs its read at the same place there, or everything after
// it is misread.
void axPlayer::Save(axSaveGame *savefile) const {
	savefile->WriteUsercmd(userCommand);
	playerView.Save(savefile);
	savefile->WriteBool(noclip);
	savefile->WriteBool(godmode);
	savefile->WriteAngles(spawnViewAngles);
	savefile->WriteAngles(viewAngles);
	savefile->WriteAngles(commandAngles);
	savefile->WriteInt(latchedButtons);
	savefile->WriteInt(previousButtons);
	savefile->WriteInt(previousCommandFlags);
	savefile->WriteInt(lastHitTime);
	savefile->WriteInt(lastHitSoundTime);
	savefile->WriteInt(reservedTime);
	savefile->WriteBool(extraAmmo);
	inventory.Save(savefile);
	weapon.Save(savefile);
	savefile->WriteUserInterface(hud, false);
	savefile->WriteUserInterface(pdaGui, false);
	savefile->WriteBool(pdaOpen);
	savefile->WriteUserInterface(statsGui, false);
	savefile->WriteBool(statsScreenOpen);
	savefile->WriteBool(hudStatsShown);
	savefile->WriteInt(spiritOrbSlot);
	savefile->WriteInt(pdaSlot);
	savefile->WriteInt(fistsSlot);
	savefile->WriteInt(heartRate);
	WriteTransition(savefile, heartRateTransition);
	savefile->WriteInt(heartAdjustTime);
	savefile->WriteInt(lastBeatTime);
	savefile->WriteInt(lastDamageTime);
	savefile->WriteInt(deathSkinClearTime);
	savefile->WriteBool(deathSkinActive);
	savefile->WriteInt(lastArmorPulseTime);
	savefile->WriteFloat(stamina);
	// The pool and its pulse time are saved together, so a healing in progress goes on after a
	// load.
	savefile->WriteFloat(healthReserve);
	// This is a point on the game clock, not a remaining time. UpdatePowerUps compares it with
	// gameLocal.time, so it keeps its meaning only if the clock goes on from the saved time.
	savefile->WriteInt(nextReservePulseTime);
	savefile->WriteBool(healthPulse);
	savefile->WriteInt(nextHealthTakeTime);
	savefile->WriteBool(healthTake);
	savefile->WriteBool(weaponHidden);
	spiritOrbMissile.Save(savefile);
	savefile->WriteInt(followedClient);
	savefile->WriteVec3(teamColor);
	savefile->WriteInt(teamColorIndex);
	savefile->WriteBool(scoreboardOpen);
	savefile->WriteBool(scoreboardForced);
	savefile->WriteBool(respawnForced);
	savefile->WriteBool(spectating);
	savefile->WriteInt(spectateTeleportTime);
	savefile->WriteBool(lastHitToggle);
	savefile->WriteBool(readyForced);
	savefile->WriteBool(spectateRequested);
	savefile->WriteBool(weaponDropped);
	savefile->WriteBool(useFirstSpawnPoints);
	savefile->WriteInt(lastTeam);
	savefile->WriteInt(tournamentRank);
	savefile->WriteInt(tournamentLine);
	teleportEntity.Save(savefile);
	savefile->WriteInt(telefragKiller);
	savefile->WriteInt(minRespawnTime);
	savefile->WriteInt(maxRespawnTime);
	savefile->WriteVec3(firstPersonOrigin);
	savefile->WriteMat3(firstPersonAxis);
	savefile->WriteJoint(hipsJoint);
	savefile->WriteJoint(chestJoint);
	savefile->WriteJoint(headJoint);
	// The physics object is a member of the player, so it is written as a static object in place
	// and not as a reference like the entities further down.
	savefile->WriteStaticObject(physicsObject);
	// One count stands for both lists, so aasPositions must have an entry for each one in
	// aasAreas.
	savefile->WriteInt(aasAreas.Num());
	for (int i = 0; i < aasAreas.Num(); i++) {
		savefile->WriteInt(aasAreas[i]);
		savefile->WriteVec3(aasPositions[i]);
	}
	savefile->WriteInt(bobFootSide);
	savefile->WriteFloat(runFraction);
	savefile->WriteFloat(bobAmount);
	savefile->WriteInt(bobPhase);
	savefile->WriteFloat(bobSpeed);
	savefile->WriteInt(stepSmoothTime);
	savefile->WriteFloat(stepSmoothHeight);
	savefile->WriteFloat(idealLegsYaw);
	savefile->WriteFloat(legsYaw);
	savefile->WriteBool(legsForward);
	savefile->WriteFloat(oldViewYaw);
	savefile->WriteAngles(bobAngles);
	savefile->WriteVec3(bobOffset);
	savefile->WriteInt(landDeflection);
	savefile->WriteInt(landDeflectionTime);
	savefile->WriteInt(currentWeapon);
	savefile->WriteInt(idealWeapon);
	savefile->WriteInt(previousWeapon);
	savefile->WriteInt(weaponChoiceTime);
	savefile->WriteBool(weaponEnabled);
	savefile->WriteBool(showGun);
	savefile->WriteSkin(playerSkin);
	// Saved beside playerSkin because UpdatePowerUps chooses between the two; with both back, a
	// power-up's look lasts past the load and still gives way to the normal skin when it ends.
	savefile->WriteSkin(powerUpSkin);
	savefile->WriteString(skinName.Text());
	savefile->WriteInt(shotsFired);
	savefile->WriteInt(shotsHit);
	savefile->WriteBool(inVacuum);
	savefile->WriteInt(airLeft);
	savefile->WriteInt(lastChokeTime);
	savefile->WriteBool(gibDeath);
	savefile->WriteBool(gibsLaunched);
	savefile->WriteVec3(gibsDirection);
	WriteTransition(savefile, zoomTransition);
	WriteTransition(savefile, centerViewTransition);
	savefile->WriteBool(fxFovActive);
	savefile->WriteFloat(influenceFov);
	savefile->WriteInt(influenceLevel);
	savefile->WriteFloat(influenceRadius);
	savefile->WriteObject(influenceEntity);
	savefile->WriteMaterial(influenceMaterial);
	savefile->WriteSkin(influenceSkin);
	savefile->WriteObject(privateCamera);
	// No count is written for this log or the next. Restore reads as many entries as its own
	// arrays hold, so changing either length changes the layout of the record.
	for (const axAngles &angles : viewAngleLog) {
		savefile->WriteAngles(angles);
	}
	for (const auto &entry : accelLog) {
		savefile->WriteInt(entry.time);
		savefile->WriteVec3(entry.dir);
	}
	savefile->WriteInt(accelLogCount);
	// The focus handles are written as the objects they refer to and come back through the handle
	// form of ReadObjectInto, unlike spiritOrbMissile and teleportEntity, which save themselves.
	savefile->WriteObject(focusGuiEntity.GetEntity());
	savefile->WriteObject(focusCharacter.GetEntity());
	savefile->WriteInt(talkCursor);
	savefile->WriteInt(focusTime);
	savefile->WriteObject(focusVehicle.GetEntity());
	savefile->WriteUserInterface(cursorGui, false);
	savefile->WriteInt(guiMouseX);
	savefile->WriteInt(guiMouseY);
	savefile->WriteString(pdaAudio.Text());
	savefile->WriteString(pdaVideo.Text());
	savefile->WriteString(pdaVideoWave.Text());
	savefile->WriteBool(tipUp);
	savefile->WriteBool(objectiveUp);
	savefile->WriteInt(lastDamageDef);
	savefile->WriteVec3(lastDamageDir);
	savefile->WriteInt(lastDamageLocation);
	savefile->WriteInt(smoothingFrame);
	savefile->WriteBool(smoothingDone);
	savefile->WriteVec3(smoothedOrigin);
	savefile->WriteAngles(smoothedAngles);
	savefile->WriteBool(readyToPlay);
	savefile->WriteBool(respawning);
	savefile->WriteBool(isLeader);
	savefile->WriteInt(nextSpectateChange);
	savefile->WriteInt(lastSpawnFxTime);
	// The stamina setting is a console variable, not a field. It is saved because Restore first
	// applies the pm_ settings of the player's definition, which may include this one.
	savefile->WriteFloat(pm_stamina.GetFloat());
	// A player without a script object holds its conditions itself; with
	// one, they are the script object's and come back with it.
	if (!scriptObject.HasObject()) {
		// What survives is whether a condition is set: a value of 5 is written as true and comes
		// back as 1.
		for (const int32_t condition : ownConditions) {
			savefile->WriteBool(condition != 0);
		}
	}

	// The HUD has already been written above, so this message shows in the running game and is not
	// part of this record. A HUD saved again later may still carry it, and Restore empties it.
	if (hud) {
		hud->SetStateString("message", axLib::common->GetLanguageDict()->GetString("#str_02916"));
		hud->HandleNamedEvent("Message");
	}
}

// Reads in the order of Save, with the fix-ups placed between the reads where the values they need
// have just arrived. Moving a read breaks the record, and moving a fix-up may run it on values not
// yet loaded.
void axPlayer::Restore(axRestoreGame *savefile) {
	// The record does not hold this handle, so it is emptied to keep it from pointing at an entity
	// from before the load.
	dragEntity.Clear();
	savefile->ReadUsercmd(userCommand);
	playerView.Restore(savefile);
	savefile->ReadBool(noclip);
	savefile->ReadBool(godmode);
	savefile->ReadAngles(spawnViewAngles);
	savefile->ReadAngles(viewAngles);
	savefile->ReadAngles(commandAngles);
	// The view goes on from the saved angles: neither the saved command's
	// angles nor the spawn angles turn it again.
	userCommand.angles[0] = userCommand.angles[1] = userCommand.angles[2] = 0;
	SetDeltaViewAngles(viewAngles);
	spawnAnglesApplied = true;

	savefile->ReadInt(latchedButtons);
	savefile->ReadInt(previousButtons);
	// The saved value is replaced just below but must still be read, or the reads that follow
	// would start at the wrong place.
	savefile->ReadInt(previousCommandFlags);
	// The first think sees no new impulse.
	previousCommandFlags = 0;
	userCommand.flags = 0;
	savefile->ReadInt(lastHitTime);
	savefile->ReadInt(lastHitSoundTime);
	savefile->ReadInt(reservedTime);
	savefile->ReadBool(extraAmmo);
	BindScriptConditions();

	// Must come before the e-mail loop, which takes its list from the restored inventory.
	inventory.Restore(savefile);
	weapon.Restore(savefile);
	// E-mails given during play live on the PDA's declaration, which the load reads afresh.
	if (const axDeclPDA *pda = GetPda()) {
		for (const axStr &email : inventory.emails) {
			pda->AppendEmail(email.Text(), true);
		}
	}

	savefile->ReadUserInterface(hud);
	savefile->ReadUserInterface(pdaGui);
	savefile->ReadBool(pdaOpen);
	savefile->ReadUserInterface(statsGui);
	savefile->ReadBool(statsScreenOpen);
	savefile->ReadBool(hudStatsShown);
	// The slot numbers are checked as they are read, so a bad one is reported under its own name
	// and not noticed later in play.
	ReadWeaponSlot(savefile, spiritOrbSlot, "spirit orb slot");
	ReadWeaponSlot(savefile, pdaSlot, "PDA slot");
	ReadWeaponSlot(savefile, fistsSlot, "fists slot");
	savefile->ReadInt(heartRate);
	ReadTransition(savefile, heartRateTransition);
	savefile->ReadInt(heartAdjustTime);
	savefile->ReadInt(lastBeatTime);
	savefile->ReadInt(lastDamageTime);
	savefile->ReadInt(deathSkinClearTime);
	savefile->ReadBool(deathSkinActive);
	savefile->ReadInt(lastArmorPulseTime);
	savefile->ReadFloat(stamina);
	savefile->ReadFloat(healthReserve);
	savefile->ReadInt(nextReservePulseTime);
	savefile->ReadBool(healthPulse);
	savefile->ReadInt(nextHealthTakeTime);
	savefile->ReadBool(healthTake);
	savefile->ReadBool(weaponHidden);
	spiritOrbMissile.Restore(savefile);
	// Taken as it comes: ClientPlayerAt checks the range each time the number is turned into a
	// player.
	savefile->ReadInt(followedClient);
	savefile->ReadVec3(teamColor);
	savefile->ReadInt(teamColorIndex);
	savefile->ReadBool(scoreboardOpen);
	savefile->ReadBool(scoreboardForced);
	savefile->ReadBool(respawnForced);
	savefile->ReadBool(spectating);
	savefile->ReadInt(spectateTeleportTime);
	savefile->ReadBool(lastHitToggle);
	savefile->ReadBool(readyForced);
	savefile->ReadBool(spectateRequested);
	savefile->ReadBool(weaponDropped);
	savefile->ReadBool(useFirstSpawnPoints);
	savefile->ReadInt(lastTeam);
	savefile->ReadInt(tournamentRank);
	savefile->ReadInt(tournamentLine);
	teleportEntity.Restore(savefile);
	savefile->ReadInt(telefragKiller);
	savefile->ReadInt(minRespawnTime);
	savefile->ReadInt(maxRespawnTime);
	savefile->ReadVec3(firstPersonOrigin);
	savefile->ReadMat3(firstPersonAxis);
	savefile->ReadJoint(hipsJoint);
	savefile->ReadJoint(chestJoint);
	savefile->ReadJoint(headJoint);

	savefile->ReadStaticObject(physicsObject);
	// The player is attached to its own physics member again once that member's state has been
	// read.
	SetPhysics(&physicsObject);

	int num;
	// The count is checked before it sizes the lists, so a damaged one cannot ask for a huge
	// allocation. An entry takes 16 bytes: 4 for the area number and 12 for the three floats of
	// the position.
	savefile->ReadInt(num);
	// An area number and a position each.
	savefile->CheckCount(num, 16, "axPlayer::Restore: navigation locations");
	// Both lists get their full length first because the loop reads straight into their elements.
	aasAreas.SetNum(num);
	aasPositions.SetNum(num);
	for (int i = 0; i < num; i++) {
		savefile->ReadInt(aasAreas[i]);
		savefile->ReadVec3(aasPositions[i]);
	}
	savefile->ReadInt(bobFootSide);
	savefile->ReadFloat(runFraction);
	savefile->ReadFloat(bobAmount);
	savefile->ReadInt(bobPhase);
	savefile->ReadFloat(bobSpeed);
	savefile->ReadInt(stepSmoothTime);
	savefile->ReadFloat(stepSmoothHeight);
	savefile->ReadFloat(idealLegsYaw);
	savefile->ReadFloat(legsYaw);
	savefile->ReadBool(legsForward);
	savefile->ReadFloat(oldViewYaw);
	savefile->ReadAngles(bobAngles);
	savefile->ReadVec3(bobOffset);
	savefile->ReadInt(landDeflection);
	savefile->ReadInt(landDeflectionTime);
	// The same check as for the three slots above; -1 passes here as well and stands for no
	// weapon.
	ReadWeaponSlot(savefile, currentWeapon, "current weapon");
	ReadWeaponSlot(savefile, idealWeapon, "ideal weapon");
	ReadWeaponSlot(savefile, previousWeapon, "previous weapon");
	savefile->ReadInt(weaponChoiceTime);
	savefile->ReadBool(weaponEnabled);
	savefile->ReadBool(showGun);
	savefile->ReadSkin(playerSkin);
	savefile->ReadSkin(powerUpSkin);
	savefile->ReadString(skinName);
	savefile->ReadInt(shotsFired);
	savefile->ReadInt(shotsHit);
	savefile->ReadBool(inVacuum);
	savefile->ReadInt(airLeft);
	savefile->ReadInt(lastChokeTime);
	savefile->ReadBool(gibDeath);
	savefile->ReadBool(gibsLaunched);
	savefile->ReadVec3(gibsDirection);
	ReadTransition(savefile, zoomTransition);
	ReadTransition(savefile, centerViewTransition);
	savefile->ReadBool(fxFovActive);
	savefile->ReadFloat(influenceFov);
	savefile->ReadInt(influenceLevel);
	savefile->ReadFloat(influenceRadius);
	// The text names the field for the error message if the object read does not fit the field's
	// type.
	ReadObjectInto(savefile, influenceEntity, "axPlayer::Restore: the influence entity");
	savefile->ReadMaterial(influenceMaterial);
	savefile->ReadSkin(influenceSkin);
	ReadObjectInto(savefile, privateCamera, "axPlayer::Restore: the private camera");
	// The number of entries comes from the array itself, matching the loop in Save.
	for (axAngles &angles : viewAngleLog) {
		savefile->ReadAngles(angles);
	}
	for (auto &entry : accelLog) {
		savefile->ReadInt(entry.time);
		savefile->ReadVec3(entry.dir);
	}
	// Every change the player made counts, at most three a frame (forward,
	// side and a jump); the log keeps the last 16. A count past that came
	// from no game, and would overflow on a later change.
	savefile->ReadInt(accelLogCount);
	// At frame 0 the bound is 3 * (0 + 1), so 3 passes and 4 is refused. The product is formed in
	// 64 bits so that a high frame number cannot overflow it. The frame number of the saved game
	// must already be in gameLocal here.
	if (accelLogCount < 0 || accelLogCount > 3 * (static_cast<int64_t>(gameLocal.framenum) + 1)) {
		savefile->Error("axPlayer::Restore: acceleration log count %d", accelLogCount);
	}
	ReadObjectInto(savefile, focusGuiEntity, "axPlayer::Restore: the focus GUI's entity");
	ReadObjectInto(savefile, focusCharacter, "axPlayer::Restore: the focus character");
	// The focus GUI itself is not in the record, only the entity it belongs to, so an old pointer
	// must not be kept.
	focusGui = nullptr;
	savefile->ReadInt(talkCursor);
	savefile->ReadInt(focusTime);
	ReadObjectInto(savefile, focusVehicle, "axPlayer::Restore: the focus vehicle");
	savefile->ReadUserInterface(cursorGui);
	// The state is set again on the interface just read, and StateChanged makes it take the new
	// value up. A player without a cursor GUI skips this.
	if (cursorGui) {
		cursorGui->SetStateBool("scaleto43", true);
		cursorGui->StateChanged(gameLocal.time);
	}
	savefile->ReadInt(guiMouseX);
	savefile->ReadInt(guiMouseY);
	savefile->ReadString(pdaAudio);
	savefile->ReadString(pdaVideo);
	savefile->ReadString(pdaVideoWave);
	savefile->ReadBool(tipUp);
	savefile->ReadBool(objectiveUp);
	savefile->ReadInt(lastDamageDef);
	savefile->ReadVec3(lastDamageDir);
	savefile->ReadInt(lastDamageLocation);
	savefile->ReadInt(smoothingFrame);
	savefile->ReadBool(smoothingDone);
	savefile->ReadVec3(smoothedOrigin);
	savefile->ReadAngles(smoothedAngles);
	savefile->ReadBool(readyToPlay);
	savefile->ReadBool(respawning);
	savefile->ReadBool(isLeader);
	savefile->ReadInt(nextSpectateChange);
	savefile->ReadInt(lastSpawnFxTime);

	// The movement settings of the player's definition, then the stamina of the save.
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("pm_"); kv; kv = spawnArgs.MatchPrefix("pm_", kv)) {
		// Passing the last match back to MatchPrefix moves on to the next pm_ key, until none is
		// left and it returns null.
		cvarSystem->SetCVarString(kv->GetKey().Text(), kv->GetValue().Text());
	}
	// Read and set after the loop, since the definition may hold a pm_stamina too. If the
	// definition says 100 and the save 24, the result is 24.
	float savedStamina;
	savefile->ReadFloat(savedStamina);
	pm_stamina.SetFloat(savedStamina);
	// The test must give the same answer as it did in Save, so the script object has to be back
	// before this point. Otherwise these values are skipped or read where none were written.
	if (!scriptObject.HasObject()) {
		for (int32_t &condition : ownConditions) {
			bool value;
			savefile->ReadBool(value);
			condition = value ? 1 : 0;
		}
	}
	// Made again as the level made it; linked as it was when saved.
	const bool combatLinked = GetCombatModel() && GetCombatModel()->IsLinked();
	// The link state was taken from the old model on the line before; asked afterwards, it would
	// be that of the newly made model.
	SetCombatModel();
	if (combatLinked) {
		LinkCombat();
	}
	// Removes the saving message that Save puts on the HUD, which a restored HUD could otherwise
	// still show.
	if (hud) {
		hud->SetStateString("message", "");
	}
}
