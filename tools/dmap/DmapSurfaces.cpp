// The map's surfaces placed in areas: sides clipped into leaves, inline
// models, and the triangles filed into area groups.
#include <cmath>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"
#include "lib/text/MapEntity.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tools/dmap/Dmap.h"

namespace {

constexpr float CLIP_EPSILON = 0.1f;
constexpr float HULL_EPSILON = 0.1f;
constexpr float TEXVEC_DIR_EPSILON = 0.001f;
constexpr float TEXVEC_OFFSET_EPSILON = 0.005f;

const axPlane &Plane(int planeNum) {
	return dmapState.planes[planeNum];
}

// Takes ownership of w and deletes it on every path. The winding lies on its side's own plane, so
// a node on that plane is not split, which would be numerically unstable; the winding goes down
// the side it faces. Opposite planes are numbered in pairs: for a side on plane 6, a node on 6
// leads to child 0 and a node on 7 (6 ^ 1) to child 1.
void ClipSideWindingIntoLeaves(axWinding *w, bspSide_t *side, const bspNode_t *node) {
	if (w == nullptr) {
		return;
	}
	while (node->planeNum != -1) {
		if (node->planeNum == side->planeNum) {
			node = node->children[0];
		} else if (node->planeNum == (side->planeNum ^ 1)) {
			node = node->children[1];
		} else {
			axWinding *front = nullptr;
			axWinding *back = nullptr;
			w->Split(Plane(node->planeNum), CLIP_EPSILON, &front, &back);
			delete w;
			ClipSideWindingIntoLeaves(front, side, node->children[0]);
			ClipSideWindingIntoLeaves(back, side, node->children[1]);
			return;
		}
	}
	// Each non-opaque leaf reached widens one convex hull, so the hull can also cover stretches
	// between visible pieces that lie in opaque leaves. A side that reaches opaque leaves alone
	// keeps a null hull.
	if (!node->opaque) {
		if (side->visibleHull == nullptr) {
			side->visibleHull = w->Copy();
		} else {
			side->visibleHull->ExtendConvexHull(w, Plane(side->planeNum).Normal(), HULL_EPSILON);
		}
	}
	delete w;
}

bool TexVecsMatch(const axVec4 a[2], const axVec4 b[2]) {
	for (int i = 0; i < 2; i++) {
		for (int j = 0; j < 3; j++) {
			if (std::fabs(a[i][j] - b[i][j]) > TEXVEC_DIR_EPSILON) {
				return false;
			}
		}
		if (std::fabs(a[i][3] - b[i][3]) > TEXVEC_OFFSET_EPSILON) {
			return false;
		}
	}
	return true;
}

// Plane and texture vectors come from the uncut source triangle, not from the fragments, so
// clipping error in small pieces cannot scatter them over several groups.
void FileTrisInArea(dmapEntity_t *e, dmapTri_t *tris, const dmapTri_t *planeSource, int area) {
	axPlane plane;
	TriPlane(planeSource, plane);
	axVec4 texVec[2];
	TextureVectorsOfTri(texVec, planeSource);
	AddTrisToAreaGroups(e, tris, FindFloatPlane(plane), area, texVec);
}

// Owns w like ClipSideWindingIntoLeaves, but splits at every node. The pieces in one leaf become
// triangles of that leaf's area; those in opaque leaves or leaves without an area are dropped.
void ClipTriIntoAreas(axWinding *w, const dmapTri_t *tri, dmapEntity_t *e, const bspNode_t *node) {
	if (w == nullptr) {
		return;
	}
	if (node->planeNum != -1) {
		axWinding *front = nullptr;
		axWinding *back = nullptr;
		w->Split(Plane(node->planeNum), CLIP_EPSILON, &front, &back);
		delete w;
		ClipTriIntoAreas(front, tri, e, node->children[0]);
		ClipTriIntoAreas(back, tri, e, node->children[1]);
		return;
	}
	if (!node->opaque && node->area >= 0) {
		FileTrisInArea(e, WindingToTris(w, tri), tri, node->area);
	}
	delete w;
}

// Keeps the triangle whole when it touches a single area and cuts it up only when
// AreaOfWindingInTree answers -2 for several.
void PlaceTriInAreas(const dmapTri_t *tri, dmapEntity_t *e) {
	axWinding *w = TriToWinding(tri);
	const int area = AreaOfWindingInTree(w, e->tree->headNode);
	delete w;
	if (area == -1) {
		return;
	}
	if (area >= 0) {
		// The group keeps what it is given, while tri still belongs to the caller and may be a
		// local, as in InlineEntity. Clearing next makes the copy a list of one, as
		// AddTrisToAreaGroups takes whole lists.
		dmapTri_t *copy = DuplicateTri(tri);
		copy->next = nullptr;
		FileTrisInArea(e, copy, copy, area);
		return;
	}
	ClipTriIntoAreas(TriToWinding(tri), tri, e, e->tree->headNode);
}

void PlaceTri(const dmapTri_t *tri, dmapEntity_t *e) {
	if (dmapState.carve) {
		ClipTriIntoAreas(TriToWinding(tri), tri, e, e->tree->headNode);
	} else {
		PlaceTriInAreas(tri, e);
	}
}

// Only borrows w: the caller deletes it, and the halves made here are deleted here after their
// recursion, the reverse of ClipSideWindingIntoLeaves.
void PutSideWindingInAreas(dmapEntity_t *e, const axWinding *w, const bspSide_t *side, const bspNode_t *node) {
	if (w == nullptr) {
		return;
	}
	while (node->planeNum != -1) {
		if (node->planeNum == side->planeNum) {
			node = node->children[0];
			continue;
		}
		if (node->planeNum == (side->planeNum ^ 1)) {
			node = node->children[1];
			continue;
		}
		// Tested again at every node on the way down, so a winding spanning two areas is split
		// only until each piece lies in one. With carve set, only SURF_NOFRAGMENT materials get
		// this shortcut; a negative answer falls through to the split.
		if (!dmapState.carve || (side->material->GetSurfaceFlags() & SURF_NOFRAGMENT)) {
			const int area = AreaOfWindingInTree(w, node);
			if (area >= 0) {
				AddTrisToAreaGroups(e, TriListForSide(side, w), side->planeNum, area, side->texVec);
				return;
			}
		}
		axWinding *front = nullptr;
		axWinding *back = nullptr;
		w->Split(Plane(node->planeNum), CLIP_EPSILON, &front, &back);
		PutSideWindingInAreas(e, front, side, node->children[0]);
		delete front;
		PutSideWindingInAreas(e, back, side, node->children[1]);
		delete back;
		return;
	}
	if (node->area < 0 || node->opaque) {
		return;
	}
	AddTrisToAreaGroups(e, TriListForSide(side, w), side->planeNum, node->area, side->texVec);
}

void InlineEntity(dmapEntity_t *e, const axDict &keys) {
	axRenderModel *model = renderModelManager->FindModel(keys.GetString("model"));
	axLib::common->Printf("inlining %s.\n", keys.GetString("name"));

	axMat3 axis;
	axVec3 origin;
	EntityModelPlacement(keys, axis, origin);

	for (int i = 0; i < model->NumSurfaces(); i++) {
		const modelSurface_t *surface = model->Surface(i);
		const srfTriangles_t *geometry = surface->geometry;
		// One local triangle is refilled for every face; this works because PlaceTri only reads it
		// and files copies or fragments.
		dmapTri_t mapTri{};
		mapTri.material = surface->material;
		// The surface's address serves purely as an identity: discrete triangles group only with
		// others of the same surface.
		mapTri.mergeGroup = IsDiscreteMaterial(surface->material) ? surface : nullptr;
		if (geometry == nullptr) {
			continue;
		}
		// The j + 2 bound ignores an incomplete triple at the end of the indexes.
		for (int j = 0; j + 2 < geometry->numIndexes; j += 3) {
			for (int k = 0; k < 3; k++) {
				const axDrawVert &v = geometry->verts[geometry->indexes[j + k]];
				mapTri.v[k].xyz = v.xyz * axis + origin;
				mapTri.v[k].normal = v.normal * axis;
				mapTri.v[k].st = v.st;
			}
			// A triangle without area defines no plane or texture direction, both of which
			// FileTrisInArea derives from it.
			if (TriArea(&mapTri) > 0.0f) {
				PlaceTri(&mapTri, e);
			}
		}
	}
}

void InlineStaticModels(dmapEntity_t *e) {
	// The key on entity 0 inlines every func_static; otherwise each needs a nonzero "inline" of
	// its own.
	const int inlineAll = dmapState.entities[0].mapEntity->epairs.GetInt("inlineAllStatics");
	for (int i = 1; i < dmapState.numEntities; i++) {
		const axDict &keys = dmapState.entities[i].mapEntity->epairs;
		if (axStr::CompareNoCase(keys.GetString("classname"), "func_static") != 0) {
			continue;
		}
		if (keys.GetInt("inline") == 0 && inlineAll == 0) {
			continue;
		}
		InlineEntity(e, keys);
	}
}

} // namespace

