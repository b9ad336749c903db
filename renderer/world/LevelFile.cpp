// Readers of a "proc" level's items: models, shadow models, portals and
// the area tree, every count checked against what the file holds.
#include "framework/decl/DeclManager.h"
#include "lib/core/List.h"
#include "lib/geometry/Winding.h"
#include "lib/text/Lexer.h"
#include "lib/text/Token.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderMemory.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// The fewest bytes of text an item takes: a vertex "(0 0 0 0 0 0 0 0)", a
// point "(0 0 0)", an index "0 "; portals, nodes and areas take more.
constexpr int VERT_TEXT = 17;
constexpr int POINT_TEXT = 7;
constexpr int INDEX_TEXT = 2;
constexpr int RECORD_TEXT = 8;

// The walks over the area tree recurse: a tree deeper than a compiled
// level's ever is refused.
constexpr int MAX_AREA_NODE_DEPTH = 1024;

// A count of the file: no less than 0 and no more items than the file has
// room for, so a forged count can't make the reader allocate beyond what
// the file could describe.
int ParseCount(axLexer *src, int fileLength, int itemText, const char *error) {
	const int count = src->ParseInt();
	if (count < 0 || count > fileLength / itemText + 1) {
		src->Error("%s", error);
	}
	return count;
}

// An index or area number below limit.
int ParseBelow(axLexer *src, int limit, const char *what) {
	const int value = src->ParseInt();
	if (value < 0 || value >= limit) {
		src->Error("%s %i not below %i", what, value, limit);
	}
	return value;
}

axRenderModel *NewWorldModel(axLexer *src) {
	src->ExpectTokenString("{");
	axToken token;
	src->ExpectAnyToken(&token);
	axRenderModel *model = renderModelManager->AllocModel();
	model->InitEmpty(token.Text());
	return model;
}

} // namespace

axRenderModel *R_ParseModel(axRenderWorldLocal *, axLexer *src, int fileLength) {
	axRenderModel *model = NewWorldModel(src);
	// The model is the caller's only once it is whole.
	try {
		const int numSurfaces = ParseCount(src, fileLength, RECORD_TEXT, "R_ParseModel: bad numSurfaces");
		for (int i = 0; i < numSurfaces; i++) {
			src->ExpectTokenString("{");
			axToken token;
			src->ExpectAnyToken(&token);
			const axMaterial *material = declManager->FindMaterial(token.Text());
			const_cast<axMaterial *>(material)->AddReference();

			const int numVerts = ParseCount(src, fileLength, VERT_TEXT, "R_ParseModel: bad numVerts");
			const int numIndexes = ParseCount(src, fileLength, INDEX_TEXT, "R_ParseModel: bad numIndexes");
			srfTriangles_t *tri = R_AllocStaticTriSurf();
			model->AddSurface({i, material, tri});
			R_AllocStaticTriSurfVerts(tri, numVerts);
			R_AllocStaticTriSurfIndexes(tri, numIndexes);
			for (int j = 0; j < numVerts; j++) {
				float v[8];
				src->Parse1DMatrix(8, v);
				axDrawVert &dv = tri->verts[j];
				dv = axDrawVert{};
				dv.xyz.Set(v[0], v[1], v[2]);
				dv.st.Set(v[3], v[4]);
				dv.normal.Set(v[5], v[6], v[7]);
				tri->numVerts = j + 1;
			}
			for (int j = 0; j < numIndexes; j++) {
				tri->indexes[j] = ParseBelow(src, numVerts, "R_ParseModel: index");
				tri->numIndexes = j + 1;
			}
			src->ExpectTokenString("}");
		}
		src->ExpectTokenString("}");
		model->FinishSurfaces();
	} catch (...) {
		delete model;
		throw;
	}
	return model;
}

axRenderModel *R_ParseShadowModel(axRenderWorldLocal *, axLexer *src, int fileLength) {
	axRenderModel *model = NewWorldModel(src);
	try {
		srfTriangles_t *tri = R_AllocStaticTriSurf();
		model->AddSurface({0, declManager->FindMaterial("_default"), tri});
		const int numVerts = ParseCount(src, fileLength, POINT_TEXT, "R_ParseShadowModel: bad numVerts");
		const int noCaps = ParseCount(src, fileLength, INDEX_TEXT, "R_ParseShadowModel: bad noCaps");
		const int noFrontCaps = ParseCount(src, fileLength, INDEX_TEXT, "R_ParseShadowModel: bad noFrontCaps");
		const int numIndexes = ParseCount(src, fileLength, INDEX_TEXT, "R_ParseShadowModel: bad numIndexes");
		// The index list holds the capless volume, then the rear caps, then
		// the front caps.
		if (noCaps > noFrontCaps || noFrontCaps > numIndexes) {
			src->Error("R_ParseShadowModel: noCaps %i, noFrontCaps %i and numIndexes %i out of order", noCaps,
				noFrontCaps, numIndexes);
		}
		tri->numShadowIndexesNoCaps = noCaps;
		tri->numShadowIndexesNoFrontCaps = noFrontCaps;
		tri->shadowCapPlaneBits = src->ParseInt();
		R_AllocStaticTriSurfShadowVerts(tri, numVerts);
		R_AllocStaticTriSurfIndexes(tri, numIndexes);
		tri->bounds.Clear();
		for (int j = 0; j < numVerts; j++) {
			float v[3];
			src->Parse1DMatrix(3, v);
			tri->shadowVertexes[j].Set(v[0], v[1], v[2], 1.0f);
			tri->bounds.AddPoint(tri->shadowVertexes[j].ToVec3());
			tri->numVerts = j + 1;
		}
		for (int j = 0; j < numIndexes; j++) {
			tri->indexes[j] = ParseBelow(src, numVerts, "R_ParseShadowModel: index");
			tri->numIndexes = j + 1;
		}
		src->ExpectTokenString("}");
	} catch (...) {
		delete model;
		throw;
	}
	return model;
}

