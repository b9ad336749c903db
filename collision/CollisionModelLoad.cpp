// Loading a map's models from the "cm" file or the level source, the nodes
// of the compiled level, models by name and the statistics.
#include <cstdlib>
#include <new>

#include "collision/CollisionModelManagerLocal.h"
#include "framework/Common.h"
#include "framework/ProcFile.h"
#include "lib/text/Lexer.h"
#include "lib/text/MapFile.h"
#include "platform/Sys.h"

// A map whose name and file time both match the loaded one is kept as it is. Otherwise the old
// state is freed before the new table is allocated, and name, time and the loaded flag are set
// only once BuildModels has returned.
void axCollisionModelManagerLocal::LoadMap(const axMapFile *mapFile) {
	if (!mapFile) {
		axLib::common->Error("axCollisionModelManagerLocal::LoadMap: NULL mapFile");
	}
	if (loaded) {
		if (mapName.CompareNoCase(mapFile->GetName()) == 0) {
			if (mapFile->GetFileTime() == mapFileTime) {
				axLib::common->DevPrintf("Using loaded version\n");
				return;
			}
			axLib::common->DevPrintf("Reloading modified map\n");
		}
		FreeMap();
	}
	ResetState();
	maxModels = CM_MAX_MODELS;
	numModels = 0;
	// One entry more than maxModels, since ModelInfo accepts a handle equal to maxModels; calloc
	// makes unused slots null, which FreeMap and ModelInfo test for.
	models = static_cast<cmModel_t **>(std::calloc(CM_MAX_MODELS + 1, sizeof(cmModel_t *)));
	if (!models) {
		throw std::bad_alloc();
	}
	BeginBuildState();
	CreateTraceModelSlot();
	try {
		BuildModels(mapFile);
	} catch (...) {
		// An error abandons the load: nothing half built stays.
		loaded = 1;
		// FreeMap frees nothing while loaded is 0, it only resets the state, so the flag has to be
		// set first or the table and its models would leak.
		FreeMap();
		throw;
	}
	mapName = mapFile->GetName();
	loaded = 1;
	mapFileTime = mapFile->GetFileTime();
	EndBuildState();
}

// Tries the "cm" file first and converts the map's entities only when that fails, then writes the
// result under the same name and geometry CRC that the next load will ask for.
void axCollisionModelManagerLocal::BuildModels(const axMapFile *mapFile) {
	const uint32_t startTime = axLib::sys->GetMilliseconds();
	if (!LoadCollisionModelFile(mapFile->GetName(), mapFile->GetGeometryCRC())) {
		if (!mapFile->GetNumEntities()) {
			return;
		}
		LoadProcBSP(mapFile->GetName());
		for (int i = 0; i < mapFile->GetNumEntities(); i++) {
			if (numModels >= CM_MAX_MODELS) {
				axLib::common->Error("axCollisionModelManagerLocal::BuildModels: more than %d collision models",
							  CM_MAX_MODELS);
			}
			models[numModels] = ModelFromMapEntity(mapFile->GetEntity(i));
			// A null result leaves the count alone and the next entity reuses the slot, so handles
			// have no gaps but need not equal entity numbers: if entity 1 of 0, 1, 2 gives no
			// model, entity 2 gets handle 1.
			if (models[numModels]) {
				numModels++;
			}
		}
		// The nodes are needed only during the conversion. The pointer is cleared because FreeMap
		// frees procNodes too.
		std::free(procNodes);
		procNodes = nullptr;
		numProcNodes = 0;
		WriteCollisionModelsToFile(mapFile->GetName(), 0, numModels, mapFile->GetGeometryCRC());
	}
	// Unsigned subtraction stays right when the millisecond counter wraps: a start of 4294967290
	// and an end of 4 give 10.
	const uint32_t elapsed = axLib::sys->GetMilliseconds() - startTime;
	cmModel_t sums;
	SumModelStatistics(&sums);
	axLib::common->Printf("collision data:\n");
	axLib::common->Printf("%6i models\n", numModels);
	PrintModelStatistics(&sums);
	axLib::common->Printf("%u msec to load collision data.\n", elapsed);
}

