// Pure-server pak lists: which paks and loose files a pure server lets a client read.
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystemLocal.h"

namespace {

enum pureExemptTest_t {
	PURE_EXEMPT_EXTENSION,
	PURE_EXEMPT_NAME,
	PURE_EXEMPT_PREFIX_EXTENSION,
};

// For PURE_EXEMPT_NAME, name is the whole member name; for PURE_EXEMPT_PREFIX_EXTENSION it is how
// the name must begin. IsExemptMember lets extension decide only in the two tests that have
// EXTENSION in their name.
struct pureExemptRule_t {
	pureExemptTest_t test;
	const char *name;
	const char *extension;
};

// Members a pure server does not check: the client may hold its own.
const pureExemptRule_t pureExemptRules[] = {
	{PURE_EXEMPT_EXTENSION, "", "/"},
	{PURE_EXEMPT_EXTENSION, "", "\\"},
	{PURE_EXEMPT_EXTENSION, "", ".pda"},
	{PURE_EXEMPT_EXTENSION, "", ".gui"},
	{PURE_EXEMPT_EXTENSION, "", ".pd"},
	{PURE_EXEMPT_EXTENSION, "", ".lang"},
	{PURE_EXEMPT_PREFIX_EXTENSION, "sound/VO", ".ogg"},
	{PURE_EXEMPT_PREFIX_EXTENSION, "sound/VO", ".wav"},
	{PURE_EXEMPT_NAME, "sound/ed/citadel/vo_intro_cutscene.ogg", ""},
	{PURE_EXEMPT_NAME, "sound/weapons/spiritorb/energize_01.ogg", ""},
	{PURE_EXEMPT_PREFIX_EXTENSION, "sound/devo/creepy/vocal_fx", ".ogg"},
	{PURE_EXEMPT_PREFIX_EXTENSION, "sound/devo/creepy/vocal_fx", ".wav"},
	{PURE_EXEMPT_PREFIX_EXTENSION, "sound/feedback", ".ogg"},
	{PURE_EXEMPT_PREFIX_EXTENSION, "sound/feedback", ".wav"},
	{PURE_EXEMPT_NAME, "guis/assets/mainmenu/chnote.tga", ""},
	{PURE_EXEMPT_NAME, "sound/levels/labs2/better_place.ogg", ""},
	{PURE_EXEMPT_NAME, "textures/bigchars.tga", ""},
	{PURE_EXEMPT_NAME, "dds/textures/bigchars.dds", ""},
	{PURE_EXEMPT_PREFIX_EXTENSION, "fonts", ".tga"},
	{PURE_EXEMPT_PREFIX_EXTENSION, "dds/fonts", ".dds"},
	{PURE_EXEMPT_NAME, "default.cfg", ""},
	{PURE_EXEMPT_PREFIX_EXTENSION, "fonts", ".dat"},
	{PURE_EXEMPT_NAME, "guis/temp.guied", ""},
};

// length must be the length of name. It is tested first because a longer suffix would put the
// start of the comparison before the name: "a.gui" (5) against ".gui" (4) compares from offset 1.
bool EndsWithNoCase(const char *name, int length, const char *suffix) {
	const int suffixLength = static_cast<int>(std::strlen(suffix));
	return length >= suffixLength && !axStr::CompareNoCase(name + length - suffixLength, suffix);
}

// Unlike EndsWithNoCase this minds case, so "A.CFG" does not end with ".cfg".
bool EndsWith(const char *name, int length, const char *suffix) {
	const int suffixLength = static_cast<int>(std::strlen(suffix));
	return length >= suffixLength && !std::strcmp(name + length - suffixLength, suffix);
}

bool StartsWith(const char *name, const char *prefix) {
	return !std::strncmp(name, prefix, std::strlen(prefix));
}

// The first rule that fits settles it, and as all rules lead to the same answer their order in the
// table does not change the result.
bool IsExemptMember(const axStr &name) {
	const int length = name.Length();
	for (const pureExemptRule_t &rule : pureExemptRules) {
		const int nameLength = static_cast<int>(std::strlen(rule.name));
		const int extLength = static_cast<int>(std::strlen(rule.extension));
		switch (rule.test) {
		case PURE_EXEMPT_EXTENSION:
			// The strict comparison keeps a name that is nothing but the extension from being
			// exempt: ".gui" has length 4, and 4 > 4 fails.
			if (length > extLength && EndsWithNoCase(name.Text(), length, rule.extension)) {
				return true;
			}
			break;
		case PURE_EXEMPT_NAME:
			if (length == nameLength && !name.CompareNoCase(rule.name)) {
				return true;
			}
			break;
		case PURE_EXEMPT_PREFIX_EXTENSION:
			if (length > nameLength && EndsWithNoCase(name.Text(), length, rule.extension) &&
				!name.ComparePathN(rule.name, nameLength)) {
				return true;
			}
			break;
		}
	}
	return false;
}

// A pak is on a pure list once: a server's list that names it again (a
// broken or hostile server) could never be met, and a restart to meet it
// would fail and end the program, so the later mentions are passed over.
bool NamedBefore(const int pureChecksums[], int index) {
	// Only the entries before index are looked at, so the first mention counts and later ones do
	// not: in 5, 7, 5, 0 index 0 gives false and index 2 gives true.
	for (int i = 0; i < index; i++) {
		if (pureChecksums[i] == pureChecksums[index]) {
			return true;
		}
	}
	return false;
}

// A pak whose file name begins with "pak" always counts for the list.
int StatusByFileName(const axStr &pakFilename) {
	// StripPath changes the string in place, so it works on a copy and the pak keeps its full
	// path.
	axStr fileName = pakFilename;
	fileName.StripPath();
	// CompareNoCaseN gives zero on a match, so "base/PAK000.pk4" becomes PAK_PURE_PAKNAME. A
	// PAK_PURE_OTHER pak gets on the local list only once it has been referenced.
	return fileName.CompareNoCaseN("pak", 3) ? PAK_PURE_OTHER : PAK_PURE_PAKNAME;
}

}

