// The "dmap" command: its options, the compilation of each entity and the
// collision map and navigation files after it.
#include "tools/dmap/DmapCommand.h"

#include <cstdint>
#include <cstdlib>

#include "collision/CollisionModelManager.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "lib/text/MapFile.h"
#include "platform/Sys.h"
#include "renderer/shadow/ShadowVolume.h"
#include "tools/aas/AasCompiler.h"
#include "tools/dmap/Dmap.h"
#include "tools/dmap/DmapShadowVolume.h"

namespace {

// Runs a whole map compilation from the console. Dmap_f wraps Dmap with warning collection and
// screen refresh; Dmap resets the shared dmapState, reads the options, loads the map, compiles the
// entities in order and writes the result. A leak skips the output, collision and navigation
// steps. The parsed map file outlives the compile data because the collision step still reads it,
// and a guard object cleans up when an Error ends the run early.
const char *const USAGE_TEXT = "Usage: dmap [options] mapfile\nOptions:\n"
							   "noCurves          = don't process curves\n"
							   "noCM              = don't create collision map\n"
							   "noAAS             = don't create AAS files\n";

// The local switches of one run beside those the state keeps.
struct dmapRunOptions_t {
	bool noCM = false;
	bool noAAS = false;
};

struct dmapOption_t {
	const char *word;
	const char *message; // null: accepted silently
	void (*apply)(dmapRunOptions_t &run);
};

// In the order they are compared; "shadowOpt" also reads the next argument.
const dmapOption_t DMAP_OPTIONS[] = {
	{"glview", nullptr, [](dmapRunOptions_t &) {}},
	{"v", "verbose = true\n", [](dmapRunOptions_t &) { dmapState.verbose = true; }},
	{"draw", "drawflag = true\n", [](dmapRunOptions_t &) { dmapState.drawFlag = true; }},
	{"noFlood", "noFlood = true\n", [](dmapRunOptions_t &) { dmapState.noFlood = true; }},
	{"noLightCarve", "noLightCarve = true\n", [](dmapRunOptions_t &) { dmapState.noLightCarve = true; }},
	{"lightCarve", "noLightCarve = false\n", [](dmapRunOptions_t &) { dmapState.noLightCarve = false; }},
	{"noOpt", "noOptimize = true\n", [](dmapRunOptions_t &) { dmapState.noOptimize = true; }},
	{"verboseentities", "verboseentities = true\n", [](dmapRunOptions_t &) { dmapState.verboseEntities = true; }},
	{"noCurves", "noCurves = true\n", [](dmapRunOptions_t &) { dmapState.noCurves = true; }},
	{"noModels", "noModels = true\n", [](dmapRunOptions_t &) {}},
	{"noClipSides", "noClipSides = true\n", [](dmapRunOptions_t &) { dmapState.noClipSides = true; }},
	{"noCarve", "noCarve = true\n", [](dmapRunOptions_t &) { dmapState.carve = false; }},
	{"shadowOpt", nullptr, [](dmapRunOptions_t &) {}},
	{"noTjunc", "noTJunc = true\nforcing noOptimize = true\n",
		[](dmapRunOptions_t &) { dmapState.noTJunc = dmapState.noOptimize = true; }},
	{"noCM", "noCM = true\n", [](dmapRunOptions_t &run) { run.noCM = true; }},
	{"noAAS", "noAAS = true\n", [](dmapRunOptions_t &run) { run.noAAS = true; }},
	{"editorOutput", nullptr, [](dmapRunOptions_t &) {}},
};

// Applies the option word (its leading '-' already dropped); false when it
// is no option, so that it names the map. *i moves past a consumed value.
bool ApplyOption(const char *word, const axCmdArgs &args, int *i, dmapRunOptions_t &run) {
	// Whole words are compared without regard to case, and the dash is optional. A map called
	// "draw" is therefore taken as the option unless it is given as "maps/draw".
	for (const dmapOption_t &option : DMAP_OPTIONS) {
		if (axStr::CompareNoCase(word, option.word) != 0) {
			continue;
		}
		if (axStr::Compare(option.word, "shadowOpt") == 0) {
			// Moves the caller's loop index onto the value, so its own increment then passes it:
			// with "shadowOpt 2" at 1 and 2, parsing resumes at 3. A value that is no number gives
			// 0.
			++*i;
			dmapState.shadowOptLevel = std::atoi(args.Argv(*i));
			axLib::common->Printf("shadowOpt = %i\n", dmapState.shadowOptLevel);
		} else if (option.message != nullptr) {
			axLib::common->Printf("%s", option.message);
		}
		option.apply(run);
		return true;
	}
	return false;
}

// The full name ("maps/..." with forward slashes) and the argument it came
// from, or an Error when the options run out before a map name.
axStr ParseOptions(const axCmdArgs &args, dmapRunOptions_t &run, int *nameArg) {
	for (int i = 1; i < args.Argc(); i++) {
		const char *word = args.Argv(i);
		if (word[0] == '-') {
			word++;
			// A lone dash is skipped and names nothing.
			if (word[0] == '\0') {
				continue;
			}
		}
		// The first word that is no option is the map, and parsing stops there: options after it
		// are ignored. "dmap noAAS game\foo" gives "maps/game/foo" and nameArg 2.
		if (ApplyOption(word, args, &i, run)) {
			continue;
		}
		*nameArg = i;
		axStr name = word;
		name.BackSlashesToSlashes();
		if (axStr::CompareNoCaseN(name.Text(), "maps", 4) != 0) {
			name = axStr("maps/") + name;
		}
		return name;
	}
	// Relied on not to return, as there is no name to hand back.
	axLib::Error("usage: dmap [options] mapfile");
}

// Frees what a stopped run holds, so that the next run starts clean.
struct dmapRunRelease_t {
	bool done = false;
	// Runs when an Error unwinds Dmap before done is set. If that happens after the compile data
	// was released, ReleaseDmapData is called a second time, so it has to cope with that.
	~dmapRunRelease_t() {
		if (!done) {
			ReleaseDmapData();
			delete dmapState.mapFile;
			dmapState.mapFile = nullptr;
			dmapState.planes.ClearPlanes();
		}
	}
};

void BuildCollisionMap() {
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
	const uint32_t start = axLib::sys->GetMilliseconds();
	// Needs the parsed map file, so it must run before Dmap deletes it. The loaded collision map
	// is not kept.
	collisionModelManager->LoadMap(dmapState.mapFile);
	collisionModelManager->FreeMap();
	const uint32_t end = axLib::sys->GetMilliseconds();
	axLib::common->Printf("-------------------------------------\n");
	// The unsigned difference stays right when the millisecond counter wraps: from 4294967000 to
	// 704 is 1000 ms, shown as 1 second.
	axLib::common->Printf("%5.0f seconds to create collision map\n", (end - start) * 0.001);
}

} // namespace