// The "nodes" block of the compiled level: every positive child must name
// a later node below the count (children follow their parent), so no walk
// can leave the array or come back to a node.
static cmProcNode_t *CM_ParseProcNodes(axLexer &src, int &numNodes) {
	// Set to zero first and to the real count only at the end, so a failed parse returns null
	// together with a count of 0.
	numNodes = 0;
	if (!src.ExpectTokenString("{")) {
		return nullptr;
	}
	const int count = src.ParseInt();
	// Every node takes up some text, so a count above the file's length in characters cannot be
	// genuine; refusing it here bounds the allocation below.
	const int fileLength = static_cast<int>(src.TextEnd() - src.TextStart());
	if (src.HadError() || count < 0 || count > fileLength) {
		src.Error("ParseProcNodes: bad numProcNodes");
		return nullptr;
	}
	// An empty block still allocates one node, because calloc of zero items may return null, which
	// would be taken for a lack of memory.
	cmProcNode_t *nodes = static_cast<cmProcNode_t *>(std::calloc(count ? count : 1, sizeof(cmProcNode_t)));
	if (!nodes) {
		throw std::bad_alloc();
	}
	for (int i = 0; i < count; i++) {
		src.Parse1DMatrix(4, nodes[i].plane.ToFloatPtr());
		nodes[i].children[0] = src.ParseInt();
		nodes[i].children[1] = src.ParseInt();
		bool bad = src.HadError();
		for (int child : nodes[i].children) {
			// With count 5, node 2 may name child 3 or 4, while 1, 2 and 5 are refused. Zero and
			// negative values pass unchecked, as they name no node to walk to.
			bad = bad || (child > 0 && (child <= i || child >= count));
		}
		if (bad) {
			std::free(nodes);
			src.Error("ParseProcNodes: bad numProcNodes");
			return nullptr;
		}
	}
	if (!src.ExpectTokenString("}")) {
		std::free(nodes);
		return nullptr;
	}
	numNodes = count;
	return nodes;
}

// A missing file or wrong id only warns and leaves procNodes untouched, and BuildModels carries on
// converting without the nodes.
void axCollisionModelManagerLocal::LoadProcBSP(const char *name) {
	axStr fileName = name;
	fileName.SetFileExtension("proc");
	axLexer src(fileName.Text(), LEXER_NO_STRING_JOIN | LEXER_NO_DOLLAR_DIRECTIVES);
	if (!src.IsLoaded()) {
		axLib::common->Warning("axCollisionModelManagerLocal::LoadProcBSP: couldn't load %s", fileName.Text());
		return;
	}
	axToken token;
	if (!src.ReadToken(&token) || token.CompareNoCase(PROC_FILE_ID) != 0) {
		axLib::common->Warning("axCollisionModelManagerLocal::LoadProcBSP: bad id '%s' instead of '%s'", token.Text(),
						PROC_FILE_ID);
		return;
	}
	while (src.ReadToken(&token)) {
		if (token == PROC_MODEL || token == PROC_SHADOW_MODEL || token == PROC_INTER_AREA_PORTALS) {
			src.SkipBracedSection();
			continue;
		}
		if (token == PROC_NODES) {
			procNodes = CM_ParseProcNodes(src, numProcNodes);
			// Nothing after the nodes block is needed, so the rest of the file is left unread.
			break;
		}
		src.Error("axCollisionModelManagerLocal::LoadProcBSP: bad token \"%s\"", token.Text());
	}
}

void axCollisionModelManagerLocal::FreeMap() {
	if (!loaded) {
		ResetState();
		return;
	}
	// Runs to maxModels rather than numModels, skipping empty slots; the entry at maxModels itself
	// lies outside this loop. The table must outlive it, as the pointers are read from there.
	for (int i = 0; i < maxModels; i++) {
		if (models[i]) {
			DeleteModel(models[i]);
		}
	}
	FreeTraceModelSlot();
	std::free(models);
	std::free(procNodes);
	ResetState();
	// A load abandoned by an exception skips the EndBuildState at the end of LoadMap, so the build
	// state is ended here.
	EndBuildState();
}

// Ignores case and returns the first match, or -1. Slots below numModels are dereferenced without
// a null test, so a slot may be counted only once it is filled.
int axCollisionModelManagerLocal::FindModelByName(const char *name) const {
	for (int i = 0; i < numModels; i++) {
		if (models[i]->name.CompareNoCase(name) == 0) {
			return i;
		}
	}
	return -1;
}