// Tells which loose files may be read while directories are restricted, and which may be read
// earlier without setting readLooseFile. The tests mind case and expect a path without its leading
// separator, as OpenFileReadFlags passes it.
bool axFileSystemLocal::DirFileExempt(const char *path) {
	const int length = static_cast<int>(std::strlen(path));
	// The extra length tests refuse a name that is only the extension: ".dylib" is 6 long and
	// ".scriptcfg" 10.
	if (EndsWith(path, length, ".cfg") || EndsWith(path, length, ".dat") || EndsWith(path, length, ".dll") ||
		EndsWith(path, length, ".so") || (length > 6 && EndsWith(path, length, ".dylib")) ||
		(length > 10 && EndsWith(path, length, ".scriptcfg"))) {
		return true;
	}
	if (StartsWith(path, "savegames") &&
		(EndsWith(path, length, ".tga") || EndsWith(path, length, ".txt") || EndsWith(path, length, ".save"))) {
		return true;
	}
	// The addon splash folder is where FindMapScreenshot writes its copies, so this lets them be
	// read back from a directory under a pure server.
	return (StartsWith(path, "screenshots") || StartsWith(path, "maps/game") ||
			   StartsWith(path, "guis/assets/splash/addon")) &&
		EndsWith(path, length, ".tga");
}

