// Finding and reading game files along the search chain.
#include <cstring>

#include "framework/Common.h"
#include "framework/EventLoop.h"
#include "framework/filesystem/FileSystemLocal.h"
#include "framework/filesystem/ZipArchive.h"
#include "lib/core/Heap.h"
#include "lib/core/SafePath.h"
#include "platform/Files.h"

namespace {

// The timestamp of an OS file, -1 when it does not open.
int32_t OSFileTimestamp(axFileSystemLocal &fs, const char *osPath) {
	FILE *file = fs.OpenOSFileAnyCase(osPath, "r", nullptr);
	if (!file) {
		return -1;
	}
	const int32_t stamp = Sys_FileTimeStamp(file);
	std::fclose(file);
	return stamp;
}

}

namespace {

// One low bit and one high bit per byte. ONES times a byte value repeats that value in all eight
// bytes.
const uint64_t ONES = 0x0101010101010101ull;
const uint64_t HIGHS = 0x8080808080808080ull;

// The high bit of each byte of x that equals c.
uint64_t BytesEqual(uint64_t x, unsigned char c) {
	// The exclusive or turns the bytes equal to c into zero, and only those.
	const uint64_t t = x ^ (ONES * c);
	// Adding 0x7f to the low seven bits sets the high bit unless they are all zero, and at most
	// gives 0xfe, so nothing carries into the next byte. A byte 0x00 gives 0x7f, inverted to a set
	// high bit; 0x05 gives 0x84, which is cleared.
	return ~(((t & ~HIGHS) + ~HIGHS) | t) & HIGHS;
}

// Eight bytes folded as FilenameCompare folds them: ASCII capitals lowered,
// '\\' and ':' made '/'.
uint64_t FoldWord(uint64_t x) {
	const uint64_t low = x & ~HIGHS;
	// Adding 0x3f sets the high bit from 'A' up, adding 0x25 only above 'Z'. For 'C' (0x43) the
	// sums are 0x82 and 0x68, so it counts as a capital; ~x leaves out bytes beyond ASCII.
	const uint64_t upper = (low + ONES * (0x80 - 'A')) & ~(low + ONES * (0x80 - 'Z' - 1)) & ~x & HIGHS;
	// 0x80 shifted by two is 0x20, the bit between the cases: 0x43 becomes 0x63.
	x |= upper >> 2;
	const uint64_t separators = BytesEqual(x, '\\') | BytesEqual(x, ':');
	// Each marker becomes 1 in its byte, and the product with 0xff widens it to a mask over that
	// whole byte.
	const uint64_t bytes = (separators >> 7) * 0xff;
	return (x & ~bytes) | (bytes & (ONES * '/'));
}

uint64_t MixWord(uint64_t hash, uint64_t word) {
	hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
	// A product carries only upwards, so the shift brings the high bits back down before the next
	// word is mixed in.
	return hash ^ (hash >> 29);
}

}

// at must not exceed length, since the subtraction is unsigned. The bytes are copied in the
// machine's order, so the word and the hash built on it differ between byte orders.
uint64_t PakNameWord(const char *name, size_t at, size_t length) {
	uint64_t word = 0;
	if (length - at >= 8) {
		std::memcpy(&word, name + at, 8);
	} else {
		// The bytes past the end stay zero, which folding leaves alone: for length 10 and at 8,
		// two bytes are copied and six are zero.
		std::memcpy(&word, name + at, length - at);
	}
	return FoldWord(word);
}

