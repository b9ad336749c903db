// Paks: ".pk4" zip archives with their member tables and checksums.
#include <climits>
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystemLocal.h"
#include "framework/filesystem/PakChecksum.h"
#include "framework/filesystem/ZipArchive.h"
#include "lib/core/Heap.h"
#include "lib/core/SafePath.h"
#include "lib/core/StrChars.h"
#include "lib/hash/Md4.h"

namespace {

// Lower case ("A" to "Z" and 0xC0 to 0xDF) with "/" for every backslash,
// as member names are stored once so that listings need no conversion.
void NormaliseMemberName(axStr &name) {
	for (int i = 0; i < name.Length(); i++) {
		// The byte is taken as unsigned, since a plain char may be negative and 0xC0 to 0xDF would
		// then never match. Adding 0x20 turns 'A' (0x41) into 'a' (0x61) and 0xC0 into 0xE0.
		const unsigned char c = static_cast<unsigned char>(name[i]);
		if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF)) {
			name[i] = static_cast<char>(c + 0x20);
		} else if (c == '\\') {
			name[i] = '/';
		}
	}
}

// Deflate codes at best 258 bytes in two bits.
constexpr uint64_t MAX_INFLATE_RATIO = 1032;

// Why the member is not taken, or null. A declared size is bounded by what
// the archive's bytes can inflate to, so that no size allocates more than
// the data behind it could fill, and a whole read's terminator always fits.
const char *MemberRefusal(const zipMemberInfo_t &info, long archiveLength) {
	if (std::strstr(info.name, "..")) {
		return "its name leaves the game directory";
	}
	if (info.compressedSize > static_cast<uint64_t>(archiveLength)) {
		return "its data runs past the end of the archive";
	}
	if (info.uncompressedSize > static_cast<uint64_t>(MAX_FILE_LENGTH)) {
		return "it is larger than a file can be";
	}
	// A stored member can hold just its own bytes, a deflated one up to 1032 times as many: 100
	// bytes of data allow 100 or 103200. The compressed size was held to the archive's length
	// above, which keeps the product from wrapping for real file sizes.
	const uint64_t most = info.stored ? info.compressedSize : info.compressedSize * MAX_INFLATE_RATIO;
	if (info.uncompressedSize > most) {
		return "it declares more bytes than its data can hold";
	}
	return nullptr;
}

}

