// The weapon's part of a save game, and its checked restore.

#include "framework/decl/DeclEntityDef.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"

// Writes the weapon's fields to a save game and reads them back. Save and Restore must handle the
// same fields in the same order and with the same types, since each read takes whatever comes
// next; a new field goes into both at the same place. Restore rebuilds what cannot be carried
// over: the script flag pointers from the script object, the attack dictionaries from the def's
// name, and the light handles, which go back to -1. Status, ammunition type and clip are checked
// as they are read. ForgetRestoredLinks drops the restored object pointers again.
void axWeapon::Save(axSaveGame *savefile) const {
	savefile->WriteInt(status);
	// The thread is saved as an object of its own, and Restore does not enter the state again. The
	// state string is only the name that SetState last entered.
	savefile->WriteObject(thread);
	savefile->WriteString(state.Text());
	savefile->WriteString(pendingState.Text());
	savefile->WriteInt(blendFrames);
	savefile->WriteInt(animDoneTime);
	savefile->WriteBool(scriptLinked);

	savefile->WriteObject(owner);
	worldModel.Save(savefile);
	savefile->WriteInt(hideTime);
	savefile->WriteFloat(hideDistance);
	// This is a point in game time, not a duration: PresentWeapon subtracts it from
	// gameLocal.time, so it has meaning only together with the saved game's clock. The same holds
	// for kickEndTime.
	savefile->WriteInt(hideStartTime);
	savefile->WriteFloat(hideStart);
	savefile->WriteFloat(hideEnd);
	savefile->WriteFloat(hideOffset);
	savefile->WriteBool(lowered);
	savefile->WriteBool(cinematicDisabled);
	savefile->WriteInt(berserk);

	savefile->WriteVec3(playerViewOrigin);
	savefile->WriteMat3(playerViewAxis);
	savefile->WriteVec3(viewWeaponOrigin);
	savefile->WriteMat3(viewWeaponAxis);
	savefile->WriteVec3(muzzleOrigin);
	savefile->WriteMat3(muzzleAxis);
	savefile->WriteVec3(pushVelocity);

	// A weapon never loaded writes no name; its restore stays unloaded.
	savefile->WriteString(weaponDef ? weaponDef->GetName() : "");
	savefile->WriteFloat(meleeDistance);
	savefile->WriteString(meleeDefName.Text());
	savefile->WriteInt(brassDelay);
	savefile->WriteString(icon.Text());

	savefile->WriteInt(guiLightHandle);
	savefile->WriteRenderLight(guiLight);
	savefile->WriteInt(muzzleFlashHandle);
	savefile->WriteRenderLight(muzzleFlash);
	savefile->WriteInt(worldMuzzleFlashHandle);
	savefile->WriteRenderLight(worldMuzzleFlash);

	savefile->WriteVec3(flashColor);
	savefile->WriteInt(muzzleFlashEnd);
	savefile->WriteInt(flashTime);
	savefile->WriteBool(lightOn);
	savefile->WriteBool(silentFire);
	savefile->WriteInt(kickEndTime);
	savefile->WriteInt(muzzleKickTime);
	savefile->WriteInt(muzzleKickMaxTime);
	savefile->WriteAngles(muzzleKickAngles);
	savefile->WriteVec3(muzzleKickOffset);

	savefile->WriteInt(ammoType);
	savefile->WriteInt(ammoRequired);
	savefile->WriteInt(clipSize);
	savefile->WriteInt(ammoClip);
	savefile->WriteInt(lowAmmo);
	savefile->WriteBool(powerAmmo);
	// Holds a place in the stream; Restore reads it into a local and drops it. Taking it out on
	// one side alone would shift every later read by one value.
	savefile->WriteInt(0);
	savefile->WriteInt(zoomFov);

	savefile->WriteJoint(barrelJointView);
	savefile->WriteJoint(flashJointView);
	savefile->WriteJoint(ejectJointView);
	savefile->WriteJoint(guiLightJointView);
	savefile->WriteJoint(ventLightJointView);
	savefile->WriteJoint(flashJointWorld);
	savefile->WriteJoint(barrelJointWorld);
	savefile->WriteJoint(ejectJointWorld);

	savefile->WriteBool(splatted);
	savefile->WriteSoundShader(sndHum);
	savefile->WriteParticle(muzzleSmoke);
	savefile->WriteInt(muzzleSmokeStartTime);
	savefile->WriteBool(continuousSmoke);
	savefile->WriteParticle(strikeSmoke);
	savefile->WriteInt(strikeSmokeStartTime);
	savefile->WriteVec3(strikePos);
	savefile->WriteMat3(strikeAxis);
	savefile->WriteInt(nextStrikeFx);

	savefile->WriteBool(nozzleFx);
	savefile->WriteInt(nozzleFxFade);
	savefile->WriteInt(lastAttack);
	savefile->WriteInt(nozzleGlowHandle);
	savefile->WriteRenderLight(nozzleGlow);
	savefile->WriteVec3(nozzleGlowColor);
	savefile->WriteMaterial(nozzleGlowShader);
	savefile->WriteFloat(nozzleGlowRadius);

	savefile->WriteInt(weaponAngleOffsetAverages);
	savefile->WriteFloat(weaponAngleOffsetScale);
	savefile->WriteFloat(weaponAngleOffsetMax);
	savefile->WriteFloat(weaponOffsetTime);
	savefile->WriteFloat(weaponOffsetScale);
	savefile->WriteBool(allowDrop);
	savefile->WriteObject(heldProjectile);
}

