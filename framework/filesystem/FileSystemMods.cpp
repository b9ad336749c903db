// The mods list: every directory below the base paths that holds a pak.
#include <cstdio>
#include <cstdlib>

#include "framework/Common.h"
#include "framework/filesystem/FileSystemLocal.h"
#include "lib/core/Lib.h"

namespace {

// Gathers the directories that hold a pak from four roots, sorts them without regard to case and
// pairs each with a line of text. The names go into mods first; a second pass over the sorted list
// then fills descriptions, so that one index means the same mod in both. The caller owns the
// listing and hands it back to FreeModList.
int CompareModNames(const void *a, const void *b) {
	return axStr::CompareNoCase((*static_cast<const axStr *const *>(a))->Text(),
		(*static_cast<const axStr *const *>(b))->Text());
}

void RemoveFirst(axStrList &list, const char *name) {
	for (int i = 0; i < list.Num(); i++) {
		if (list[i].Compare(name) == 0) {
			list.RemoveIndex(i);
			return;
		}
	}
}

bool Contains(const axStrList &list, const char *name) {
	for (int i = 0; i < list.Num(); i++) {
		if (list[i].Compare(name) == 0) {
			return true;
		}
	}
	return false;
}

}

axModListing *axFileSystemLocal::ListMods() {
	axModListing *listing = new axModListing;
	const axCVar *const roots[] = { &fs_savepath, &fs_devpath, &fs_basepath, &fs_cdpath };

	for (const axCVar *root : roots) {
		const char *base = root->GetString();
		if (!base[0]) {
			continue;
		}
		axStrList dirs;
		ListOSDirectory(base, "/", dirs);
		for (const char *skipped : { ".", "..", "base", "pb" }) {
			RemoveFirst(dirs, skipped);
		}
		for (int i = 0; i < dirs.Num(); i++) {
			const axStr &dir = dirs[i];
			axStrList paks;
			ListOSDirectory(BuildOSPath(base, dir.Text(), ""), ".pk4", paks);
			// The same directory may stand below several roots; the first root that has it with a
			// pak adds it, and later ones are passed over.
			if (paks.Num() == 0 || Contains(listing->mods, dir.Text())) {
				continue;
			}
			if (dir.CompareNoCase("gorb") == 0 && !HasExpansion()) {
				continue;
			}
			listing->mods.Append(dir);
		}
	}

	// The guard keeps &order[0] from being taken of an empty list.
	if (listing->mods.Num() > 0) {
		axList<const axStr *> order;
		for (int i = 0; i < listing->mods.Num(); i++) {
			order.Append(&listing->mods[i]);
		}
		std::qsort(&order[0], static_cast<size_t>(order.Num()), sizeof(order[0]), CompareModNames);
		axStrList sorted;
		for (int i = 0; i < order.Num(); i++) {
			sorted.Append(*order[i]);
		}
		// order points into mods, so the sorted names are copied to a list of their own before
		// mods is overwritten.
		listing->mods = sorted;
	}

	for (int i = 0; i < listing->mods.Num(); i++) {
		const char *mod = listing->mods[i].Text();
		bool described = false;
		for (const axCVar *root : roots) {
			// An unset root would put the file at the top of the OS tree.
			if (!root->GetString()[0]) {
				continue;
			}
			const axStr path = BuildOSPath(root->GetString(), mod, "description.txt");
			FILE *file = OpenOSFileAnyCase(path.Text(), "r", nullptr);
			if (!file) {
				continue;
			}
			char line[256];
			// Only the first line counts, cut at 255 bytes; an empty file fails here and the next
			// root is tried.
			if (std::fgets(line, sizeof(line), file)) {
				listing->descriptions.Append(line);
				std::fclose(file);
				described = true;
				break;
			}
			axLib::common->DevWarning("Error reading %s", path.Text());
			std::fclose(file);
		}
		if (!described) {
			listing->descriptions.Append(mod);
		}
	}

	// Both lists get their extra entry at index 0, after the sort, so it stays first and the pairs
	// still match.
	listing->mods.Insert("", 0);
	listing->descriptions.Insert("Vorn 3", 0);
	return listing;
}

void axFileSystemLocal::FreeModList(axModListing *listing) {
	delete listing;
}
