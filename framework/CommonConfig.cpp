// Writing the configuration and the archived settings.
#include "framework/CommonLocal.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystemLocal.h"
#include "framework/KeyInput.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"

namespace {

// Whether the file written below the configuration path holds the text.
bool ReadsBack(const char *filename, const axFile_Memory &text) {
	axFile *file = fileSystem->OpenExplicitFileRead(fileSystem->RelativePathToOSPath(filename, "fs_configpath"));
	if (!file) {
		return false;
	}
	axFile_Memory read(filename);
	char block[4096];
	for (int got; (got = file->Read(block, sizeof(block))) > 0;) {
		read.Write(block, got);
	}
	fileSystem->CloseFile(file);
	return read.Length() == text.Length() && !std::memcmp(read.GetDataPtr(), text.GetDataPtr(), text.Length());
}

}

void axCommonLocal::WriteConfigToFile(const char *filename) {
	WriteConfig(filename);
}

bool axCommonLocal::WriteConfig(const char *filename) {
	axFile_Memory text(filename);
	axKeyInput::WriteBindings(&text);
	cvarSystem->WriteFlaggedVariables(CVAR_ARCHIVE, "seta", &text);
	// A file that exec would refuse at the next start would lose every
	// setting in it: the old file, which still loads, stays.
	if (!axCmdSystemLocal::FitsCommandBuffer(text.Length())) {
		Printf("Couldn't write %s: its %d bytes would not fit the command buffer\n", filename, text.Length());
		return false;
	}
	axFile *file = fileSystem->OpenFileWrite(filename, "fs_configpath");
	if (!file) {
		Printf("Couldn't write %s.\n", filename);
		return false;
	}
	file->Write(text.GetDataPtr(), text.Length());
	// The old file stays until the new one is whole; the close says when not.
	if (!fileSystem->CloseFile(file)) {
		return false;
	}
	if (!ReadsBack(filename, text)) {
		Printf("Couldn't write %s: it does not read back as written\n", filename);
		return false;
	}
	return true;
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
	// Settings the start could not load are the user's still: their file is
	// not written over with what this run holds.
	if (configUnloaded) {
		if (!configKeptSaid) {
			Printf("vorn3.cfg was not loaded: it is kept, and changed settings are not written\n");
			configKeptSaid = true;
		}
		return;
	}
	// The write's own developer prints stay out of the console; a failed
	// write is still said, and tried again at the next change and at quit.
	const bool developer = com_developer.GetBool();
	com_developer.SetBool(false);
	configUnwritten = !WriteConfig("vorn3.cfg");
	com_developer.SetBool(developer);
}

void axCommonLocal::NoteConfigLoad() {
	configUnloaded = !axCmdSystemLocal::FitsCommandBuffer(fileSystem->ReadFile("vorn3.cfg", nullptr));
	configKeptSaid = false;
	configUnwritten = false;
}
