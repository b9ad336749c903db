// Loading a world from its "proc" file, checking its area tree, and
// freeing it again.
#include "framework/Common.h"
#include "framework/ProcFile.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Winding.h"
#include "lib/text/Lexer.h"
#include "lib/text/Token.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderMemory.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/models/Model.h"
#include "renderer/world/EntityDerived.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// Loads a render world from a map's proc file, or keeps the one in memory when name and timestamp
// both match. Parsing fills in models, portals and nodes; then the area numbers are checked, the
// tree is summarised and each area gets an entity for its own model. ClearWorld supplies a
// one-area world where there is nothing to load. An area's reference lists are circular with the
// head as sentinel, so an empty list points at itself, and teardown uses that to detect references
// still linked.
void ClearRefList(areaRef_t &head) {
	head.areaNext = head.areaPrev = &head;
}

} // namespace

bool axRenderWorldLocal::InitFromMap(const char *name) {
	// No name is a valid request for the one-area world and succeeds. FreeWorld leaves a marker in
	// mapName, so the name is emptied after it.
	if (name == nullptr || name[0] == '\0') {
		FreeWorld();
		mapName.Empty();
		ClearWorld();
		return true;
	}

	axStr fileName = name;
	fileName.SetFileExtension("proc");
	int32_t timestamp = -1;
	// With no buffer passed, only the length and the timestamp are taken here; the lexer loads the
	// text later.
	const int fileLength = axLib::fileSystem->ReadFile(fileName.Text(), nullptr, &timestamp);
	if (fileLength < 0) {
		timestamp = -1;
	}

	if (mapName.CompareNoCase(name) == 0) {
		// A timestamp of -1 never matches, so a world whose file has gone missing is not retained,
		// even under the same name.
		if (timestamp != -1 && timestamp == mapTimestamp) {
			axLib::common->Printf("axRenderWorldLocal::InitFromMap: retaining existing map\n");
			// Areas, nodes, portals and models stay. The definitions must go before
			// AddWorldModelEntities runs, or every area would hold its entity twice.
			FreeDefs();
			for (int i = 0; i < worldModels.Num(); i++) {
				renderModelManager->CheckModel(worldModels[i]->Name());
			}
			AddWorldModelEntities();
			ResetConnections();
			return true;
		}
		axLib::common->Printf("axRenderWorldLocal::InitFromMap: timestamp has changed, reloading.\n");
	}

	FreeWorld();
	// A bad file leaves the empty world and no name, so that loading it again
	// reads it instead of retaining what it left.
	try {
		return LoadProcFile(name, fileName, timestamp, fileLength);
	} catch (...) {
		// FreeWorld would raise an error of its own on leftover references and hide the one being
		// handled, so the variant that merely returns their name is used.
		FreeWorldData();
		mapName.Empty();
		mapTimestamp = -1;
		ClearWorld();
		throw;
	}
}

bool axRenderWorldLocal::LoadProcFile(const char *name, const axStr &fileName, int32_t timestamp, int fileLength) {
	axLexer src(LEXER_NO_STRING_JOIN | LEXER_BACKSLASH_JOIN | LEXER_NO_DOLLAR_DIRECTIVES);
	if (fileLength < 0 || !src.LoadFile(fileName.Text())) {
		axLib::common->Printf("axRenderWorldLocal::InitFromMap: %s not found\n", fileName.Text());
		ClearWorld();
		return false;
	}
	mapName = name;
	mapTimestamp = timestamp;
	if (R_RenderDemoBeingWritten()) {
		WriteLoadMapRecord();
	}

	axToken token;
	if (!src.ReadToken(&token) || token.CompareNoCase(PROC_FILE_ID) != 0) {
		axLib::common->Printf("axRenderWorldLocal::InitFromMap: bad id '%s' instead of '%s'\n", token.Text(), PROC_FILE_ID);
		// No areas, and no name to retain them under.
		mapName.Empty();
		mapTimestamp = -1;
		return false;
	}

	while (src.ReadToken(&token)) {
		if (token == PROC_MODEL || token == PROC_SHADOW_MODEL) {
			axRenderModel *model = token == PROC_MODEL ? R_ParseModel(this, &src, fileLength)
													: R_ParseShadowModel(this, &src, fileLength);
			renderModelManager->AddModel(model);
			// This list is what FreeWorldData walks to unregister and delete the models; one left
			// out of it would outlive the world.
			worldModels.Append(model);
		} else if (token == PROC_INTER_AREA_PORTALS) {
			R_ParseInterAreaPortals(this, &src, fileLength);
		} else if (token == PROC_NODES) {
			R_ParseNodes(this, &src, fileLength);
		} else {
			src.Error("axRenderWorldLocal::InitFromMap: bad token \"%s\"", token.Text());
		}
	}

	// A file without areas falls back to a single area, for which AddWorldModelEntities still
	// looks up the model "_area0".
	if (numPortalAreas == 0) {
		ClearWorld();
	} else {
		CheckNodes(fileName);
	}
	// Areas without a node block have no tree: no point lies in them.
	if (nodes != nullptr) {
		CommonChildrenArea_r(&nodes[0]);
	}
	AddWorldModelEntities();
	ResetConnections();
	return true;
}

