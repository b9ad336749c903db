// What is derived from a surface's triangles: bounds, silhouette indexes
// and edges, dominant triangles, duplicate and mirrored vertexes, merges.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/HashIndex.h"
#include "lib/math/Math.h"
#include "renderer/Alloca16.h"
#include "renderer/RenderMemory.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/trisurf/TriSurfLocal.h"

// Turns the vertex and index arrays of a surface into the data that shadows and tangents need.
// R_CleanupTriangles runs the whole chain on a surface in place, while R_BuildDeformInfo runs part
// of it on a temporary record and hands the resulting arrays to a deform record. Silhouette
// indexes come first, because degenerate removal, edge building and duplicate pairing read them.
// Edge building works in one shared scratch table, hash and set of counters, so two builds must
// not overlap.
axCVar r_useSilRemap("r_useSilRemap", "1", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"consider verts with the same XYZ, but different ST the same for shadows", axCmdSystem::CompleteBoolean);

namespace {

// Entry i of the hash is slot i of the scratch table, so both hold MAX_SIL_EDGES entries.
axHashIndex silEdgeHash(1024, MAX_SIL_EDGES);
int numSilEdges;
int numPlanes;
int numDuplicatedEdges;
int numTripledEdges;

// Positions beyond int range (and NaN) all hash alike instead of overflowing.
inline uint32_t TruncatedKey(float f) {
	// Negative values wrap, so -1.5 gives 0xffffffff, and the caller can add three keys without
	// signed overflow.
	return (f > -2.0e9f && f < 2.0e9f) ? static_cast<uint32_t>(static_cast<int32_t>(f)) : 0u;
}

// Stores a directed edge or joins it to the neighbour that runs it backwards. With two triangles
// (0,1,2) and (2,1,3), the first stores 1->2 with plane2 = 2, meaning open; the second then brings
// 2->1, finds that entry and sets its plane2 to 1.
void DefineSilEdge(int from, int to, int planeNum) {
	// Corners at one position collapse to the same silhouette index. R_BuildDeformInfo keeps such
	// triangles, so their zero-length edges are dropped here.
	if (from == to) {
		return;
	}
	silEdge_t *edges = R_SilEdgeScratch();
	// The sum is the same for both directions, so an edge and its reverse share a bucket.
	const int key = (from + to) & 1023;
	for (int i = silEdgeHash.First(key); i != -1; i = silEdgeHash.Next(i)) {
		silEdge_t &edge = edges[i];
		if (edge.vert1 == from && edge.vert2 == to) {
			// A repeat in the same direction cannot close the edge. The search goes on, and if no
			// open reverse edge turns up the repeat gets an entry of its own.
			numDuplicatedEdges++;
		} else if (edge.vert1 == to && edge.vert2 == from) {
			if (edge.plane2 == numPlanes) {
				edge.plane2 = planeNum;
				return;
			}
			// This reverse edge already has its two triangles, so a third one looks further and
			// may start a new entry.
			numTripledEdges++;
		}
	}
	if (numSilEdges == MAX_SIL_EDGES) {
		axLib::common->DevWarning("MAX_SIL_EDGES");
		return;
	}
	silEdgeHash.Add(key, numSilEdges);
	edges[numSilEdges++] = {planeNum, numPlanes, from, to};
}

// Orders edges by first triangle, then by second; open edges come last within a first triangle
// because their plane2 is the triangle count.
int CompareSilEdges(const void *a, const void *b) {
	const silEdge_t *ea = static_cast<const silEdge_t *>(a);
	const silEdge_t *eb = static_cast<const silEdge_t *>(b);
	if (ea->plane1 != eb->plane1) {
		return ea->plane1 < eb->plane1 ? -1 : 1;
	}
	if (ea->plane2 != eb->plane2) {
		return ea->plane2 < eb->plane2 ? -1 : 1;
	}
	return 0;
}

// Twice the signed area in texture space; the sign tells whether the mapping is mirrored.
// Coordinates (0,0), (1,0), (0,1) give 1, and swapping the last two gives -1.
float TextureArea(const axDrawVert &a, const axDrawVert &b, const axDrawVert &c) {
	return (b.st[0] - a.st[0]) * (c.st[1] - a.st[1]) - (b.st[1] - a.st[1]) * (c.st[0] - a.st[0]);
}

struct vertTri_t {
	int32_t vert;
	int32_t tri;
};

// The subtraction cannot overflow for range-checked indexes, since neither is negative.
int CompareVertTris(const void *a, const void *b) {
	return static_cast<const vertTri_t *>(a)->vert - static_cast<const vertTri_t *>(b)->vert;
}

// |v| through the math library's fast inverse square root.
float FastLength(const axVec3 &v) {
	// A squared length of 9 gives 9 * 1/3 = 3. Zero is answered directly, because its inverse root
	// is not finite.
	const float squared = v * v;
	return squared > 0.0f ? squared * axMath::RSqrt(squared) : 0.0f;
}

// Slot 0 of polarityUsed marks use by a triangle of zero or positive texture area, slot 1 by a
// negative one. A negativeRemap of 0 means no copy, which is unambiguous because copies are
// numbered from the old vertex count upwards.
struct tangentVert_t {
	bool polarityUsed[2];
	int32_t negativeRemap;
};

}

