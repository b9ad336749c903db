// Writing the configuration and the archived settings.
#include "framework/CommonLocal.h"

#include "framework/CVarSystem.h"
#include "framework/KeyInput.h"
#include "framework/filesystem/FileSystem.h"

void axCommonLocal::WriteConfigToFile(const char *filename) {
	axFile *file = fileSystem->OpenFileWrite(filename, "fs_configpath");
	if (!file) {
		Printf("Couldn't write %s.\n", filename);
		return;
	}
	axKeyInput::WriteBindings(file);
	cvarSystem->WriteFlaggedVariables(CVAR_ARCHIVE, "seta", file);
	// The old file stays until the new one is whole; the close says when not.
	fileSystem->CloseFile(file);
}

void axCommonLocal::WriteFlaggedCVarsToFile(const char *filename, int32_t flags, const char *setCmd) {
	axFile *file = fileSystem->OpenFileWrite(filename, "fs_configpath");
	if (!file) {
		Printf("Couldn't write %s.\n", filename);
		return;
	}
	cvarSystem->WriteFlaggedVariables(flags, setCmd, file);
	fileSystem->CloseFile(file);
}

void axCommonLocal::SaveArchivedSettings() {
	if (!isFullyInitialized || !(cvarSystem->GetModifiedFlags() & CVAR_ARCHIVE)) {
		return;
	}
	cvarSystem->ClearModifiedFlags(CVAR_ARCHIVE);
	// The write's own developer prints stay out of the console; a failed
	// write is still said.
	const bool developer = com_developer.GetBool();
	com_developer.SetBool(false);
	WriteConfigToFile("vorn3.cfg");
	com_developer.SetBool(developer);
}
