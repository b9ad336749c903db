// Directory listings over loose directories and paks, and the cache of OS listings.
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystemLocal.h"
#include "lib/core/SafePath.h"
#include "platform/FileLinks.h"
#include "platform/Files.h"

// Both parts must match, ignoring case; the same directory listed with another extension is a
// separate entry.
bool axDEntry::MatchesQuery(const char *queryDirectory, const char *queryExtension) const {
	return !directory.CompareNoCase(queryDirectory) && !extension.CompareNoCase(queryExtension);
}

void axDEntry::Store(const char *newDirectory, const char *newExtension, const axStrList &names) {
	directory = newDirectory;
	extension = newExtension;
	// Calls the base assignment by name to replace just the list of names and leave the two query
	// strings set above.
	axStrList::operator=(names);
}

void axDEntry::Reset() {
	directory.Empty();
	extension.Empty();
	Clear();
}

void axFileSystemLocal::ClearDirCache() {
	dirCacheIndex = 0;
	dirCacheCount = 0;
	for (axDEntry &entry : dirCache) {
		entry.Reset();
	}
}

// Returns the number of names, or -1 when the system cannot list the directory. The cache is used
// only while fs_caseSensitiveOS is on. A cached listing is not checked against the disk again, so
// code that adds or removes files has to call ClearDirCache for the change to show.
int axFileSystemLocal::ListOSDirectory(const char *directory, const char *extension, axStrList &list) {
	if (!extension) {
		extension = "";
	}
	if (!fs_caseSensitiveOS.GetBool()) {
		return Sys_ListFiles(directory, extension, list);
	}
	// Goes from the newest entry to the oldest around the ring. With dirCacheIndex 1 and all 6
	// slots filled, i runs from 0 down to -5, and adding 6 before the modulo visits slots 0, 5, 4,
	// 3, 2, 1.
	for (int i = dirCacheIndex - 1; i >= dirCacheIndex - dirCacheCount; i--) {
		const axDEntry &entry = dirCache[(i + MAX_CACHED_DIRS) % MAX_CACHED_DIRS];
		if (entry.MatchesQuery(directory, extension)) {
			list = entry;
			return list.Num();
		}
	}
	const int count = Sys_ListFiles(directory, extension, list);
	// A failure is not cached, so a directory created later is found on the next call.
	if (count == -1) {
		return -1;
	}
	dirCache[dirCacheIndex].Store(directory, extension, list);
	// The slot written next is the oldest one once the ring is full.
	dirCacheIndex = (dirCacheIndex + 1) % MAX_CACHED_DIRS;
	if (dirCacheCount < MAX_CACHED_DIRS) {
		dirCacheCount++;
	}
	return count;
}

// Splits at each '|': ".tga|.dds" gives two pieces. Empty pieces are kept, so an empty text gives
// one empty extension, and the result has at least one element.
void axFileSystemLocal::SplitExtensionList(const char *extension, axStrList &list) const {
	list.Clear();
	const char *start = extension;
	for (const char *p = extension;; p++) {
		if (*p == '|' || *p == '\0') {
			axStr piece;
			piece.Append(start, static_cast<int>(p - start));
			list.Append(piece);
			if (!*p) {
				return;
			}
			start = p + 1;
		}
	}
}

// Returns the position of the name in the list, whether it was there or has just been added. The
// hash index stores list positions, so list and index must be filled together and the list must
// not be reordered while the index is in use.
int axFileSystemLocal::AppendUniqueName(const char *name, axStrList &list, axHashIndex &hashIndex) const {
	const int key = hashIndex.GenerateKey(name, true);
	for (int i = hashIndex.First(key); i != -1; i = hashIndex.Next(i)) {
		if (!list[i].CompareNoCase(name)) {
			return i;
		}
	}
	const int index = list.Append(name);
	hashIndex.Add(key, index);
	return index;
}

namespace {

// Whether the OS path, whose last relativeLength characters are the
// game-relative part, passes through a symbolic link in that part.
bool BehindLink(const axStr &osPath, int relativeLength) {
	axStr part = osPath;
	// Shortens the path from its end, one directory at a time. For "/g/base/a/b" with relative
	// part "a/b" it tests the whole path and then "/g/base/a", but never "/g/base", so the game
	// directory itself may be a link. An empty relative part tests nothing.
	for (int end = osPath.Length(); end > osPath.Length() - relativeLength; end--) {
		if (end == osPath.Length() || osPath[end] == '/') {
			part.CapLength(end);
			if (Sys_IsSymbolicLink(part.Text())) {
				return true;
			}
		}
	}
	return false;
}

}