void R_AllocSilEdgeHash() {
	silEdgeHash.Allocate(1024, MAX_SIL_EDGES);
}

void R_FreeSilEdgeHash() {
	silEdgeHash.Free();
}

// Must pass before the builders run, since they use the indexes as array subscripts without
// checking them again.
void R_RangeCheckIndexes(const srfTriangles_t *tri) {
	if (tri->numIndexes < 0) {
		axLib::Error("R_RangeCheckIndexes: numIndexes < 0");
	}
	if (tri->numVerts < 0) {
		axLib::Error("R_RangeCheckIndexes: numVerts < 0");
	}
	if (tri->numIndexes % 3) {
		axLib::Error("R_RangeCheckIndexes: numIndexes %% 3");
	}
	for (int i = 0; i < tri->numIndexes; i++) {
		if (tri->indexes[i] < 0 || tri->indexes[i] >= tri->numVerts) {
			axLib::Error("R_RangeCheckIndexes: index out of range");
		}
	}
}

void R_BoundTriSurf(srfTriangles_t *tri) {
	SIMDProcessor->MinMax(tri->bounds[0], tri->bounds[1], tri->verts, tri->numVerts);
}

// Gives each index the lowest-numbered vertex at exactly the same position. If vertices 0 and 5
// coincide, remap[5] is 0 and each index 5 becomes 0 in silIndexes, while indexes keeps 5 for its
// own texture coordinates.
void R_CreateSilIndexes(srfTriangles_t *tri) {
	R_FreeSilIndexes(tri->silIndexes);
	tri->silIndexes = nullptr;
	int *remap = static_cast<int *>(R_ClearedStaticAlloc(tri->numVerts > 0 ? tri->numVerts * 4 : 4));
	if (r_useSilRemap.GetBool()) {
		axHashIndex hash(1024, tri->numVerts > 0 ? tri->numVerts : 1);
		for (int i = 0; i < tri->numVerts; i++) {
			const axVec3 &v = tri->verts[i].xyz;
			// Equal positions must get equal keys: 0.0 and -0.0 compare equal and both truncate to
			// 0. A NaN position matches nothing, itself included, so that vertex stays separate.
			const int key = static_cast<int>((TruncatedKey(v.x) + TruncatedKey(v.y) + TruncatedKey(v.z)) & 1023u);
			int j = hash.First(key);
			for (; j != -1; j = hash.Next(j)) {
				const axVec3 &w = tri->verts[j].xyz;
				if (w.x == v.x && w.y == v.y && w.z == v.z) {
					break;
				}
			}
			if (j != -1) {
				remap[i] = j;
			} else {
				remap[i] = i;
				// Only the first vertex at a position enters the hash, so later ones map straight
				// to it and no chain of remaps arises.
				hash.Add(key, i);
			}
		}
	} else {
		for (int i = 0; i < tri->numVerts; i++) {
			remap[i] = i;
		}
	}
	tri->silIndexes = R_AllocSilIndexes(tri->numIndexes);
	for (int k = 0; k < tri->numIndexes; k++) {
		tri->silIndexes[k] = remap[tri->indexes[k]];
	}
	R_StaticFree(remap);
}

