// Reading and writing a level source, its world keys, and finding and
// removing entities and primitives.
#include "lib/text/MapFile.h"

#include <cstdlib>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/text/Lexer.h"
#include "lib/text/MapBrush.h"
#include "lib/text/MapPatch.h"

namespace {


// A missing key reads as "0" and so counts as off. Otherwise the leading whole number decides: "1"
// and "-1" are on, "0", "0.5" and "yes" are off.
bool IsSet(const axDict &epairs, const char *key) {
	return std::strtol(epairs.GetString(key, "0"), nullptr, 10) != 0;
}

}

axMapFile::axMapFile()
	: version(CURRENT_MAP_VERSION), fileTime(0), geometryCRC(0), entities(256), hasPrimitiveData(false),
	  loadedFromOSPath(false) {
	entities.Resize(1024);
}

axMapFile::~axMapFile() {
	Clear();
}

// Deleting an entity deletes the primitives it owns. The path and time of the file read last stay,
// so NeedsReload goes on comparing with that file.
void axMapFile::Clear() {
	for (int i = 0; i < entities.Num(); i++) {
		delete entities[i];
	}
	entities.Clear();
	hasPrimitiveData = false;
}

bool axMapFile::Parse(const char *filename, bool ignoreRegion, bool osPath) {
	axLexer src(MAP_LEXER_FLAGS);
	name = filename;
	// With the extension gone, "maps/a" and "maps/a.map" both lead to maps/a.reg first and then to
	// maps/a.map.
	name.StripFileExtension();
	hasPrimitiveData = false;
	// Emptied before loading, so that NeedsReload answers true after a failed load. The entities
	// held until then are not touched on that path.
	loadedPath.Empty();

	axStr fullName = name;
	if (!ignoreRegion) {
		fullName.SetFileExtension("reg");
		// The result is not looked at here: without a region file IsLoaded stays false, and the
		// map file is tried next.
		src.LoadFile(fullName.Text(), osPath);
	}
	if (!src.IsLoaded()) {
		fullName = name;
		fullName.SetFileExtension("map");
		if (!src.LoadFile(fullName.Text(), osPath)) {
			return false;
		}
	}
	// The path keeps the extension that was loaded, so after a region was read NeedsReload looks
	// at the .reg file and not at the .map.
	loadedPath = fullName;
	loadedFromOSPath = osPath;
	version = OLD_MAP_VERSION;
	fileTime = src.GetFileTime();
	Clear();

	if (src.CheckTokenString("Version")) {
		axToken token;
		// "Version" without a number after it gives 0, which is below 2, so the brush and patch
		// readers put "textures/" before the material names.
		version = src.ReadTokenOnLine(&token) && token.type == TOKEN_NUMBER ? axToken::RoundToFloat(token.FloatValue())
																			: 0.0f;
	}
	// A newer format may mean anything by what this reader knows.
	if (version > CURRENT_MAP_VERSION) {
		axLib::common->Printf("axMapFile::Parse: %s is of version %g, newer than %g: it is not read\n",
			fullName.Text(), static_cast<double>(version), static_cast<double>(CURRENT_MAP_VERSION));
		// Clear has already run, so a refused map is left empty. Its path and time are kept, and
		// NeedsReload reports it again once the file is newer.
		return false;
	}
	// A lexer error abandons the read here; the entities read until then stay.
	while (axMapEntity *entity = axMapEntity::Parse(src, entities.Num() == 0, version)) {
		axGrowForAppend(entities, 4096);
		entities.Append(entity);
	}

	// Taken before the world keys are applied, so the checksum stands for the geometry as the file
	// gave it, not for removed entities or overridden materials.
	geometryCRC = 0;
	for (int i = 0; i < entities.Num(); i++) {
		geometryCRC ^= entities[i]->GetGeometryCRC();
	}
	if (entities.Num() > 0) {
		ApplyWorldKeys();
	}
	hasPrimitiveData = true;
	return true;
}

