// Traces against what the world draws: one entity's triangles, every
// entity's near a segment, the area tree's solid space, and the GUI
// surfaces of an entity.
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Bounds.h"
#include "renderer/material/Material.h"
#include "renderer/material/RemapMaterial.h"
#include "renderer/models/Model.h"
#include "renderer/scene/GuiSurfaces.h"
#include "renderer/scene/ViewCollection.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewTransforms.h"
#include "renderer/world/LocalTrace.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/RenderWorldLocal.h"

namespace {

// The models a trace that skips the player passes through.
const char *const PLAYER_MODELS[] = {
	"models/md5/characters/player/gorb_spplayer.md5mesh",
	"models/md5/characters/player/head/gorb_head.md5mesh",
	"models/md5/weapons/pistol_world/worldpistol.md5mesh",
};

bool IsPlayerModel(const char *name) {
	for (const char *player : PLAYER_MODELS) {
		if (axStr::Compare(name, player) == 0) {
			return true;
		}
	}
	return false;
}

void ClearTrace(renderTraceResult_t &trace) {
	// A fraction of 1 means nothing was hit. A hit has to come in below the current value to
	// replace it, and the traces return whether it ended below 1.
	trace.fraction = 1.0f;
	trace.point.Zero();
	trace.normal.Zero();
	trace.material = nullptr;
	trace.entity = nullptr;
	trace.jointNumber = 0;
}

// The material the entity draws the surface with; null for a surface
// without triangles or material, or one the entity drops.
const axMaterial *TracedMaterial(const axRenderEntityLocal *def, const modelSurface_t *surf) {
	// Geometry is tested here too, so callers may use surf->geometry as soon as they get a
	// material back.
	if (surf->material == nullptr || surf->geometry == nullptr) {
		return nullptr;
	}
	return R_RemapMaterialForEntity(surf->material, def->parms.overrideSkin, def->parms.overrideMaterial);
}

// Both ends of the segment in the entity's space.
void SegmentToLocal(const axRenderEntityLocal *def, const axVec3 &start, const axVec3 &end, axVec3 &localStart,
	axVec3 &localEnd) {
	// Moving both ends by the same matrix keeps fractions along the segment unchanged, so a local
	// hit at 0.25 compares directly with hits on other entities.
	R_GlobalPointToLocal(def->modelMatrix, start, localStart);
	R_GlobalPointToLocal(def->modelMatrix, end, localEnd);
}

// A closer local hit becomes the world result.
void TakeLocalHit(renderTraceResult_t &trace, const localTraceResult_t &local, const axRenderEntityLocal *def,
	const axRenderModel *model, int surfaceNum, const axMaterial *material) {
	trace.fraction = local.fraction;
	R_ModelPointToGlobal(def->modelMatrix, local.point, trace.point);
	// A normal is a direction, so it is turned by the axis without the origin, whereas the point
	// goes through the whole matrix.
	trace.normal = local.normal * def->parms.axis;
	trace.material = material;
	// The result points into the definition itself, so it must not be used after the definition is
	// freed.
	trace.entity = &def->parms;
	trace.jointNumber = model->NearestJoint(surfaceNum, local.indexes[0], local.indexes[1], local.indexes[2]);
}

// Bounds in entity space placed in the world meet the trace's bounds and
// the segment up to the nearest hit so far.
bool ReachesBounds(const axBounds &localBounds, const axRenderEntityLocal *def, const axBounds &traceBounds,
	const axVec3 &start, const axVec3 &end) {
	axBounds bounds;
	bounds.FromTransformedBounds(localBounds, def->parms.origin, def->parms.axis);
	// The box overlap is the cheaper test and goes first. The line test then drops boxes that lie
	// inside the bounds of a slanted segment but beside the segment.
	return bounds.IntersectsBounds(traceBounds) && bounds.LineIntersection(start, end);
}

}  // namespace

bool axRenderWorldLocal::ModelTrace(renderTraceResult_t &trace, int entityHandle, const axVec3 &start,
	const axVec3 &end, float radius) {
	// Cleared before the handle is checked, so a caller gets a defined result on failure as well.
	// On a miss the point stays zero here, while Trace reports the segment's end.
	ClearTrace(trace);
	if (entityHandle < 0 || entityHandle >= entityDefs.Num()) {
		return false;
	}
	axRenderEntityLocal *def = entityDefs[entityHandle];
	if (def == nullptr) {
		return false;
	}
	const axRenderModel *model = R_EntityDefDynamicModel(def);
	if (model == nullptr) {
		return false;
	}
	axVec3 localStart, localEnd;
	SegmentToLocal(def, start, end, localStart, localEnd);

	// A model with IK-clip surfaces is traced through those alone.
	bool ikClip = false;
	// This needs a pass of its own: one IK-clip surface at any index changes which of the others
	// count.
	for (int i = 0; i < model->NumSurfaces(); i++) {
		const axMaterial *material = TracedMaterial(def, model->Surface(i));
		if (material != nullptr && (material->GetContentFlags() & CONTENTS_IKCLIP) != 0) {
			ikClip = true;
			break;
		}
	}
	for (int i = 0; i < model->NumSurfaces(); i++) {
		const modelSurface_t *surf = model->Surface(i);
		const axMaterial *material = TracedMaterial(def, surf);
		if (material == nullptr) {
			continue;
		}
		// For IK-clip surfaces neither drawing nor coverage matters. Otherwise a surface must be
		// drawn and be opaque or perforated, so the trace passes through translucent ones.
		if (ikClip) {
			if ((material->GetContentFlags() & CONTENTS_IKCLIP) == 0) {
				continue;
			}
		} else if (!material->IsDrawn() ||
				   (material->Coverage() != MC_OPAQUE && material->Coverage() != MC_PERFORATED)) {
			continue;
		}
		const localTraceResult_t local = R_TraceLocalTriangles(localStart, localEnd, radius, surf->geometry);
		if (local.fraction < trace.fraction) {
			TakeLocalHit(trace, local, def, model, i, material);
		}
	}
	return trace.fraction < 1.0f;
}