// Tests silhouette indexes, so a triangle whose corners have different numbers but the same
// position also goes. It has to run before edges are built, because removal renumbers the
// triangles that edges refer to.
void R_RemoveDegenerateTriangles(srfTriangles_t *tri) {
	int removed = 0;
	for (int i = 0; i < tri->numIndexes;) {
		const int a = tri->silIndexes[i];
		const int b = tri->silIndexes[i + 1];
		const int c = tri->silIndexes[i + 2];
		if (a == b || a == c || b == c) {
			const size_t tail = static_cast<size_t>(tri->numIndexes - i - 3) * sizeof(int32_t);
			// Both arrays close the gap together to stay parallel. The position i is not advanced,
			// as the next triangle has just moved into it.
			std::memmove(tri->indexes + i, tri->indexes + i + 3, tail);
			std::memmove(tri->silIndexes + i, tri->silIndexes + i + 3, tail);
			tri->numIndexes -= 3;
			removed++;
		} else {
			i += 3;
		}
	}
	if (removed) {
		axLib::common->Printf("removed %i degenerate triangles\n", removed);
	}
}

// Collects the edges in the scratch table, sorts them and copies them to an array of exact size.
// Needs current silhouette indexes.
void R_BuildSilEdges(srfTriangles_t *tri) {
	// The chain table is rewritten as the edges are added.
	silEdgeHash.EmptyBuckets();
	numSilEdges = 0;
	// One past the last triangle number, which serves as the mark of an edge with no second
	// triangle.
	numPlanes = tri->numIndexes / 3;
	numDuplicatedEdges = 0;
	numTripledEdges = 0;
	for (int i = 0; i < tri->numIndexes; i += 3) {
		const int a = tri->silIndexes[i];
		const int b = tri->silIndexes[i + 1];
		const int c = tri->silIndexes[i + 2];
		// Edges follow the winding, so consistently wound neighbours run their common edge in
		// opposite directions and pair up.
		DefineSilEdge(a, b, i / 3);
		DefineSilEdge(b, c, i / 3);
		DefineSilEdge(c, a, i / 3);
	}
	if (numDuplicatedEdges || numTripledEdges) {
		axLib::common->DevWarning("%i duplicated edge directions, %i tripled edges", numDuplicatedEdges,
			numTripledEdges);
	}
	silEdge_t *edges = R_SilEdgeScratch();
	// Sorting moves the entries away from the slots the hash recorded, so no edge can be added
	// after this; the next build empties the buckets first.
	std::qsort(edges, static_cast<size_t>(numSilEdges), sizeof(silEdge_t), CompareSilEdges);
	R_FreeSilEdges(tri->silEdges);
	tri->silEdges = nullptr;
	tri->numSilEdges = numSilEdges;
	// One open edge is enough to clear the flag. A surface without edges keeps it set.
	tri->perfectHull = true;
	for (int i = 0; i < numSilEdges; i++) {
		if (edges[i].plane2 == numPlanes) {
			tri->perfectHull = false;
			break;
		}
	}
	if (numSilEdges) {
		tri->silEdges = R_AllocSilEdges(numSilEdges);
		std::memcpy(tri->silEdges, edges, static_cast<size_t>(numSilEdges) * sizeof(silEdge_t));
	}
}

