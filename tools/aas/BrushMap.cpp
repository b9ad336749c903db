// Writing brushes and brush lists into a level source to look at, and the
// compiler's progress line.
#include "tools/aas/BrushMap.h"

#include <cstdarg>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "platform/Sys.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushList.h"

// The extension has to come off before the suffix goes on, so "maps/a.map" with "_x" becomes
// "maps/a_x.map". The worldspawn entity's brace stays open here, which puts every brush written
// later inside that entity until the destructor closes it.
axBrushMap::axBrushMap(const axStr &fileName, const axStr &suffix) : file(nullptr), brushCount(0) {
	axStr path = fileName;
	path.StripFileExtension();
	path += suffix;
	path.SetFileExtension("map");
	axLib::common->Printf("writing %s...\n", path.Text());
	file = axLib::fileSystem->OpenFileWrite(path.Text(), "fs_devpath");
	if (!file) {
		axLib::common->Error("Couldn't open %s\n", path.Text());
	}
	texture = "textures/washroom/btile01";
	file->WriteFloatString("Version %1.2f\n", 2.0f);
	file->WriteFloatString("{\n");
	file->WriteFloatString("\"classname\" \"worldspawn\"\n");
}

axBrushMap::~axBrushMap() {
	if (file) {
		file->WriteFloatString("}\n");
		axLib::fileSystem->CloseFile(file);
	}
}

void axBrushMap::WriteBrush(const axBrush *brush) {
	if (!file) {
		return;
	}
	// The count runs on across WriteBrush and WriteBrushList calls, so primitives are numbered
	// from 0 in the order they are written.
	file->WriteFloatString("// primitive %d\n{\nbrushDef3\n{\n", brushCount++);
	for (int i = 0; i < brush->GetNumSides(); i++) {
		const axPlane &plane = brush->GetSide(i)->plane;
		// The four numbers are the plane as stored, where a point p lies on it when normal * p + d
		// is 0.
		file->WriteFloatString(" ( %f %f %f %f ) ", plane.a, plane.b, plane.c, plane.d);
		file->WriteFloatString("( ( 0.031250 0 0 ) ( 0 0.031250 0 ) ) %s 0 0 0\n", texture.Text());
	}
	file->WriteFloatString("}\n}\n");
}

void axBrushMap::WriteBrushList(const axBrushList &list) {
	for (const axBrush *b = list.Head(); file && b; b = b->next) {
		WriteBrush(b);
	}
}

namespace {

uint32_t lastProgressTime = 0;

} // namespace

void PrintProgress(const char *fmt, ...) {
	const uint32_t now = axLib::sys->GetMilliseconds();
	// Only a call that prints moves the time on, so skipped calls cannot hold back the next line.
	// After a print at 2000, calls up to 2500 are dropped and 2501 prints.
	if (now <= lastProgressTime + 500) {
		return;
	}
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	axLib::common->Printf("%s", text);
	lastProgressTime = now;
}