// The steps build on each other: structural faces make the tree, the tree gets portals, and
// brushes are filtered into it before flooding. On a leak it returns at once, leaving e.tree set
// and the later steps undone.
bool CompileEntity(dmapEntity_t &e, bool floodFill) {
	e.tree = FaceBSP(CollectStructuralFaces(e.primitives));
	MakeTreePortals(e.tree);
	FilterBrushesIntoTree(&e);
	// With noFlood neither the leak test nor the outside fill is done, so no leak is reported.
	if (floodFill && !dmapState.noFlood) {
		if (!FloodEntities(e.tree)) {
			axLib::common->Printf("**********************\n");
			axLib::common->Warning("******* leaked *******");
			axLib::common->Printf("**********************\n");
			LeakFile(e.tree);
			return false;
		}
		FillOutside(&e);
	}
	ClipSidesByTree(&e);
	FloodAreas(&e);
	PutPrimitivesInAreas(&e);
	ProcessEntityLights(&e);
	// The per-area T-junction pass stands in for the optimiser when only noOpt is given. "noTjunc"
	// sets both flags and so skips both; the global pass runs regardless.
	if (!dmapState.noOptimize) {
		OptimizeEntity(&e);
	} else if (!dmapState.noTJunc) {
		FixAllAreasTjunctions(&e);
	}
	FixGlobalTjunctions(&e);
	return true;
}