// Sorts (vertex, triangle) pairs so that all triangles of a vertex are adjacent, then keeps the
// largest of each group. Indexes 0,1,2,2,1,3 give vertex 1 the group of triangles 0 and 1.
void R_BuildDominantTris(srfTriangles_t *tri) {
	vertTri_t *pairs = static_cast<vertTri_t *>(R_StaticAlloc(tri->numIndexes > 0 ? tri->numIndexes * 8 : 8));
	for (int k = 0; k < tri->numIndexes; k++) {
		pairs[k] = {tri->indexes[k], k / 3};
	}
	std::qsort(pairs, static_cast<size_t>(tri->numIndexes), sizeof(vertTri_t), CompareVertTris);
	R_FreeDominantTris(tri->dominantTris);
	tri->dominantTris = R_AllocDominantTris(tri->numVerts);
	if (tri->dominantTris) {
		// Vertices that no triangle uses are not visited below and keep this zero record.
		std::memset(tri->dominantTris, 0, static_cast<size_t>(tri->numVerts) * sizeof(dominantTri_t));
	}
	for (int i = 0; i < tri->numIndexes;) {
		const int vert = pairs[i].vert;
		float maxArea = 0.0f;
		for (; i < tri->numIndexes && pairs[i].vert == vert; i++) {
			const int32_t *corner = tri->indexes + pairs[i].tri * 3;
			const axDrawVert &a = tri->verts[corner[0]];
			const axDrawVert &b = tri->verts[corner[1]];
			const axDrawVert &c = tri->verts[corner[2]];
			const axVec3 d0 = b.xyz - a.xyz;
			const axVec3 d1 = c.xyz - a.xyz;
			const float area = FastLength(d1.Cross(d0));
			// The cross product length is twice the area, which is enough for comparing. Equality
			// does not skip, so even a vertex with only zero-area triangles gets its corners
			// filled in.
			if (area < maxArea) {
				continue;
			}
			maxArea = area;
			dominantTri_t &dt = tri->dominantTris[vert];
			// The other two corners are taken in winding order starting after this vertex: in
			// (a,b,c), vertex b gets c and then a. Another order would flip the derived normal.
			if (corner[0] == vert) {
				dt.secondVertex = corner[1];
				dt.thirdVertex = corner[2];
			} else if (corner[1] == vert) {
				dt.secondVertex = corner[2];
				dt.thirdVertex = corner[0];
			} else {
				dt.secondVertex = corner[0];
				dt.thirdVertex = corner[1];
			}
			const float ds0 = b.st[0] - a.st[0];
			const float dt0 = b.st[1] - a.st[1];
			const float ds1 = c.st[0] - a.st[0];
			const float dt1 = c.st[1] - a.st[1];
			// The floor of 0.001 caps the scale at about 1000 and avoids dividing by zero on a
			// degenerate triangle.
			dt.scales[2] = 1.0f / (area > 0.001f ? area : 0.001f);
			const float sign = (ds0 * dt1 - dt0 * ds1) > 0.0f ? 1.0f : -1.0f;
			const axVec3 tangent = d0 * dt1 - d1 * dt0;
			float length = FastLength(tangent);
			length = length > 0.001f ? length : 0.001f;
			dt.scales[0] = sign / length;
			dt.scales[1] = sign;
		}
	}
	R_StaticFree(pairs);
}