// Walks the pak's hash chains until one member is not exempt; that member is enough to put the
// whole pak under the pure check.
int axFileSystemLocal::ClassifyPakForPure(pakArchive_t *pak) {
	// The answer is kept in the pak, so its members are walked once and later searches pay only
	// for this test.
	if (pak->pureStatus != PAK_PURE_UNCHECKED) {
		return pak->pureStatus;
	}
	// Counts the members reached through the table, to be held against fileCount after the walk.
	int visited = 0;
	for (int bucket = 0; bucket < FILE_HASH_SIZE; bucket++) {
		for (int i = pak->hashTable[bucket]; i >= 0; i = pak->entries[i].next) {
			visited++;
			if (!IsExemptMember(pak->entries[i].name)) {
				common->DevPrintf("pak '%s' candidate for pure: '%s'\n", pak->pakFilename.Text(),
					pak->entries[i].name.Text());
				pak->pureStatus = StatusByFileName(pak->pakFilename);
				return pak->pureStatus;
			}
		}
	}
	// Members the table does not hold (refused or unread) cannot be vouched for.
	pak->pureStatus = visited == pak->fileCount ? PAK_PURE_EXEMPT : StatusByFileName(pak->pakFilename);
	return pak->pureStatus;
}

// An exempt pak may be searched although it is never on the list. Callers ask only while
// serverPaks has entries, since an empty list means no pure restriction.
bool axFileSystemLocal::IsPureSearchable(pakArchive_t *pak) {
	return ClassifyPakForPure(pak) == PAK_PURE_EXEMPT || serverPaks.FindIndex(pak) >= 0;
}

// Rebuilds the list in search order. That order matters, because SetPureServerChecksums compares
// it with the server's list position by position.
void axFileSystemLocal::UpdatePureServerChecksums() {
	serverPaks.Clear();
	for (searchLink_t *link = searchPaths; link; link = link->next) {
		if (!link->pak) {
			continue;
		}
		const int status = ClassifyPakForPure(link->pak);
		if (status == PAK_PURE_PAKNAME || (status == PAK_PURE_OTHER && link->pak->referenced)) {
			serverPaks.Append(link->pak);
			// Tested after the append, so a list this function returns with has at most
			// MAX_PURE_PAKS - 1 entries.
			if (serverPaks.Num() >= MAX_PURE_PAKS) {
				common->FatalError("MAX_PURE_PAKS ( %d ) exceeded\n", MAX_PURE_PAKS);
			}
		}
	}
	if (fs_debug.GetBool()) {
		axStr checksums;
		for (int i = 0; i < serverPaks.Num(); i++) {
			checksums += axStr::FormatRotating("%x ", serverPaks[i]->checksum);
		}
		common->Printf("set pure list - %d paks ( %s)\n", serverPaks.Num(), checksums.Text());
	}
}

