// Stencil shadow volume builds: silhouette quads and caps per frustum, the
// point cull of vertexes, and the hook the offline optimizer fills.
#include "renderer/shadow/ShadowVolume.h"

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/core/WorkMemory.h"
#include "lib/simd/Simd.h"
#include "renderer/FrameCounters.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/shadow/InteractionCull.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/RenderCVars.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// Bits 6 to 11 of a classification: not clearly outside planes 0 to 5.
constexpr int ALL_INSIDE_BITS = 0xfc0;

// One frustum's share of the index table.
struct indexRef_t {
	// The three ranges lie end to end: front caps run up to rearCapStart, rear caps up to
	// silStart, and sides up to end. Each start therefore doubles as the end of the range before
	// it.
	int frontCapStart;
	int rearCapStart;
	int silStart;
	int end;
};

// The working tables, shared by every build (not re-entrant).
struct shadowTables_t {
	// Outside the optimizer path vertexes come in pairs: a near vertex, then a slot for its
	// projection on the far plane. Code that holds a near slot s relies on s + 1 being its twin.
	axVec4 verts[MAX_SHADOW_VERTS];
	int indexes[MAX_SHADOW_INDEXES];
	// Near slots of edges that clipping created, in the order of the clipped polygon. They refer
	// to the current frustum's vertexes and are emptied for each frustum.
	int clipSilEdges[MAX_CLIP_SIL_EDGES][2];
	int numClipSilEdges;
	indexRef_t indexRef[MAX_CAST_FRUSTUMS];
	int indexFrustumNumber;
	int numVerts;
	int numIndexes;
	// Once set, the whole build is given up, including frustums already finished.
	bool overflowed;
	bool callOptimizer;
};
shadowTables_t tables;

const offlineShadowOptimizer_t *offlineOptimizer = nullptr;

// The build in progress: its surface and scratch arrays.
struct shadowBuild_t {
	const srfTriangles_t *tri;
	// Nonzero for a triangle turned to the light. The zero ones are the casters.
	const unsigned char *facing;
	// One entry per triangle plus a last one, kept 0, for the missing side of an open edge.
	unsigned char *faceCastsShadow;
	// The near slot of each surface vertex in the current frustum, -1 while it has none.
	int *remap;
	uint16_t *pointCull;
};

// The diagonal every quad over an edge is split along, whichever quad.
bool PointsOrdered(const axVec4 &a, const axVec4 &b) {
	// The sum depends on position alone, not on slot numbers, so two quads over the same edge
	// agree even when their vertexes were stored separately.
	return a.x + a.y * 127.0f + a.z * 1023.0f < b.x + b.y * 127.0f + b.z * 1023.0f;
}

void SetVert(int slot, const axVec3 &p) {
	tables.verts[slot] = axVec4(p.x, p.y, p.z, 1.0f);
}

bool ReserveIndexes(int count) {
	if (tables.numIndexes + count > MAX_SHADOW_INDEXES) {
		tables.overflowed = true;
		return false;
	}
	return true;
}

// p and q are near slots. The caller must have reserved six indexes. Only near positions are read,
// so this can run before ProjectVerts has filled the twins.
void AppendQuad(int p, int q, bool firstCasts) {
	const bool ordered = PointsOrdered(tables.verts[p], tables.verts[q]);
	int *out = tables.indexes + tables.numIndexes;
	const int pp = p + 1;
	const int qq = q + 1;
	const int quad[2][2][6] = {
		{{p, q, qq, p, qq, pp}, {p, q, pp, q, qq, pp}},
		{{p, qq, q, p, pp, qq}, {p, pp, q, q, pp, qq}},
	};
	// The first choice sets the winding, the second the diagonal. With firstCasts, p 4, q 8 and p
	// ordered first, the triangles are 4 8 5 and 8 9 5, split from 8 to 5. Passing 8 and 4 instead
	// makes ordered false and splits from the first slot to the second's twin, again 8 to 5.
	const int *chosen = quad[firstCasts ? 0 : 1][ordered ? 1 : 0];
	for (int i = 0; i < 6; i++) {
		out[i] = chosen[i];
	}
	tables.numIndexes += 6;
}