int axFileSystemLocal::CollectFiles(const char *relativePath, const axStrList &extensions, axStrList &list,
	axHashIndex &hashIndex, bool fullRelativePath, const char *gamedir, bool throughLinks) {
	RequireInitialized();
	if (!extensions.Num() || !relativePath) {
		return 0;
	}
	const int relativeLength = static_cast<int>(std::strlen(relativePath));
	// The characters to cut from a pak member's name, separator included: 5 for "maps", 0 for the
	// root.
	const int prefix = relativeLength ? relativeLength + 1 : 0;

	for (searchLink_t *link = searchPaths; link; link = link->next) {
		if (link->dir) {
			// The game directory filter applies to loose directories only; paks are listed
			// whatever gamedir says.
			if (gamedir && gamedir[0] && link->dir->gamedir != gamedir) {
				continue;
			}
			const axStr osPath = BuildOSPath(link->dir->path.Text(), link->dir->gamedir.Text(), relativePath);
			if (!throughLinks && BehindLink(osPath, relativeLength)) {
				continue;
			}
			for (int e = 0; e < extensions.Num(); e++) {
				axStrList names;
				ListOSDirectory(osPath.Text(), extensions[e].Text(), names);
				// The system may report the directory itself and its parent, and a tree walk must
				// not descend into those.
				if (extensions[e] == "/") {
					const int dot = names.FindIndex(".");
					if (dot >= 0) {
						names.RemoveIndex(dot);
					}
					const int dotDot = names.FindIndex("..");
					if (dotDot >= 0) {
						names.RemoveIndex(dotDot);
					}
				}
				for (int i = 0; i < names.Num(); i++) {
					if (fullRelativePath) {
						AppendUniqueName((axStr(relativePath) + "/" + names[i]).Text(), list, hashIndex);
					} else {
						AppendUniqueName(names[i].Text(), list, hashIndex);
					}
				}
			}
			continue;
		}
		pakArchive_t *pak = link->pak;
		// While a pure list is in force, other paks add nothing unless IsPureSearchable admits
		// them.
		if (serverPaks.Num() && !IsPureSearchable(pak)) {
			continue;
		}
		for (int i = 0; i < pak->entries.Num(); i++) {
			const axStr &name = pak->entries[i].name;
			const int length = name.Length();
			// Also leaves out the directory's own member: "maps/" has length 5, equal to the
			// prefix.
			if (length <= prefix) {
				continue;
			}
			// The separator is checked apart from the text, so that "mapsold/x" is not taken for a
			// member of "maps".
			if (prefix > 0 &&
				(axStr::CompareNoCaseN(name.Text(), relativePath, prefix - 1) || name[prefix - 1] != '/')) {
				continue;
			}
			// A member of a deeper directory; a trailing "/" marks a directory member.
			if (length >= 2 && name.FindChar('/', prefix, length - 2) >= 0) {
				continue;
			}
			bool matches = false;
			for (int e = 0; e < extensions.Num() && !matches; e++) {
				const int extLength = extensions[e].Length();
				// An extension is simply compared with the end of the name, ignoring case. An
				// empty one therefore matches every member, and "/" matches directory members.
				matches = extLength <= length && !extensions[e].CompareNoCase(name.Text() + length - extLength);
			}
			if (!matches) {
				continue;
			}
			axStr found = fullRelativePath ? axStr(relativePath) + "/" + (name.Text() + prefix) : axStr(name.Text() + prefix);
			// Directory members lose their slash, so "maps/game/" is listed as "game", the same as
			// a loose directory, and the two merge into one name.
			found.StripTrailing('/');
			AppendUniqueName(found.Text(), list, hashIndex);
		}
	}
	// Counts the whole list, including names that earlier calls put there.
	return list.Num();
}

int axFileSystemLocal::CollectFilesTree(const char *relativePath, const axStrList &extensions, axStrList &list,
	axHashIndex &hashIndex, const char *gamedir) {
	axStrList folders(128);
	axHashIndex folderHash(1024, 128);
	axStrList directoriesOnly;
	directoriesOnly.Append("/");
	// A walk never goes through a link, as removal never does, so links
	// back up the tree cannot make it endless.
	CollectFiles(relativePath, directoriesOnly, folders, folderHash, true, gamedir, false);
	// Skips names starting with a dot and the directory itself, which would recurse without end.
	for (int i = 0; i < folders.Num(); i++) {
		if (folders[i][0] == '.' || !folders[i].CompareNoCase(relativePath)) {
			continue;
		}
		// Subfolders add to the same list and hash index, so their files come before those of this
		// directory and a path found twice is kept once.
		CollectFilesTree(folders[i].Text(), extensions, list, hashIndex, gamedir);
	}
	return CollectFiles(relativePath, extensions, list, hashIndex, true, gamedir, false);
}

namespace {

void SortListing(axFileListing &listing) {
	// This breaks the positions held in the hash index, so it may run only after collecting is
	// finished.
	listing.files.Sort([](const axStr *a, const axStr *b) { return axStr::ComparePath(a->Text(), b->Text()); });
}

// The path below the game root a listing may use, or null.
const char *ListedPath(const char *relativePath) {
	// A leading separator is dropped before the check, so "/maps" is treated as "maps".
	const char *path = SkipLeadingSeparator(relativePath);
	return IsSafeRelativePath(path) ? path : nullptr;
}

}

axFileListing *axFileSystemLocal::ListFiles(const char *relativePath, const char *extension, bool sort,
	bool fullRelativePath, const char *gamedir) {
	axFileListing *listing = new axFileListing;
	listing->basePath = relativePath;
	const char *path = ListedPath(relativePath);
	// A refused path gives an empty listing, not null, so callers can read and free the result
	// without a test.
	if (!path) {
		return listing;
	}
	axHashIndex hashIndex(4096, 4096);
	axStrList extensions;
	SplitExtensionList(extension ? extension : "", extensions);
	// A single directory may be listed through symbolic links; only the tree walk stays out of
	// them.
	CollectFiles(path, extensions, listing->files, hashIndex, fullRelativePath, gamedir, true);
	if (sort) {
		SortListing(*listing);
	}
	return listing;
}

axFileListing *axFileSystemLocal::ListFilesTree(const char *relativePath, const char *extension, bool sort,
	const char *gamedir) {
	axFileListing *listing = new axFileListing;
	listing->basePath = relativePath;
	// Trees can hold many files, so the list grows by 4096 names at a time.
	listing->files.SetGranularity(4096);
	const char *path = ListedPath(relativePath);
	if (!path) {
		return listing;
	}
	axHashIndex hashIndex(4096, 4096);
	axStrList extensions;
	SplitExtensionList(extension ? extension : "", extensions);
	CollectFilesTree(path, extensions, listing->files, hashIndex, gamedir);
	if (sort) {
		SortListing(*listing);
	}
	return listing;
}
