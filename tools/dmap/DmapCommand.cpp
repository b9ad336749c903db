#include "tools/dmap/DmapCommand.h"

#include <cstdint>
#include <cstdlib>

#include "collision/CollisionModelManager.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/FileSystem.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "lib/text/MapFile.h"
#include "platform/Sys.h"
#include "tools/aas/AasCompiler.h"
#include "tools/dmap/Dmap.h"

namespace {

const char *const USAGE_TEXT = "Usage: dmap [options] mapfile\nOptions:\n"
							   "noCurves          = don't process curves\n"
							   "noCM              = don't create collision map\n"
							   "noAAS             = don't create AAS files\n";

// The local switches of one run beside those the state keeps.
struct dmapRunOptions_t {
	bool noCM = false;
	bool noAAS = false;
};

// Applies the option word (its leading '-' already dropped); false when it
// is no option, so that it names the map. *i moves past a consumed value.
bool ApplyOption(const char *word, const axCmdArgs &args, int *i, dmapRunOptions_t &run) {
	auto is = [word](const char *option) { return axStr::CompareNoCase(word, option) == 0; };
	axCommon *common = axLib::common;
	if (is("glview") || is("editorOutput")) {
	} else if (is("v")) {
		common->Printf("verbose = true\n");
		dmapState.verbose = true;
	} else if (is("draw")) {
		common->Printf("drawflag = true\n");
		dmapState.drawFlag = true;
	} else if (is("noFlood")) {
		common->Printf("noFlood = true\n");
		dmapState.noFlood = true;
	} else if (is("noLightCarve")) {
		common->Printf("noLightCarve = true\n");
		dmapState.noLightCarve = true;
	} else if (is("lightCarve")) {
		common->Printf("noLightCarve = false\n");
		dmapState.noLightCarve = false;
	} else if (is("noOpt")) {
		common->Printf("noOptimize = true\n");
		dmapState.noOptimize = true;
	} else if (is("verboseentities")) {
		common->Printf("verboseentities = true\n");
		dmapState.verboseEntities = true;
	} else if (is("noCurves")) {
		common->Printf("noCurves = true\n");
		dmapState.noCurves = true;
	} else if (is("noModels")) {
		common->Printf("noModels = true\n");
	} else if (is("noClipSides")) {
		common->Printf("noClipSides = true\n");
		dmapState.noClipSides = true;
	} else if (is("noCarve")) {
		common->Printf("noCarve = true\n");
		dmapState.carve = false;
	} else if (is("shadowOpt")) {
		++*i;
		dmapState.shadowOptLevel = std::atoi(args.Argv(*i));
		common->Printf("shadowOpt = %i\n", dmapState.shadowOptLevel);
	} else if (is("noTjunc")) {
		common->Printf("noTJunc = true\n");
		common->Printf("forcing noOptimize = true\n");
		dmapState.noTJunc = true;
		dmapState.noOptimize = true;
	} else if (is("noCM")) {
		common->Printf("noCM = true\n");
		run.noCM = true;
	} else if (is("noAAS")) {
		common->Printf("noAAS = true\n");
		run.noAAS = true;
	} else {
		return false;
	}
	return true;
}

// The full name ("maps/..." with forward slashes), or an Error when the
// options run out before a map name.
axStr ParseOptions(const axCmdArgs &args, dmapRunOptions_t &run) {
	for (int i = 1; i < args.Argc(); i++) {
		const char *word = args.Argv(i);
		if (word[0] == '-') {
			word++;
			if (word[0] == '\0') {
				continue;
			}
		}
		if (ApplyOption(word, args, &i, run)) {
			continue;
		}
		axStr name = word;
		name.BackSlashesToSlashes();
		if (axStr::CompareNoCaseN(name.Text(), "maps", 4) != 0) {
			name = axStr("maps/") + name;
		}
		return name;
	}
	axLib::Error("usage: dmap [options] mapfile");
}

// Frees what a stopped run holds, so that the next run starts clean.
struct dmapRunRelease_t {
	bool done = false;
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
	collisionModelManager->LoadMap(dmapState.mapFile);
	collisionModelManager->FreeMap();
	const uint32_t end = axLib::sys->GetMilliseconds();
	axLib::common->Printf("-------------------------------------\n");
	axLib::common->Printf("%5.0f seconds to create collision map\n", (end - start) * 0.001);
}

} // namespace

bool CompileEntity(dmapEntity_t &e, bool floodFill) {
	e.tree = FaceBSP(CollectStructuralFaces(e.primitives));
	MakeTreePortals(e.tree);
	FilterBrushesIntoTree(&e);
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
	for (dmapState.currentEntity = 0; dmapState.currentEntity < dmapState.numEntities; dmapState.currentEntity++) {
		dmapEntity_t &e = dmapState.entities[dmapState.currentEntity];
		if (e.primitives == nullptr) {
			continue;
		}
		axLib::common->Printf("############### entity %i ###############\n", dmapState.currentEntity);
		if (!CompileEntity(e, dmapState.currentEntity == 0)) {
			dmapState.verbose = verbose;
			return false;
		}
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
	dmapState.shadowOptLevel = 1;
	dmapState.noLightCarve = true;
	dmapState.carve = true;

	dmapRunOptions_t run;
	const axStr fullName = ParseOptions(args, run);
	axStr baseName = fullName;
	baseName.StripFileExtension();
	axStr::Copynz(dmapState.baseName, baseName.Text(), sizeof(dmapState.baseName));

	const int len = fullName.Length();
	const bool region = axStr::Compare(fullName.Text() + (len > 4 ? len - 4 : 0), ".reg") == 0;
	if (!region) {
		axLib::fileSystem->RemoveFile((axStr(dmapState.baseName) + ".reg").Text());
	}
	axLib::fileSystem->RemoveFile((axStr(dmapState.baseName) + ".lin").Text());

	dmapRunRelease_t release;
	const uint32_t start = axLib::sys->GetMilliseconds();
	if (!LoadDMapFile(dmapState.baseName)) {
		common->Error("Couldn't load map file: '%s'", dmapState.baseName);
	}
	const bool leaked = !CompileEntities();
	if (!leaked) {
		WriteOutputFile();
	}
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
			RunAAS_f(args);
		}
	}
	delete dmapState.mapFile;
	dmapState.mapFile = nullptr;
	dmapState.planes.ClearPlanes();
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
