// Addon paks: their "addon.conf" manifests, the paks they depend on, and their maps.
#include <cstdint>
#include <unordered_set>

#include "framework/Common.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/filesystem/FileSystemLocal.h"
#include "lib/text/Lexer.h"

namespace {

// What "%x" reads: blanks, a sign, an optional "0x", then hexadecimal digits
// up to the first character that is none, the low 32 bits kept. A prefix
// with no digit after it is no number, so that "0xZZZZ" names no pak 0x0.
bool ScanHex(const char *text, uint32_t &value) {
	// C's whitespace set: the blank plus codes 9 to 13, tab to carriage return.
	while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
		text++;
	}
	const bool negative = *text == '-';
	if (*text == '-' || *text == '+') {
		text++;
	}
	if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
		text += 2;
	}
	value = 0;
	int count = 0;
	for (;; text++, count++) {
		// Setting bit 0x20 lowers a capital ('B' 0x42 becomes 'b' 0x62), so one range test serves
		// both cases. Digits are tested on the unchanged character.
		const char lower = static_cast<char>(*text | 0x20);
		const int digit = *text >= '0' && *text <= '9' ? *text - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
		if (digit < 0) {
			break;
		}
		// The shift pushes the oldest digit out of the 32 bits, so "123456789" leaves 0x23456789.
		value = value << 4 | static_cast<uint32_t>(digit);
	}
	// Unsigned negation wraps, so "-1" gives 0xffffffff.
	if (negative) {
		value = 0u - value;
	}
	return count > 0;
}

// A checksum as "0x%x" reads it, or else as "%x" does.
bool ParseChecksum(const char *text, int &checksum) {
	uint32_t value;
	// The first scan starts behind the prefix and so also takes "0x 12". The second takes what has
	// no such prefix, as "1a2b" or "0X1f". A failed first scan leaves nothing behind, since
	// ScanHex sets value to 0 before it reads digits.
	if (!(text[0] == '0' && text[1] == 'x' && ScanHex(text + 2, value)) && !ScanHex(text, value)) {
		return false;
	}
	// The bits stay as they are: 0xffffffff is kept as -1, and MarkAddonDependencies casts it back
	// to unsigned for the pak lookup.
	checksum = static_cast<int>(value);
	return true;
}

// Says where in the manifest a fault was found.
void Said(const axLexer &src, const char *text) {
	common->Printf("file %s, line %d: %s\n", src.GetFileName(), src.GetLineNum(), text);
}

// A manifest refused says where and why: the lexer's own reason when it
// stopped, else the one given.
addonManifest_t *Refused(const axLexer &src, addonManifest_t *manifest, const char *reason) {
	// Frees the half-built manifest together with the dictionaries already appended to it. A null
	// manifest is fine here, as deleting null does nothing.
	Said(src, src.HadError() ? src.GetLastError() : reason);
	delete manifest;
	return nullptr;
}

}

addonManifest_t::~addonManifest_t() {
	for (int i = 0; i < mapDicts.Num(); i++) {
		delete mapDicts[i];
	}
}

