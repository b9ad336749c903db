// Feeds arbitrary bytes to the pak reader (FUZZ_KIND): "Pak", the bytes as
// a ".pk4" archive, loaded, each member read whole, then sought in and read
// again; "AddonConf", the bytes as the "addon.conf" of an addon pak that
// also holds a map, loaded as the file system loads every pak. A pak or a
// member may be refused; anything escaping the reader, an overrun, or an
// addon pak whose two members are not both taken is a failure.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/filesystem/FileSystemLocal.h"
#include "framework/filesystem/ZipArchive.h"
#include "lib/core/Heap.h"
#include "platform/Threads.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/GameTree.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/SdlTimer.h"
#include "tests/support/ZipWriter.h"

namespace {

std::string directory;
std::string pakPath;

void RemoveDirectory() { RemoveTree(directory); }

// Every member whole, then from its middle and a step past it: a move back
// restarts the member, one forward skips.
void ReadMembers(pakArchive_t *pak) {
	for (int i = 0; i < pak->entries.Num(); i++) {
		const pakEntry_t &entry = pak->entries[i];
		axFile_InZip *file = fileSystemLocal.OpenFileInPak(pak, entry, entry.name.Text());
		if (!file) {
			continue;
		}
		int length = 0;
		if (char *data = fileSystemLocal.ReadWholeFile(file, length)) {
			Mem_Free(data);
		}
		char scratch[64];
		if (file->Seek(file->Length() / 2, FS_FROM_START) == 0) {
			file->Read(scratch, sizeof(scratch));
			if (file->Seek(3, FS_FROM_CURRENT) == 0) {
				file->Read(scratch, sizeof(scratch));
			}
		}
		fileSystemLocal.CloseFile(file);
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	::common = axLib::common;
	fileSystem = &fileSystemLocal;
	axLib::fileSystem = fileSystem;
	StartSdlTimer();
	Sys_InitThreads();
	cmdSystem->Init();
	cvarSystem->Init();
	axCVar::RegisterPending();
	// The file system runs over an empty game tree of its own; the fuzzed
	// pak lies beside it, loaded by its path alone.
	directory = MakeTempDirectory("vorn3-fuzz-pak");
	for (const char *path : {"fs_basepath", "fs_savepath", "fs_configpath"}) {
		cvarSystem->SetCVarString(path, (directory + "/tree").c_str());
	}
	for (const char *path : {"fs_cdpath", "fs_devpath", "fs_game", "fs_game_base"}) {
		cvarSystem->SetCVarString(path, "");
	}
	WriteDefaultConfig(directory + "/tree");
	fileSystem->Init();
	pakPath = directory + "/fuzz.pk4";
	std::atexit(RemoveDirectory);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	if (size > 1 << 20) {
		return 0;
	}
	TestCommon().Clear();
	const std::string bytes(reinterpret_cast<const char *>(data), size);
	const bool addonConf = std::strcmp(FUZZ_KIND, "AddonConf") == 0;
	WriteTreeFile(pakPath, addonConf ? BuildZip({{"addon.conf", bytes}, {"maps/addon/arena.map", "arena"}}) : bytes);
	pakArchive_t *pak = fileSystemLocal.LoadPak(pakPath.c_str());
	if (!pak) {
		return 0;
	}
	if (addonConf && (!pak->addon || pak->entries.Num() != 2)) {
		std::abort();
	}
	ReadMembers(pak);
	if (const addonManifest_t *manifest = pak->addonInfo) {
		for (int i = 0; i < manifest->mapDicts.Num(); i++) {
			manifest->mapDicts[i]->GetString("path");
		}
	}
	axFileSystemLocal::FreePak(pak);
	return 0;
}