// A negative child names area -1 - child: -1 is area 0 and -4 is area 3. With four areas -4
// passes, while -5 names area 4 and stops the load before the tree is used.
void axRenderWorldLocal::CheckNodes(const axStr &fileName) const {
	for (int i = 0; i < numAreaNodes; i++) {
		for (const int32_t child : nodes[i].children) {
			if (child < 0 && -1 - child >= numPortalAreas) {
				axLib::common->Error("axRenderWorldLocal::InitFromMap: %s: node %i names area %i of %i", fileName.Text(), i,
					-1 - child, numPortalAreas);
			}
		}
	}
}

// Sums up each subtree in one number: the area all its leaves share, -1 if it reaches no area, or
// -2 if it reaches several. Called on the root, it fills in every node.
int axRenderWorldLocal::CommonChildrenArea_r(areaNode_t *node) {
	// Children follow their parents, so from the last node back every
	// child's value is known before its parent needs it; no recursion.
	const int first = static_cast<int>(node - nodes);
	for (int n = numAreaNodes - 1; n >= first; n--) {
		int nums[2];
		for (int i = 0; i < 2; i++) {
			const int child = nodes[n].children[i];
			// A child of 0 means no area and comes out as -1; a positive child is a node index
			// whose summary is already done.
			nums[i] = child > 0 ? nodes[child].commonChildrenArea : -1 - child;
		}
		int common;
		// No area gives way to whatever the other side has. Children -3 and 0 become 2 and -1,
		// giving 2; children -3 and -1 become 2 and 0, giving -2. A -2 from below is carried
		// upwards by the same tests.
		if (nums[0] == -1) {
			common = nums[1];
		} else if (nums[1] == -1 || nums[0] == nums[1]) {
			common = nums[0];
		} else {
			common = -2;
		}
		nodes[n].commonChildrenArea = common;
	}
	return node->commonChildrenArea;
}

void axRenderWorldLocal::ClearWorld() {
	// Any tree read without areas goes: it could name none of them.
	R_StaticFree(nodes);
	R_StaticFree(areas);
	R_StaticFree(areaScreenRects);
	numPortalAreas = 1;
	areas = static_cast<area_t *>(R_ClearedStaticAlloc(sizeof(area_t)));
	areaScreenRects = static_cast<axScreenRect *>(R_ClearedStaticAlloc(sizeof(axScreenRect)));
	// Cleared memory leaves null links, and a walk starting at a null areaNext would crash; an
	// empty list has to point at its own head.
	ClearRefList(areas[0].entityRefs);
	ClearRefList(areas[0].lightRefs);
	connectionCounter = 0;

	numAreaNodes = 1;
	nodes = static_cast<areaNode_t *>(R_ClearedStaticAlloc(sizeof(areaNode_t)));
	// The normal is zero, so a point's position has no effect on its side, and both children are
	// -1, area 0. The cleared commonChildrenArea of 0 already fits this tree.
	nodes[0].plane = axPlane(0.0f, 0.0f, 0.0f, 1.0f);
	nodes[0].children[0] = -1;
	nodes[0].children[1] = -1;
}