// The silhouette edges of the surface between a casting and a
// non-casting face.
void AddSilEdges(const shadowBuild_t &build, const axPlane planes[6]) {
	const srfTriangles_t *tri = build.tri;
	const int numPlanes = tri->numIndexes / 3;
	for (int i = 0; i < tri->numSilEdges; i++) {
		const silEdge_t &sil = tri->silEdges[i];
		// An index equal to numPlanes is legal: it names the extra faceCastsShadow entry that
		// stands for no triangle.
		if (sil.plane1 < 0 || sil.plane1 > numPlanes || sil.plane2 < 0 || sil.plane2 > numPlanes) {
			axLib::Error("Bad sil planes");
		}
		// With casters on both sides the edge is inside the cap, and with none it bounds nothing.
		// Faces culled or clipped away count as not casting.
		if (build.faceCastsShadow[sil.plane1] == build.faceCastsShadow[sil.plane2]) {
			continue;
		}
		if (sil.vert1 < 0 || sil.vert1 >= tri->numVerts || sil.vert2 < 0 || sil.vert2 >= tri->numVerts) {
			axLib::Error("R_AddSilEdges: bad remap[]");
		}
		const int c1 = build.pointCull[sil.vert1];
		const int c2 = build.pointCull[sil.vert2];
		// A bit missing from both ends means both lie at least 0.1 outside the same plane, so no
		// part of the edge is in the frustum.
		if (((c1 | c2) & ALL_INSIDE_BITS) != ALL_INSIDE_BITS) {
			continue;
		}
		int v1, v2;
		// At least one end is outside some plane, so the edge is cut here and gets vertexes of its
		// own instead of the shared cap vertexes.
		if ((c1 & c2 & ALL_INSIDE_BITS) != ALL_INSIDE_BITS) {
			if (tables.numVerts + 4 > MAX_SHADOW_VERTS) {
				tables.overflowed = true;
				return;
			}
			axVec3 p1 = tri->verts[sil.vert1].xyz;
			axVec3 p2 = tri->verts[sil.vert2].xyz;
			bool dropped = false;
			for (int j = 0; j < 6 && !dropped; j++) {
				const float d1 = planes[j].Distance(p1);
				const float d2 = planes[j].Distance(p2);
				if (d1 > -SHADOW_CLIP_EPSILON && d2 > -SHADOW_CLIP_EPSILON) {
					continue;
				}
				// An edge that is outside at one end and less than 0.1 inside at the other leaves
				// no useful piece. Past this test one distance is at most -0.1 and the other at
				// least 0.1, so the divisor below cannot be near zero.
				if ((d1 <= -SHADOW_CLIP_EPSILON && d2 < SHADOW_CLIP_EPSILON) ||
					(d2 <= -SHADOW_CLIP_EPSILON && d1 < SHADOW_CLIP_EPSILON)) {
					dropped = true;
					continue;
				}
				// With d1 -1 and d2 3 the fraction is 0.25, so the crossing is a quarter of the
				// way along and replaces p1, the outside end. Later planes then cut the shortened
				// edge.
				const axVec3 mid = p1 + (p2 - p1) * (d1 / (d1 - d2));
				(d1 < 0.0f ? p1 : p2) = mid;
			}
			if (dropped) {
				continue;
			}
			// Four slots are taken: each near point is followed by the free slot its projection
			// will fill.
			v1 = tables.numVerts;
			v2 = v1 + 2;
			SetVert(v1, p1);
			SetVert(v2, p2);
			tables.numVerts += 4;
		} else {
			// Both ends are inside, so the quad uses the slots the cap pass gave them and meets
			// the cap at exactly the same vertexes.
			v1 = build.remap[sil.vert1];
			v2 = build.remap[sil.vert2];
			if (v1 < 0 || v2 < 0) {
				axLib::Error("R_AddSilEdges: bad remap[]");
			}
		}
		if (!ReserveIndexes(6)) {
			return;
		}
		AppendQuad(v1, v2, build.faceCastsShadow[sil.plane1] != 0);
	}
}