bool axRenderWorldLocal::Trace(renderTraceResult_t &trace, const axVec3 &start, const axVec3 &end, float radius,
	bool skipDynamic, bool skipPlayer) {
	ClearTrace(trace);
	// The point doubles as the end of the stretch still worth testing: it starts at the segment's
	// end and moves nearer with each hit, and the ReachesBounds calls below read it.
	trace.point = end;
	axBounds traceBounds;
	traceBounds.Clear();
	traceBounds.AddPoint(start);
	traceBounds.AddPoint(end);

	constexpr int MAX_TRACE_AREAS = 128;
	int areaList[MAX_TRACE_AREAS];
	const int numAreas = BoundsInAreas(traceBounds, areaList, MAX_TRACE_AREAS);
	for (int a = 0; a < numAreas; a++) {
		const area_t &area = areas[areaList[a]];
		// An entity linked into several areas is tested in each. The repeat cannot replace its own
		// hit, since only a smaller fraction is taken.
		for (const areaRef_t *ref = area.entityRefs.areaNext; ref != &area.entityRefs; ref = ref->areaNext) {
			axRenderEntityLocal *def = ref->entity;
			if (def->parms.hModel == nullptr) {
				continue;
			}
			const axRenderModel *model = def->parms.hModel;
			// Static models are traced as they are. For the others the skip tests come first, so a
			// skipped entity never has its dynamic model requested, and the name compared is that
			// of hModel.
			if (model->IsDynamicModel() != DM_STATIC) {
				if (skipDynamic || (skipPlayer && IsPlayerModel(model->Name()))) {
					continue;
				}
				model = R_EntityDefDynamicModel(def);
				if (model == nullptr) {
					continue;
				}
			}
			if (!ReachesBounds(model->Bounds(&def->parms), def, traceBounds, start, trace.point)) {
				continue;
			}
			axVec3 localStart, localEnd;
			// The full segment is used even after a hit, because trace.fraction is measured from
			// start to end. On a segment cut to half, a hit at 0.4 of the whole would come back as
			// 0.8.
			SegmentToLocal(def, start, end, localStart, localEnd);
			for (int i = 0; i < model->NumSurfaces(); i++) {
				const modelSurface_t *surf = model->Surface(i);
				const axMaterial *material = TracedMaterial(def, surf);
				if (material == nullptr) {
					continue;
				}
				if (skipPlayer && axStr::Compare(material->GetName(), "muzzlesmokepuff") == 0) {
					continue;
				}
				if (!ReachesBounds(surf->geometry->bounds, def, traceBounds, start, trace.point)) {
					continue;
				}
				const localTraceResult_t local = R_TraceLocalTriangles(localStart, localEnd, radius, surf->geometry);
				if (local.fraction < trace.fraction) {
					TakeLocalHit(trace, local, def, model, i, material);
					// With the box shrunk to the start and the new hit, later entities and
					// surfaces wholly outside it are dropped before their triangles are tested.
					traceBounds.Clear();
					traceBounds.AddPoint(start);
					traceBounds.AddPoint(trace.point);
				}
			}
		}
	}
	return trace.fraction < 1.0f;
}

