// axMapFile, a level source.
#ifndef VORN3_LIB_TEXT_MAPFILE_H
#define VORN3_LIB_TEXT_MAPFILE_H

#include <cstdint>

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/text/MapEntity.h"

// A level source (".map", or ".reg" for a region being edited): an optional
// version line and a list of entities, the first of them the world.
class axMapFile {
public:
	axMapFile();
	~axMapFile();
	axMapFile(const axMapFile &) = delete;
	axMapFile &operator=(const axMapFile &) = delete;

	// Reads name.reg (unless the region is ignored) or else name.map,
	// replacing the entities held, and applies the world entity's
	// whole-map keys. False only when no file could be loaded.
	bool Parse(const char *filename, bool ignoreRegion = false, bool osPath = false);
	// Writes the map in the current version, below the base path
	// "fs_devpath" or at an operating-system path; false when the file
	// cannot be created.
	bool Write(const char *fileName, const char *ext, bool fromBasePath = true);

	float GetVersion() const { return version; }
	int32_t GetFileTime() const { return fileTime; }
	uint32_t GetGeometryCRC() const { return geometryCRC; }
	const char *GetName() const { return name.Text(); }
	int GetNumEntities() const { return entities.Num(); }
	axMapEntity *GetEntity(int i) const { return entities[i]; }

	// The map takes the entity over.
	int AddEntity(axMapEntity *entity) { return entities.Append(entity); }
	// The first entity whose "name" is the given one, ignoring case.
	axMapEntity *FindEntity(const char *entityName) const;
	// Deletes the entity, also when the map does not hold it.
	void RemoveEntity(axMapEntity *entity);
	// Deletes every entity of the class, ignoring case.
	void RemoveEntities(const char *classname);
	void RemovePrimitiveData();
	bool HasPrimitiveData() const { return hasPrimitiveData; }
	void Clear();
	// Whether the file read last changed since, or none was read.
	bool NeedsReload() const;

private:
	float version;
	int32_t fileTime;
	uint32_t geometryCRC;
	axList<axMapEntity *> entities;
	axStr name;
	bool hasPrimitiveData;
	// The file Parse loaded and how, for NeedsReload.
	axStr loadedPath;
	bool loadedFromOSPath;

	void RemoveEntitiesFrom(int first, const char *classname);
	void ApplyWorldKeys();
};

#endif