// A "rotation" matrix takes precedence over "angle", which turns about the vertical axis only.
// Angle 0 gives the exact identity, free of trigonometric rounding.
void EntityModelPlacement(const axDict &keys, axMat3 &axis, axVec3 &origin) {
	if (keys.FindKey("rotation") != nullptr) {
		keys.GetMatrix("rotation", "1 0 0 0 1 0 0 0 1", axis);
	} else {
		const float angle = keys.GetFloat("angle");
		axis = angle == 0.0f ? axMat3::identity : axAngles(0.0f, angle, 0.0f).ToMat3();
	}
	origin = keys.GetVector("origin");
}

// Must run after the entity's tree is built and before PutPrimitivesInAreas, which skips sides
// whose visibleHull is null.
void ClipSidesByTree(dmapEntity_t *e) {
	axLib::common->Printf("----- ClipSidesByTree -----\n");
	for (dmapPrimitive_t *prim = e->primitives; prim != nullptr; prim = prim->next) {
		bspBrush_t *b = prim->brush;
		if (b == nullptr) {
			continue;
		}
		for (int i = 0; i < b->numSides; i++) {
			bspSide_t *side = &b->sides[i];
			if (side->winding == nullptr) {
				continue;
			}
			side->visibleHull = nullptr;
			ClipSideWindingIntoLeaves(side->winding->Copy(), side, e->tree->headNode);
			// With noClipSides a side seen anywhere gets its full winding back, but one that
			// reached no visible leaf is still left out.
			if (side->visibleHull != nullptr && dmapState.noClipSides) {
				delete side->visibleHull;
				side->visibleHull = side->winding->Copy();
			}
		}
	}
}

