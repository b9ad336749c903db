// Writing the "proc" file: the areas' surfaces, the inter-area portals, the
// nodes and the shadow models.
#include <cmath>

#include "framework/Common.h"
#include "framework/ProcFile.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/text/MapEntity.h"
#include "renderer/material/Material.h"
#include "renderer/trisurf/TriSurf.h"
#include "tools/dmap/Dmap.h"

namespace {

// Corner tolerances: a position may differ by 0.01 on each axis and a texture coordinate by 0.001,
// both limits included.
constexpr float XYZ_EPSILON = 0.01f;
constexpr float ST_EPSILON = 0.001f;
// A dot product, not an angle: for unit normals 0.999 allows about 2.6 degrees between them.
constexpr float COSINE_EPSILON = 0.999f;

// Set only while WriteOutputFile runs; the section writers below take the file from here, so they
// have to be called between its open and its close.
axFile *procFile;

// Eighteen to a line; a surface without indexes writes no line at all.
void WriteIndexes(axFile *f, int numIndexes, const int32_t *indexes) {
	for (int i = 0; i < numIndexes; i++) {
		f->WriteFloatString("%i ", indexes[i]);
		if (i % 18 == 17) {
			f->WriteFloatString("\n");
		}
	}
	// A multiple of 18 has already had its last line ended in the loop: 36 indexes give two lines,
	// 40 give a third with four on it.
	if (numIndexes % 18 != 0) {
		f->WriteFloatString("\n");
	}
}

// Compares position, texture coordinate and normal only, so corners that differ in any other field
// still become one vertex.
bool MatchVert(const axDrawVert &a, const axDrawVert &b) {
	for (int i = 0; i < 3; i++) {
		if (std::fabs(a.xyz[i] - b.xyz[i]) > XYZ_EPSILON) {
			return false;
		}
	}
	if (std::fabs(a.st.x - b.st.x) > ST_EPSILON || std::fabs(a.st.y - b.st.y) > ST_EPSILON) {
		return false;
	}
	// A zero normal has a dot product of 0 with everything and would fail the cosine test even
	// against itself, so it is matched against zero alone.
	const axVec3 zero(0.0f, 0.0f, 0.0f);
	if (a.normal == zero) {
		return b.normal == zero;
	}
	return a.normal * b.normal >= COSINE_EPSILON;
}

// The plane plays no part, so groups on different planes join into one surface. CountAreaSurfaces
// and WriteOutputSurfaces both decide by this test, which keeps the announced count equal to the
// surfaces written.
bool SameSurface(const triGroup_t *a, const triGroup_t *b) {
	return a->material == b->material && a->mergeGroup == b->mergeGroup;
}

// Marks the groups it writes through surfaceEmitted, so an area can be written once only. The
// groups keep their triangles, since the surfaces are built from copies.
void WriteOutputSurfaces(int entityNum, int areaNum) {
	axFile *f = procFile;
	dmapEntity_t &e = dmapState.entities[entityNum];
	dmapArea_t &area = e.areas[areaNum];
	const int numSurfaces = CountAreaSurfaces(&area);

	if (entityNum == 0) {
		f->WriteFloatString("%s { /* name = */ \"_area%i\" /* numSurfaces = */ %i\n\n", PROC_MODEL, areaNum, numSurfaces);
	} else {
		const char *name = e.mapEntity->epairs.GetString("name");
		if (name[0] == '\0') {
			axLib::common->Error("Entity %i has surfaces, but no name key", entityNum);
		}
		f->WriteFloatString("%s { /* name = */ \"%s\" /* numSurfaces = */ %i\n\n", PROC_MODEL, name, numSurfaces);
	}

	int surfaceNum = 0;
	for (triGroup_t *group = area.groups; group != nullptr; group = group->next) {
		if (group->surfaceEmitted) {
			continue;
		}
		// Every group of the material and merge group makes one surface.
		dmapTri_t *tris = nullptr;
		// Starting at the current group is enough: a matching group nearer the head would have
		// come up earlier in the outer loop and marked this one as emitted.
		for (triGroup_t *g = group; g != nullptr; g = g->next) {
			if (!g->surfaceEmitted && SameSurface(g, group)) {
				tris = AppendTriList(tris, DuplicateTriList(g->triList));
				g->surfaceEmitted = true;
			}
		}
		// Groups without triangles are marked but yield no surface and use up no number, just as
		// CountAreaSurfaces leaves them out.
		if (tris == nullptr) {
			continue;
		}
		if (surfaceNum >= numSurfaces) {
			DeleteTriList(tris);
			axLib::common->Error("WriteOutputSurfaces: surfaceNum >= numSurfaces");
		}
		f->WriteFloatString("/* surface %i */ { ", surfaceNum);
		surfaceNum++;
		// The name is read from the first triangle and must be taken before the list is freed
		// below.
		f->WriteFloatString("\"%s\" ", tris->material->GetName());

		srfTriangles_t *uTri = BuildSharedVertexSurface(tris);
		DeleteTriList(tris);
		// The silhouette indexes serve the removal of degenerate triangles and are dropped right
		// after it. The counts are written only then, because the removal can lower numIndexes and
		// the header must agree with the lists that follow.
		R_RangeCheckIndexes(uTri);
		R_CreateSilIndexes(uTri);
		R_RemoveDegenerateTriangles(uTri);
		R_FreeStaticTriSurfSilIndexes(uTri);

		f->WriteFloatString("/* numVerts = */ %i /* numIndexes = */ %i\n", uTri->numVerts, uTri->numIndexes);
		for (int i = 0; i < uTri->numVerts; i++) {
			const axDrawVert &dv = uTri->verts[i];
			const float vec[8] = {dv.xyz.x, dv.xyz.y, dv.xyz.z, dv.st.x, dv.st.y, dv.normal.x, dv.normal.y, dv.normal.z};
			WriteProcVector(f, 8, vec);
			if (i % 3 == 2) {
				f->WriteFloatString("\n");
			}
		}
		if (uTri->numVerts % 3 != 0) {
			f->WriteFloatString("\n");
		}
		WriteIndexes(f, uTri->numIndexes, uTri->indexes);
		f->WriteFloatString("}\n\n");
		R_FreeStaticTriSurf(uTri);
	}
	f->WriteFloatString("}\n\n");
}

void WriteInterAreaPortals() {
	axFile *f = procFile;
	f->WriteFloatString("%s { /* numAreas = */ %i /* numIAP = */ %i\n\n", PROC_INTER_AREA_PORTALS,
						dmapState.entities[0].numAreas, numInterAreaPortals);
	f->WriteFloatString("/* interAreaPortal format is: numPoints positiveSideArea negativeSideArea ( point) ... */\n");
	for (int i = 0; i < numInterAreaPortals; i++) {
		const dmapInterAreaPortal_t &iap = interAreaPortals[i];
		// The points are read through the portal's side, so that side and its winding must still
		// exist when the file is written.
		const axWinding &w = *iap.side->winding;
		f->WriteFloatString("/* iap %i */ %i %i %i ", i, w.GetNumPoints(), iap.area0, iap.area1);
		for (int j = 0; j < w.GetNumPoints(); j++) {
			const float xyz[3] = {w[j].x, w[j].y, w[j].z};
			WriteProcVector(f, 3, xyz);
		}
		f->WriteFloatString("\n");
	}
	f->WriteFloatString("}\n\n");
}

// Works from the leaves up and returns the one area a subtree lies in, or -2 when it holds
// several. Children both in area 2 turn their node into a leaf of area 2; children in 2 and 3 give
// -2. Solid leaves carry -1 and merge in the same way.
int MergeSameAreaNodes_r(bspNode_t *node) {
	if (node->planeNum == -1) {
		return node->area;
	}
	const int a0 = MergeSameAreaNodes_r(node->children[0]);
	const int a1 = MergeSameAreaNodes_r(node->children[1]);
	// The test for -2 is separate because two mixed children compare equal without sharing an
	// area.
	if (a0 != a1 || a0 == -2) {
		return -2;
	}
	// The portals of both subtrees go before any node is deleted, so that none is left pointing at
	// a node that is gone.
	for (bspNode_t *child : node->children) {
		DeleteNodePortals_r(child);
	}
	for (bspNode_t *&child : node->children) {
		DeleteNodes_r(child);
		child = nullptr;
	}
	// A plane number of -1 is what marks a leaf throughout these functions.
	node->planeNum = -1;
	node->area = a0;
	return a0;
}

// Numbers the inner nodes in preorder and returns the next free number, which for a start at 0 is
// also their count. If the first child's subtree holds two inner nodes, the root is 0, they are 1
// and 2, and the second child begins at 3. Leaves take no number.
int AssignNodeNumbers_r(bspNode_t *node, int next) {
	if (node->planeNum == -1) {
		return next;
	}
	node->nodeNumber = next;
	next = AssignNodeNumbers_r(node->children[0], next + 1);
	return AssignNodeNumbers_r(node->children[1], next);
}

// Area 0 becomes -1, area 4 becomes -5 and a solid leaf, area -1, becomes 0. That 0 cannot be
// mistaken for node 0, since the head node is nobody's child.
int ChildNumber(const bspNode_t *child) {
	return child->planeNum == -1 ? -1 - child->area : child->nodeNumber;
}

// Walks in the same preorder as AssignNodeNumbers_r, so the lines come out in the order of their
// numbers.
void WriteProcNode_r(const bspNode_t *node) {
	if (node->planeNum == -1) {
		return;
	}
	const axPlane &plane = dmapState.planes[node->planeNum];
	const float v[4] = {plane.a, plane.b, plane.c, plane.d};
	procFile->WriteFloatString("/* node %i */ ", node->nodeNumber);
	WriteProcVector(procFile, 4, v);
	procFile->WriteFloatString("%i %i\n", ChildNumber(node->children[0]), ChildNumber(node->children[1]));
	WriteProcNode_r(node->children[0]);
	WriteProcNode_r(node->children[1]);
}

// Changes the tree it writes. The merge has to precede the numbering, or the numbers of deleted
// nodes would leave gaps.
void WriteNodes(bspNode_t *headNode) {
	MergeSameAreaNodes_r(headNode);
	const int numNodes = AssignNodeNumbers_r(headNode, 0);
	axFile *f = procFile;
	f->WriteFloatString("%s { /* numNodes = */ %i\n\n", PROC_NODES, numNodes);
	f->WriteFloatString("/* node format is: ( planeVector ) positiveChild negativeChild */\n");
	f->WriteFloatString("/* a child number of 0 is an opaque, solid area */\n");
	f->WriteFloatString("/* negative child numbers are areas: (-1-child) */\n");
	if (headNode->planeNum == -1) {
		f->WriteFloatString("/* node 0 */ ( 0 0 0 0 ) -1 -1\n");
	} else {
		WriteProcNode_r(headNode);
	}
	f->WriteFloatString("}\n\n");
}

void WriteShadowModels() {
	axFile *f = procFile;
	for (int i = 0; i < dmapState.lights.Num(); i++) {
		dmapLight_t *light = dmapState.lights[i];
		srfTriangles_t *tri = light->shadowTris;
		if (tri == nullptr) {
			continue;
		}
		f->WriteFloatString("%s { /* name = */ \"_prelight_%s\"\n\n", PROC_SHADOW_MODEL, light->name);
		// The index counts are lengths from the start of one list, so the first two tell where a
		// reader may stop to leave out caps.
		f->WriteFloatString(
			"/* numVerts = */ %i /* noCaps = */ %i /* noFrontCaps = */ %i /* numIndexes = */ %i /* planeBits = */ %i\n",
			tri->numVerts, tri->numShadowIndexesNoCaps, tri->numShadowIndexesNoFrontCaps, tri->numIndexes,
			tri->shadowCapPlaneBits);
		for (int j = 0; j < tri->numVerts; j++) {
			// Only x, y and z of the four-component vertex go to the file.
			WriteProcVector(f, 3, tri->shadowVertexes[j].ToFloatPtr());
			if (j % 5 == 4) {
				f->WriteFloatString("\n");
			}
		}
		if (tri->numVerts % 5 != 0) {
			f->WriteFloatString("\n");
		}
		WriteIndexes(f, tri->numIndexes, tri->indexes);
		f->WriteFloatString("}\n\n");
		// The surface is given up once it is written; clearing the pointer keeps ReleaseDmapData
		// from freeing it again.
		R_FreeStaticTriSurf(tri);
		light->shadowTris = nullptr;
	}
}

} // namespace

