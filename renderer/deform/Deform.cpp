// The material deforms of a draw surface: sprites, tubes, eyeballs, moves,
// expansion and turbulence, each built as a frame copy for one view.
#include "renderer/deform/Deform.h"

#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclTable.h"
#include "lib/core/Lib.h"
#include "lib/geometry/DrawVert.h"
#include "renderer/FrameData.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/VertexCache.h"
#include "renderer/deform/ParticleDeform.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// Replaces a draw surface's triangles with a deformed copy in frame memory, made for the current
// view. R_DeformDrawSurf hands particle deforms on and gets the other kinds from
// R_DeformedSurface, whose builders read the source surface and write only to the copy. A null
// result leaves the draw surface as it was. The new vertices travel beside the triangle record,
// not in it, until they are put in the vertex cache; only when that succeeds does the draw surface
// switch to the copy.
constexpr int MAX_EYEBALL_TRIS = 10;
// EyeballDeform accepts exactly three islands; the extra room lets it report how many a wrong
// surface has, up to this limit.
constexpr int MAX_EYEBALL_ISLANDS = 6;

// Triangles joined through shared vertex indexes. mid is the centre of the bounds and is set only
// once the surface has proved to have three islands.
struct eyeIsland_t {
	int tris[MAX_EYEBALL_TRIS];
	int numTris;
	axBounds bounds;
	axVec3 mid;
};

// The material names the register that holds deform argument n, and the surface's own registers
// give its value.
float DeformRegister(const drawSurface_t *drawSurf, int n) {
	return drawSurf->registers[drawSurf->material->GetDeformRegister(n)];
}

// A cleared record of the source's counts and a frame array for its
// vertices, zeroed.
srfTriangles_t *NewSurface(const srfTriangles_t *src, axDrawVert *&verts, bool ownIndexes) {
	srfTriangles_t *tri = static_cast<srfTriangles_t *>(R_ClearedFrameAlloc(static_cast<int>(sizeof(srfTriangles_t))));
	tri->numVerts = src->numVerts;
	tri->numIndexes = src->numIndexes;
	// Without ownIndexes the copy points at the source's indexes, so they must not be written;
	// with it the caller has to fill the new array.
	tri->indexes = ownIndexes ? static_cast<int32_t *>(R_FrameAlloc(src->numIndexes * static_cast<int>(sizeof(int32_t))))
							  : src->indexes;
	verts = static_cast<axDrawVert *>(R_ClearedFrameAlloc(src->numVerts * static_cast<int>(sizeof(axDrawVert))));
	return tri;
}

srfTriangles_t *MoveDeform(const drawSurface_t *drawSurf, axDrawVert *&verts) {
	const srfTriangles_t *src = drawSurf->surface;
	srfTriangles_t *tri = NewSurface(src, verts, false);
	const float move = DeformRegister(drawSurf, 0);
	for (int i = 0; i < src->numVerts; i++) {
		verts[i] = src->verts[i];
		verts[i].xyz.x += move;
	}
	return tri;
}

// Pushes each vertex along its normal; a negative register value pulls the surface inwards.
srfTriangles_t *ExpandDeform(const drawSurface_t *drawSurf, axDrawVert *&verts) {
	const srfTriangles_t *src = drawSurf->surface;
	srfTriangles_t *tri = NewSurface(src, verts, false);
	const float dist = DeformRegister(drawSurf, 0);
	for (int i = 0; i < src->numVerts; i++) {
		verts[i] = src->verts[i];
		verts[i].xyz += src->verts[i].normal * dist;
	}
	return tri;
}

srfTriangles_t *TurbulentDeform(const drawSurface_t *drawSurf, axDrawVert *&verts) {
	const axDeclTable *table = static_cast<const axDeclTable *>(drawSurf->material->GetDeformDecl());
	if (table == nullptr) {
		return nullptr;
	}
	const srfTriangles_t *src = drawSurf->surface;
	srfTriangles_t *tri = NewSurface(src, verts, false);
	const float range = DeformRegister(drawSurf, 0);
	const float timeOffset = DeformRegister(drawSurf, 1);
	const float domain = DeformRegister(drawSurf, 2);
	for (int i = 0; i < src->numVerts; i++) {
		const axVec3 &p = src->verts[i].xyz;
		// The position picks the place in the table, so the shift varies over the surface. With
		// domain 1 and time offset 0, a vertex at (100, 0, 0) looks up 0.3 for s and 0.8 for t,
		// which keeps the two from moving in step.
		float f = static_cast<float>(p.x * 0.003 + p.y * 0.007 + p.z * 0.011);
		f = domain * f + timeOffset + timeOffset;
		verts[i] = src->verts[i];
		verts[i].st.x += range * table->Lookup(f);
		verts[i].st.y += range * table->Lookup(f + 0.5f);
	}
	return tri;
}