// Returns the one area the winding touches, -1 for none or -2 for several. Halves in areas 3 and
// -1 give 3; halves in 3 and 5 give -2, which then carries up through every parent. The caller
// keeps w.
int AreaOfWindingInTree(const axWinding *w, const bspNode_t *node) {
	if (w == nullptr) {
		return -1;
	}
	if (node->planeNum == -1) {
		return node->area;
	}
	axWinding *front = nullptr;
	axWinding *back = nullptr;
	w->Split(Plane(node->planeNum), CLIP_EPSILON, &front, &back);
	const int a1 = AreaOfWindingInTree(front, node->children[0]);
	delete front;
	const int a2 = AreaOfWindingInTree(back, node->children[1]);
	delete back;
	if (a1 == -2 || a2 == -2) {
		return -2;
	}
	if (a1 == -1) {
		return a2;
	}
	if (a2 == -1) {
		return a1;
	}
	return a1 != a2 ? -2 : a1;
}

// Fans the winding from its point 0: five points give (0,1,2), (0,2,3) and (0,3,4), prepended so
// the last comes first. Returns null for a material that neither draws nor casts shadows, which
// AddTrisToAreaGroups accepts.
dmapTri_t *TriListForSide(const bspSide_t *side, const axWinding *w) {
	const axMaterial *material = side->material;
	if (material == nullptr || (!MaterialCastsShadows(material) && !material->IsDrawn())) {
		return nullptr;
	}
	const axVec3 normal = Plane(side->planeNum).Normal();
	const float length = normal.Length();
	if (length < 0.9f || length > 1.1f) {
		axLib::common->Error("Bad normal in TriListForSide");
	}
	dmapTri_t *list = nullptr;
	const axWinding &points = *w;
	for (int i = 2; i < points.GetNumPoints(); i++) {
		dmapTri_t *tri = NewTri();
		tri->material = material;
		const int corners[3] = {0, i - 1, i};
		for (int k = 0; k < 3; k++) {
			axDrawVert &dv = tri->v[k];
			dv.xyz = points[corners[k]].ToVec3();
			for (int j = 0; j < 2; j++) {
				const axVec4 &tv = side->texVec[j];
				// Each coordinate is a plane equation in the position: with tv = (0.5, 0, 0,
				// 0.25), a point at x = 4 gets 2.25.
				dv.st[j] = dv.xyz.x * tv.x + dv.xyz.y * tv.y + dv.xyz.z * tv.z + tv.w;
			}
			dv.normal = normal;
		}
		if (IsDiscreteMaterial(material)) {
			tri->mergeGroup = side;
		}
		tri->next = list;
		list = tri;
	}
	return list;
}