// Builds a pak from the archive at osPath, or returns null when it cannot be opened as a zip. The
// probe supplies the length and the reason for a refusal; the walk over the members then fills the
// entries, the hash chains and the CRC list. A refused member is dropped without failing the pak.
// The caller owns the result and lets it go with FreePak.
pakArchive_t *axFileSystemLocal::LoadPak(const char *osPath) {
	FILE *probe = OpenOSFileAnyCase(osPath, "rb", nullptr);
	if (!probe) {
		return nullptr;
	}
	// A zip archive begins with a member's local header.
	unsigned char magic[4] = {};
	const bool zipStart = std::fread(magic, 1, 4, probe) == 4 && !std::memcmp(magic, "PK\x03\x04", 4);
	std::fseek(probe, 0, SEEK_END);
	const long fileLength = std::ftell(probe);
	std::fclose(probe);

	int memberCount = 0;
	void *handle = Zip_Open(osPath, memberCount);
	if (!handle) {
		// Passed over, but not in silence: its data are missing from the game.
		common->Printf("pak %s refused: %s\n", osPath,
			fileLength <= 0 ? "it is empty"
			: zipStart      ? "its zip directory is cut off or damaged"
							: "it is no zip archive");
		return nullptr;
	}
	pakArchive_t *pak = new pakArchive_t;
	pak->pakFilename = osPath;
	pak->handle = handle;
	pak->checksum = 0;
	pak->fileCount = memberCount;
	pak->length = fileLength > INT_MAX ? INT_MAX : static_cast<int>(fileLength);
	pak->referenced = false;
	pak->gameCodeState = PAK_CODE_UNCHECKED;
	pak->addon = false;
	pak->addonSearch = false;
	pak->addonInfo = nullptr;
	pak->pureStatus = PAK_PURE_UNCHECKED;
	pak->isNew = false;
	for (int &head : pak->hashTable) {
		head = -1;
	}
	// The table grows with the members actually read: the declared count
	// comes from the file and sizes nothing.
	pak->entries.SetGranularity(1024);
	axList<uint32_t> crcs(1024);

	zipMemberInfo_t *info = static_cast<zipMemberInfo_t *>(Mem_Alloc(sizeof(zipMemberInfo_t)));
	bool more = Zip_GoToFirstMember(handle);
	// Stops at the declared count or when no further member can be reached, whichever comes first,
	// and also at a member whose information cannot be read. The members before that point stay
	// usable.
	for (int i = 0; more && i < memberCount; i++, more = Zip_GoToNextMember(handle)) {
		if (!Zip_GetMemberInfo(handle, *info)) {
			break;
		}
		// Peers compare the checksum, so a refused member's CRC stays in it.
		if (info->uncompressedSize) {
			crcs.Append(info->crc);
		}
		if (const char *refusal = MemberRefusal(*info, fileLength)) {
			common->Printf("pak %s: member '%s' refused: %s\n", osPath, info->name, refusal);
			continue;
		}
		pakEntry_t entry;
		entry.name = info->name;
		NormaliseMemberName(entry.name);
		entry.fullHash = PakNameHash(entry.name.Text(), static_cast<size_t>(entry.name.Length()));
		entry.zipPos = info->position;
		// The bucket comes from the name as stored.
		entry.bucket = axStr::FileNameHash(info->name);
		// The new entry goes to the head of its chain: if entries 0 and 1 share a bucket, the walk
		// runs 1, 0, -1. Of two members with the same name the later one is therefore met first.
		entry.next = pak->hashTable[entry.bucket];
		pak->hashTable[entry.bucket] = pak->entries.Append(entry);
	}
	Mem_Free(info);

	// conf points into pak->entries, so the lookup waits until the list has stopped growing.
	if (const pakEntry_t *conf = FindPakEntry(pak, "addon.conf", pakLookup_t("addon.conf"))) {
		pak->addon = true;
		// A damaged or empty addon.conf still leaves the pak marked as an addon, with addonInfo
		// null.
		if (axFile_InZip *file = OpenFileInPak(pak, *conf, "addon.conf")) {
			int length = 0;
			char *text = file->Length() > 0 ? ReadWholeFile(file, length) : nullptr;
			if (text) {
				pak->addonInfo = ParseAddonDef(text, length, axStr::FormatRotating("%s/addon.conf", osPath));
				Mem_Free(text);
			}
			CloseFile(file);
		}
	}
	// With no CRCs there is no first element to point at, so null and a count of 0 are passed.
	pak->checksum = PakChecksum(crcs.Num() ? &crcs[0] : nullptr, crcs.Num());
	if (pak->addon) {
		CheckAddonManifest(pak);
	}
	return pak;
}

// The caller must give the file to CloseFile. Its full path runs through the archive, as in
// 'x/base/pak0.pk4/def/a.def', a form that OSPathToRelativePath cuts after '.pk4/'.
axFile_InZip *axFileSystemLocal::OpenFileInPak(pakArchive_t *pak, const pakEntry_t &entry, const char *relativePath) {
	axFile_InZip *file = new axFile_InZip;
	file->name = relativePath;
	file->fullPath = pak->pakFilename + "/" + relativePath;
	if (!file->Open(pak->pakFilename.Text(), entry.zipPos)) {
		common->Printf("pak %s: member '%s' is damaged\n", pak->pakFilename.Text(), entry.name.Text());
		delete file;
		return nullptr;
	}
	return file;
}