void axRenderWorldLocal::AddWorldModelEntities() {
	for (int i = 0; i < numPortalAreas; i++) {
		axRenderEntityLocal *def = new axRenderEntityLocal;
		// FreeDefs leaves null slots behind, so a retained map reuses them instead of growing the
		// list on every load.
		int index = entityDefs.FindIndex(nullptr);
		if (index == -1) {
			index = entityDefs.Append(nullptr);
		}
		entityDefs[index] = def;
		def->index = index;
		def->world = this;

		axStr modelName;
		axStr::Format(modelName, "_area%i", i);
		axRenderModel *model = renderModelManager->FindModel(modelName.Text());
		// Each area must have a static world model of its own; a default model in its place means
		// the file and the area count disagree.
		if (model->IsDefaultModel() || !model->IsStaticWorldModel()) {
			axLib::common->Error("axRenderWorldLocal::InitFromMap: bad area model lookup");
		}
		def->parms.hModel = model;
		for (int j = 0; j < model->NumSurfaces(); j++) {
			const axMaterial *material = model->Surface(j)->material;
			if (material != nullptr && axStr::Compare(material->GetName(), "textures/smf/portal_sky") == 0) {
				// Remembered on the entity so that CheckAreaForFlaggedEntity need not go through
				// surfaces and material names.
				def->hasPortalSkySurface = true;
			}
		}
		def->referenceBounds = model->Bounds();
		// With no rotation or offset, model space is world space, which is why the model's bounds
		// serve unchanged as the reference bounds.
		def->parms.axis.Identity();
		def->parms.origin.Zero();
		R_AxisToModelMatrix(def->parms.axis, def->parms.origin, def->modelMatrix);
		for (int j = 0; j < 4; j++) {
			def->parms.shaderParms[j] = 1.0f;
		}
		// The entity is linked to its own area only, whatever other areas its bounds may touch.
		AddEntityRefToArea(def, &areas[i]);
	}
}

bool axRenderWorldLocal::CheckAreaForFlaggedEntity(int areaNum) const {
	const areaRef_t &head = areas[areaNum].entityRefs;
	// The sentinel head carries no entity, so a null entity marks the end of the circle; a null
	// link never would.
	for (const areaRef_t *ref = head.areaNext; ref->entity != nullptr; ref = ref->areaNext) {
		if (ref->entity->hasPortalSkySurface) {
			return true;
		}
	}
	return false;
}

// Frees the definitions that belong to this world and nulls their slots. The lists keep their
// length, so the indices stay valid for reuse.
void axRenderWorldLocal::FreeDefs() {
	generateAllInteractionsCalled = false;
	R_StaticFree(interactionTable);
	interactionTable = nullptr;
	for (int i = 0; i < lightDefs.Num(); i++) {
		axRenderLightLocal *light = lightDefs[i];
		if (light != nullptr && light->world == this) {
			FreeLightDef(i);
			lightDefs[i] = nullptr;
		}
	}
	for (int i = 0; i < entityDefs.Num(); i++) {
		axRenderEntityLocal *def = entityDefs[i];
		if (def != nullptr && def->world == this) {
			FreeEntityDef(i);
			entityDefs[i] = nullptr;
		}
	}
}

// Returns the name of the first reference list found not empty, or null, and leaves it to the
// caller whether that is an error. The definitions go first, while the areas their references link
// into still exist.
const char *axRenderWorldLocal::FreeWorldData() {
	FreeDefs();

	const char *remaining = nullptr;
	for (int i = 0; i < numPortalAreas; i++) {
		area_t &area = areas[i];
		while (area.portals != nullptr) {
			// The next pointer lives in the portal being freed, so it is read beforehand.
			areaPortal_t *next = area.portals->next;
			delete area.portals->winding;
			R_StaticFree(area.portals);
			area.portals = next;
		}
		if (remaining == nullptr && area.lightRefs.areaNext != &area.lightRefs) {
			remaining = "lightRefs";
		}
		if (remaining == nullptr && area.entityRefs.areaNext != &area.entityRefs) {
			remaining = "entityRefs";
		}
	}
	R_StaticFree(areas);
	areas = nullptr;
	R_StaticFree(areaScreenRects);
	areaScreenRects = nullptr;
	numPortalAreas = 0;
	R_StaticFree(portalPairs);
	portalPairs = nullptr;
	numInterAreaPortals = 0;
	R_StaticFree(nodes);
	nodes = nullptr;
	numAreaNodes = 0;

	for (int i = 0; i < worldModels.Num(); i++) {
		// Unregistered before deletion, so that the manager is not left with a pointer to a dead
		// model.
		renderModelManager->RemoveModel(worldModels[i]);
		delete worldModels[i];
	}
	worldModels.Clear();

	// A reference left linked points into the freed areas: it dies with the
	// pool.
	areaReferencePool.Shutdown();
	areaNumberPool.Shutdown();
	// A marker in place of the old map's name, so that asking for that map again reads the file
	// instead of retaining freed data.
	mapName = "<FREED>";
	return remaining;
}

void axRenderWorldLocal::FreeWorld() {
	const char *remaining = FreeWorldData();
	// The error is raised only after everything has been released.
	if (remaining != nullptr) {
		axLib::common->Error("FreeWorld: unexpected remaining %s", remaining);
	}
}