uint32_t PakNameHash(const char *name, size_t length) {
	// Starting from the length keeps the zero padding of the last word from making names of
	// different lengths look alike.
	uint64_t hash = length;
	for (size_t i = 0; i < length; i += 8) {
		hash = MixWord(hash, PakNameWord(name, i, length));
	}
	hash *= 0xff51afd7ed558ccdull;
	return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// Both hashes are worked out once for a search and then used for each pak it passes.
pakLookup_t::pakLookup_t(const char *name)
	: bucket(axStr::FileNameHash(name)), fullHash(PakNameHash(name, std::strlen(name))) {}

// The full hash is compared first, so the slower name comparison runs only for a likely match and
// still has the last word. The result points into the pak's own entries.
const pakEntry_t *axFileSystemLocal::FindPakEntry(const pakArchive_t *pak, const char *relativePath,
	const pakLookup_t &key) const {
	for (int i = pak->hashTable[key.bucket]; i >= 0; i = pak->entries[i].next) {
		if (pak->entries[i].fullHash == key.fullHash && !FilenameCompare(pak->entries[i].name.Text(), relativePath)) {
			return &pak->entries[i];
		}
	}
	return nullptr;
}

axFile *axFileSystemLocal::OpenFileRead(const char *relativePath, bool allowCopyFiles, const char *gamedir) {
	return OpenFileReadFlags(relativePath, SEARCH_DIRS | SEARCH_PAKS, nullptr, allowCopyFiles, gamedir);
}

// The first link of the chain that can open the file wins. The caller owns the result and hands it
// to CloseFile; foundInPak stays null for a loose file or a failure.
axFile *axFileSystemLocal::OpenFileReadFlags(const char *relativePath, int searchFlags, pakArchive_t **foundInPak,
	bool allowCopyFiles, const char *gamedir) {
	RequireInitialized();
	if (!relativePath) {
		common->FatalError("axFileSystemLocal::OpenFileRead: NULL 'relativePath' parameter passed\n");
	}
	if (foundInPak) {
		*foundInPak = nullptr;
	}
	const char *path = SkipLeadingSeparator(relativePath);
	if (!path[0] || !IsSafeRelativePath(path)) {
		return nullptr;
	}
	// Built from the path without its leading separator, the same text that is compared with the
	// member names.
	const pakLookup_t key(path);
	const bool pureDirs = fs_restrict.GetBool() || serverPaks.Num();

	for (searchLink_t *link = searchPaths; link; link = link->next) {
		if (link->dir && (searchFlags & SEARCH_DIRS)) {
			const gameDir_t &dir = *link->dir;
			// Skips only this directory; a pak further along the chain may still supply the file.
			if (pureDirs && !DirFileExempt(path)) {
				continue;
			}
			// gamedir narrows the directories only, and paks are searched whatever it says.
			if (gamedir && gamedir[0] && dir.gamedir != gamedir) {
				continue;
			}
			axStr osPath = BuildOSPath(dir.path.Text(), dir.gamedir.Text(), path);
			FILE *handle = OpenOSFileAnyCase(osPath, "rb");
			if (!handle) {
				continue;
			}
			axFile_Permanent *file = new axFile_Permanent;
			file->name = path;
			file->fullPath = osPath;
			file->modeBits = FS_MODE_READ;
			file->handle = handle;
			std::fseek(handle, 0, SEEK_END);
			file->length = static_cast<int>(std::ftell(handle));
			std::fseek(handle, 0, SEEK_SET);
			if (fs_debug.GetBool()) {
				common->Printf("axFileSystem::OpenFileRead: %s (found in '%s/%s')\n", path, dir.path.Text(),
					dir.gamedir.Text());
			}
			// The first loose file that is not exempt sets the flag that makes
			// SetPureServerChecksums ask for a restart. If restartChecksums is already filled,
			// such a load means the restart did not take hold.
			if (!readLooseFile && !DirFileExempt(path)) {
				if (restartChecksums.Num()) {
					common->FatalError(
						"'%s' loaded from directory: Failed to restart with pure mode restrictions for server connect",
						path);
				}
				common->DevPrintf(
					"filesystem: switching to pure mode will require a restart. '%s' loaded from directory.\n", path);
				readLooseFile = true;
			}
			if (allowCopyFiles && fs_copyfiles.GetInteger()) {
				CopyLooseFile(dir, path, osPath.Text());
			}
			return file;
		}
		if (link->pak && (searchFlags & SEARCH_PAKS)) {
			pakArchive_t *pak = link->pak;
			// An empty bucket rules the pak out before the costlier pure test and name comparison.
			if (pak->hashTable[key.bucket] < 0) {
				continue;
			}
			if (serverPaks.Num() && !IsPureSearchable(pak)) {
				continue;
			}
			if (searchFlags & SEARCH_GAME_CODE_ONLY) {
				// Whether the pak holds binary.conf is looked up once and remembered in the pak.
				if (pak->gameCodeState == PAK_CODE_UNCHECKED) {
					pak->gameCodeState = FindPakEntry(pak, "binary.conf", pakLookup_t("binary.conf"))
						? PAK_CODE_YES
						: PAK_CODE_NO;
				}
				if (pak->gameCodeState == PAK_CODE_NO) {
					continue;
				}
			}
			const pakEntry_t *entry = FindPakEntry(pak, path, key);
			if (!entry) {
				continue;
			}
			axFile_InZip *file = OpenFileInPak(pak, *entry, path);
			// A member that cannot be opened does not end the search; a later link may have the
			// same file.
			if (!file) {
				continue;
			}
			if (foundInPak) {
				*foundInPak = pak;
			}
			// A referenced pak counts for the pure list even when its name does not begin with
			// "pak", so SEARCH_NO_REFERENCE lets a caller look without changing that list.
			if (!pak->referenced && !(searchFlags & SEARCH_NO_REFERENCE)) {
				if (fs_debug.GetBool()) {
					common->Printf("axFileSystem::OpenFileRead: %s -> adding %s to referenced paks\n", path,
						pak->pakFilename.Text());
				}
				pak->referenced = true;
			}
			if (fs_debug.GetBool()) {
				common->Printf("axFileSystem::OpenFileRead: %s (found in '%s')\n", path, pak->pakFilename.Text());
			}
			return file;
		}
	}

	// Addon paks come after the whole chain, so they never hide a file found there, and a find
	// here does not mark the pak as referenced.
	if (searchFlags & SEARCH_ADDONS) {
		for (searchLink_t *link = addonPaks; link; link = link->next) {
			pakArchive_t *pak = link->pak;
			const pakEntry_t *entry = FindPakEntry(pak, path, key);
			if (!entry) {
				continue;
			}
			axFile_InZip *file = OpenFileInPak(pak, *entry, path);
			if (!file) {
				continue;
			}
			if (foundInPak) {
				*foundInPak = pak;
			}
			if (fs_debug.GetBool()) {
				common->Printf("axFileSystem::OpenFileRead: %s (found in addon pk4 '%s')\n", path,
					pak->pakFilename.Text());
			}
			return file;
		}
	}
	if (fs_debug.GetBool()) {
		common->Printf("Can't find %s\n", path);
	}
	return nullptr;
}

// Copies a loose file to the same game directory under the save path. The file name is taken from
// foundOSPath, so the copy has the spelling of the file that was opened.
void axFileSystemLocal::CopyLooseFile(const gameDir_t &dir, const char *relativePath, const char *foundOSPath) {
	axStr copyPath = BuildOSPath(fs_savepath.GetString(), dir.gamedir.Text(), relativePath);
	copyPath.StripFilename();
	axStr fileName = foundOSPath;
	fileName.StripPath();
	copyPath += "/";
	copyPath += fileName;

	const bool fromCD = dir.path == fs_cdpath.GetString();
	const bool fromSave = dir.path == fs_savepath.GetString();
	const bool fromBase = dir.path == fs_basepath.GetString();
	switch (fs_copyfiles.GetInteger()) {
	case 1:
		if (fromCD) {
			CopyFile(foundOSPath, copyPath.Text());
		}
		break;
	case 2:
		if (fromCD) {
			CopyFile(foundOSPath, copyPath.Text());
		} else if (fromSave || fromBase) {
			// The file was found outside the CD path, so it is the CD's own version that may
			// replace the copy.
			const axStr cdPath = BuildOSPath(fs_cdpath.GetString(), dir.gamedir.Text(), relativePath);
			const int32_t cdStamp = OSFileTimestamp(*this, cdPath.Text());
			const int32_t copyStamp = OSFileTimestamp(*this, copyPath.Text());
			// Both files must exist, and the CD's must be newer: stamps 200 and 100 copy, while
			// 200 and -1 do not.
			if (cdStamp != -1 && copyStamp != -1 && cdStamp > copyStamp) {
				CopyFile(cdPath.Text(), copyPath.Text());
			}
		}
		break;
	case 3:
		if (fromCD || fromBase) {
			CopyFile(foundOSPath, copyPath.Text());
		}
		break;
	case 4:
		// When the CD path and base path are the same, the file counts as coming from the base and
		// is not copied.
		if (fromCD && dir.path != fs_basepath.GetString()) {
			CopyFile(foundOSPath, copyPath.Text());
		}
		break;
	default:
		break;
	}
}

// Returns the length, or -1 on failure. A null buffer asks only for length and timestamp;
// otherwise the caller frees the data with FreeFile.
int axFileSystemLocal::ReadFile(const char *relativePath, void **buffer, int32_t *timestamp) {
	RequireInitialized();
	if (!relativePath || !relativePath[0]) {
		common->FatalError("axFileSystemLocal::ReadFile with empty name\n");
	}
	if (timestamp) {
		*timestamp = -1;
	}
	if (buffer) {
		*buffer = nullptr;
	}
	const char *cfg = std::strstr(relativePath, ".cfg");
	// True only when the first ".cfg" ends the name: "a.cfg" is a config, "a.cfg.bak" is not.
	const bool isConfig = cfg && cfg[4] == '\0';
	// At level 2 the config comes from the journal and the disk is not touched, so timestamp stays
	// -1.
	if (isConfig && buffer && eventLoop && eventLoop->JournalLevel() == 2) {
		return ReadJournaledConfig(relativePath, buffer);
	}

	// Without a buffer this is only a query, so no copy under fs_copyfiles is made.
	axFile *file = OpenFileRead(relativePath, buffer != nullptr, nullptr);
	if (!file) {
		if (isConfig && buffer) {
			RecordJournaledConfig(relativePath, nullptr, -1);
		}
		return -1;
	}
	int length = file->Length();
	if (timestamp) {
		*timestamp = file->Timestamp();
	}
	if (!buffer) {
		CloseFile(file);
		return length;
	}
	char *data = ReadWholeFile(file, length);
	CloseFile(file);
	if (!data) {
		if (isConfig) {
			RecordJournaledConfig(relativePath, nullptr, -1);
		}
		return -1;
	}
	loadCount++;
	// Raised here and in ReadJournaledConfig, lowered in FreeFile, so it tells how many loaded
	// buffers are still held.
	loadStack++;
	*buffer = data;
	if (isConfig) {
		RecordJournaledConfig(relativePath, data, length);
	}
	return length;
}

void axFileSystemLocal::RecordJournaledConfig(const char *relativePath, const char *data, int32_t length) {
	if (!eventLoop || eventLoop->JournalLevel() != 1) {
		return;
	}
	if (axFile *journal = eventLoop->JournalDataFile()) {
		// A missing file is recorded too, as the length -1, so that the
		// replay takes the blocks of the files after it in step.
		common->DevPrintf("Writing %s to journal file.\n", relativePath);
		journal->Write(&length, sizeof(length));
		// An empty file leaves only its length 0, and a missing one only -1, so data may be null
		// in that case.
		if (length > 0) {
			journal->Write(data, length);
		}
		journal->Flush();
	}
}

// The name is used only for the message. Records hold no names, so configs must be asked for in
// the order in which they were recorded.
int axFileSystemLocal::ReadJournaledConfig(const char *relativePath, void **buffer) {
	axFile *journal = eventLoop->JournalDataFile();
	common->DevPrintf("Loading %s from journal file.\n", relativePath);
	int32_t length = 0;
	if (!journal || journal->Read(&length, sizeof(length)) != sizeof(length) || length == -1) {
		return -1;
	}
	// The length comes from a file: it must fit in what the file still holds.
	if (length < 0 || length > journal->Length() - journal->Tell()) {
		common->FatalError("Read from journalDataFile failed");
	}
	// The extra byte holds the terminator and is not part of the returned length.
	char *data = static_cast<char *>(Mem_AllocZeroed(length + 1));
	if (journal->Read(data, length) != length) {
		Mem_Free(data);
		common->FatalError("Read from journalDataFile failed");
	}
	loadCount++;
	loadStack++;
	data[length] = '\0';
	*buffer = data;
	return length;
}

// Meant for buffers from ReadFile, which were counted in loadStack. Data straight from
// ReadWholeFile was not counted and goes to Mem_Free instead.
void axFileSystemLocal::FreeFile(void *buffer) {
	RequireInitialized();
	if (!buffer) {
		common->FatalError("axFileSystemLocal::FreeFile( NULL )");
	}
	loadStack--;
	Mem_Free(buffer);
}

bool axFileSystemLocal::CloseFile(axFile *file) {
	RequireInitialized();
	axFile_Permanent *disk = dynamic_cast<axFile_Permanent *>(file);
	// Close must run before the delete, as its result tells whether the file was written whole.
	// Other kinds of file, and null, count as whole.
	const bool whole = !disk || disk->Close();
	delete file;
	return whole;
}

// Works in two passes so that no file takes its place unless all were closed without error. All
// the files are deleted whatever the result.
bool axFileSystemLocal::CloseFiles(axFile *const *files, int count) {
	RequireInitialized();
	bool whole = true;
	for (int i = 0; i < count; i++) {
		axFile_Permanent *disk = dynamic_cast<axFile_Permanent *>(files[i]);
		// whole stands last so that CloseAside still runs for the remaining files after a failure.
		// A null entry fails the set.
		whole = files[i] && (!disk || disk->CloseAside()) && whole;
	}
	// Renames are not undone: one refused part way leaves those before it
	// done, so a set's first file is the one that makes it (a save's).
	for (int i = 0; i < count; i++) {
		axFile_Permanent *disk = dynamic_cast<axFile_Permanent *>(files[i]);
		if (disk) {
			if (whole) {
				// If the second of three files is refused here, the first is already in place and
				// the third is discarded.
				whole = disk->TakePlace();
			} else {
				disk->Discard();
			}
		}
		delete files[i];
	}
	return whole;
}

bool axFileSystemLocal::FileIsInPAK(const char *relativePath) {
	RequireInitialized();
	if (!relativePath) {
		common->FatalError("axFileSystemLocal::FileIsInPAK: NULL 'relativePath' parameter passed\n");
	}
	const char *path = SkipLeadingSeparator(relativePath);
	if (!path[0]) {
		return false;
	}
	// The answer now depends on the server's list, so the paks are walked one by one rather than
	// asked through the index.
	if (serverPaks.Num()) {
		if (!IsSafeRelativePath(path)) {
			return false;
		}
		const pakLookup_t key(path);
		// The pure rule classifies every pak it passes, which the walk keeps.
		for (searchLink_t *link = searchPaths; link; link = link->next) {
			pakArchive_t *pak = link->pak;
			if (pak && IsPureSearchable(pak) && FindPakEntry(pak, path, key)) {
				return true;
			}
		}
		return false;
	}
	// Built at the first question, from the search paths as they are then.
	if (!pakIndex.IsBuilt()) {
		pakIndex.Build(searchPaths);
	}
	// The index holds only the members a safe path can reach, so a path
	// that matches one is safe unless it has a ':' where the name has '/'.
	const size_t length = std::strlen(path);
	return pakIndex.Contains(path, length, PakNameHash(path, length)) && !std::memchr(path, ':', length);
}

// Opens the file to find it, with the usual effects: a pak may become referenced and a loose file
// may set readLooseFile or be copied.
fsFindResult_t axFileSystemLocal::FindFile(const char *relativePath, bool scheduleAddons) {
	pakArchive_t *pak = nullptr;
	axFile *file = OpenFileReadFlags(relativePath, SEARCH_DIRS | SEARCH_PAKS | SEARCH_ADDONS, &pak, true, nullptr);
	if (!file) {
		return FILE_NOT_FOUND;
	}
	CloseFile(file);
	// No pak means the file came from a directory.
	if (!pak || !pak->addon) {
		return FILE_FOUND;
	}
	if (scheduleAddons && addonChecksums.FindIndex(static_cast<int>(pak->checksum)) < 0) {
		addonChecksums.Append(static_cast<int>(pak->checksum));
	}
	// An addon pak already in the search is as good as any other; only one outside it gives
	// FILE_IN_ADDON_ONLY.
	return pak->addonSearch ? FILE_FOUND : FILE_IN_ADDON_ONLY;
}

// buffer serves as both the working name and the answer, so on return it holds the path of the
// image to show.
void axFileSystemLocal::FindMapScreenshot(const char *mapPath, char *buffer, int bufferLength) {
	axStr mapName = mapPath;
	mapName.StripPath();
	mapName.StripFileExtension();
	axStr::snPrintf(buffer, bufferLength, "guis/assets/splash/%s.tga", mapName.Text());
	if (ReadFile(buffer, nullptr, nullptr) != -1) {
		return;
	}
	// The chain was tried just above, so only the addon paks are left to search.
	axFile *file = OpenFileReadFlags(buffer, SEARCH_ADDONS, nullptr, true, nullptr);
	if (!file) {
		axStr::Copynz(buffer, "guis/assets/splash/pdtempa", bufferLength);
		return;
	}
	int length = 0;
	char *data = ReadWholeFile(file, length);
	CloseFile(file);
	axStr::snPrintf(buffer, bufferLength, "guis/assets/splash/addon/%s.tga", mapName.Text());
	if (data) {
		// Written out as a loose file because a normal read does not look into addon paks outside
		// the search.
		WriteFile(buffer, data, length, "fs_savepath");
		Mem_Free(data);
	}
}

// Gives a terminated buffer that the caller frees with Mem_Free, or null. The file stays open, and
// length is set even when the read is refused.
char *axFileSystemLocal::ReadWholeFile(axFile *file, int &length) {
	length = file->Length();
	if (length < 0 || length > MAX_FILE_LENGTH) {
		common->Printf("%s: a length of %d bytes cannot be read whole\n", file->GetFullPath(), length);
		return nullptr;
	}
	// One byte more than the file, so an empty file still gives a valid buffer holding just the
	// terminator.
	char *data = static_cast<char *>(Mem_Alloc(length + 1));
	// A short, negative or damaged read fails the whole read.
	if (file->Read(data, length) != length) {
		common->Printf("%s: the data is damaged or shorter than its length\n", file->GetFullPath());
		Mem_Free(data);
		return nullptr;
	}
	data[length] = '\0';
	return data;
}