// Each odd vertex from first on becomes its even twin projected onto the
// far plane.
void ProjectVerts(int first, const axVec3 &origin, const axPlane &farPlane) {
	// Runs after all of a frustum's near vertexes are stored, since it covers first up to numVerts
	// in steps of two. The step makes first the near half of a pair.
	float m[16];
	R_ShadowProjectionMatrix(origin, farPlane, m);
	for (int i = first; i < tables.numVerts; i += 2) {
		axVec4 &in = tables.verts[i];
		in.w = 1.0f;
		const float w = in.x * m[12] + in.y * m[13] + in.z * m[14] + m[15];
		axVec4 &out = tables.verts[i + 1];
		// Such a point has no finite projection. Its twin becomes the point itself, which avoids
		// the division and gives the side no length there.
		if (w == 0.0f) {
			out = in;
			continue;
		}
		const float oow = 1.0f / w;
		out.x = (in.x * m[0] + in.y * m[1] + in.z * m[2] + m[3]) * oow;
		out.y = (in.x * m[4] + in.y * m[5] + in.z * m[6] + m[7]) * oow;
		out.z = (in.x * m[8] + in.y * m[9] + in.z * m[10] + m[11]) * oow;
		out.w = 1.0f;
	}
}

// The offline kind: the optimiser replaces this frustum's geometry by its own.
void OptimizeFrustum(int firstVert, int firstIndex, int numCapIndexes, const axVec3 &origin,
	const axPlane &farPlane) {
	// The optimizer receives projected pairs but just the front cap triangles; rear caps and sides
	// have not been built at this point and come from its result.
	ProjectVerts(firstVert, origin, farPlane);
	optShadowVolume_t opt;
	offlineOptimizer->buildVolume(opt, tables.verts, tables.indexes + firstIndex, numCapIndexes, farPlane, origin);
	// Winds the tables back to where this frustum began, so the optimizer's geometry overwrites
	// the working vertexes and caps. The limits are then tested against that start.
	tables.numVerts = firstVert;
	tables.numIndexes = firstIndex;
	if (firstIndex + opt.totalIndexes > MAX_SHADOW_INDEXES || firstVert + opt.numVerts > MAX_SHADOW_VERTS) {
		tables.overflowed = true;
		axLib::common->Printf("WARNING: overflowed MAX_SHADOW tables, shadow discarded\n");
		// The builder owns both result arrays, so each way out of this function after the call has
		// to free them.
		Mem_Free(opt.verts);
		Mem_Free(opt.indexes);
		return;
	}
	for (int i = 0; i < opt.numVerts; i++) {
		SetVert(firstVert + i, opt.verts[i]);
	}
	for (int i = 0; i < opt.totalIndexes; i++) {
		const int index = opt.indexes[i];
		if (index < 0 || index >= opt.numVerts) {
			Mem_Free(opt.verts);
			Mem_Free(opt.indexes);
			axLib::Error("optimized shadow index out of range");
		}
		// The optimizer numbers vertexes from 0 within its piece. Adding firstVert moves them to
		// their place in the shared table: index 3 with firstVert 200 becomes 203.
		tables.indexes[firstIndex + i] = index + firstVert;
	}
	indexRef_t &ref = tables.indexRef[tables.indexFrustumNumber++];
	// The ranges follow the optimizer's order. With firstIndex 300, 30 front, 30 rear and 120
	// total indexes, they start at 300, 330 and 360 and end at 420.
	ref.frontCapStart = firstIndex;
	ref.rearCapStart = firstIndex + opt.numFrontCapIndexes;
	ref.silStart = ref.rearCapStart + opt.numRearCapIndexes;
	ref.end = firstIndex + opt.totalIndexes;
	tables.numVerts += opt.numVerts;
	tables.numIndexes += opt.totalIndexes;
	Mem_Free(opt.verts);
	Mem_Free(opt.indexes);
}

