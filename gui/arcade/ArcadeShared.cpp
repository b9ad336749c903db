// The arcade windows' sounds, precaching and request flags.
#include "gui/arcade/ArcadeShared.h"

#include "framework/decl/DeclManager.h"
#include "framework/session/Session.h"
#include "gui/WinVar.h"
#include "framework/services/SoundSystem.h"

// Gives the arcade windows direct sound playback, preloading and request flags found by name. One
// table of names and variables drives the lookup, the save and the load. The names are not saved,
// so a table must keep its order and length between writing and reading.
void GUI_PlayArcadeSound(const char *shader, int channel) {
	axSoundWorld *world = session ? session->PrimarySoundWorld() : nullptr;
	if (world) {
		world->PlayShaderDirectly(shader, channel);
	}
}

void GUI_PrecacheArcade(const char *const *materials, int numMaterials, const char *const *sounds, int numSounds) {
	for (int i = 0; i < numMaterials; i++) {
		// The result is dropped because the lookup itself does the loading.
		declManager->FindMaterial(materials[i], true);
	}
	for (int i = 0; i < numSounds; i++) {
		declManager->FindSound(sounds[i], true);
	}
}

axWinBool *GUI_FindArcadeFlag(const axArcadeFlag *flags, int count, const char *name) {
	for (int i = 0; i < count; i++) {
		if (!axStr::CompareNoCase(name, flags[i].name)) {
			// With duplicate names the first entry wins.
			return flags[i].var;
		}
	}
	return nullptr;
}

void GUI_WriteArcadeFlags(const axArcadeFlag *flags, int count, axFile *file) {
	for (int i = 0; i < count; i++) {
		flags[i].var->WriteToSaveGame(file);
	}
}

bool GUI_ReadArcadeFlags(const axArcadeFlag *flags, int count, axFile *file) {
	for (int i = 0; i < count; i++) {
		// Flags ahead of the failing one keep the values just read.
		if (!flags[i].var->ReadFromSaveGame(file)) {
			return false;
		}
	}
	return true;
}
