// Mirrors and render-to-texture stages: the views a surface needs drawn
// before the view that shows it.
#include "renderer/scene/Subviews.h"

#include "lib/geometry/Bounds.h"
#include "lib/geometry/Winding.h"
#include "renderer/FrameData.h"
#include "renderer/image/Image.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/view/ViewSetup.h"
#include "renderer/view/ViewTransforms.h"

namespace {

// Views above this many ancestors make no subviews of their own: facing
// mirrors would multiply views at every level, and render maps nest no
// deeper than the crop stack holds.
constexpr int MAX_SUBVIEW_ANCESTORS = 3;

int Ancestors(const viewDef_t *view) {
	int count = 0;
	for (const viewDef_t *v = view->parentView; v; v = v->parentView) {
		count++;
	}
	return count;
}

// Whether the surface already made one of the views this one lies in.
bool RendersItself(const viewDef_t *view, const drawSurface_t *drawSurf) {
	const axRenderEntityLocal *definition = drawSurf->entity->definition;
	for (const viewDef_t *v = view; v; v = v->parentView) {
		const drawSurface_t *source = v->sourceSurface;
		if (!source || source->entity->definition != definition) {
			continue;
		}
		if (source->surface == drawSurf->surface ||
			(source->callerSurface && source->callerSurface == drawSurf->callerSurface)) {
			return true;
		}
	}
	return false;
}

// The surface's rectangle on the current view's viewport; empty when the
// surface is culled.
axScreenRect SurfaceRect(const drawSurface_t *drawSurf) {
	axScreenRect rect;
	rect.Clear();
	axBounds ndc;
	if (R_PreciseCullSurface(drawSurf, ndc)) {
		return rect;
	}
	const axScreenRect &viewport = renderSystemLocal.currentView->viewport;
	const int w = viewport.x2 - viewport.x1 + 1;
	const int h = viewport.y2 - viewport.y1 + 1;
	rect.x1 = static_cast<int16_t>(viewport.x1 + static_cast<int>((ndc[0].x + 1.0f) * 0.5f * w));
	rect.y1 = static_cast<int16_t>(viewport.y1 + static_cast<int>((ndc[0].y + 1.0f) * 0.5f * h));
	rect.x2 = static_cast<int16_t>(viewport.x1 + static_cast<int>((ndc[1].x + 1.0f) * 0.5f * w));
	rect.y2 = static_cast<int16_t>(viewport.y1 + static_cast<int>((ndc[1].y + 1.0f) * 0.5f * h));
	return rect;
}

// A copy of the current view for a render map, with no view number.
viewDef_t *CopyCurrentView() {
	auto *parms = static_cast<viewDef_t *>(R_FrameAlloc(sizeof(viewDef_t)));
	*parms = *renderSystemLocal.currentView;
	parms->renderView.viewId = 0;
	parms->subview = true;
	return parms;
}

// Renders the view into the stage's texture at its size and captures it.
void RenderToTexture(viewDef_t *parms, const drawSurface_t *drawSurf, textureStage_t &texture) {
	viewDef_t *const current = renderSystemLocal.currentView;
	renderSystemLocal.CropRenderSize(texture.width, texture.height, true, false);
	parms->renderView.x = 0;
	parms->renderView.y = 0;
	parms->renderView.width = 640;
	parms->renderView.height = 480;
	R_SetViewportForRenderView(parms);
	parms->parentView = current;
	parms->sourceSurface = drawSurf;
	R_RenderOneView(parms);
	texture.dynamicFrameCount = renderSystemLocal.frameNumber;
	if (texture.dynamic == DI_XRAY_RENDER) {
		texture.image = imageManager->scratchImage2;
	} else if (texture.dynamic == DI_MIRROR_RENDER || !texture.image) {
		texture.image = imageManager->scratchImage;
	}
	renderSystemLocal.CaptureRenderToImage(texture.image->imgName.Text());
	renderSystemLocal.UnCrop();
}

}  // namespace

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
		// Inside a mirror's view what lies behind the mirror is not drawn:
		// the back of a mirror standing in the room makes no view of its own.
		if (view->clipPlaneCount && w.GetNumPoints() > 0) {
			w.ClipInPlace(view->clipPlane, 0.1f, false);
		}
		for (int k = 0; k < w.GetNumPoints(); k++) {
			axVec3 ndc;
			renderSystemLocal.GlobalToNormalizedDeviceCoordinates(w[k].ToVec3(), ndc);
			ndcBounds.AddPoint(ndc);
		}
	}
	return ndcBounds.IsCleared();
}