// Demands four vertices and six indexes a quad, so 8 vertices need 12 indexes. A mismatch is a
// warning and a false result, or an error when fatal is set.
bool IsQuads(const srfTriangles_t *src, bool fatal) {
	const char *problem = nullptr;
	if (src->numVerts & 3) {
		problem = "R_AutospriteDeform: shader had odd vertex count";
	} else if (src->numIndexes != src->numVerts / 4 * 6) {
		problem = "R_AutospriteDeform: autosprite had odd index count";
	}
	if (problem && fatal) {
		axLib::Error("%s", problem);
	}
	if (problem) {
		axLib::common->Warning("%s", problem);
	}
	return problem == nullptr;
}

srfTriangles_t *AutospriteDeform(const drawSurface_t *drawSurf, const viewDef_t *view, axDrawVert *&verts) {
	const srfTriangles_t *src = drawSurf->surface;
	if (!IsQuads(src, false)) {
		return nullptr;
	}
	axVec3 left, up;
	// The view's axes are brought into the entity's space, where the vertices are, so the sprites
	// face the view however the entity is turned.
	R_GlobalVectorToLocal(drawSurf->entity->modelMatrix, view->renderView.viewAxis[1], left);
	R_GlobalVectorToLocal(drawSurf->entity->modelMatrix, view->renderView.viewAxis[2], up);
	if (view->mirrored) {
		left = -left;
	}
	srfTriangles_t *tri = NewSurface(src, verts, true);
	for (int k = 0; k < src->numVerts; k += 4) {
		const axVec3 mid = (src->verts[k].xyz + src->verts[k + 1].xyz + src->verts[k + 2].xyz + src->verts[k + 3].xyz) * 0.25f;
		// The distance from centre to corner times 0.707 is half the side of a square: for side 2
		// it is 1.414 x 0.707, about 1, so the sprite keeps its size.
		const float radius = static_cast<float>((src->verts[k].xyz - mid).Length() * 0.707);
		const axVec3 l = left * radius;
		const axVec3 u = up * radius;
		verts[k].xyz = mid + l + u;
		verts[k].st = axVec2(0, 0);
		verts[k + 1].xyz = mid - l + u;
		verts[k + 1].st = axVec2(1, 0);
		verts[k + 2].xyz = mid - l - u;
		verts[k + 2].st = axVec2(1, 1);
		verts[k + 3].xyz = mid + l - u;
		verts[k + 3].st = axVec2(0, 1);
		// Two triangles share the diagonal from k to k + 2. The second quad, k = 4, fills indexes
		// 6 to 11 with 4, 5, 6, 4, 6, 7.
		const int quad[6] = {k, k + 1, k + 2, k, k + 2, k + 3};
		for (int i = 0; i < 6; i++) {
			tri->indexes[k / 4 * 6 + i] = quad[i];
		}
	}
	return tri;
}

