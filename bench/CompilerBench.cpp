// The room levels written once into the files in memory, and the compilers' benchmark runs.
#include "bench/CompilerBench.h"

#include <cmath>
#include <cstdlib>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "lib/core/Lib.h"
#include "lib/text/MapFile.h"
#include "platform/Sys.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/support/MaterialCVars.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/RoomMaps.h"
#include "tests/support/ShippedData.h"

// Runs compiler benchmarks over generated room maps held in memory. RunCompilerBenchmarks sets the
// shared pointers, then hands Start and Stop to axRunBenchmarks, which calls them just inside the
// base library's own start and shutdown. Benchmarks in between get their levels from WriteRoomMap
// and read counts back from compile output with PrintedCount.
extern axCVar decl_show;

namespace {

// Start takes no arguments, so both reach it through here. The file system is a local of
// RunCompilerBenchmarks, so the pointer is good only during that call.
axMemoryFileSystem *files = nullptr;
void (*prepareFiles)(axMemoryFileSystem &) = nullptr;

void Start() {
	if (prepareFiles) {
		prepareFiles(*files);
	}
	cmdSystem->Init();
	cvarSystem->Init();
	cvarSystem->Register(&decl_show);
	RegisterMaterialCVars();
	axMaterial::InstallParser();
	image_preload.SetBool(false);
	imageManager->Startup();
	files->AddFile(ROOM_MATERIALS_PATH, ROOM_MATERIALS);
	files->AddFile("def/aas.def", ShippedSourceFile("def/aas.def"));
	declManager->Init();
	declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	R_InitTriSurfData();
}

void Stop() {
	R_ShutdownTriSurfData();
	declManager->Shutdown();
	imageManager->ReleaseAll();
	cvarSystem->Shutdown();
	cmdSystem->Shutdown();
}

} // namespace

std::string RoomMapName(int rooms, bool blocks) {
	return (blocks ? "maps/blockrooms" : "maps/rooms") + std::to_string(rooms);
}

void WriteRoomMap(int rooms, bool blocks) {
	// Kept for the whole process, so benchmarks asking for the same rooms and blocks share one
	// file.
	static std::vector<std::string> written;
	const std::string name = RoomMapName(rooms, blocks);
	for (const std::string &n : written) {
		if (n == name) {
			return;
		}
	}
	axMapFile map;
	AddRooms(map, rooms);
	if (blocks) {
		AddRoomBlocks(map, rooms);
	}
	map.Write(name.c_str(), "map");
	written.push_back(name);
}

int RunCompilerBenchmarks(int argc, char **argv, const std::vector<axBenchRatio> &ratios,
	void (*prepare)(axMemoryFileSystem &files)) {
	common = &TestCommon();
	axLib::common = common;
	axLib::sys = sys;
	axLib::cvarSystem = cvarSystem;
	axMemoryFileSystem memoryFiles;
	files = &memoryFiles;
	prepareFiles = prepare;
	return axRunBenchmarks(argc, argv, ratios, Start, Stop);
}

double PrintedCount(const std::string &printed, const std::string &label) {
	// The label must follow a space and end its line. With "8 areas\n12 areas\n" and "areas", the
	// last match is at 10 and the newline before it at 7, so parsing starts at 8 and gives 12.
	const size_t at = printed.rfind(" " + label + "\n");
	if (at == std::string::npos) {
		return std::nan("");
	}
	const size_t line = printed.rfind('\n', at);
	return std::strtod(printed.c_str() + (line == std::string::npos ? 0 : line + 1), nullptr);
}
