// Feeds arbitrary bytes to the navigation file reader as a level's "aas48"
// file. A file it refuses must say so in exactly one printed line; a file it
// takes is queried, optimised and written again. Any overrun, exhausted
// memory or time, or an escaping Error is a failure.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/aas/AASFileLocal.h"
#include "framework/aas/AASFileManager.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

axMemoryFileSystem *files = nullptr;

void Query(axAASFileLocal &file) {
	const axVec3 points[] = {axVec3(0, 0, 0), axVec3(32, 32, 16), axVec3(-100, 50, 8), axVec3(100, 32, 1)};
	const axBounds search(axVec3(-16, -16, -16), axVec3(16, 16, 16));
	int areas[8];
	for (const axVec3 &p : points) {
		file.PointAreaNum(p);
		file.PointReachableAreaNum(p, search, AREA_FLOOR, 0);
		aasTrace_t trace;
		trace.getOutOfSolid = 1;
		trace.maxAreas = 8;
		trace.areas = areas;
		file.Trace(trace, p, p + axVec3(150, -20, -40));
	}
	for (int i = 0; i < file.areas.Num(); i++) {
		axVec3 p = file.areas[i].center;
		file.PushPointIntoAreaNum(i, p);
	}
	file.PrintInfo();
	file.Optimize();
	file.Write("maps/again.aas48", 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	files = new axMemoryFileSystem;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	files->AddFile("maps/fuzz.aas48", std::string(reinterpret_cast<const char *>(data), size));
	TestCommon().Clear();
	axAASFile *loaded = aasFileManager->LoadAAS("maps/fuzz.aas48", 0);
	if (loaded) {
		Query(*static_cast<axAASFileLocal *>(loaded));
		aasFileManager->FreeAAS(loaded);
		return 0;
	}
	const std::string &printed = TestCommon().printed;
	const std::string opening = "[Load AAS]\nloading maps/fuzz.aas48\n";
	const std::string refusal = printed.substr(opening.size());
	if (printed.compare(0, opening.size(), opening) != 0 || refusal.rfind("WARNING: ", 0) != 0 ||
		refusal.find('\n') != refusal.size() - 1) {
		std::fprintf(stderr, "refused with:\n%s", printed.c_str());
		std::abort();
	}
	return 0;
}