// Splits each vertex shared by triangles of both texture polarities, so that each side can have
// its own tangents. With 10 vertices of which 3 and 7 are shared, the copies become 10 and 11,
// mirroredVerts is {3, 7} and numVerts ends at 12. The silhouette indexes are left alone and still
// name the original positions.
void R_DuplicateMirroredVerts(srfTriangles_t *tri) {
	axAlloca16Holder holder;
	const int bytes = tri->numVerts > 0 ? tri->numVerts * static_cast<int>(sizeof(tangentVert_t)) : 16;
	tangentVert_t *tverts = static_cast<tangentVert_t *>(AOS4_Alloca16(bytes, holder));
	std::memset(tverts, 0, static_cast<size_t>(bytes));
	for (int i = 0; i < tri->numIndexes; i += 3) {
		const int32_t *corner = tri->indexes + i;
		const int polarity =
			TextureArea(tri->verts[corner[0]], tri->verts[corner[1]], tri->verts[corner[2]]) < 0.0f ? 1 : 0;
		for (int j = 0; j < 3; j++) {
			tverts[corner[j]].polarityUsed[polarity] = true;
		}
	}
	int total = tri->numVerts;
	for (int i = 0; i < tri->numVerts; i++) {
		if (tverts[i].polarityUsed[0] && tverts[i].polarityUsed[1]) {
			// Numbers rise in vertex order, the order in which mirroredVerts is filled, so entry n
			// is the source of vertex old count + n.
			tverts[i].negativeRemap = total++;
		}
	}
	tri->numMirroredVerts = total - tri->numVerts;
	R_FreeMirroredVerts(tri->mirroredVerts);
	tri->mirroredVerts = nullptr;
	if (!tri->numMirroredVerts) {
		return;
	}
	tri->mirroredVerts = R_AllocMirroredVerts(tri->numMirroredVerts);
	// Room for the copies must exist before they are written; numVerts keeps the old count until
	// the loop below has scanned the originals.
	R_ResizeStaticTriSurfVerts(tri, total);
	int next = 0;
	for (int i = 0; i < tri->numVerts; i++) {
		if (tverts[i].negativeRemap) {
			tri->verts[tverts[i].negativeRemap] = tri->verts[i];
			tri->mirroredVerts[next++] = i;
		}
	}
	tri->numVerts = total;
	// Only triangles of negative polarity move to the copies; the others keep the originals.
	for (int i = 0; i < tri->numIndexes; i += 3) {
		const bool negative =
			TextureArea(tri->verts[tri->indexes[i]], tri->verts[tri->indexes[i + 1]], tri->verts[tri->indexes[i + 2]]) < 0.0f;
		if (!negative) {
			continue;
		}
		for (int j = 0; j < 3; j++) {
			const int v = tri->indexes[i + j];
			if (tverts[v].negativeRemap) {
				tri->indexes[i + j] = tverts[v].negativeRemap;
			}
		}
	}
}

// Lists (vertex, representative) pairs for vertices whose silhouette index differs from their own
// number, such as (5, 0). Run after R_DuplicateMirroredVerts, it also pairs each mirrored copy,
// because the copy's number is in indexes while silIndexes still names the original.
void R_BuildDupVerts(srfTriangles_t *tri) {
	axAlloca16Holder remapHolder;
	axAlloca16Holder pairsHolder;
	const int count = tri->numVerts > 0 ? tri->numVerts : 1;
	int *remap = static_cast<int *>(AOS4_Alloca16(count * 4, remapHolder));
	int *pairs = static_cast<int *>(AOS4_Alloca16(count * 8, pairsHolder));
	// Starting from identity keeps unused vertices out of the list.
	for (int i = 0; i < tri->numVerts; i++) {
		remap[i] = i;
	}
	for (int k = 0; k < tri->numIndexes; k++) {
		remap[tri->indexes[k]] = tri->silIndexes[k];
	}
	int numDup = 0;
	for (int i = 0; i < tri->numVerts; i++) {
		if (remap[i] != i) {
			pairs[numDup * 2] = i;
			pairs[numDup * 2 + 1] = remap[i];
			numDup++;
		}
	}
	R_FreeDupVerts(tri->dupVerts);
	tri->numDupVerts = numDup;
	tri->dupVerts = R_AllocDupVerts(numDup * 2);
	if (numDup) {
		std::memcpy(tri->dupVerts, pairs, static_cast<size_t>(numDup) * 8);
	}
}