// Needs at least one entity. The order matters: removal comes first, so the later steps work on
// the entities that stay, and forced names use the indices left after it.
void axMapFile::ApplyWorldKeys() {
	axMapEntity *world = entities[0];

	// The classes are gathered before any entity goes, and the world itself
	// is never removed: it holds the very pairs that name the classes.
	axStrList classes;
	// A key needs only to begin with the prefix, so one world can name several classes, as with
	// "removeEntities1" and "removeEntities2".
	for (const axKeyValue *kv = world->epairs.MatchPrefix("removeEntities"); kv;
		 kv = world->epairs.MatchPrefix("removeEntities", kv)) {
		classes.Append(kv->GetValue());
	}
	for (int i = 0; i < classes.Num(); i++) {
		RemoveEntitiesFrom(1, classes[i].Text());
	}

	// The key's presence is enough here, whatever its value. The loop starts at 0, so the world's
	// own brushes and patches change too.
	if (const axKeyValue *kv = world->epairs.FindKey("overrideMaterial")) {
		const axStr material = kv->GetValue();
		for (int i = 0; i < entities.Num(); i++) {
			axMapEntity *entity = entities[i];
			for (int j = 0; j < entity->GetNumPrimitives(); j++) {
				axMapPrimitive *primitive = entity->GetPrimitive(j);
				if (primitive->GetType() == axMapPrimitive::TYPE_BRUSH) {
					axMapBrush *brush = static_cast<axMapBrush *>(primitive);
					for (int k = 0; k < brush->GetNumSides(); k++) {
						brush->GetSide(k)->SetMaterial(material.Text());
					}
				} else if (primitive->GetType() == axMapPrimitive::TYPE_PATCH) {
					static_cast<axMapPatch *>(primitive)->SetMaterial(material.Text());
				}
			}
		}
	}

	if (IsSet(world->epairs, "forceEntityNames")) {
		for (int i = 1; i < entities.Num(); i++) {
			axMapEntity *entity = entities[i];
			if (!entity->epairs.FindKey("name")) {
				axStr forced;
				// The index is part of the name: entity 2 of class "light" becomes "light2", and
				// without a class "forcedName2". Names already given are kept.
				axStr::Format(forced, "%s%d", entity->epairs.GetString("classname", "forcedName"), i);
				entity->epairs.Set("name", forced.Text());
			}
		}
	}

	if (IsSet(world->epairs, "moveFuncGroups")) {
		for (int i = 1; i < entities.Num(); i++) {
			axMapEntity *entity = entities[i];
			if (axStr::CompareNoCase(entity->epairs.GetString("classname"), "func_group") == 0) {
				for (int j = 0; j < entity->primitives.Num(); j++) {
					world->primitives.Append(entity->primitives[j]);
				}
				// The world owns these primitives now. If they stayed in this list, both entities
				// would delete them. The emptied group itself remains in the map.
				entity->primitives.Clear();
			}
		}
	}
}

bool axMapFile::Write(const char *fileName, const char *ext, bool fromBasePath) {
	axStr qpath = fileName;
	qpath.SetFileExtension(ext);
	axLib::common->Printf("writing %s...\n", qpath.Text());
	axFile *fp = fromBasePath ? axLib::fileSystem->OpenFileWrite(qpath.Text(), "fs_devpath")
							  : axLib::fileSystem->OpenExplicitFileWrite(qpath.Text());
	if (!fp) {
		axLib::common->Warning("Couldn't open %s\n", qpath.Text());
		return false;
	}
	// The current version is written whatever was read. Names from an old map already carry their
	// prefix: "base/wall" read at version 1 goes out as "textures/base/wall".
	fp->WriteFloatString("Version %f\n", CURRENT_MAP_VERSION);
	for (int i = 0; i < entities.Num(); i++) {
		entities[i]->Write(fp, i);
	}
	// The source replaces the old one only when all of it was written.
	return axLib::fileSystem->CloseFile(fp);
}

axMapEntity *axMapFile::FindEntity(const char *entityName) const {
	for (int i = 0; i < entities.Num(); i++) {
		if (axStr::CompareNoCase(entities[i]->epairs.GetString("name"), entityName) == 0) {
			return entities[i];
		}
	}
	return nullptr;
}

void axMapFile::RemoveEntity(axMapEntity *entity) {
	entities.RemoveIndex(entities.FindIndex(entity));
	delete entity;
}

void axMapFile::RemoveEntities(const char *classname) {
	// Starting at 0 includes the world, which the removal by world keys spares by starting at 1.
	RemoveEntitiesFrom(0, classname);
}

void axMapFile::RemoveEntitiesFrom(int first, const char *classname) {
	// The index moves on only when an entity stays, since a removal shifts the next one into its
	// place. Stepping anyway would skip the second of two neighbours of the same class.
	for (int i = first; i < entities.Num();) {
		if (axStr::CompareNoCase(entities[i]->epairs.GetString("classname"), classname) == 0) {
			delete entities[i];
			entities.RemoveIndex(i);
		} else {
			i++;
		}
	}
}

void axMapFile::RemovePrimitiveData() {
	for (int i = 0; i < entities.Num(); i++) {
		entities[i]->RemovePrimitiveData();
	}
	// The entities keep their key/value pairs, and geometryCRC keeps the value from the read.
	hasPrimitiveData = false;
}

bool axMapFile::NeedsReload() const {
	if (loadedPath.Length() == 0) {
		return true;
	}
	int32_t time = -1;
	int length;
	if (loadedFromOSPath) {
		axFile *fp = axLib::fileSystem->OpenExplicitFileRead(loadedPath.Text());
		if (!fp) {
			return true;
		}
		length = fp->Length();
		time = fp->Timestamp();
		axLib::fileSystem->CloseFile(fp);
	} else {
		length = axLib::fileSystem->ReadFile(loadedPath.Text(), nullptr, &time);
	}
	// A file that is gone or empty asks for a reload too. Otherwise only a later time does: with
	// 100 stored, 101 reloads and 100 does not.
	return length <= 0 || fileTime < time;
}