addonManifest_t *axFileSystemLocal::ParseAddonDef(const char *text, int length, const char *name) {
	axLexer src(DECL_LEXER_FLAGS | LEXER_QUIET_ERRORS | LEXER_QUIET_WARNINGS);
	src.LoadMemory(text, length, name);
	axToken token;
	if (!src.SkipUntilString("addonDef")) {
		return Refused(src, nullptr, "ParseAddonDef: no addonDef");
	}
	if (!src.ReadToken(&token)) {
		return Refused(src, nullptr, "Expected {");
	}
	// From here on each failing path must hand the manifest to Refused, or it leaks.
	addonManifest_t *manifest = new addonManifest_t;
	for (;;) {
		if (!src.ReadToken(&token)) {
			return Refused(src, manifest, "Unexpected end of file");
		}
		// Tested before the token type, because a bare brace is not a TOKEN_STRING and would be
		// refused below.
		if (!token.CompareNoCase("}")) {
			break;
		}
		if (token.type != TOKEN_STRING) {
			return Refused(src, manifest, axStr::FormatRotating("Expected quoted string, but found '%s'", token.Text()));
		}
		// A checksum that cannot be read names no pak; the others still do.
		int checksum;
		if (!ParseChecksum(token.Text(), checksum)) {
			Said(src, axStr::FormatRotating("Could not parse checksum '%s'", token.Text()));
			continue;
		}
		manifest->dependencies.Append(checksum);
	}
	// Zero mapDef blocks are allowed. The loop also ends when the lexer stops on an error, which
	// is why HadError is asked once more after it.
	while (src.SkipUntilString("mapDef")) {
		if (!src.ReadToken(&token)) {
			return Refused(src, manifest, "Expected map path");
		}
		axDict *dict = new axDict;
		dict->Set("path", token.Text());
		// Appended before its block is parsed, so that the manifest already owns the dictionary if
		// a later token is refused.
		manifest->mapDicts.Append(dict);
		if (!src.ReadToken(&token)) {
			return Refused(src, manifest, "Expected {");
		}
		while (src.ReadToken(&token) && token.CompareNoCase("}")) {
			if (token.type != TOKEN_STRING) {
				return Refused(src, manifest, axStr::FormatRotating("Expected quoted string, but found '%s'", token.Text()));
			}
			// A copy, because reading the value overwrites token.
			const axStr key = token;
			if (!src.ReadToken(&token)) {
				return Refused(src, manifest, "Unexpected end of file");
			}
			// A repeated key keeps its last value.
			if (dict->FindKey(key.Text())) {
				Said(src, axStr::FormatRotating("'%s' already defined", key.Text()));
			}
			dict->Set(key.Text(), token.Text());
		}
		// The inner loop ends alike on the closing brace and on a failed read; this tells a lexer
		// error from the brace. The empty reason is never printed, as Refused takes the lexer's
		// own text when HadError is true.
		if (src.HadError()) {
			return Refused(src, manifest, "");
		}
	}
	if (src.HadError()) {
		return Refused(src, manifest, "");
	}
	return manifest;
}

void axFileSystemLocal::CheckAddonManifest(pakArchive_t *pak) {
	if (!pak->addonInfo) {
		common->Printf("Addon pk4 %s: its addon.conf cannot be read; it has no dependencies and no maps\n",
			pak->pakFilename.Text());
		return;
	}
	axList<int> &dependencies = pak->addonInfo->dependencies;
	axList<int> kept;
	// Seeding the set with the pak's own checksum lets one test catch both self-references and
	// repeats. For pak 0x10 with dependencies 0x20, 0x10, 0x20, only the first 0x20 is kept and 2
	// of 3 are reported as dropped. The order of the kept ones does not change.
	std::unordered_set<int> named = {static_cast<int>(pak->checksum)};
	for (int i = 0; i < dependencies.Num(); i++) {
		if (named.insert(dependencies[i]).second) {
			kept.Append(dependencies[i]);
		}
	}
	if (kept.Num() != dependencies.Num()) {
		common->Printf("Addon pk4 %s: %d of the %d dependencies of its addon.conf name the pak itself or one named "
					   "before; they are dropped\n",
			pak->pakFilename.Text(), dependencies.Num() - kept.Num(), dependencies.Num());
		// Assigned after the message, which still needs the old count.
		dependencies = kept;
	}
}

// Follows dependencies recursively, marking each found pak for the search. The caller must have
// set addonSearch on the pak it passes in, or a cycle leading back to that pak would visit it a
// second time.
void axFileSystemLocal::MarkAddonDependencies(pakArchive_t *pak) {
	if (!pak->addonInfo) {
		return;
	}
	const axList<int> &dependencies = pak->addonInfo->dependencies;
	for (int i = 0; i < dependencies.Num(); i++) {
		pakArchive_t *dependency = FindPakByChecksum(static_cast<uint32_t>(dependencies[i]), true);
		if (!dependency) {
			common->Printf("Addon pk4 %s 0x%x depends on unknown pak 0x%x\n", pak->pakFilename.Text(), pak->checksum,
				dependencies[i]);
			continue;
		}
		// A marked pak has had its dependencies followed or is having them followed now, so A
		// needing B and B needing A comes to an end.
		if (dependency->addonSearch) {
			continue;
		}
		// Taken off the requested list, so that SortAddonPaks does not handle the same checksum
		// again when it reaches this pak.
		const int listed = addonChecksums.FindIndex(static_cast<int>(dependency->checksum));
		if (listed >= 0) {
			addonChecksums.RemoveIndex(listed);
		}
		// Must be set before the recursive call below, since it is what stops a cycle.
		dependency->addonSearch = true;
		common->Printf("Addon pk4 %s 0x%x depends on pak %s 0x%x, will be searched\n", pak->pakFilename.Text(),
			pak->checksum, dependency->pakFilename.Text(), dependency->checksum);
		MarkAddonDependencies(dependency);
	}
}