// Builds one frustum's piece in a fixed order: front caps, rear caps, sides, then the projection.
// The sides need the finished faceCastsShadow table, and the projection needs the vertexes the
// sides add. Returning early records no range, which is how the caller sees that nothing was made.
void CreateShadowVolumeInFrustum(const shadowBuild_t &build, const axVec3 &origin, const axPlane planes[6],
	const axPlane &farPlane, bool makeClipSilhouettes) {
	const srfTriangles_t *tri = build.tri;
	R_CalcShadowPointCull(tri, planes, build.pointCull);
	// Slots are not shared between frustums, because each frustum projects its vertexes onto its
	// own far plane.
	for (int i = 0; i < tri->numVerts; i++) {
		build.remap[i] = -1;
	}
	tables.numClipSilEdges = 0;
	const int capIndexStart = tables.numIndexes;
	const int firstShadowVert = tables.numVerts;

	const int numFaces = tri->numIndexes / 3;
	for (int i = 0; i < numFaces; i++) {
		// Cleared before any skip, so a face that is passed over reads as not casting when the
		// silhouette edges are chosen.
		build.faceCastsShadow[i] = 0;
		if (build.facing[i]) {
			continue;
		}
		const int corners[3] = {tri->silIndexes[i * 3], tri->silIndexes[i * 3 + 1], tri->silIndexes[i * 3 + 2]};
		const int c1 = build.pointCull[corners[0]];
		const int c2 = build.pointCull[corners[1]];
		const int c3 = build.pointCull[corners[2]];
		// A shared low bit means all three corners are outside the same plane or less than 0.1
		// inside it, so the triangle is dropped without clipping.
		if (c1 & c2 & c3 & 0x3f) {
			continue;
		}
		// Room for the worst case, three new corners with two slots each, so the loop below need
		// not test.
		if (tables.numVerts + 6 > MAX_SHADOW_VERTS) {
			tables.overflowed = true;
			return;
		}
		for (int k = 0; k < 3; k++) {
			const int v = corners[k];
			// Just the corners inside all planes get a slot, and a corner shared by several
			// triangles gets it once. That sharing is what lets neighbouring caps and sides join.
			if ((build.pointCull[v] & ALL_INSIDE_BITS) == ALL_INSIDE_BITS && build.remap[v] == -1) {
				build.remap[v] = tables.numVerts;
				SetVert(tables.numVerts, tri->verts[v].xyz);
				tables.numVerts += 2;
			}
		}
		if ((c1 & c2 & c3 & ALL_INSIDE_BITS) != ALL_INSIDE_BITS) {
			// Flipping the high bits turns "not clearly outside" into "outside", and the shift
			// makes them plane bits 0 to 5. A corner of 0xf81 gives 0x41, then 1: clip against
			// plane 0.
			const int planeBits = ((c1 ^ ALL_INSIDE_BITS) | (c2 ^ ALL_INSIDE_BITS) | (c3 ^ ALL_INSIDE_BITS)) >> 6;
			if (R_ClipShadowTriangle(tri->verts[corners[0]].xyz, tri->verts[corners[1]].xyz,
					tri->verts[corners[2]].xyz, planeBits, planes)) {
				build.faceCastsShadow[i] = 1;
			}
			// False from the clipper means either nothing left or full tables; the flag tells them
			// apart.
			if (tables.overflowed) {
				return;
			}
			continue;
		}
		if (!ReserveIndexes(3)) {
			return;
		}
		// Corners are written last to first, which reverses the winding of the caster. The
		// clipper's fan is reversed in the same way.
		for (int k = 2; k >= 0; k--) {
			if (build.remap[corners[k]] == -1) {
				axLib::Error("R_CreateShadowVolumeInFrustum: bad remap[]");
			}
			tables.indexes[tables.numIndexes++] = build.remap[corners[k]];
		}
		build.faceCastsShadow[i] = 1;
	}

	const int numCapIndexes = tables.numIndexes - capIndexStart;
	// Without caps there is no caster here, so there are no sides to look for either.
	if (numCapIndexes == 0) {
		return;
	}
	if (tables.callOptimizer) {
		OptimizeFrustum(firstShadowVert, capIndexStart, numCapIndexes, origin, farPlane);
		return;
	}

	// The entry past the last triangle, read for open edges. It makes an open edge of a casting
	// face a silhouette.
	build.faceCastsShadow[numFaces] = 0;
	if (!ReserveIndexes(numCapIndexes)) {
		return;
	}
	// The rear cap repeats the front cap on the twin slots with the winding turned around: 10 12
	// 14 becomes 15 13 11. The twins still have to be projected.
	for (int i = capIndexStart; i < capIndexStart + numCapIndexes; i += 3) {
		const int a = tables.indexes[i];
		const int b = tables.indexes[i + 1];
		const int c = tables.indexes[i + 2];
		tables.indexes[tables.numIndexes++] = c + 1;
		tables.indexes[tables.numIndexes++] = b + 1;
		tables.indexes[tables.numIndexes++] = a + 1;
	}

	const int silStart = tables.numIndexes;
	// Where clipping cut a caster, the new edge has no silhouette edge in the surface. These quads
	// close the volume there, for frustums that ask for it.
	if (makeClipSilhouettes) {
		if (!ReserveIndexes(tables.numClipSilEdges * 6)) {
			return;
		}
		for (int i = 0; i < tables.numClipSilEdges; i++) {
			// The stored edges follow the order of the casting polygon, hence true for firstCasts.
			AppendQuad(tables.clipSilEdges[i][0], tables.clipSilEdges[i][1], true);
		}
	}
	AddSilEdges(build, planes);
	if (tables.overflowed) {
		return;
	}

	ProjectVerts(firstShadowVert, origin, farPlane);
	indexRef_t &ref = tables.indexRef[tables.indexFrustumNumber++];
	ref.frontCapStart = capIndexStart;
	ref.rearCapStart = capIndexStart + numCapIndexes;
	ref.silStart = silStart;
	ref.end = tables.numIndexes;
}