bool CompileEntities() {
	const bool verbose = dmapState.verbose;
	// The loop counter is the shared currentEntity, so after a leak it still names the entity that
	// leaked.
	for (dmapState.currentEntity = 0; dmapState.currentEntity < dmapState.numEntities; dmapState.currentEntity++) {
		dmapEntity_t &e = dmapState.entities[dmapState.currentEntity];
		if (e.primitives == nullptr) {
			continue;
		}
		axLib::common->Printf("############### entity %i ###############\n", dmapState.currentEntity);
		// Only entity 0, the world, is flooded, so only it can leak.
		if (!CompileEntity(e, dmapState.currentEntity == 0)) {
			dmapState.verbose = verbose;
			return false;
		}
		// Details are printed for the first compiled entity only, unless verboseentities was
		// given. The saved flag is put back on both ways out.
		if (!dmapState.verboseEntities) {
			dmapState.verbose = false;
		}
	}
	dmapState.verbose = verbose;
	return true;
}

void Dmap(const axCmdArgs &args) {
	axCommon *common = axLib::common;
	dmapState.Reset();
	if (args.Argc() < 2) {
		common->Printf("%s", USAGE_TEXT);
		return;
	}
	common->Printf("---- dmap ----\n");
	// Defaults go between Reset and ParseOptions: earlier they would be lost, later they would
	// override the user's options.
	dmapState.shadowOptLevel = 1;
	dmapState.noLightCarve = true;
	dmapState.carve = true;
	R_SetOfflineShadowOptimizer(&dmapShadowOptimizer);

	dmapRunOptions_t run;
	int nameArg = 0;
	const axStr fullName = ParseOptions(args, run, &nameArg);
	axStr baseName = fullName;
	baseName.StripFileExtension();
	axStr::Copynz(dmapState.baseName, baseName.Text(), sizeof(dmapState.baseName));

	const int len = fullName.Length();
	// Looks at the last four characters, case included: "maps/a.reg" is 10 long and is compared
	// from 6. A full compile deletes the .reg file left by a region one.
	const bool region = axStr::Compare(fullName.Text() + (len > 4 ? len - 4 : 0), ".reg") == 0;
	if (!region) {
		axLib::fileSystem->RemoveFile((axStr(dmapState.baseName) + ".reg").Text());
	}
	axLib::fileSystem->RemoveFile((axStr(dmapState.baseName) + ".lin").Text());

	// Set up before loading, so that an Error from here on still frees the map.
	dmapRunRelease_t release;
	const uint32_t start = axLib::sys->GetMilliseconds();
	if (!LoadDMapFile(dmapState.baseName)) {
		common->Error("Couldn't load map file: '%s'", dmapState.baseName);
	}
	const bool leaked = !CompileEntities();
	if (!leaked) {
		WriteOutputFile();
	}
	// Frees the compile data before the collision and navigation steps, which run without it;
	// mapFile and the planes stay until the end.
	ReleaseDmapData();

	common->Printf("%i total shadow triangles\n", dmapState.totalShadowTriangles);
	common->Printf("%i total shadow verts\n", dmapState.totalShadowVerts);
	const uint32_t end = axLib::sys->GetMilliseconds();
	common->Printf("-----------------------\n");
	common->Printf("%5.0f seconds for dmap\n", (end - start) * 0.001);

	if (!leaked) {
		if (!run.noCM) {
			BuildCollisionMap();
		}
		if (!run.noAAS && !region) {
			// The navigation compiler takes its map name last: words after the
			// one compiled here would build another map.
			axCmdArgs aasArgs;
			for (int i = 0; i <= nameArg; i++) {
				aasArgs.AppendArg(args.Argv(i));
			}
			RunAAS_f(aasArgs);
		}
	}
	delete dmapState.mapFile;
	dmapState.mapFile = nullptr;
	dmapState.planes.ClearPlanes();
	// Set last, once everything has been freed here, so the guard does not free it again.
	release.done = true;
}

void Dmap_f(const axCmdArgs &args) {
	axCommon *common = axLib::common;
	common->ClearWarnings("running dmap");
	common->SetRefreshOnPrint(true);
	// A stopped compile still ends the screen refresh on its way out.
	struct refreshOff_t {
		~refreshOff_t() { axLib::common->SetRefreshOnPrint(false); }
	} refreshOff;
	Dmap(args);
	common->PrintWarnings();
}