// Works in two passes: the first marks the addon paks to be searched, the second moves the
// unmarked ones to the addon chain. They cannot be merged, because a pak late in the chain may
// depend on one that comes before it.
void axFileSystemLocal::SortAddonPaks() {
	for (searchLink_t *link = searchPaths; link; link = link->next) {
		pakArchive_t *pak = link->pak;
		if (!pak || !pak->addon) {
			continue;
		}
		// With this variable on, every addon pak gets marked in turn, so no dependencies need
		// following.
		if (fs_searchAddons.GetBool()) {
			pak->addonSearch = true;
			continue;
		}
		const int listed = addonChecksums.FindIndex(static_cast<int>(pak->checksum));
		if (listed >= 0) {
			pak->addonSearch = true;
			addonChecksums.RemoveIndex(listed);
			MarkAddonDependencies(pak);
		}
	}
	// place points at the link pointer that leads to the current link, so the head is unlinked
	// like any other. After an unlink it stays put, as it then already leads to the next link.
	for (searchLink_t **place = &searchPaths; *place;) {
		searchLink_t *link = *place;
		if (!link->pak || !link->pak->addon) {
			place = &link->next;
			continue;
		}
		if (link->pak->addonSearch) {
			common->Printf("Addon pk4 %s with checksum 0x%x is on the search list\n", link->pak->pakFilename.Text(),
				link->pak->checksum);
			place = &link->next;
			continue;
		}
		*place = link->next;
		// Pushed at the head, so the addon chain ends up in reverse: unmarked paks A, B come out
		// as B, A.
		link->next = addonPaks;
		addonPaks = link;
		SearchChainChanged();
		common->Printf("Addon pk4 %s with checksum 0x%x is on addon list\n", link->pak->pakFilename.Text(),
			link->pak->checksum);
	}
	// Checksums that matched no pak are dropped too and do not carry over to a later sort.
	addonChecksums.Clear();
}

// Before the declaration manager starts, no map is declared.
static int DeclaredMaps() {
	return declManager && DECL_MAPDEF < declManager->GetNumDeclTypes() ? declManager->GetNumDecls(DECL_MAPDEF) : 0;
}

// Declared maps come first, then those of addon paks on the search chain, then those on the addon
// chain. GetMapDecl numbers maps in this same order, so a change to one must be made in both.
int axFileSystemLocal::GetNumMaps() {
	int count = DeclaredMaps();
	for (searchLink_t *chain : {searchPaths, addonPaks}) {
		for (searchLink_t *link = chain; link; link = link->next) {
			if (link->pak && link->pak->addon && link->pak->addonInfo) {
				count += link->pak->addonInfo->mapDicts.Num();
			}
		}
	}
	return count;
}

// Returns a pointer to the shared mapDict, which the next successful call overwrites; callers who
// need the data longer must copy it.
const axDict *axFileSystemLocal::GetMapDecl(int index) {
	const int declared = DeclaredMaps();
	if (index < declared) {
		const axDeclEntityDef *mapDef =
			static_cast<const axDeclEntityDef *>(declManager->DeclByIndex(DECL_MAPDEF, index, true));
		if (!mapDef) {
			common->Error("axFileSystemLocal::GetMapDecl %d: not found\n", index);
		}
		mapDict = mapDef->dict;
		mapDict.Set("path", mapDef->GetName());
		return &mapDict;
	}
	// What remains counts through the addon paks. With 10 declared maps and two paks of 2 and 3
	// maps, index 13 becomes 3, passes the first pak as 1, and picks the second map of the second
	// pak.
	index -= declared;
	for (searchLink_t *chain : {searchPaths, addonPaks}) {
		for (searchLink_t *link = chain; link; link = link->next) {
			if (!link->pak || !link->pak->addon || !link->pak->addonInfo) {
				continue;
			}
			const axList<axDict *> &maps = link->pak->addonInfo->mapDicts;
			if (index < maps.Num()) {
				mapDict = *maps[index];
				return &mapDict;
			}
			index -= maps.Num();
		}
	}
	// Reached when the index is past the last addon map.
	return nullptr;
}
