// axBrushMap, a level source of brushes written to look at.
#ifndef VORN3_TOOLS_AAS_BRUSHMAP_H
#define VORN3_TOOLS_AAS_BRUSHMAP_H

#include "lib/core/Str.h"

class axBrush;
class axBrushList;
class axFile;

// A level source of brushes for looking at what a compile made: every side
// is written with one material. Opening writes the header, the destructor
// the closing brace.
class axBrushMap {
public:
	// The file name without its extension, the suffix and ".map", below
	// "fs_devpath"; a file that cannot be opened is an Error.
	axBrushMap(const axStr &fileName, const axStr &suffix);
	~axBrushMap();
	axBrushMap(const axBrushMap &) = delete;
	axBrushMap &operator=(const axBrushMap &) = delete;

	void SetTexture(const char *material) { texture = material; }
	void WriteBrush(const axBrush *brush);
	void WriteBrushList(const axBrushList &list);

private:
	axFile *file;
	axStr texture;
	int brushCount;
};

// Prints the text unless the last progress print is less than half a second
// old, so that running counts overwrite one console line without flooding.
void PrintProgress(const char *fmt, ...) AX_PRINTF_LIKE(1, 2);

#endif