// The order matters: the range check guards every later subscript, degenerates go before edges
// number the triangles, and mirrored copies are added before the duplicate pairs and the
// per-vertex tangent data are made. Unsmoothed tangents take precedence over createNormals.
void R_CleanupTriangles(srfTriangles_t *tri, bool createNormals, bool identifySilEdges, bool useUnsmoothedTangents) {
	R_RangeCheckIndexes(tri);
	R_CreateSilIndexes(tri);
	R_RemoveDegenerateTriangles(tri);
	if (identifySilEdges) {
		R_BuildSilEdges(tri);
	}
	R_DuplicateMirroredVerts(tri);
	R_BuildDupVerts(tri);
	R_BoundTriSurf(tri);
	if (useUnsmoothedTangents) {
		R_BuildDominantTris(tri);
		if (!tri->tangentsCalculated) {
			SIMDProcessor->DeriveUnsmoothedTangents(tri->verts, tri->dominantTris, tri->numVerts);
			tri->tangentsCalculated = true;
		}
	} else if (createNormals) {
		R_DeriveTangents(tri, true);
	} else {
		R_DeriveFacePlanes(tri);
		R_DeriveTangentsKeepingNormals(tri);
	}
}

// Swapping the first two corners reverses the winding: (4,5,6) becomes (5,4,6). Silhouette data,
// face planes and dominant triangles are not updated, so reverse before deriving them.
void R_ReverseTriangles(srfTriangles_t *tri) {
	for (int i = 0; i < tri->numVerts; i++) {
		tri->verts[i].normal = -tri->verts[i].normal;
	}
	for (int i = 0; i + 2 < tri->numIndexes; i += 3) {
		const int32_t first = tri->indexes[i];
		tri->indexes[i] = tri->indexes[i + 1];
		tri->indexes[i + 1] = first;
	}
}

// Copies vertices and indexes only; bounds and all derived data start at zero in the new surface.
srfTriangles_t *R_CopyStaticTriSurf(const srfTriangles_t *tri) {
	srfTriangles_t *copy = R_AllocStaticTriSurf();
	R_AllocStaticTriSurfVerts(copy, tri->numVerts);
	R_AllocStaticTriSurfIndexes(copy, tri->numIndexes);
	copy->numVerts = tri->numVerts;
	copy->numIndexes = tri->numIndexes;
	if (tri->numVerts > 0) {
		std::memcpy(copy->verts, tri->verts, static_cast<size_t>(tri->numVerts) * sizeof(axDrawVert));
	}
	if (tri->numIndexes > 0) {
		std::memcpy(copy->indexes, tri->indexes, static_cast<size_t>(tri->numIndexes) * sizeof(int32_t));
	}
	return copy;
}

srfTriangles_t *R_MergeTriangles(const srfTriangles_t *first, const srfTriangles_t *second) {
	srfTriangles_t *merged = R_AllocStaticTriSurf();
	// The sums are made in 64 bits so that an overflow is seen before the counts are narrowed.
	const int64_t numVerts = static_cast<int64_t>(first->numVerts) + second->numVerts;
	const int64_t numIndexes = static_cast<int64_t>(first->numIndexes) + second->numIndexes;
	if (numVerts > 0x7fffffff || numIndexes > 0x7fffffff) {
		R_ReallyFreeStaticTriSurf(merged);
		axLib::Error("R_MergeTriangles: surfaces too large to merge");
	}
	merged->numVerts = static_cast<int>(numVerts);
	merged->numIndexes = static_cast<int>(numIndexes);
	R_AllocStaticTriSurfVerts(merged, merged->numVerts);
	R_AllocStaticTriSurfIndexes(merged, merged->numIndexes);
	if (first->numVerts > 0) {
		std::memcpy(merged->verts, first->verts, static_cast<size_t>(first->numVerts) * sizeof(axDrawVert));
	}
	if (second->numVerts > 0) {
		std::memcpy(merged->verts + first->numVerts, second->verts, static_cast<size_t>(second->numVerts) * sizeof(axDrawVert));
	}
	for (int i = 0; i < first->numIndexes; i++) {
		merged->indexes[i] = first->indexes[i];
	}
	for (int i = 0; i < second->numIndexes; i++) {
		// The second surface's vertices follow the first's, so with 4 vertices in the first, index
		// 2 of the second becomes 6.
		merged->indexes[first->numIndexes + i] = second->indexes[i] + first->numVerts;
	}
	return merged;
}

