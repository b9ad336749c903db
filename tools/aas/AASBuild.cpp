// The build of one map's navigation for one navigation type, phase by phase.

#include "tools/aas/AASBuild.h"

#include <memory>

#include "framework/Common.h"
#include "framework/aas/AASFileLocal.h"
#include "lib/text/MapFile.h"
#include "platform/Sys.h"
#include "tools/aas/AASCluster.h"
#include "tools/aas/AASReach.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushBSP.h"
#include "tools/aas/BrushMap.h"

bool BrushMergeAllowed(const axBrush *b1, const axBrush *b2) {
	return b1->contents == b2->contents && !(b1->flags & BRUSH_FROM_PATCH) && !(b2->flags & BRUSH_FROM_PATCH);
}

bool ChopAllowed(const axBrush *b1, const axBrush *b2) {
	return b1->contents == b2->contents;
}

bool MergeAllowed(const axBrush *b1, const axBrush *b2) {
	return b1->contents == b2->contents;
}

axAASBuild::axAASBuild()
	: aasSettings(nullptr), file(nullptr), procNodes(nullptr), numProcNodes(0), numGravitationalSubdivisions(0),
	  numMergedLeafNodes(0), numLedgeSubdivisions(0), ledgeList(16), ledgeMap(nullptr) {
	vertexBounds.Clear();
}

axAASBuild::~axAASBuild() {
	Shutdown();
}

void axAASBuild::Shutdown() {
	aasSettings = nullptr;
	delete file;
	file = nullptr;
	FreeProcNodes();
	numGravitationalSubdivisions = 0;
	numMergedLeafNodes = 0;
	numLedgeSubdivisions = 0;
	ledgeList.Clear();
	// Deleting the ledge map finishes its file.
	delete ledgeMap;
	ledgeMap = nullptr;
}

bool axAASBuild::FindEntityClasses(const axMapFile *mapFile, axStrList &entityClassNames) {
	// Definitions parsed for the scan cache no media; the mark goes also
	// when a class that does not fit the box ends the build.
	struct toolFlag_t {
		toolFlag_t() { com_toolFlags |= EDITOR_AAS; }
		~toolFlag_t() { com_toolFlags &= ~EDITOR_AAS; }
	} scanning;
	for (int i = 0; i < mapFile->GetNumEntities(); i++) {
		const axKeyValue *kv = mapFile->GetEntity(i)->epairs.FindKey("classname");
		if (!kv || !aasSettings->ValidEntity(kv->GetValue().Text())) {
			continue;
		}
		bool listed = false;
		for (int j = 0; j < entityClassNames.Num() && !listed; j++) {
			listed = entityClassNames[j] == kv->GetValue();
		}
		if (!listed) {
			entityClassNames.Append(kv->GetValue());
		}
	}
	return entityClassNames.Num() > 0;
}

namespace {

// Brushes no tree has taken over yet go when an Error unwinds the build.
struct pendingBrushes_t {
	axBrushList list;
	~pendingBrushes_t() { list.Free(); }
};

// The level source of the map name, whose file time and geometry CRC the
// build needs to its end.
std::unique_ptr<axMapFile> LoadMapFile(axStr &name) {
	name.SetFileExtension("map");
	std::unique_ptr<axMapFile> mapFile(new axMapFile());
	if (!mapFile->Parse(name.Text(), false, false)) {
		axLib::common->Error("Couldn't load map file: '%s'", name.Text());
	}
	return mapFile;
}

} // namespace