void WriteProcNumber(axFile *f, float v) {
	const float r = std::floor(v + 0.5f);
	if (std::fabs(v - r) < 0.001f) {
		f->WriteFloatString("%i ", static_cast<int>(r));
	} else {
		f->WriteFloatString("%f ", v);
	}
}

void WriteProcVector(axFile *f, int count, const float *values) {
	f->WriteFloatString("( ");
	for (int i = 0; i < count; i++) {
		WriteProcNumber(f, values[i]);
	}
	f->WriteFloatString(") ");
}

// Counts a group only if no earlier group with triangles belongs to the same surface, so materials
// A, B, A in one merge group make two. It ignores surfaceEmitted and gives the same answer before
// and after the area is written.
int CountAreaSurfaces(const dmapArea_t *area) {
	int count = 0;
	for (const triGroup_t *g = area->groups; g != nullptr; g = g->next) {
		if (g->triList == nullptr) {
			continue;
		}
		const triGroup_t *earlier = area->groups;
		for (; earlier != g; earlier = earlier->next) {
			if (earlier->triList != nullptr && SameSurface(earlier, g)) {
				break;
			}
		}
		if (earlier == g) {
			count++;
		}
	}
	return count;
}

// Welds corners by searching the vertices found so far, and the first match wins. Two triangles
// that share an edge come out as four vertices and six indexes. The cost grows with the square of
// the corner count. The list stays with the caller, who also has to free the surface returned.
srfTriangles_t *BuildSharedVertexSurface(const dmapTri_t *tris) {
	const int numTris = TriListLength(tris);
	srfTriangles_t *uTri = R_AllocStaticTriSurf();
	// Sized for the worst case, in which no corner matches another; the true counts are set at the
	// end.
	R_AllocStaticTriSurfVerts(uTri, numTris * 3);
	R_AllocStaticTriSurfIndexes(uTri, numTris * 3);
	int numVerts = 0;
	int numIndexes = 0;
	for (const dmapTri_t *tri = tris; tri != nullptr; tri = tri->next) {
		for (const axDrawVert &corner : tri->v) {
			int j = 0;
			while (j < numVerts && !MatchVert(uTri->verts[j], corner)) {
				j++;
			}
			if (j == numVerts) {
				axDrawVert &dv = uTri->verts[numVerts++];
				// The fields not copied below get their defaults instead of whatever the array
				// held.
				dv = axDrawVert{};
				dv.xyz = corner.xyz;
				dv.st = corner.st;
				dv.normal = corner.normal;
			}
			uTri->indexes[numIndexes++] = j;
		}
	}
	uTri->numVerts = numVerts;
	uTri->numIndexes = numIndexes;
	return uTri;
}