// The member pointers pick which part of each frustum's range is gathered, so one loop serves
// sides, rear caps and front caps. It returns the running count, where the next group starts.
int CopyRanges(int32_t *out, int count, int indexRef_t::*start, int indexRef_t::*end) {
	for (int f = 0; f < tables.indexFrustumNumber; f++) {
		const indexRef_t &ref = tables.indexRef[f];
		for (int i = ref.*start; i < ref.*end; i++) {
			out[count++] = tables.indexes[i];
		}
	}
	return count;
}

} // namespace

void R_SetOfflineShadowOptimizer(const offlineShadowOptimizer_t *optimizer) {
	offlineOptimizer = optimizer;
}

void R_CalcShadowPointCull(const srfTriangles_t *tri, const axPlane planes[6], uint16_t *pointCull) {
	int frontBits = 0;
	for (int i = 0; i < 6; i++) {
		// When the whole box is at least 0.1 inside a plane, each vertex is too, so the plane's
		// high bit is set for all of them and its low bit stays clear without a distance per
		// vertex.
		if (R_BoundsMinDistance(tri->bounds, planes[i]) >= SHADOW_CLIP_EPSILON) {
			frontBits |= 1 << (6 + i);
		}
	}
	for (int v = 0; v < tri->numVerts; v++) {
		pointCull[v] = static_cast<uint16_t>(frontBits);
	}
	if (frontBits == ALL_INSIDE_BITS) {
		return;
	}
	axWorkScope scope;
	float *planeSide = AX_WORK_FLOATS(scope, tri->numVerts);
	for (int i = 0; i < 6; i++) {
		if (frontBits & (1 << (6 + i))) {
			continue;
		}
		SIMDProcessor->Dot(planeSide, planes[i], tri->verts, tri->numVerts);
		for (int v = 0; v < tri->numVerts; v++) {
			// The two tests overlap near the plane: distance 5 sets just the high bit, -5 just the
			// low one, and 0.05 both. A vertex on the border thus counts as inside for clipping,
			// yet can still help to cull a triangle.
			pointCull[v] |= static_cast<uint16_t>(((planeSide[v] < SHADOW_CLIP_EPSILON) << i) |
												  ((planeSide[v] > -SHADOW_CLIP_EPSILON) << (6 + i)));
		}
	}
}

