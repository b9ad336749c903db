// Addon paks: their "addon.conf" manifests, the paks they depend on, and their maps.
#include <cstdio>
#include <unordered_set>

#include "framework/Common.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/filesystem/FileSystemLocal.h"
#include "lib/text/Lexer.h"

namespace {

bool ParseChecksum(const char *text, int &checksum) {
	unsigned int value;
	if (std::sscanf(text, "0x%x", &value) != 1 && std::sscanf(text, "%x", &value) != 1) {
		return false;
	}
	checksum = static_cast<int>(value);
	return true;
}

}

addonManifest_t::~addonManifest_t() {
	for (int i = 0; i < mapDicts.Num(); i++) {
		delete mapDicts[i];
	}
}

addonManifest_t *axFileSystemLocal::ParseAddonDef(const char *text, int length) {
	axLexer src(DECL_LEXER_FLAGS);
	src.LoadMemory(text, length, "<addon.conf>");
	axToken token;
	if (!src.SkipUntilString("addonDef")) {
		src.Warning("ParseAddonDef: no addonDef");
		return nullptr;
	}
	if (!src.ReadToken(&token)) {
		src.Warning("Expected {");
		return nullptr;
	}
	addonManifest_t *manifest = new addonManifest_t;
	for (;;) {
		if (!src.ReadToken(&token)) {
			delete manifest;
			return nullptr;
		}
		if (!token.CompareNoCase("}")) {
			break;
		}
		if (token.type != TOKEN_STRING) {
			src.Warning("Expected quoted string, but found '%s'", token.Text());
			delete manifest;
			return nullptr;
		}
		int checksum;
		if (!ParseChecksum(token.Text(), checksum)) {
			src.Warning("Could not parse checksum '%s'", token.Text());
			delete manifest;
			return nullptr;
		}
		manifest->dependencies.Append(checksum);
	}
	while (src.SkipUntilString("mapDef")) {
		if (!src.ReadToken(&token)) {
			src.Warning("Expected map path");
			delete manifest;
			return nullptr;
		}
		axDict *dict = new axDict;
		dict->Set("path", token.Text());
		if (!src.ReadToken(&token)) {
			src.Warning("Expected {");
			delete dict;
			delete manifest;
			return nullptr;
		}
		while (src.ReadToken(&token) && token.CompareNoCase("}")) {
			if (token.type != TOKEN_STRING) {
				src.Warning("Expected quoted string, but found '%s'", token.Text());
				delete dict;
				delete manifest;
				return nullptr;
			}
			const axStr key = token;
			if (!src.ReadToken(&token)) {
				src.Warning("Unexpected end of file");
				delete dict;
				delete manifest;
				return nullptr;
			}
			if (dict->FindKey(key.Text())) {
				src.Warning("'%s' already defined", key.Text());
			}
			dict->Set(key.Text(), token.Text());
		}
		manifest->mapDicts.Append(dict);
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
		dependencies = kept;
	}
}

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
		if (dependency->addonSearch) {
			continue;
		}
		const int listed = addonChecksums.FindIndex(static_cast<int>(dependency->checksum));
		if (listed >= 0) {
			addonChecksums.RemoveIndex(listed);
		}
		dependency->addonSearch = true;
		common->Printf("Addon pk4 %s 0x%x depends on pak %s 0x%x, will be searched\n", pak->pakFilename.Text(),
			pak->checksum, dependency->pakFilename.Text(), dependency->checksum);
		MarkAddonDependencies(dependency);
	}
}

void axFileSystemLocal::SortAddonPaks() {
	for (searchLink_t *link = searchPaths; link; link = link->next) {
		pakArchive_t *pak = link->pak;
		if (!pak || !pak->addon) {
			continue;
		}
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
		link->next = addonPaks;
		addonPaks = link;
		SearchChainChanged();
		common->Printf("Addon pk4 %s with checksum 0x%x is on addon list\n", link->pak->pakFilename.Text(),
			link->pak->checksum);
	}
	addonChecksums.Clear();
}

// Before the declaration manager starts, no map is declared.
static int DeclaredMaps() {
	return declManager && DECL_MAPDEF < declManager->GetNumDeclTypes() ? declManager->GetNumDecls(DECL_MAPDEF) : 0;
}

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
	return nullptr;
}