void WriteOutputFile() {
	axLib::common->Printf("----- WriteOutputFile -----\n");
	axStr name;
	axStr::Format(name, "%s.proc", dmapState.baseName);
	axLib::common->Printf("writing %s\n", name.Text());
	procFile = axLib::fileSystem->OpenFileWrite(name.Text(), "fs_devpath");
	if (procFile == nullptr) {
		axLib::common->Error("Error opening %s", name.Text());
	}
	procFile->WriteFloatString("%s\n\n", PROC_FILE_ID);

	// Runs backwards so that the brush models come first and entity 0, the world with its portals
	// and nodes, follows them.
	for (int i = dmapState.numEntities - 1; i >= 0; i--) {
		dmapEntity_t &e = dmapState.entities[i];
		if (e.primitives == nullptr) {
			continue;
		}
		if (i == 0) {
			for (int a = 0; a < e.numAreas; a++) {
				WriteOutputSurfaces(0, a);
			}
			// A single area has nothing to connect and nothing to tell apart, so both sections are
			// left out.
			if (e.numAreas > 1) {
				WriteInterAreaPortals();
				WriteNodes(e.tree->headNode);
			}
			continue;
		}
		// A brush model is one model from its first area.
		if (e.numAreas > 1) {
			e.numAreas = 1;
		}
		if (e.numAreas == 1) {
			WriteOutputSurfaces(i, 0);
		}
	}
	WriteShadowModels();
	axLib::fileSystem->CloseFile(procFile);
	procFile = nullptr;
}