viewDef_t *R_MirrorViewBySurface(const drawSurface_t *drawSurf) {
	const srfTriangles_t *tri = drawSurf->surface;
	if (tri->numIndexes < 3) {
		return nullptr;
	}
	const axVec3 &a = tri->verts[tri->indexes[0]].xyz;
	const axVec3 &b = tri->verts[tri->indexes[1]].xyz;
	const axVec3 &c = tri->verts[tri->indexes[2]].xyz;
	// A first triangle without area has no normal to reflect through.
	axPlane local;
	if (!local.FromPoints(a, b, c)) {
		return nullptr;
	}
	const float *modelMatrix = drawSurf->entity->modelMatrix;
	axPlane mirror;
	R_ModelPlaneToGlobal(modelMatrix, local, mirror);

	auto *parms = static_cast<viewDef_t *>(R_FrameAlloc(sizeof(viewDef_t)));
	*parms = *renderSystemLocal.currentView;
	parms->renderView.viewId = 0;
	parms->subview = true;
	parms->mirrored = true;
	const axVec3 normal = mirror.Normal();
	axVec3 &origin = parms->renderView.viewOrigin;
	origin -= normal * (2.0f * mirror.Distance(origin));
	for (int i = 0; i < 3; i++) {
		axVec3 &v = parms->renderView.viewAxis[i];
		v -= normal * (2.0f * (normal * v));
	}
	// The portal flow starts in front of the mirror.
	R_ModelPointToGlobal(modelMatrix, tri->bounds.GetCenter() + local.Normal() * 16.0f, parms->flowOrigin);
	parms->clipPlaneCount = 1;
	parms->clipPlane = mirror;
	return parms;
}

bool R_GenerateSurfaceSubview(const drawSurface_t *drawSurf) {
	viewDef_t *const current = renderSystemLocal.currentView;
	if (r_skipSubviews.GetInteger() != 0 || RendersItself(current, drawSurf)) {
		return false;
	}
	axScreenRect rect = SurfaceRect(drawSurf);
	if (r_lockSurfaces.GetBool() && current == renderSystemLocal.primaryView) {
		// The locked camera sees the surface where it stands now.
		renderSystemLocal.currentView = &renderSystemLocal.lockedCameraView;
		const axScreenRect locked = SurfaceRect(drawSurf);
		renderSystemLocal.currentView = current;
		if (!locked.IsEmpty()) {
			rect.Union(locked);
		}
	}
	if (rect.IsEmpty()) {
		return false;
	}
	rect.zmin = 0.0f;
	rect.zmax = 1.0f;
	rect.Expand();
	rect.Intersect(current->scissor);
	if (rect.IsEmpty()) {
		return false;
	}

	const axMaterial *material = drawSurf->material;
	if (material->GetSort() == SS_SUBVIEW) {
		viewDef_t *parms = R_MirrorViewBySurface(drawSurf);
		if (!parms) {
			return false;
		}
		parms->scissor = rect;
		parms->parentView = current;
		parms->sourceSurface = drawSurf;
		parms->mirrored = parms->mirrored != current->mirrored;
		R_RenderOneView(parms);
		return true;
	}

	for (int i = 0; i < material->GetNumStages(); i++) {
		// Render maps are drawn into the material's own stages once a frame.
		textureStage_t &texture = const_cast<shaderStage_t *>(material->GetStage(i))->texture;
		if (texture.dynamic == DI_STATIC || texture.dynamicFrameCount == renderSystemLocal.frameNumber) {
			continue;
		}
		// A map smaller than a pixel shows nothing.
		if (texture.width < 1 || texture.height < 1) {
			continue;
		}
		viewDef_t *parms = nullptr;
		switch (texture.dynamic) {
		case DI_MIRROR_RENDER:
			parms = R_MirrorViewBySurface(drawSurf);
			if (parms) {
				parms->mirrored = parms->mirrored != current->mirrored;
			}
			break;
		case DI_XRAY_RENDER:
			parms = CopyCurrentView();
			parms->xraySubview = true;
			parms->mirrored = parms->mirrored != current->mirrored;
			break;
		case DI_REMOTE_RENDER: {
			const axRenderEntityLocal *definition = drawSurf->entity->definition;
			if (!definition || !definition->parms.remoteView) {
				break;
			}
			parms = CopyCurrentView();
			parms->renderView = *definition->parms.remoteView;
			parms->renderView.viewId = 0;
			parms->flowOrigin = parms->renderView.viewOrigin;
			parms->mirrored = false;
			break;
		}
		default:
			break;
		}
		if (parms) {
			RenderToTexture(parms, drawSurf, texture);
		}
	}
	return true;
}

bool R_GenerateSubviews() {
	const viewDef_t *view = renderSystemLocal.currentView;
	if (r_skipSubviews.GetInteger() != 0 || Ancestors(view) > MAX_SUBVIEW_ANCESTORS) {
		return false;
	}
	bool generated = false;
	for (int i = 0; i < view->drawSurfaceCount; i++) {
		const drawSurface_t *drawSurf = view->drawSurfaces[i];
		if (drawSurf->material && drawSurf->material->HasSubview()) {
			generated |= R_GenerateSurfaceSubview(drawSurf);
		}
	}
	return generated;
}