void R_ParseInterAreaPortals(axRenderWorldLocal *world, axLexer *src, int fileLength) {
	src->ExpectTokenString("{");
	if (world->areas != nullptr) {
		src->Error("R_ParseInterAreaPortals: a second portal block");
	}
	const int numAreas = ParseCount(src, fileLength, RECORD_TEXT, "R_ParseInterAreaPortals: bad numPortalAreas");
	world->areas = static_cast<area_t *>(R_ClearedStaticAlloc(numAreas * static_cast<int>(sizeof(area_t))));
	world->areaScreenRects =
		static_cast<axScreenRect *>(R_ClearedStaticAlloc(numAreas * static_cast<int>(sizeof(axScreenRect))));
	world->numPortalAreas = numAreas;
	world->connectionCounter = 0;
	for (int i = 0; i < numAreas; i++) {
		area_t &area = world->areas[i];
		area.areaNum = i;
		area.entityRefs.areaNext = area.entityRefs.areaPrev = &area.entityRefs;
		area.lightRefs.areaNext = area.lightRefs.areaPrev = &area.lightRefs;
	}

	const int numIAP = ParseCount(src, fileLength, RECORD_TEXT, "R_ParseInterAreaPortals: bad numInterAreaPortals");
	world->portalPairs = static_cast<interAreaPortal_t *>(
		R_ClearedStaticAlloc(numIAP * static_cast<int>(sizeof(interAreaPortal_t))));
	world->numInterAreaPortals = numIAP;
	for (int i = 0; i < numIAP; i++) {
		// A polygon has three points at least.
		const int numPoints = ParseCount(src, fileLength, POINT_TEXT, "R_ParseInterAreaPortals: bad numPoints");
		if (numPoints < 3) {
			src->Error("R_ParseInterAreaPortals: bad numPoints");
		}
		const int a1 = ParseBelow(src, numAreas, "R_ParseInterAreaPortals: area");
		const int a2 = ParseBelow(src, numAreas, "R_ParseInterAreaPortals: area");
		axWinding *w = new axWinding(numPoints);
		w->SetNumPoints(numPoints);
		try {
			for (int j = 0; j < numPoints; j++) {
				src->Parse1DMatrix(3, (*w)[j].ToFloatPtr());
				(*w)[j].s = 0.0f;
				(*w)[j].t = 0.0f;
			}
		} catch (...) {
			delete w;
			throw;
		}
		interAreaPortal_t &pair = world->portalPairs[i];

		areaPortal_t *p = static_cast<areaPortal_t *>(R_ClearedStaticAlloc(sizeof(areaPortal_t)));
		p->intoArea = a2;
		p->winding = w;
		w->GetPlane(p->plane);
		p->next = world->areas[a1].portals;
		world->areas[a1].portals = p;
		p->pair = &pair;
		pair.sides[0] = p;

		p = static_cast<areaPortal_t *>(R_ClearedStaticAlloc(sizeof(areaPortal_t)));
		p->intoArea = a1;
		p->winding = w->Reverse();
		p->winding->GetPlane(p->plane);
		p->next = world->areas[a2].portals;
		world->areas[a2].portals = p;
		p->pair = &pair;
		pair.sides[1] = p;
	}
	src->ExpectTokenString("}");
}

void R_ParseNodes(axRenderWorldLocal *world, axLexer *src, int fileLength) {
	src->ExpectTokenString("{");
	if (world->nodes != nullptr) {
		src->Error("R_ParseNodes: a second node block");
	}
	int numNodes = ParseCount(src, fileLength, RECORD_TEXT, "R_ParseNodes: bad numAreaNodes");
	// The compiler writes a tree that is one leaf as a count of 0 and that
	// leaf's line.
	if (numNodes == 0 && src->PeekTokenString("(")) {
		numNodes = 1;
	}
	world->nodes = static_cast<areaNode_t *>(R_ClearedStaticAlloc(numNodes * static_cast<int>(sizeof(areaNode_t))));
	world->numAreaNodes = numNodes;
	// The depth of each node below the root; -1 for a node no parent names
	// yet.
	axList<int> depth(1024);
	depth.SetNum(numNodes);
	for (int i = 0; i < numNodes; i++) {
		depth[i] = i == 0 ? 0 : -1;
	}
	for (int i = 0; i < numNodes; i++) {
		areaNode_t &node = world->nodes[i];
		src->Parse1DMatrix(4, node.plane.ToFloatPtr());
		for (int32_t &child : node.children) {
			child = src->ParseInt();
			if (child <= 0) {
				continue;
			}
			// Nodes come in preorder, each named by one parent before it: no
			// walk can come back to a node or reach it twice, and a walk is
			// at most MAX_AREA_NODE_DEPTH deep.
			if (child <= i || child >= numNodes || depth[child] != -1) {
				src->Error("R_ParseNodes: node %i has the bad child %i", i, child);
			}
			if (depth[i] == -1 || depth[i] >= MAX_AREA_NODE_DEPTH) {
				src->Error("R_ParseNodes: node %i lies outside the tree or deeper than %i", child,
					MAX_AREA_NODE_DEPTH);
			}
			depth[child] = depth[i] + 1;
		}
	}
	src->ExpectTokenString("}");
}