// Copes with a compile that stopped part way. Each pointer and count is reset once its data is
// freed, so a second call finds nothing to do.
void ReleaseDmapData() {
	if (buildBrush != nullptr) {
		DeleteBspBrush(buildBrush);
		buildBrush = nullptr;
	}
	for (int i = 0; i < dmapState.numEntities; i++) {
		dmapEntity_t &e = dmapState.entities[i];
		DeleteBspTree(e.tree);
		e.tree = nullptr;
		for (dmapPrimitive_t *prim = e.primitives, *next; prim != nullptr; prim = next) {
			next = prim->next;
			if (prim->brush != nullptr) {
				DeleteBspBrush(prim->brush);
			}
			DeleteTriList(prim->tris);
			Mem_Free(prim);
		}
		e.primitives = nullptr;
		// A compile stopped between the area count and the areas has none.
		for (int j = 0; e.areas != nullptr && j < e.numAreas; j++) {
			FreeTriGroupList(e.areas[j].groups);
		}
		Mem_Free(e.areas);
		e.areas = nullptr;
	}
	Mem_Free(dmapState.entities);
	dmapState.entities = nullptr;
	dmapState.numEntities = 0;
	for (int i = 0; i < dmapState.lights.Num(); i++) {
		// A compile stopped before the "proc" file still holds its shadows.
		if (dmapState.lights[i]->shadowTris != nullptr) {
			R_FreeStaticTriSurf(dmapState.lights[i]->shadowTris);
		}
		// The derived data hangs from the light's definition and must be released before the light
		// is deleted.
		R_ReleaseLightDefDerived(&dmapState.lights[i]->def);
		delete dmapState.lights[i];
	}
	dmapState.lights.Clear();
}
