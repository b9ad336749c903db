#include "renderer/scene/Subviews.h"

#include "lib/geometry/Bounds.h"
#include "lib/geometry/Winding.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewTransforms.h"

bool R_PreciseCullSurface(const drawSurface_t *drawSurf, axBounds &ndcBounds) {
	const srfTriangles_t *tri = drawSurf->surface;
	const viewDef_t *view = renderSystemLocal.currentView;
	ndcBounds.Clear();

	unsigned int pointAnd = ~0u;
	for (int i = 0; i < tri->numVerts; i++) {
		axVec4 eye, clip;
		R_ModelPointToClip(tri->verts[i].xyz, drawSurf->entity->modelViewMatrix, view->projection, eye, clip);
		unsigned int bits = 0;
		for (int j = 0; j < 3; j++) {
			if (clip[j] >= clip[3]) {
				bits |= 1u << (j * 2);
			}
			if (clip[j] <= -clip[3]) {
				bits |= 1u << (j * 2 + 1);
			}
		}
		pointAnd &= bits;
	}
	if (pointAnd != 0) {
		return true;
	}

	axVec3 localView;
	R_GlobalPointToLocal(drawSurf->entity->modelMatrix, view->renderView.viewOrigin, localView);
	for (int i = 0; i + 2 < tri->numIndexes; i += 3) {
		const axVec3 &a = tri->verts[tri->indexes[i]].xyz;
		const axVec3 &b = tri->verts[tri->indexes[i + 1]].xyz;
		const axVec3 &c = tri->verts[tri->indexes[i + 2]].xyz;
		if (renderSystemLocal.guiNestingDepth == 0 && (a - localView) * (c - a).Cross(b - a) >= 0.0f) {
			return true;
		}
		axFixedWinding w;
		w.SetNumPoints(3);
		const axVec3 *corners[3] = {&a, &b, &c};
		for (int k = 0; k < 3; k++) {
			axVec3 global;
			R_ModelPointToGlobal(drawSurf->entity->modelMatrix, *corners[k], global);
			w[k] = axVec5(global.x, global.y, global.z, 0.0f, 0.0f);
		}
		for (int j = 0; j < 4 && w.GetNumPoints() > 0; j++) {
			w.ClipInPlace(-view->frustumPlanes[j], 0.1f, false);
		}
		for (int k = 0; k < w.GetNumPoints(); k++) {
			axVec3 ndc;
			renderSystemLocal.GlobalToNormalizedDeviceCoordinates(w[k].ToVec3(), ndc);
			ndcBounds.AddPoint(ndc);
		}
	}
	return ndcBounds.IsCleared();
}