bool R_ClipShadowTriangle(const axVec3 &a, const axVec3 &b, const axVec3 &c, int planeBits, const axPlane planes[6]) {
	constexpr int MAX_CLIP_POINTS = 20;
	struct clipPoly_t {
		int num;
		axVec3 points[MAX_CLIP_POINTS];
		// Set for the edge from the point to the next when clipping made it.
		bool edgeFlags[MAX_CLIP_POINTS];
	};
	// The two polygons take turns as input and output, one cut per plane.
	clipPoly_t polys[2];
	polys[0].num = 3;
	polys[0].points[0] = a;
	polys[0].points[1] = b;
	polys[0].points[2] = c;
	polys[0].edgeFlags[0] = polys[0].edgeFlags[1] = polys[0].edgeFlags[2] = false;
	int current = 0;

	for (int i = 0; i < 6; i++) {
		if (!(planeBits & (1 << i))) {
			continue;
		}
		const clipPoly_t &in = polys[current];
		clipPoly_t &out = polys[current ^ 1];
		float dists[MAX_CLIP_POINTS];
		int sides[MAX_CLIP_POINTS];
		bool front = false, back = false;
		for (int j = 0; j < in.num; j++) {
			dists[j] = planes[i].Distance(in.points[j]);
			// 0 is inside, 1 outside, 2 within 0.1 of the plane.
			sides[j] = dists[j] > SHADOW_CLIP_EPSILON ? 0 : dists[j] < -SHADOW_CLIP_EPSILON ? 1 : 2;
			front |= sides[j] == 0;
			back |= sides[j] == 1;
		}
		if (!front) {
			return false;
		}
		// Nothing is cut, so the polygon stays in its buffer and current is not flipped.
		if (!back) {
			continue;
		}
		out.num = 0;
		for (int j = 0; j < in.num; j++) {
			const int k = (j + 1) % in.num;
			// One input point can add two: itself and the crossing after it.
			if (out.num + 2 > MAX_CLIP_POINTS) {
				return false;
			}
			if (sides[j] == 2) {
				out.points[out.num] = in.points[j];
				// If the next point is outside, the edge that now leaves this one runs along the
				// plane, so it is marked as made by clipping. Otherwise the old edge and its mark
				// continue.
				out.edgeFlags[out.num++] = sides[k] == 1 ? true : in.edgeFlags[j];
				continue;
			}
			if (sides[j] == 0) {
				out.points[out.num] = in.points[j];
				out.edgeFlags[out.num++] = in.edgeFlags[j];
			}
			if ((sides[j] == 0 && sides[k] == 1) || (sides[j] == 1 && sides[k] == 0)) {
				// Distances 3 and -1 give 3 / 4, so the crossing lies three quarters of the way to
				// the next point. The two sides differ, so the divisor is over 0.2 in size.
				const float f = dists[j] / (dists[j] - dists[k]);
				out.points[out.num] = in.points[j] + (in.points[k] - in.points[j]) * f;
				// A crossing on the way out starts the new edge along the plane. One on the way in
				// starts the rest of the old edge, which keeps its mark.
				out.edgeFlags[out.num++] = sides[k] == 1 ? true : in.edgeFlags[j];
			}
		}
		current ^= 1;
	}

	const clipPoly_t &poly = polys[current];
	if (tables.numVerts + poly.num * 2 > MAX_SHADOW_VERTS ||
		tables.numIndexes + (poly.num - 2) * 3 > MAX_SHADOW_INDEXES) {
		tables.overflowed = true;
		return false;
	}
	const int base = tables.numVerts;
	for (int i = 0; i < poly.num; i++) {
		// Near points go two slots apart, leaving room for the twins.
		SetVert(base + i * 2, poly.points[i]);
	}
	tables.numVerts += poly.num * 2;
	for (int i = 2; i < poly.num; i++) {
		// A fan around the first point, wound backwards. Four points from base 10 give 14 12 10
		// and 16 14 10.
		tables.indexes[tables.numIndexes++] = base + i * 2;
		tables.indexes[tables.numIndexes++] = base + (i - 1) * 2;
		tables.indexes[tables.numIndexes++] = base;
	}
	for (int i = 0; i < poly.num; i++) {
		if (poly.edgeFlags[i] && tables.numClipSilEdges < MAX_CLIP_SIL_EDGES) {
			tables.clipSilEdges[tables.numClipSilEdges][0] = base + i * 2;
			tables.clipSilEdges[tables.numClipSilEdges][1] = base + ((i + 1) % poly.num) * 2;
			tables.numClipSilEdges++;
		}
	}
	return true;
}