bool axAASBuild::Build(const axStr &fileName, const axAASSettings *settings) {
	axCommon *common = axLib::common;
	pendingBrushes_t brushes;
	axBrushBSP bsp;
	axStrList entityClassNames(16);
	const uint32_t startTime = axLib::sys->GetMilliseconds();

	Shutdown();
	aasSettings = settings;

	axStr name = fileName;
	const std::unique_ptr<axMapFile> mapFile = LoadMapFile(name);
	if (!FindEntityClasses(mapFile.get(), entityClassNames)) {
		common->Printf("no entities in map that use %s\n", settings->fileExtension.Text());
		return true;
	}

	brushes.list = LoadBrushes(mapFile.get(), brushes.list);
	if (brushes.list.Num() == 0) {
		common->Error("%s is empty", name.Text());
	}
	brushes.list.Merge(BrushMergeAllowed);
	if (LoadProcBSP(name.Text(), mapFile->GetFileTime())) {
		ClipBrushSidesWithProcBSP(brushes.list);
		FreeProcNodes();
	}

	// One list per bounding box, each brush expanded for its box and marked
	// with its bit, joined again into the first.
	pendingBrushes_t copies[MAX_AAS_BOUNDING_BOXES];
	for (int i = 1; i < settings->numBoundingBoxes; i++) {
		copies[i].list = brushes.list.Copy();
	}
	for (int i = 0; i < settings->numBoundingBoxes; i++) {
		axBrushList &list = i == 0 ? brushes.list : copies[i].list;
		for (axBrush *b = list.Head(); b; b = b->next) {
			b->ExpandForAxialBox(settings->boundingBoxes[i]);
			b->contents |= 1 << (AREACONTENTS_BBOX_BIT + i);
		}
	}
	for (int i = 1; i < settings->numBoundingBoxes; i++) {
		brushes.list.AddListToTail(copies[i].list);
	}

	if (settings->writeBrushMap) {
		bsp.OpenBrushMap(name, axStr("_") + settings->fileExtension, AREACONTENTS_SOLID);
	}
	const axBrushList taken = brushes.list;
	brushes.list = axBrushList();
	bsp.Build(taken, AREACONTENTS_SOLID, ChopAllowed, MergeAllowed);
	bsp.Portalize();
	if (!bsp.RemoveOutside(mapFile.get(), AREACONTENTS_SOLID, entityClassNames)) {
		bsp.WriteLeakFile(name);
		common->Printf("%s has no outside\n", name.Text());
		return false;
	}

	SubdivideByGravity(bsp);
	bsp.MergePortals(AREACONTENTS_SOLID);
	bsp.MeltPortals(AREACONTENTS_SOLID);
	if (settings->writeBrushMap) {
		OpenLedgeMap(name, axStr("_") + settings->fileExtension + "_ledge");
	}
	SubdivideLedges(bsp);
	MergeLeaves(bsp);
	bsp.MergePortals(AREACONTENTS_SOLID);
	bsp.MeltPortals(AREACONTENTS_SOLID);
	StoreAAS(bsp);
	file->settings = *settings;

	axAASReach().Build(mapFile.get(), file);
	axAASClusterBuilder().Build(file);
	if (!settings->noOptimize) {
		file->Optimize();
	}
	name.SetFileExtension(settings->fileExtension.Text());
	// A write that failed has said so and kept the old file: no build to report.
	if (!file->Write(name, mapFile->GetGeometryCRC())) {
		return false;
	}

	const int seconds = static_cast<int>((axLib::sys->GetMilliseconds() - startTime) / 1000);
	common->Printf("%6d seconds to create AAS\n", seconds);
	return true;
}

bool axAASBuild::BuildReachability(const axStr &fileName, const axAASSettings *settings) {
	axCommon *common = axLib::common;
	const uint32_t startTime = axLib::sys->GetMilliseconds();
	aasSettings = settings;

	axStr name = fileName;
	const std::unique_ptr<axMapFile> mapFile = LoadMapFile(name);
	delete file;
	file = new axAASFileLocal();
	name.SetFileExtension(settings->fileExtension.Text());
	if (!file->Load(name, 0)) {
		common->Error("Couldn't load AAS file: '%s'", name.Text());
	}
	file->settings = *settings;

	axAASReach().Build(mapFile.get(), file);
	axAASClusterBuilder().Build(file);
	if (!file->Write(name, mapFile->GetGeometryCRC())) {
		return false;
	}

	const int seconds = static_cast<int>((axLib::sys->GetMilliseconds() - startTime) / 1000);
	common->Printf("%6d seconds to calculate reachability\n", seconds);
	return true;
}