int axFileSystemLocal::AddZipFile(const char *relativePath, int checksum) {
	// Only a ".pk4" directly in a game directory: "game/name.pk4".
	const char *path = SkipLeadingSeparator(relativePath);
	// 'base/extra.pk4' passes; 'extra.pk4' has no slash, and 'base/sub/extra.pk4' has a second
	// one.
	const char *slash = path ? std::strchr(path, '/') : nullptr;
	if (!IsSafeRelativePath(path) || !slash || slash == path || std::strchr(slash + 1, '/') ||
		std::strchr(path, '\\') || !axStr::HasExtension(path, ".pk4")) {
		common->Printf("AddZipFile %s failed: only a .pk4 directly in a game directory is added\n",
			relativePath ? relativePath : "");
		return 0;
	}
	axStr fullPath = fs_savepath.GetString();
	fullPath.AppendPath(path);
	pakArchive_t *pak = LoadPak(fullPath.Text());
	if (!pak) {
		common->Printf("AddZipFile %s failed: not a readable .pk4\n", relativePath);
		return 0;
	}
	// The expected value is signed, so a checksum of 0xffffffff has to compare equal to -1. A pak
	// that does not match never reaches the chain and is freed here.
	if (static_cast<int>(pak->checksum) != checksum) {
		common->Printf("AddZipFile %s failed: checksum 0x%x, expected 0x%x\n", relativePath, pak->checksum, checksum);
		FreePak(pak);
		return 0;
	}
	pak->isNew = true;
	// Walking the address of each next pointer lets the same store serve an empty chain and a
	// filled one. The pak lands at the tail, so a walk from the head meets the earlier paks first;
	// the chain now holds it, and it is not freed here.
	searchLink_t **last = &searchPaths;
	while (*last) {
		last = &(*last)->next;
	}
	*last = new searchLink_t{pak, nullptr, nullptr};
	// An index built from the old links would not know the new pak's members.
	SearchChainChanged();
	common->Printf("Appended pk4 %s with checksum 0x%x\n", fullPath.Text(), pak->checksum);
	return static_cast<int>(pak->checksum);
}

int axFileSystemLocal::PakFileChecksum(const char *OSPath) {
	pakArchive_t *pak = OSPath ? LoadPak(OSPath) : nullptr;
	if (!pak) {
		return 0;
	}
	const int checksum = static_cast<int>(pak->checksum);
	FreePak(pak);
	return checksum;
}

// Reads the file whole into a buffer that is freed here; a failed read ends the program instead of
// giving a checksum of partial data.
int axFileSystemLocal::GetFileChecksum(axFile *file) {
	int length = 0;
	char *data = ReadWholeFile(file, length);
	if (!data) {
		common->FatalError("Short read in axFileSystemLocal::GetFileChecksum()\n");
	}
	const int checksum = static_cast<int>(MD4_BlockChecksum(data, length));
	Mem_Free(data);
	return checksum;
}

pakArchive_t *axFileSystemLocal::FindPakWithFileChecksum(const char *relativePath, int contentChecksum,
	bool reference) {
	RequireInitialized();
	const pakLookup_t key(relativePath);
	for (searchLink_t *link = searchPaths; link; link = link->next) {
		pakArchive_t *pak = link->pak;
		if (!pak) {
			continue;
		}
		// The hash is compared first, as it is cheaper than the name. A member that is damaged or
		// has other content does not end the search: the bucket may hold a second one of the same
		// name, and later paks are tried too.
		for (int i = pak->hashTable[key.bucket]; i >= 0; i = pak->entries[i].next) {
			const pakEntry_t &entry = pak->entries[i];
			if (entry.fullHash != key.fullHash || FilenameCompare(entry.name.Text(), relativePath)) {
				continue;
			}
			axFile_InZip *file = OpenFileInPak(pak, entry, relativePath);
			if (!file) {
				continue;
			}
			const int checksum = GetFileChecksum(file);
			CloseFile(file);
			if (checksum == contentChecksum) {
				if (fs_debug.GetBool()) {
					common->Printf("found '%s' with checksum 0x%x in pak '%s'\n", relativePath, checksum,
						pak->pakFilename.Text());
				}
				if (reference) {
					pak->referenced = true;
				}
				return pak;
			}
			if (fs_debug.GetBool()) {
				common->Printf("'%s' in pak '%s' has != checksum %x\n", relativePath, pak->pakFilename.Text(),
					checksum);
			}
		}
	}
	if (fs_debug.GetBool()) {
		common->Printf("no pak file found for '%s' checksumed %x\n", relativePath, contentChecksum);
	}
	return nullptr;
}

pakArchive_t *axFileSystemLocal::FindPakByChecksum(uint32_t checksum, bool alsoAddonChain) const {
	for (const searchLink_t *link = searchPaths; link; link = link->next) {
		if (link->pak && link->pak->checksum == checksum) {
			return link->pak;
		}
	}
	// Unlike the search chain, whose links may have no pak, each link here must carry one.
	if (alsoAddonChain) {
		for (const searchLink_t *link = addonPaks; link; link = link->next) {
			if (link->pak->checksum == checksum) {
				return link->pak;
			}
		}
	}
	return nullptr;
}