// Looks for the name among the loaded models, then in its "cm" file, and last converts the render
// model. With precache set it stops before that conversion and returns 0.
cmHandle_t axCollisionModelManagerLocal::LoadModel(const char *modelName, bool precache) {
	// Without a map there is no table to load into.
	if (!models) {
		return 0;
	}
	int handle = FindModelByName(modelName);
	if (handle >= 0) {
		return handle;
	}
	if (numModels >= CM_MAX_MODELS) {
		axLib::common->Error("axCollisionModelManagerLocal::LoadModel: no free slots\n");
	}
	if (LoadCollisionModelFile(modelName, 0)) {
		handle = FindModelByName(modelName);
		if (handle >= 0) {
			return handle;
		}
		axLib::common->Warning("axCollisionModelManagerLocal::LoadModel: collision file for '%s' contains different model",
						modelName);
	}
	if (precache) {
		return 0;
	}
	// Asked again because the file just read may have added models under other names and used up
	// the remaining slots.
	if (numModels >= CM_MAX_MODELS) {
		axLib::common->Error("axCollisionModelManagerLocal::LoadModel: no free slots\n");
	}
	models[numModels] = ModelFromRenderModel(modelName);
	if (models[numModels]) {
		// Returns the slot just filled and then counts it: with 7 models loaded the new handle is
		// 7 and the count becomes 8.
		return numModels++;
	}
	return 0;
}

// The shift by 10 rounds down to whole KB, so 2047 bytes print as 1. Counts are widened to size_t
// before multiplying, so the product is not limited to the range of int.
void axCollisionModelManagerLocal::PrintModelStatistics(const cmModel_t *model) const {
	axLib::common->Printf("%6i vertices (%zu KB)\n", model->numVertices,
				   (static_cast<size_t>(model->numVertices) * CM_VERTEX_SIZE) >> 10);
	axLib::common->Printf("%6i edges (%zu KB)\n", model->numEdges, (static_cast<size_t>(model->numEdges) * CM_EDGE_SIZE) >> 10);
	axLib::common->Printf("%6i polygons (%i KB)\n", model->numPolygons, model->polygonMemory >> 10);
	axLib::common->Printf("%6i brushes (%i KB)\n", model->numBrushes, model->brushMemory >> 10);
	axLib::common->Printf("%6i nodes (%zu KB)\n", model->numNodes, (static_cast<size_t>(model->numNodes) * CM_NODE_SIZE) >> 10);
	axLib::common->Printf("%6i polygon refs (%zu KB)\n", model->numPolygonRefs,
				   (static_cast<size_t>(model->numPolygonRefs) * CM_REF_SIZE) >> 10);
	axLib::common->Printf("%6i brush refs (%zu KB)\n", model->numBrushRefs,
				   (static_cast<size_t>(model->numBrushRefs) * CM_REF_SIZE) >> 10);
	axLib::common->Printf("%6i internal edges\n", model->numInternalEdges);
	axLib::common->Printf("%6i sharp edges\n", model->numSharpEdges);
	axLib::common->Printf("%6i contained polygons removed\n", model->numRemovedPolys);
	axLib::common->Printf("%6i polygons merged\n", model->numMergedPolys);
	axLib::common->Printf("%6i KB total memory used\n", model->usedMemory >> 10);
}

// Uses a blank model record as the accumulator so that PrintModelStatistics can print totals and
// single models alike. Clearing it first lets callers pass an uninitialised local.
void axCollisionModelManagerLocal::SumModelStatistics(cmModel_t *sums) const {
	*sums = cmModel_t();
	for (int i = 0; i < numModels; i++) {
		const cmModel_t *model = models[i];
		sums->numVertices += model->numVertices;
		sums->numEdges += model->numEdges;
		sums->numPolygons += model->numPolygons;
		sums->polygonMemory += model->polygonMemory;
		sums->numBrushes += model->numBrushes;
		sums->brushMemory += model->brushMemory;
		sums->numNodes += model->numNodes;
		sums->numBrushRefs += model->numBrushRefs;
		sums->numPolygonRefs += model->numPolygonRefs;
		sums->numInternalEdges += model->numInternalEdges;
		sums->numSharpEdges += model->numSharpEdges;
		sums->numRemovedPolys += model->numRemovedPolys;
		sums->numMergedPolys += model->numMergedPolys;
		sums->usedMemory += model->usedMemory;
	}
}

void axCollisionModelManagerLocal::ModelInfo(cmHandle_t model) {
	// Has to come before the range test, where the cast to unsigned would turn -1 into a huge
	// value and refuse it.
	if (model == -1) {
		cmModel_t sums;
		SumModelStatistics(&sums);
		PrintModelStatistics(&sums);
		return;
	}
	// The cast lets one comparison refuse negative handles as well as those above the trace
	// model's slot.
	if (static_cast<unsigned>(model) > CM_TRM_SLOT || model > maxModels) {
		axLib::common->Printf("axCollisionModelManagerLocal::ModelInfo: invalid model handle\n");
		return;
	}
	// Before a map is loaded maxModels is 0, so handle 0 passes the range test and is stopped here
	// by the null table.
	if (!models || !models[model]) {
		axLib::common->Printf("axCollisionModelManagerLocal::ModelInfo: invalid model\n");
		return;
	}
	PrintModelStatistics(models[model]);
}