srfTriangles_t *TubeDeform(const drawSurface_t *drawSurf, const viewDef_t *view, axDrawVert *&verts) {
	// Edges of a quad's two triangles, as positions among its six indexes.
	static const int edgeVerts[6][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}};
	const srfTriangles_t *src = drawSurf->surface;
	IsQuads(src, true);
	axVec3 localView;
	R_GlobalPointToLocal(drawSurf->entity->modelMatrix, view->renderView.viewOrigin, localView);
	srfTriangles_t *tri = NewSurface(src, verts, true);
	std::memcpy(tri->indexes, src->indexes, src->numIndexes * sizeof(int32_t));

	for (int q = 0; q < src->numIndexes / 6; q++) {
		const int32_t *quad = src->indexes + q * 6;
		float lengths[2] = {999999.0f, 999999.0f};
		int nums[2] = {0, 0};
		// Finds the two shortest edges, the ends of the strip. A 2 x 10 quad has edges of 2, 10,
		// 10.2, 10.2, 2 and 10, so the diagonal, met twice, loses to both ends. An edge as short
		// as the current shortest goes to second place.
		for (int e = 0; e < 6; e++) {
			const float len = (src->verts[quad[edgeVerts[e][0]]].xyz - src->verts[quad[edgeVerts[e][1]]].xyz).Length();
			if (len < lengths[0]) {
				lengths[1] = lengths[0];
				nums[1] = nums[0];
				lengths[0] = len;
				nums[0] = e;
			} else if (len < lengths[1]) {
				lengths[1] = len;
				nums[1] = e;
			}
		}
		axVec3 mid[2];
		for (int e = 0; e < 2; e++) {
			const axDrawVert &a = src->verts[quad[edgeVerts[nums[e]][0]]];
			const axDrawVert &b = src->verts[quad[edgeVerts[nums[e]][1]]];
			mid[e] = (a.xyz + b.xyz) * 0.5f;
		}
		const axVec3 major = mid[1] - mid[0];
		for (int e = 0; e < 2; e++) {
			const int i1 = quad[edgeVerts[nums[e]][0]];
			const int i2 = quad[edgeVerts[nums[e]][1]];
			verts[i1] = src->verts[i1];
			verts[i2] = src->verts[i2];
			// Square to both the strip's length and the line of sight, so the strip turns about
			// its own axis towards the viewer. Half the end's length to each side keeps its width.
			axVec3 minor = major.Cross(mid[e] - localView);
			minor.Normalize();
			const axVec3 offset = minor * (lengths[e] * 0.5f);
			// The two end edges run in opposite directions round the quad, so the second takes the
			// opposite signs; equal signs would twist the strip.
			verts[i1].xyz = e == 0 ? mid[e] + offset : mid[e] - offset;
			verts[i2].xyz = e == 0 ? mid[e] - offset : mid[e] + offset;
		}
	}
	return tri;
}

// Spreads recursively to every unused triangle that shares a vertex index with this one. The
// triangle is marked first, which keeps the recursion from coming back to it. Equal positions
// under different indexes do not connect.
void AddTriangleToIsland(const srfTriangles_t *src, eyeIsland_t &island, bool *used, int t) {
	used[t] = true;
	if (island.numTris == MAX_EYEBALL_TRIS) {
		axLib::Error("MAX_EYEBALL_TRIS");
	}
	island.tris[island.numTris++] = t;
	for (int k = 0; k < 3; k++) {
		island.bounds.AddPoint(src->verts[src->indexes[t * 3 + k]].xyz);
	}
	const int numTris = src->numIndexes / 3;
	for (int i = 0; i < numTris; i++) {
		if (used[i]) {
			continue;
		}
		bool shares = false;
		for (int a = 0; a < 3 && !shares; a++) {
			for (int b = 0; b < 3; b++) {
				if (src->indexes[i * 3 + a] == src->indexes[t * 3 + b]) {
					shares = true;
					break;
				}
			}
		}
		if (shares) {
			AddTriangleToIsland(src, island, used, i);
		}
	}
}