// Works on a record on the stack whose arrays come from the pools, then passes their ownership to
// the deform record. Degenerate triangles stay, so the triangle count and order match the source.
deformInfo_t *R_BuildDeformInfo(int numVerts, const axDrawVert *verts, int numIndexes, const int *indexes,
	bool useUnsmoothedTangents) {
	srfTriangles_t tri;
	std::memset(static_cast<void *>(&tri), 0, sizeof(tri));
	tri.numVerts = numVerts;
	tri.numIndexes = numIndexes;
	R_AllocStaticTriSurfVerts(&tri, numVerts);
	R_AllocStaticTriSurfIndexes(&tri, numIndexes);
	if (numVerts > 0) {
		SIMDProcessor->Memcpy(tri.verts, verts, numVerts * static_cast<int>(sizeof(axDrawVert)));
	}
	if (numIndexes > 0) {
		SIMDProcessor->Memcpy(tri.indexes, indexes, numIndexes * static_cast<int>(sizeof(int32_t)));
	}
	try {
		R_RangeCheckIndexes(&tri);
	} catch (...) {
		// The stack record has no owner to release its arrays, so they are returned before the
		// error travels on.
		R_FreeVerts(tri.verts);
		R_FreeIndexes(tri.indexes);
		throw;
	}
	R_CreateSilIndexes(&tri);
	R_BuildSilEdges(&tri);
	R_DuplicateMirroredVerts(&tri);
	R_BuildDupVerts(&tri);
	if (useUnsmoothedTangents) {
		R_BuildDominantTris(&tri);
	}
	deformInfo_t *deform = static_cast<deformInfo_t *>(R_ClearedStaticAlloc(static_cast<int>(sizeof(deformInfo_t))));
	deform->numSourceVerts = numVerts;
	// Source vertices plus mirrored copies: 10 sources with 2 copies give 12.
	deform->numOutputVerts = tri.numVerts;
	deform->numIndexes = tri.numIndexes;
	deform->indexes = tri.indexes;
	deform->silIndexes = tri.silIndexes;
	deform->numSilEdges = tri.numSilEdges;
	deform->silEdges = tri.silEdges;
	deform->dominantTris = tri.dominantTris;
	deform->numMirroredVerts = tri.numMirroredVerts;
	deform->mirroredVerts = tri.mirroredVerts;
	deform->numDupVerts = tri.numDupVerts;
	deform->dupVerts = tri.dupVerts;
	// Positions only served the derivation; the deform record keeps topology, so the vertex array
	// goes back.
	R_FreeVerts(tri.verts);
	return deform;
}

// Surfaces marked deformedSurface use these same arrays, so none may still be in use when the
// record is freed. Null is accepted.
void R_FreeDeformInfo(deformInfo_t *deform) {
	if (!deform) {
		return;
	}
	R_FreeIndexes(deform->indexes);
	R_FreeSilIndexes(deform->silIndexes);
	R_FreeSilEdges(deform->silEdges);
	R_FreeDominantTris(deform->dominantTris);
	R_FreeMirroredVerts(deform->mirroredVerts);
	R_FreeDupVerts(deform->dupVerts);
	R_StaticFree(deform);
}

int R_DeformInfoMemory(const deformInfo_t *deform) {
	int64_t total = sizeof(deformInfo_t);
	if (deform->indexes) {
		total += static_cast<int64_t>(deform->numIndexes) * 4;
	}
	if (deform->silIndexes) {
		total += static_cast<int64_t>(deform->numIndexes) * 4;
	}
	if (deform->silEdges) {
		total += static_cast<int64_t>(deform->numSilEdges) * sizeof(silEdge_t);
	}
	if (deform->dominantTris) {
		total += static_cast<int64_t>(deform->numSourceVerts) * sizeof(dominantTri_t);
	}
	if (deform->mirroredVerts) {
		total += static_cast<int64_t>(deform->numMirroredVerts) * 4;
	}
	if (deform->dupVerts) {
		// Each duplicate is a pair of 32-bit numbers, hence 8 bytes.
		total += static_cast<int64_t>(deform->numDupVerts) * 8;
	}
	return static_cast<int>(total);
}