// Clears the three plain object pointers that Restore fills through ReadObjectOf, then hands on to
// the base class. Another pointer restored that way needs its line here too.
void axWeapon::ForgetRestoredLinks() {
	thread = nullptr;
	owner = nullptr;
	heldProjectile = nullptr;
	axAnimatedEntity::ForgetRestoredLinks();
}

void axWeapon::Restore(axRestoreGame *savefile) {
	int value;
	savefile->ReadInt(value);
	// The range is checked before the cast and rests on WP_READY being the lowest status and
	// WP_LOWERING the highest. A status added after WP_LOWERING would be refused on loading until
	// this test is widened.
	if (value < WP_READY || value > WP_LOWERING) {
		savefile->Error("weapon status %d out of range", value);
	}
	status = static_cast<weaponStatus_t>(value);
	thread = savefile->ReadObjectOf<axThread>("the weapon's thread");
	savefile->ReadString(state);
	savefile->ReadString(pendingState);
	savefile->ReadInt(blendFrames);
	savefile->ReadInt(animDoneTime);
	savefile->ReadBool(scriptLinked);
	// scriptFlags holds pointers into the script object's memory, which mean nothing in another
	// run, so they are not saved but looked up again by name. The script object must therefore
	// have its type before this point.
	if (scriptLinked) {
		LinkFlags();
	}

	owner = savefile->ReadObjectOf<axPlayer>("the weapon's owner");
	worldModel.Restore(savefile);
	savefile->ReadInt(hideTime);
	savefile->ReadFloat(hideDistance);
	savefile->ReadInt(hideStartTime);
	savefile->ReadFloat(hideStart);
	savefile->ReadFloat(hideEnd);
	savefile->ReadFloat(hideOffset);
	savefile->ReadBool(lowered);
	savefile->ReadBool(cinematicDisabled);
	savefile->ReadInt(berserk);

	savefile->ReadVec3(playerViewOrigin);
	savefile->ReadMat3(playerViewAxis);
	savefile->ReadVec3(viewWeaponOrigin);
	savefile->ReadMat3(viewWeaponAxis);
	savefile->ReadVec3(muzzleOrigin);
	savefile->ReadMat3(muzzleAxis);
	savefile->ReadVec3(pushVelocity);

	axStr defName;
	savefile->ReadString(defName);
	// The def is found again by its name, and the attack data is loaded from it because the
	// dictionaries are not in the save. Without a def they are emptied, so that nothing from an
	// earlier weapon stays in this object.
	weaponDef = defName.Length() ? gameLocal.FindEntityDef(defName.Text()) : nullptr;
	if (weaponDef) {
		LoadAttackDicts(weaponDef->dict, false);
	} else {
		projectileDict.Clear();
		brassDict.Clear();
		meleeDef = nullptr;
	}
	// Read after LoadAttackDicts, so the saved melee distance, melee def name, brass delay and
	// icon win over anything set from the def.
	savefile->ReadFloat(meleeDistance);
	savefile->ReadString(meleeDefName);
	savefile->ReadInt(brassDelay);
	savefile->ReadString(icon);

	// The saved handles belonged to the render world of the saved game: the
	// lights that still shine are added to this one at the next frame.
	savefile->ReadInt(guiLightHandle);
	guiLightHandle = -1;
	savefile->ReadRenderLight(guiLight);
	savefile->ReadInt(muzzleFlashHandle);
	muzzleFlashHandle = -1;
	savefile->ReadRenderLight(muzzleFlash);
	savefile->ReadInt(worldMuzzleFlashHandle);
	worldMuzzleFlashHandle = -1;
	savefile->ReadRenderLight(worldMuzzleFlash);

	savefile->ReadVec3(flashColor);
	savefile->ReadInt(muzzleFlashEnd);
	savefile->ReadInt(flashTime);
	savefile->ReadBool(lightOn);
	savefile->ReadBool(silentFire);
	savefile->ReadInt(kickEndTime);
	savefile->ReadInt(muzzleKickTime);
	savefile->ReadInt(muzzleKickMaxTime);
	savefile->ReadAngles(muzzleKickAngles);
	savefile->ReadVec3(muzzleKickOffset);

	savefile->ReadInt(ammoType);
	// Accepted types run from 0 to AMMO_NUMTYPES - 1; AMMO_NUMTYPES itself is a count and is
	// refused.
	if (ammoType < 0 || ammoType >= AMMO_NUMTYPES) {
		savefile->Error("weapon ammunition type %d out of range", ammoType);
	}
	savefile->ReadInt(ammoRequired);
	savefile->ReadInt(clipSize);
	savefile->ReadInt(ammoClip);
	// A full clip passes: 12 rounds in a clip of 12 are accepted, 13 are refused. The test needs
	// clipSize, so that has to be read first.
	if (ammoClip > clipSize) {
		savefile->Error("weapon clip %d above its size %d", ammoClip, clipSize);
	}
	savefile->ReadInt(lowAmmo);
	savefile->ReadBool(powerAmmo);
	int reserved;
	savefile->ReadInt(reserved);
	savefile->ReadInt(zoomFov);

	savefile->ReadJoint(barrelJointView);
	savefile->ReadJoint(flashJointView);
	savefile->ReadJoint(ejectJointView);
	savefile->ReadJoint(guiLightJointView);
	savefile->ReadJoint(ventLightJointView);
	savefile->ReadJoint(flashJointWorld);
	savefile->ReadJoint(barrelJointWorld);
	savefile->ReadJoint(ejectJointWorld);

	savefile->ReadBool(splatted);
	savefile->ReadSoundShader(sndHum);
	savefile->ReadParticle(muzzleSmoke);
	savefile->ReadInt(muzzleSmokeStartTime);
	savefile->ReadBool(continuousSmoke);
	savefile->ReadParticle(strikeSmoke);
	savefile->ReadInt(strikeSmokeStartTime);
	savefile->ReadVec3(strikePos);
	savefile->ReadMat3(strikeAxis);
	savefile->ReadInt(nextStrikeFx);

	savefile->ReadBool(nozzleFx);
	savefile->ReadInt(nozzleFxFade);
	savefile->ReadInt(lastAttack);
	// As with the other light handles, the saved number is read only to keep the place in the
	// stream and is then replaced by -1.
	savefile->ReadInt(nozzleGlowHandle);
	nozzleGlowHandle = -1;
	savefile->ReadRenderLight(nozzleGlow);
	savefile->ReadVec3(nozzleGlowColor);
	savefile->ReadMaterial(nozzleGlowShader);
	savefile->ReadFloat(nozzleGlowRadius);

	savefile->ReadInt(weaponAngleOffsetAverages);
	savefile->ReadFloat(weaponAngleOffsetScale);
	savefile->ReadFloat(weaponAngleOffsetMax);
	savefile->ReadFloat(weaponOffsetTime);
	savefile->ReadFloat(weaponOffsetScale);
	savefile->ReadBool(allowDrop);
	heldProjectile = savefile->ReadObjectOf<axEntity>("the weapon's held projectile");
}
