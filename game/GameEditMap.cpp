// The editing interface's work on the running level's source: its map
// entities found, re-keyed, added, removed and moved, and the file written.

#include "framework/services/GameEdit.h"

#include "game/GameWorld.h"
#include "lib/core/Dict.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"

namespace {

// The level source's entity of that name; none for a null or empty name or
// without a level source.
axMapEntity *MapEntityNamed(const char *name) {
	if (!name || !name[0]) {
		return nullptr;
	}
	axMapFile *mapFile = gameLocal.GetLevelMap();
	return mapFile ? mapFile->FindEntity(name) : nullptr;
}

}

// The pointer leads into the map entity itself, not to a copy, so later edits of its keys show
// through it; null means no such entity or no level source.
const axDict *axGameEdit::MapGetEntityDict(const char *name) const {
	const axMapEntity *mapEnt = MapEntityNamed(name);
	return mapEnt ? &mapEnt->epairs : nullptr;
}

void axGameEdit::MapSave(const char *path) const {
	if (axMapFile *mapFile = gameLocal.GetLevelMap()) {
		// A null path writes the source back under its own name.
		mapFile->Write(path ? path : mapFile->GetName(), ".map");
	}
}

void axGameEdit::MapSetEntityKeyVal(const char *name, const char *key, const char *val) const {
	if (axMapEntity *mapEnt = MapEntityNamed(name)) {
		mapEnt->epairs.Set(key, val);
	}
}

void axGameEdit::MapCopyDictToEntity(const char *name, const axDict *dict) const {
	axMapEntity *mapEnt = MapEntityNamed(name);
	if (!mapEnt || !dict) {
		return;
	}
	// Keys merge into the entity: a key it already has takes the new value, and keys missing from
	// the dictionary stay as they were.
	for (int i = 0; i < dict->GetNumKeyVals(); i++) {
		const axKeyValue *kv = dict->GetKeyVal(i);
		mapEnt->epairs.Set(kv->GetKey().Text(), kv->GetValue().Text());
	}
}

int axGameEdit::MapGetUniqueMatchingKeyVals(const char *key, const char *list[], int max) const {
	const axMapFile *mapFile = gameLocal.GetLevelMap();
	int count = 0;
	if (!mapFile) {
		return 0;
	}
	for (int i = 0; i < mapFile->GetNumEntities() && count < max; i++) {
		const char *value = mapFile->GetEntity(i)->epairs.GetString(key);
		// An empty value counts as unset and takes no place. Equal values are not merged, so two
		// entities with the same value fill two places. The list gets pointers, not copies of the
		// text.
		if (value[0]) {
			list[count++] = value;
		}
	}
	return count;
}

void axGameEdit::MapAddEntity(const axDict *dict) const {
	axMapFile *mapFile = gameLocal.GetLevelMap();
	if (!mapFile || !dict) {
		return;
	}
	axMapEntity *mapEnt = new axMapEntity;
	// The pairs are copied, so the caller keeps its own dictionary.
	mapEnt->epairs = *dict;
	mapFile->AddEntity(mapEnt);
}

int axGameEdit::MapGetEntitiesMatchingClassWithString(const char *classname, const char *match, const char *list[],
	int max) const {
	const axMapFile *mapFile = gameLocal.GetLevelMap();
	int count = 0;
	if (!mapFile) {
		return 0;
	}
	for (int i = 0; i < mapFile->GetNumEntities(); i++) {
		const axDict &epairs = mapFile->GetEntity(i)->epairs;
		if (axStr::CompareNoCase(epairs.GetString("classname"), classname) != 0) {
			continue;
		}
		// A null or empty match lets every entity of the class through; otherwise the whole sound
		// group must be equal, ignoring case.
		if (match && match[0] && axStr::CompareNoCase(epairs.GetString("soundgroup"), match) != 0) {
			continue;
		}
		// Matches beyond max are dropped without notice, so the result never exceeds the places
		// filled.
		if (count < max) {
			list[count++] = epairs.GetString("name");
		}
	}
	return count;
}

void axGameEdit::MapRemoveEntity(const char *name) const {
	if (axMapEntity *mapEnt = MapEntityNamed(name)) {
		// The level source cannot be null here, since an entity was just found in it.
		gameLocal.GetLevelMap()->RemoveEntity(mapEnt);
	}
}

void axGameEdit::MapEntityTranslate(const char *name, const axVec3 &v) const {
	if (axMapEntity *mapEnt = MapEntityNamed(name)) {
		// The offset is added to the stored origin, so repeated calls add up. Only the source's
		// text value changes here, not a spawned entity.
		mapEnt->epairs.SetVector("origin", mapEnt->epairs.GetVector("origin") + v);
	}
}
