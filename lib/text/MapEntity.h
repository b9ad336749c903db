// axMapEntity, an entity of a level source with its primitives.
#ifndef VORN3_LIB_TEXT_MAPENTITY_H
#define VORN3_LIB_TEXT_MAPENTITY_H

#include <cstdint>

#include "lib/core/Dict.h"
#include "lib/core/List.h"
#include "lib/text/Lexer.h"
#include "lib/text/MapPrimitive.h"

class axFile;

// How a level source is read: strings stay separate tokens, backslashes are
// plain but for the escapes the writer puts before quotes and line breaks,
// and material names with path characters are single names.
const int MAP_LEXER_FLAGS = LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES | LEXER_MAP_ESCAPES;

// One entity of a level source: its key/value pairs and the brushes and
// patches it owns, in file order.
class axMapEntity {
	friend class axMapFile;

public:
	axMapEntity();
	~axMapEntity();
	axMapEntity(const axMapEntity &) = delete;
	axMapEntity &operator=(const axMapEntity &) = delete;

	// Reads one braced entity; null at the end of the text (no report) and
	// on a failure the lexer's flags let return. An "origin" pair moves the
	// primitives after it; after "classname" "worldspawn" they are read at
	// the origin again. A patch whose explicit subdivisions no tessellation
	// takes is left out, with its file and line printed.
	static axMapEntity *Parse(axLexer &src, bool worldSpawn = false, float version = CURRENT_MAP_VERSION);
	bool Write(axFile *fp, int entityNum) const;

	int GetNumPrimitives() const { return primitives.Num(); }
	axMapPrimitive *GetPrimitive(int i) const { return primitives[i]; }
	// The entity takes the primitive over.
	void AddPrimitive(axMapPrimitive *p) { primitives.Append(p); }
	uint32_t GetGeometryCRC() const;
	void RemovePrimitiveData();

	axDict epairs;

private:
	axList<axMapPrimitive *> primitives;
};

#endif