// Takes over the list. Its first triangle's material and mergeGroup stand for all of it, so
// callers must not mix them within one list.
void AddTrisToAreaGroups(dmapEntity_t *e, dmapTri_t *tris, int planeNum, int area, const axVec4 texVec[2]) {
	if (tris == nullptr) {
		return;
	}
	dmapArea_t &a = e->areas[area];
	triGroup_t *group = a.groups;
	for (; group != nullptr; group = group->next) {
		if (group->material == tris->material && group->planeNum == planeNum &&
			group->mergeGroup == tris->mergeGroup && TexVecsMatch(group->texVec, texVec)) {
			break;
		}
	}
	if (group == nullptr) {
		// Zeroed memory matters: triList has to start null for the append below.
		group = static_cast<triGroup_t *>(Mem_AllocZeroed(sizeof(triGroup_t)));
		group->planeNum = planeNum;
		group->mergeGroup = tris->mergeGroup;
		group->material = tris->material;
		group->texVec[0] = texVec[0];
		group->texVec[1] = texVec[1];
		group->next = a.groups;
		a.groups = group;
	}
	group->triList = AppendTriList(group->triList, tris);
}

void TextureVectorsOfTri(axVec4 texVec[2], const dmapTri_t *tri) {
	const axDrawVert &a = tri->v[0];
	const axVec3 d0 = tri->v[1].xyz - a.xyz;
	const axVec3 d1 = tri->v[2].xyz - a.xyz;
	const float d0s = tri->v[1].st.x - a.st.x;
	const float d0t = tri->v[1].st.y - a.st.y;
	const float d1s = tri->v[2].st.x - a.st.x;
	const float d1t = tri->v[2].st.y - a.st.y;
	const float inv = 1.0f / (d0s * d1t - d0t * d1s);

	// Solves the two edges for the directions in which s and t grow. Edges (2,0,0) and (0,2,0)
	// with st steps (1,0) and (0,1) give s = (1,0,0) and t = (0,1,0) once normalised.
	axVec3 s = (d0 * d1t - d1 * d0t) * inv;
	s.Normalize();
	axVec3 t = (d1 * d0s - d0 * d1s) * inv;
	t.Normalize();
	texVec[0] = axVec4(s.x, s.y, s.z, a.xyz * s - a.st.x);
	texVec[1] = axVec4(t.x, t.y, t.z, a.xyz * t - a.st.y);
}

void PutPrimitivesInAreas(dmapEntity_t *e) {
	axLib::common->Printf("----- PutPrimitivesInAreas -----\n");
	// At least one element is allocated, so an entity without areas still gets a valid pointer.
	e->areas = static_cast<dmapArea_t *>(
		Mem_AllocZeroed(static_cast<int>(sizeof(dmapArea_t)) * (e->numAreas > 0 ? e->numAreas : 1)));
	for (const dmapPrimitive_t *prim = e->primitives; prim != nullptr; prim = prim->next) {
		const bspBrush_t *b = prim->brush;
		if (b != nullptr) {
			for (int i = 0; i < b->numSides; i++) {
				const bspSide_t *side = &b->sides[i];
				if (side->visibleHull != nullptr) {
					PutSideWindingInAreas(e, side->visibleHull, side, e->tree->headNode);
				}
			}
			continue;
		}
		// Mesh triangles stay in the primitive's list; the groups receive copies or clipped
		// pieces.
		for (const dmapTri_t *tri = prim->tris; tri != nullptr; tri = tri->next) {
			if (TriArea(tri) > 0.0f) {
				PlaceTri(tri, e);
			}
		}
	}
	// Entity 0 alone takes in the inlined statics, so their triangles land in its areas, after its
	// own primitives.
	if (dmapState.currentEntity == 0) {
		InlineStaticModels(e);
	}
}