srfTriangles_t *EyeballDeform(const drawSurface_t *drawSurf, axDrawVert *&verts) {
	const srfTriangles_t *src = drawSurf->surface;
	// At most 182 indexes pass, which is 60 whole triangles, so the used array is large enough.
	if (src->numIndexes > 60 * 3 + 2) {
		axLib::common->Printf("R_EyeballDeform: too many triangles in surface");
		return nullptr;
	}
	const int numTris = src->numIndexes / 3;
	bool used[61] = {};
	eyeIsland_t islands[MAX_EYEBALL_ISLANDS];
	int numIslands = 0;
	for (; numIslands < MAX_EYEBALL_ISLANDS; numIslands++) {
		eyeIsland_t &island = islands[numIslands];
		island.numTris = 0;
		island.bounds.Clear();
		int first = 0;
		while (first < numTris && used[first]) {
			first++;
		}
		// Leaving here keeps numIslands at the number of islands filled, as the loop's increment
		// is skipped.
		if (first == numTris) {
			break;
		}
		AddTriangleToIsland(src, island, used, first);
	}
	bool allUsed = true;
	for (int i = 0; i < numTris; i++) {
		allUsed &= used[i];
	}
	if (numIslands != 3 || !allUsed) {
		axLib::common->Printf("R_EyeballDeform: %i triangle islands\n", numIslands);
		return nullptr;
	}

	srfTriangles_t *tri = NewSurface(src, verts, true);
	// Counts up again from 0, because only triangles of the eye itself are copied and the
	// single-triangle islands drop out of the result.
	tri->numIndexes = 0;
	for (int i = 0; i < 3; i++) {
		islands[i].mid = (islands[i].bounds[0] + islands[i].bounds[1]) * 0.5f;
	}
	for (int i = 0; i < 3; i++) {
		const eyeIsland_t &eye = islands[i];
		// A lone triangle only marks a position for the eye and is not drawn.
		if (eye.numTris == 1) {
			continue;
		}
		// The nearest other island is where the eye looks from, the
		// farthest where it looks to.
		int originIsland = -1, focusIsland = -1;
		float nearest = 0.0f, farthest = 0.0f;
		for (int j = 0; j < 3; j++) {
			if (j == i) {
				continue;
			}
			const float dist = (islands[j].mid - eye.mid).Length();
			if (originIsland < 0 || dist < nearest) {
				nearest = dist;
				originIsland = j;
			}
			if (focusIsland < 0 || dist > farthest) {
				farthest = dist;
				focusIsland = j;
			}
		}
		const axVec3 origin = islands[originIsland].mid;
		axVec3 dir = islands[focusIsland].mid - origin;
		dir.Normalize();
		const int *corners = src->indexes + islands[originIsland].tris[0] * 3;
		const axVec3 &p1 = src->verts[corners[0]].xyz;
		axVec3 edge1 = src->verts[corners[1]].xyz - p1;
		axVec3 edge2 = src->verts[corners[2]].xyz - p1;
		edge1.Normalize();
		edge2.Normalize();
		axVec3 texVec[2];
		texVec[0] = edge1.Cross(edge2);
		texVec[1] = texVec[0].Cross(dir);
		for (axVec3 &v : texVec) {
			// Takes out the part along the line of sight, so both texture axes are square to it
			// and the image is projected along that line.
			v -= dir * (v * dir);
			v.Normalize();
		}
		for (int t = 0; t < eye.numTris; t++) {
			for (int k = 0; k < 3; k++) {
				const int index = src->indexes[eye.tris[t] * 3 + k];
				tri->indexes[tri->numIndexes++] = index;
				verts[index].xyz = src->verts[index].xyz;
				const axVec3 local = src->verts[index].xyz - origin;
				// A vertex on the line of sight gets (0.5, 0.5), the middle of the image; 0.25
				// units off along the first axis gives s = 0.75.
				verts[index].st = axVec2(0.5f + local * texVec[0], 0.5f + local * texVec[1]);
			}
		}
	}
	return tri;
}

} // namespace

// The builders that can refuse do so before allocating, so verts stays null whenever the result is
// null.
srfTriangles_t *R_DeformedSurface(const drawSurface_t *drawSurf, const viewDef_t *view, axDrawVert *&verts) {
	verts = nullptr;
	switch (drawSurf->material->Deform()) {
	case DFRM_SPRITE:
		return AutospriteDeform(drawSurf, view, verts);
	case DFRM_TUBE:
		return TubeDeform(drawSurf, view, verts);
	case DFRM_EXPAND:
		return ExpandDeform(drawSurf, verts);
	case DFRM_MOVE:
		return MoveDeform(drawSurf, verts);
	case DFRM_EYEBALL:
		return EyeballDeform(drawSurf, verts);
	case DFRM_TURB:
		return TurbulentDeform(drawSurf, verts);
	default:
		return nullptr;
	}
}

void R_DeformDrawSurf(drawSurface_t *drawSurf) {
	if (drawSurf->material == nullptr || r_skipDeforms.GetBool() || drawSurf->material->Deform() > DFRM_TURB) {
		return;
	}
	if (drawSurf->material->Deform() == DFRM_PARTICLE || drawSurf->material->Deform() == DFRM_PARTICLE2) {
		R_ParticleDeform(drawSurf, drawSurf->material->Deform() == DFRM_PARTICLE);
		return;
	}
	axDrawVert *verts = nullptr;
	srfTriangles_t *tri = R_DeformedSurface(drawSurf, renderSystemLocal.currentView, verts);
	if (tri == nullptr) {
		return;
	}
	// Stages other than ambient ones need tangents that fit the new shape. The record borrows the
	// vertex array for the call and is set back to null afterwards.
	if (drawSurf->material->GetNumAmbientStages() != drawSurf->material->GetNumStages()) {
		tri->verts = verts;
		R_DeriveTangents(tri, false);
		tri->verts = nullptr;
	}
	tri->ambientCache = vertexCache.AllocFrameTemp(verts, tri->numVerts * static_cast<int>(sizeof(axDrawVert)));
	// When the vertex cache gives no room, the draw surface keeps its undeformed triangles.
	if (tri->ambientCache) {
		drawSurf->surface = tri;
	}
}