// Walks the server's list with i as the next local pak not yet matched. With local A, B and server
// X, A, B, a known X is inserted at 0, then A and B match at 1 and 2. With server A, X, B, X comes
// after a match and a restart is needed.
fsPureResult_t axFileSystemLocal::SetPureServerChecksums(const int pureChecksums[], int missingChecksums[]) {
	int missing = 0;
	// The list of missing checksums is ended with a zero after each addition, so missingChecksums
	// needs room for one entry more than can be missing.
	missingChecksums[0] = 0;
	if (!pureChecksums[0]) {
		ClearPureChecksums();
		return PURE_SET_OK;
	}
	if (!serverPaks.Num()) {
		UpdatePureServerChecksums();
	}
	const bool debug = fs_debug.GetBool();
	int i = 0;
	bool success = true;
	bool mayInsert = true;
	for (int c = 0; pureChecksums[c]; c++) {
		const uint32_t checksum = static_cast<uint32_t>(pureChecksums[c]);
		if (NamedBefore(pureChecksums, c)) {
			continue;
		}
		if (i < serverPaks.Num() && serverPaks[i]->checksum == checksum) {
			i++;
			// From the first match on, nothing more may be inserted: a new pak would then have to
			// go behind one already in the local search order.
			mayInsert = false;
			continue;
		}
		pakArchive_t *pak = FindPakByChecksum(checksum, true);
		if (!pak) {
			missingChecksums[missing++] = pureChecksums[c];
			missingChecksums[missing] = 0;
			if (debug) {
				common->Printf("checksum not found - 0x%x\n", checksum);
			}
			// The loop goes on after a missing pak, so that the caller gets all the missing
			// checksums at once.
			success = false;
			continue;
		}
		if (pak->addon && !pak->addonSearch) {
			if (debug) {
				common->Printf("pak %s checksumed 0x%x is on addon list. Restart required.\n", pak->pakFilename.Text(),
					checksum);
			}
			// The pak is still placed in the list below, but it is not in the current search, so
			// the result can no longer be PURE_SET_OK.
			success = false;
		}
		if (pak->isNew) {
			if (debug) {
				common->Printf("pak %s checksumed 0x%x is a newly downloaded file. Restart required.\n",
					pak->pakFilename.Text(), checksum);
			}
			success = false;
		}
		if (mayInsert) {
			if (debug) {
				common->Printf("prepend pak %s checksumed 0x%x at index %d\n", pak->pakFilename.Text(), checksum, i);
			}
			// Inserting at i and then stepping past it keeps the new paks in the server's order,
			// ahead of the first local one.
			serverPaks.Insert(pak, i);
			i++;
		} else {
			if (debug) {
				const int at = serverPaks.FindIndex(pak);
				if (at >= 0) {
					common->Printf(
						"pak %s checksumed 0x%x is in the pure list at wrong index. Current index is %d, found at %d\n",
						pak->pakFilename.Text(), checksum, i, at);
				} else {
					common->Printf("pak %s checksumed 0x%x can't be added to pure list because of search order\n",
						pak->pakFilename.Text(), checksum);
				}
			}
			success = false;
		}
	}
	// Local paks left over are ones the server did not name in this order, and only a restart can
	// drop them.
	if (i < serverPaks.Num()) {
		if (debug) {
			for (int j = i; j < serverPaks.Num(); j++) {
				common->Printf("pak %s checksumed 0x%x is an extra reference at the end of local pure list\n",
					serverPaks[j]->pakFilename.Text(), serverPaks[j]->checksum);
			}
		}
		success = false;
	}
	// Missing paks outrank a restart, because SetRestartChecksums ends in a fatal error for a
	// checksum that has no pak.
	if (missing) {
		return PURE_SET_MISSING;
	}
	// Even matching lists do not help once a loose file that is not exempt has been read, as its
	// contents are already in use.
	if (readLooseFile) {
		if (debug) {
			common->Printf("SetPureServerChecksums: there are files loaded from dir\n");
		}
		return PURE_SET_RESTART;
	}
	return success ? PURE_SET_OK : PURE_SET_RESTART;
}

// checksums needs room for one entry more than serverPaks holds, for the closing zero.
void axFileSystemLocal::GetPureServerChecksums(int checksums[]) {
	int i = 0;
	for (; i < serverPaks.Num(); i++) {
		checksums[i] = static_cast<int>(serverPaks[i]->checksum);
	}
	checksums[i] = 0;
}

// Repeats are skipped as in SetPureServerChecksums, and the order is kept. Each addon pak's
// checksum also goes into addonChecksums, unless it is there already.
void axFileSystemLocal::SetRestartChecksums(const int pureChecksums[]) {
	restartChecksums.Clear();
	for (int c = 0; pureChecksums[c]; c++) {
		if (NamedBefore(pureChecksums, c)) {
			continue;
		}
		pakArchive_t *pak = FindPakByChecksum(static_cast<uint32_t>(pureChecksums[c]), true);
		if (!pak) {
			common->FatalError("SetRestartChecksums failed: no pak for checksum 0x%x\n", pureChecksums[c]);
		}
		if (pak->addon && addonChecksums.FindIndex(pureChecksums[c]) < 0) {
			addonChecksums.Append(pureChecksums[c]);
		}
		restartChecksums.Append(pureChecksums[c]);
	}
}

// Emptying serverPaks is what lifts the lock, since the read code tests its count. readLooseFile
// and restartChecksums stay as they are.
void axFileSystemLocal::ClearPureChecksums() {
	common->DevPrintf("Cleared pure server lock\n");
	serverPaks.Clear();
}