namespace {

struct fastTrace_t {
	const areaNode_t *nodes;
	renderTraceResult_t *trace;
};

// The segment from p1 to p2 spans fractions f1 to f2 of the whole trace.
void FastWorldTrace_r(const fastTrace_t &t, int parentNum, int nodeNum, float f1, float f2, const axVec3 &p1,
	const axVec3 &p2) {
	// The near half is walked first, so a hit there lies no further than the start of the far
	// half, whose walk then ends here.
	if (t.trace->fraction <= f1) {
		return;
	}
	// A negative child is an area, open space that the segment crosses without a hit.
	if (nodeNum < 0) {
		return;
	}
	// Child number 0 means solid space. The segment enters it at p1, so the hit is placed there
	// and takes the plane of the node above, which is why parentNum is passed down.
	if (nodeNum == 0) {
		t.trace->fraction = f1;
		t.trace->point = p1;
		t.trace->normal = t.nodes[parentNum].plane.Normal();
		return;
	}
	const areaNode_t &node = t.nodes[nodeNum];
	const float d1 = node.plane.Distance(p1);
	const float d2 = node.plane.Distance(p2);
	if (d1 >= 0.0f && d2 >= 0.0f) {
		FastWorldTrace_r(t, nodeNum, node.children[0], f1, f2, p1, p2);
		return;
	}
	if (d1 < 0.0f && d2 < 0.0f) {
		FastWorldTrace_r(t, nodeNum, node.children[1], f1, f2, p1, p2);
		return;
	}
	// The distances have different signs here, so the divisor is not zero. With d1 = 6 and d2 =
	// -2, f is 0.75; a piece spanning 0.5 to 1 is then cut at 0.875. As p1 is in front of the
	// plane, children[0] is the near side.
	const float f = d1 / (d1 - d2);
	const float mid = f1 + (f2 - f1) * f;
	const axVec3 midPoint = p1 + f * (p2 - p1);
	const int near = d1 < d2 ? 1 : 0;
	FastWorldTrace_r(t, nodeNum, node.children[near], f1, mid, p1, midPoint);
	FastWorldTrace_r(t, nodeNum, node.children[near ^ 1], mid, f2, midPoint, p2);
}

}  // namespace

bool axRenderWorldLocal::FastWorldTrace(renderTraceResult_t &trace, const axVec3 &start, const axVec3 &end) const {
	ClearTrace(trace);
	if (nodes == nullptr || numAreaNodes <= 0) {
		return false;
	}
	const fastTrace_t t = {nodes, &trace};
	// The root itself is split as every node below it, and is the parent of
	// its children.
	const areaNode_t &root = nodes[0];
	// The root is split here instead of in the recursion, where its number 0 would be taken for
	// solid space.
	const float d1 = root.plane.Distance(start);
	const float d2 = root.plane.Distance(end);
	if (d1 >= 0.0f && d2 >= 0.0f) {
		FastWorldTrace_r(t, 0, root.children[0], 0.0f, 1.0f, start, end);
	} else if (d1 < 0.0f && d2 < 0.0f) {
		FastWorldTrace_r(t, 0, root.children[1], 0.0f, 1.0f, start, end);
	} else {
		const float f = d1 / (d1 - d2);
		const axVec3 mid = start + f * (end - start);
		const int near = d1 < d2 ? 1 : 0;
		FastWorldTrace_r(t, 0, root.children[near], 0.0f, f, start, mid);
		FastWorldTrace_r(t, 0, root.children[near ^ 1], f, 1.0f, mid, end);
	}
	return trace.fraction < 1.0f;
}

guiHit_t axRenderWorldLocal::GuiTrace(int entityHandle, const axVec3 &start, const axVec3 &end) const {
	// Coordinates of -1 tell the caller that no GUI was hit; each early return hands this value
	// back.
	guiHit_t hit = {-1.0f, -1.0f, 0};
	if (entityHandle < 0 || entityHandle >= entityDefs.Num()) {
		axLib::common->Printf("axRenderWorld::GuiTrace: invalid handle %i\n", entityHandle);
		return hit;
	}
	const axRenderEntityLocal *def = entityDefs[entityHandle];
	if (def == nullptr) {
		axLib::common->Printf("axRenderWorld::GuiTrace: handle %i is NULL\n", entityHandle);
		return hit;
	}
	const axRenderModel *model = def->parms.hModel;
	if (def->parms.callback != nullptr || model == nullptr || model->IsDynamicModel() != DM_STATIC) {
		return hit;
	}
	axVec3 localStart, localEnd;
	SegmentToLocal(def, start, end, localStart, localEnd);
	// Surfaces are tried in index order, and the first GUI surface hit ends the search.
	for (int i = 0; i < model->NumSurfaces(); i++) {
		const modelSurface_t *surf = model->Surface(i);
		const axMaterial *material = TracedMaterial(def, surf);
		if (material == nullptr || (material->GetEntityGui() == 0 && material->GlobalGui() == nullptr)) {
			continue;
		}
		const localTraceResult_t local = R_TraceLocalTriangles(localStart, localEnd, 0.0f, surf->geometry);
		if (local.fraction >= 1.0f) {
			continue;
		}
		axVec3 origin, axis[3];
		R_SurfaceTextureFrame(surf->geometry, origin, axis);
		const float lengthS = axis[0].LengthSqr();
		const float lengthT = axis[1].LengthSqr();
		// A surface without a texture frame shows its GUI nowhere.
		if (lengthS == 0.0f || lengthT == 0.0f) {
			return hit;
		}
		const axVec3 offset = local.point - origin;
		// Dividing by the squared length gives the position as a share of the axis. For an axis 64
		// units long and an offset of 16 along it, that is 16 * 64 / 4096 = 0.25.
		hit.x = (offset * axis[0]) / lengthS;
		hit.y = (offset * axis[1]) / lengthT;
		hit.guiId = material->GetEntityGui();
		return hit;
	}
	return hit;
}