srfTriangles_t *R_CreateShadowVolume(const float modelMatrix[16], srfTriangles_t *tri,
	const axRenderLightLocal *light, shadowGen_t kind, interactionCullInfo_t &cullInfo) {
	if (!tri->silEdges || !tri->indexes || !tri->verts) {
		return nullptr;
	}
	if (tri->numIndexes < 0) {
		axLib::Error("R_CreateShadowVolume: tri->numIndexes = %i", tri->numIndexes);
	}
	if (tri->numVerts < 0) {
		axLib::Error("R_CreateShadowVolume: tri->numVerts = %i", tri->numVerts);
	}
	frameCounters.createShadowVolumes++;
	// Dynamic shadows leave here for the fast builder when it is enabled. Static and offline ones
	// always use the precise build below.
	if (kind == SG_DYNAMIC && r_useTurboShadow.GetBool()) {
		return R_TurboShadowVolumeShared(modelMatrix, tri, light, cullInfo);
	}

	R_CalcInteractionFacing(modelMatrix, tri, light, cullInfo);
	const int numFaces = tri->numIndexes / 3;
	if (tri->numIndexes < 3) {
		return nullptr;
	}
	int numFacing = 0;
	for (int i = 0; i < numFaces; i++) {
		numFacing += cullInfo.facing[i];
	}
	// With every triangle turned to the light there is no caster.
	if (numFacing == numFaces) {
		return nullptr;
	}

	// The tables are shared, so whatever the previous build left must be reset, the overflow mark
	// included.
	tables.numVerts = 0;
	tables.numIndexes = 0;
	tables.overflowed = false;
	tables.indexFrustumNumber = 0;
	const bool offline = kind == SG_OFFLINE && offlineOptimizer != nullptr;
	tables.callOptimizer = offline;
	int capPlaneBits = 0;

	axWorkScope scope;
	shadowBuild_t build;
	build.tri = tri;
	build.facing = cullInfo.facing;
	build.faceCastsShadow = AX_WORK_ARRAY(scope, unsigned char, numFaces + 1);
	build.remap = AX_WORK_INTS(scope, tri->numVerts);
	build.pointCull = AX_WORK_ARRAY(scope, uint16_t, tri->numVerts);

	// Planes and light are brought into the model's space, so the surface's vertexes are used
	// untransformed.
	axVec3 localLightOrigin;
	R_GlobalPointToLocal(modelMatrix, light->globalLightOrigin, localLightOrigin);

	for (int k = 0; k < light->castFrustumCount; k++) {
		const castFrustum_t &frustum = light->castFrustums[k];
		axPlane planes[6];
		bool outside = false;
		for (int j = 0; j < frustum.planeCount && j < 6 && !outside; j++) {
			R_GlobalPlaneToModel(modelMatrix, frustum.planes[j], planes[j]);
			// The box is wholly beyond this plane, so the remaining planes need no transforming
			// and the frustum is skipped.
			outside = R_BoundsMaxDistance(tri->bounds, planes[j]) < -SHADOW_CLIP_EPSILON;
		}
		if (outside) {
			continue;
		}
		// The range count grows when a frustum records a piece. Comparing it afterwards shows
		// whether frustum k made caps and should set its bit.
		const int ranges = tables.indexFrustumNumber;
		CreateShadowVolumeInFrustum(build, localLightOrigin, planes, planes[5], frustum.addClipSilhouettes);
		if (tables.overflowed) {
			return nullptr;
		}
		if (tables.indexFrustumNumber != ranges) {
			capPlaneBits |= 1 << k;
		}
	}

	if (tables.numIndexes == 0) {
		return nullptr;
	}
	if (tables.numVerts > MAX_SHADOW_VERTS || tables.numIndexes > MAX_SHADOW_INDEXES) {
		axLib::common->FatalError("Shadow volume exceeded allocation");
	}

	// Allocated after the last null return, so giving up earlier leaves no surface to free.
	srfTriangles_t *shadow = R_AllocStaticTriSurf();
	shadow->bounds.Clear();
	shadow->numVerts = tables.numVerts;
	R_AllocStaticTriSurfShadowVerts(shadow, shadow->numVerts);
	SIMDProcessor->Memcpy(shadow->shadowVertexes, tables.verts, shadow->numVerts * static_cast<int>(sizeof(axVec4)));
	R_AllocStaticTriSurfIndexes(shadow, tables.numIndexes);
	// Regroups the frustums' ranges by kind. A single frustum with 30 front, 30 rear and 60 side
	// indexes gives 60 without caps, 90 without front caps and 120 in all.
	int count = CopyRanges(shadow->indexes, 0, &indexRef_t::silStart, &indexRef_t::end);
	shadow->numShadowIndexesNoCaps = count;
	count = CopyRanges(shadow->indexes, count, &indexRef_t::rearCapStart, &indexRef_t::silStart);
	shadow->numShadowIndexesNoFrontCaps = count;
	count = CopyRanges(shadow->indexes, count, &indexRef_t::frontCapStart, &indexRef_t::rearCapStart);
	shadow->numIndexes = count;
	shadow->shadowCapPlaneBits = capPlaneBits;

	if (offline) {
		offlineOptimizer->cleanupTris(shadow);
	}
	return shadow;
}
