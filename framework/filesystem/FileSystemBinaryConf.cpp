// Game-code paks: the paks whose "binary.conf" names the operating systems
// their game code serves.
#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystemLocal.h"
#include "lib/core/Lib.h"
#include "framework/filesystem/ZipArchive.h"
#include "lib/core/Heap.h"
#include "lib/text/Lexer.h"

bool axFileSystemLocal::ReadBinaryConfChecksums() {
	// The bucket number depends only on the name, so one hash serves the table of each pak.
	const int hash = axStr("binary.conf").FileNameHash();
	// Zero means that no pak has claimed the system yet; the loop below relies on it to let the
	// first claim stand.
	for (int &checksum : gameCodePakByOS) {
		checksum = 0;
	}
	for (searchLink_t *link = searchPaths; link; link = link->next) {
		pakArchive_t *pak = link->pak;
		if (!pak) {
			continue;
		}
		pak->gameCodeState = PAK_CODE_NO;
		for (int i = pak->hashTable[hash]; i >= 0; i = pak->entries[i].next) {
			const pakEntry_t &entry = pak->entries[i];
			if (FilenameCompare(entry.name.Text(), "binary.conf") != 0) {
				continue;
			}
			// Set before the member is opened, so a pak whose "binary.conf" cannot be read still
			// counts as a game-code pak, though it claims no system.
			pak->gameCodeState = PAK_CODE_YES;
			axFile_InZip *file = OpenFileInPak(pak, entry, "binary.conf");
			if (!file) {
				continue;
			}
			int length = 0;
			char *text = ReadWholeFile(file, length);
			if (!text) {
				CloseFile(file);
				continue;
			}
			axLexer lexer(text, length, file->GetFullPath());
			axToken token;
			while (lexer.ReadToken(&token)) {
				// A sign is a token of its own, which IsNumeric takes for a number.
				if (!axStr::IsNumeric(token.Text()) || !std::strpbrk(token.Text(), "0123456789")) {
					continue;
				}
				// Numbers outside the table name no system of ours, negative
				// and huge ones included.
				const long long os = std::strtoll(token.Text(), nullptr, 10);
				// The first pak in search order keeps a system, and one pak may claim several: "0
				// 2" fills both entries if they are still free.
				if (os < 0 || os >= MAX_GAME_OS || gameCodePakByOS[os] != 0) {
					continue;
				}
				if (fs_debug.GetInteger()) {
					axLib::common->Printf("Adding game pak checksum for OS %d: %s 0x%x\n", static_cast<int>(os), file->GetFullPath(),
						pak->checksum);
				}
				gameCodePakByOS[os] = static_cast<int>(pak->checksum);
			}
			CloseFile(file);
			Mem_Free(text);
		}
	}
	if (gameCodePakByOS[LOCAL_OS_NUMBER] == 0) {
		axLib::common->Warning("No game code pak reference found for the local OS");
		return false;
	}
	// Asked only after the local entry was found: server mods excuse a differing pak, not a
	// missing one.
	if (cvarSystem->GetCVarBool("net_serverAllowServerMod")) {
		return true;
	}
	// Compares against the pak the game code came from, so gameCodePakChecksum has to be set
	// before this call.
	if (gameCodePakChecksum == gameCodePakByOS[LOCAL_OS_NUMBER]) {
		return true;
	}
	axLib::common->Warning("The current game code doesn't match pak files (net_serverAllowServerMod is off)");
	return false;
}
